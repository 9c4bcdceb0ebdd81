/*
 * Builds the attendance sheet of a general meeting. CollectLines reads ownership values, the
 * owners valid on the day, standing proxies and live units, and joins them into Line records with
 * the total line last. LinesTable puts those lines into the list table of Columns. BuildSheet lays
 * the same lines out on pages with a signature box per row, using the Heading for the title part
 * and the closing band. WeightCaption and SigningCaption choose texts by the housing-cooperative
 * flag. Layout is in millimetres: LayOutColumns widens the weight column to its widest text, and
 * each row grows to fit its wrapped cells.
 */
#include "register/AttendanceSheet.h"

#include "core/db/Db.h"
#include "core/text/Decimal.h"
#include "core/text/NumberText.h"
#include "core/lists/ListColumns.h"
#include "core/db/RowReader.h"
#include "core/db/SqlLiterals.h"
#include "core/report/TextMeasure.h"
#include "register/Ownership.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <iterator>

using namespace report;

namespace attendance {

namespace {

// The ratio id whose per-unit figures are the ownership values; OwnershipRatioUnit reads its unit
// text by the same id.
constexpr int kOwnershipRatio = 2;

// One partner of a unit as listed on the sheet, the partner's links merged into one share.
struct Owner {
    QString name;
    Decimal share; // per cent, summed over the partner's valid links
};

} // namespace

QList<Line> CollectLines(const QSqlDatabase &estate, const QDate &day, bool housingCooperative)
{
    // Everything is read in four statements and put together here.
    QHash<qint64, Decimal> values;
    db::RowReader ratios(db::Exec(estate,
                                  QStringLiteral("SELECT albetet_leoszt_arany_albetet_id, albetet_leoszt_arany_szam "
                                                 "FROM albetet_leoszt_arany WHERE albetet_leoszt_arany_leoszt_arany_id = ?"),
                                  {kOwnershipRatio}));
    ratios.query().setNumericalPrecisionPolicy(QSql::HighPrecision);
    while (ratios.next())
        values[ratios.integer("albetet_leoszt_arany_albetet_id")] += ratios.decimal("albetet_leoszt_arany_szam");

    // Owners valid on the day, one per partner, by name.
    QHash<qint64, QList<Owner>> owners;
    qint64 lastPartner = 0;
    for (const ownership::UnitOwner &link : ownership::OwnersOn(estate, day)) {
        // Links without a found partner, or with a zero or negative share, give no line.
        if (!link.partnerFound || link.ownerShare.signum() <= 0)
            continue;
        // A unit's links come by partner, so a partner's links follow each other.
        QList<Owner> &ofUnit = owners[link.unitId];
        // A new Owner starts when the unit has none yet or the partner differs from the previous
        // link. lastPartner carries over between units, so the isEmpty check starts a unit whose
        // first partner matches the last partner of the unit before.
        if (ofUnit.isEmpty() || link.partnerId != lastPartner)
            ofUnit.append({link.partnerName, Decimal()});
        // Two links of one partner with 25 and 25 per cent become one Owner with 50.
        ofUnit.last().share += link.ownerShare;
        lastPartner = link.partnerId;
    }

    // The first standing proxy valid on the day; only units with an ownership value have one.
    QHash<qint64, QString> proxies;
    db::RowReader proxyRows(db::Exec(estate,
                                     QStringLiteral("SELECT meghatalmazott_albetet_id, partner_nev FROM meghatalmazott "
                                                    "LEFT JOIN partner ON partner_id = meghatalmazott_partner_id "
                                                    "WHERE meghatalmazott_torolve IS NULL AND meghatalmazott_tulajhanyad > 0 "
                                                    "AND (meghatalmazott_ervkezd <= ? OR meghatalmazott_ervkezd IS NULL) "
                                                    "AND (meghatalmazott_ervvege >= ? OR meghatalmazott_ervvege IS NULL) "
                                                    "ORDER BY meghatalmazott_albetet_id, meghatalmazott_ervkezd, meghatalmazott.id"),
                                     {day, day}));
    while (proxyRows.next()) {
        const qint64 unit = proxyRows.integer("meghatalmazott_albetet_id");
        // Rows come ordered by unit, start and id, so the first row kept per unit is its
        // earliest-starting proxy. Units without an ownership value get no proxy.
        if (values.contains(unit) && !proxies.contains(unit))
            proxies.insert(unit, proxyRows.text("partner_nev"));
    }

    QList<Line> lines;
    Decimal total;
    const QString one = QStringLiteral("1");
    db::RowReader units(db::Exec(estate, QStringLiteral("SELECT albetet_id, albetet_nev FROM albetetek WHERE albetet_torolve IS NULL "
                                                        "ORDER BY albetet_id")));
    while (units.next()) {
        const qint64 unit = units.integer("albetet_id");
        const QString id = units.text("albetet_id"), name = units.text("albetet_nev");
        const QList<Owner> unitOwners = owners.value(unit);
        const Decimal whole = values.value(unit);
        // In a condominium a unit with no owners or a zero value gets no line; in a housing
        // cooperative every live unit is listed.
        if (!housingCooperative && (unitOwners.isEmpty() || whole.isZero()))
            continue;
        // A proxy line carries the unit's whole value, and the total counts it once.
        if (proxies.contains(unit)) {
            lines.append({id, name, housingCooperative ? one : ExactNumberText(whole), proxies.value(unit)});
            total += whole;
            continue;
        }
        // Only reached in a housing cooperative, given the check above: the line weighs 1 and has
        // no partner name.
        if (unitOwners.isEmpty()) {
            lines.append({id, name, one, QString()});
            continue;
        }
        for (int i = 0; i < unitOwners.size(); ++i) {
            // The owner's part of the unit's value, exact: value × per cent / 100.
            const Decimal part = whole * unitOwners[i].share * Decimal::fromUnits(1, 2);
            // Only a unit's first owner line repeats the unit name; the unit id stands on every
            // line.
            lines.append({id, i == 0 ? name : QString(), housingCooperative ? one : ExactNumberText(part), unitOwners[i].name});
            total += part;
        }
    }
    // In a housing cooperative the total line shows "1", not a sum.
    lines.append({QString(), kTotalName, housingCooperative ? one : ShareText(total), QString()});
    return lines;
}

QList<TsGridColProp> Columns()
{
    auto column = [](const char *field, const char *caption, int width) {
        return TextColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    };
    // Seven text columns in the list table; LinesTable fills only the first four.
    return {column("albetet_id", "Albetét kód", 7),
            column("albetet_nev", "Albetét neve", 50),
            column("albetet_tul_hanyad", "Albetét tulajdonosi hányad", 50),
            column("partner_nev", "Partner neve", 50),
            column("t_arany", "Tulajdonosi arány", 50),
            column("kktg_arany", "Közös költség fizetési arány", 50),
            column("egyenleg", "Egyenleg", 50)};
}

ListTable LinesTable(const QList<Line> &lines)
{
    ListTable table;
    table.DefineDataSet(Columns());
    for (const Line &line : lines) {
        const int row = table.Append();
        table.SetValue(row, 0, line.unitId);
        table.SetValue(row, 1, line.unitName);
        table.SetValue(row, 2, line.weight);
        table.SetValue(row, 3, line.partnerName);
    }
    return table;
}

QString OwnershipRatioUnit(const QSqlDatabase &estate)
{
    // Reads the unit text of the kOwnershipRatio ratio for the weight caption of a condominium.
    return db::Scalar(estate, QStringLiteral("SELECT kktg_leoszt_arany_me FROM kktg_leoszt_arany WHERE kktg_leoszt_arany_id = ?"),
                      {kOwnershipRatio})
        .toString();
}

QString WeightCaption(const Heading &heading)
{
    return heading.housingCooperative ? QStringLiteral("Tagsági szám")
                                      : QStringLiteral("Tul. hányad (") + heading.ratioUnit + QStringLiteral(")");
}

QString SigningCaption(const Heading &heading)
{
    return heading.housingCooperative ? QStringLiteral("Lakásszövetkezeti Elnök") : QStringLiteral("Közös Képviselő");
}

namespace {

// The page margin on every side, in millimetres.
constexpr double kMarginMm = 15;
// The least height of a list row, of the caption row and of each part of the closing band.
constexpr double kRowMm = 9;
// The space between a cell's text and its column edge on each side.
constexpr double kPadMm = 1;
// The columns: unit, weight, owners, signature.
constexpr int kColumns = 4;
constexpr int kWeightColumn = 1;
constexpr int kOwnersColumn = 2;
constexpr int kSignatureColumn = 3;
// Their widths when the weight's head and figures fit in the narrowest weight column.
constexpr double kColumnMm[kColumns] = {35, 30, 60, 55};
// The weight column grows to hold its head and its figures on one line, up to this width; a longer
// head wraps. The room is taken from the signature column down to its least width, then from the owners'.
constexpr double kWeightMaxMm = 60;
constexpr double kSignatureMinMm = 40;
// Room for the rounding of the measured widths, so that a text measured to fit is drawn whole.
constexpr double kFitSlackMm = 0.5;

Font MakeFont(double points, bool bold = false, bool italic = false)
{
    Font font;
    font.pointSize = points;
    font.bold = bold;
    font.italic = italic;
    return font;
}

// Texts are centred vertically in their rectangle; word wrap stays off unless asked for.
Text MakeText(const QRectF &rect, const QString &value, const Font &font, HAlign align = HAlign::Left, bool wrap = false)
{
    Text text;
    text.rect = rect;
    text.text = value;
    text.font = font;
    text.align = align;
    text.valign = VAlign::Center;
    text.wordWrap = wrap;
    return text;
}

// The width of each of the four columns, and the height of the caption row that fits every
// caption.
struct ColumnLayout {
    double widthMm[kColumns];
    double captionHeightMm;
};

// The widths of the columns and the height of the captions' row for these captions and weights.
ColumnLayout LayOutColumns(const QStringList &captions, const QList<attendance::Line> &lines, const Font &caption,
                           const Font &cell)
{
    ColumnLayout layout;
    std::copy(std::begin(kColumnMm), std::end(kColumnMm), layout.widthMm);
    // The widest one-line text of the weight column: its caption in the caption font, and each
    // line's weight in the cell font.
    double weight = TextWidthMm(captions[kWeightColumn], caption);
    for (const attendance::Line &line : lines)
        weight = qMax(weight, TextWidthMm(line.weight, cell));
    // The width needed is that text plus both paddings plus slack, capped at 60. For a 33 mm text
    // that is 35.5, so extra is 5.5 and the signature column gives all of it (49.5 mm). For a 60
    // mm text extra is 30: the signature gives 15 and the owners column 15. The total width stays
    // 180 mm.
    const double extra = qMin(weight + 2 * kPadMm + kFitSlackMm, kWeightMaxMm) - kColumnMm[kWeightColumn];
    if (extra > 0) {
        layout.widthMm[kWeightColumn] += extra;
        const double fromSignature = qMin(extra, kColumnMm[kSignatureColumn] - kSignatureMinMm);
        layout.widthMm[kSignatureColumn] -= fromSignature;
        layout.widthMm[kOwnersColumn] -= extra - fromSignature;
    }
    layout.captionHeightMm = kRowMm;
    // The caption row grows to the tallest caption wrapped in its column width, plus padding.
    for (int c = 0; c < kColumns; ++c)
        layout.captionHeightMm = qMax(layout.captionHeightMm,
                                      WrappedTextHeightMm(captions[c], caption, layout.widthMm[c] - 2 * kPadMm) + 2 * kPadMm);
    return layout;
}

} // namespace

Document BuildSheet(const QList<Line> &lines, const Heading &heading)
{
    Document doc;
    doc.title = kCaption;
    // The usable width between the side margins, and the lowest y a row may reach.
    const double width = doc.pageSizeMm().width() - 2 * kMarginMm;
    const double bottom = doc.pageSizeMm().height() - kMarginMm;
    double y = kMarginMm;
    Page *page = &doc.addPage();

    // The header part.
    const Font title = MakeFont(14, true), sub = MakeFont(12);
    for (const QString &text : {kCaption, heading.estateName}) {
        // The title and the estate name each wrap centred across the full width, with 1 mm extra
        // below.
        const double h = WrappedTextHeightMm(text, title, width) + 1;
        page->add(MakeText(QRectF(kMarginMm, y, width, h), text, title, HAlign::Center, true));
        y += h;
    }
    const QString date = DateToDotText(heading.day);
    const double dateHeight = LineHeightMm(sub) + 1;
    page->add(MakeText(QRectF(kMarginMm, y, width, dateHeight), date, sub, HAlign::Center));
    y += dateHeight;
    if (!heading.message.isEmpty()) {
        const double h = WrappedTextHeightMm(heading.message, sub, width) + 1;
        page->add(MakeText(QRectF(kMarginMm, y, width, h), heading.message, sub, HAlign::Center, true));
        y += h;
    }
    // A gap between the header and the list.
    y += 4;

    // The list part: captions on every page, then a row per line with its signature box.
    const Font caption = MakeFont(10, true), cell = MakeFont(10);
    const QStringList captions{QStringLiteral("Albetét"), WeightCaption(heading), QStringLiteral("Tulajdonos(ok)"),
                               QStringLiteral(" Aláírás")};
    const ColumnLayout columns = LayOutColumns(captions, lines, caption, cell);
    const double *columnMm = columns.widthMm;
    // Draws the captions at the current y on the current page, moves y past them and draws a rule.
    // It captures `page` and `y` by reference, so after a page break it draws on the new page.
    auto captionRow = [&] {
        double x = kMarginMm;
        for (int c = 0; c < kColumns; ++c) {
            page->add(MakeText(QRectF(x + kPadMm, y, columnMm[c] - 2 * kPadMm, columns.captionHeightMm), captions[c], caption,
                               HAlign::Left, true));
            x += columnMm[c];
        }
        y += columns.captionHeightMm;
        report::Line rule;
        rule.from = QPointF(kMarginMm, y);
        rule.to = QPointF(kMarginMm + width, y);
        page->add(rule);
    };
    captionRow();
    // A long unit or owner name (or a figure wider than the widest weight column) wraps in its
    // column and its row grows, the signature box with it.
    const WrappedTextMeasure measures[] = {{cell, columnMm[0] - 2 * kPadMm},
                                           {cell, columnMm[kWeightColumn] - 2 * kPadMm},
                                           {cell, columnMm[kOwnersColumn] - 2 * kPadMm}};
    for (const attendance::Line &line : lines) {
        const QString cells[] = {line.unitName, line.weight, line.partnerName};
        double textMm = 0;
        for (int c = 0; c < kSignatureColumn; ++c)
            textMm = qMax(textMm, measures[c].heightMm(cells[c]));
        // A row is as tall as its tallest wrapped cell plus padding and 1 mm, and never less than
        // kRowMm.
        const double rowMm = qMax(kRowMm, textMm + 2 * kPadMm + 1);
        // A row that would pass the bottom starts a new page, which repeats the captions first.
        if (y + rowMm > bottom) {
            page = &doc.addPage();
            y = kMarginMm;
            captionRow();
        }
        double x = kMarginMm;
        for (int c = 0; c < kSignatureColumn; ++c) {
            page->add(MakeText(QRectF(x + kPadMm, y, columnMm[c] - 2 * kPadMm, rowMm), cells[c], cell,
                               c == kWeightColumn ? HAlign::Right : HAlign::Left, true));
            x += columnMm[c];
        }
        Box signature;
        // The box is inset 0.5 mm at the top and bottom, so the boxes of adjacent rows stay apart.
        signature.rect = QRectF(x, y + 0.5, columnMm[kSignatureColumn], rowMm - 1);
        page->add(signature);
        y += rowMm;
    }

    // The closing band: place and date on the left, the representative above the signing caption,
    // each wrapping in its half of the page.
    const double half = width / 2;
    const Font agentFont = MakeFont(10, false, true);
    const QString place = heading.city + QStringLiteral(", ") + date;
    const double placeMm = qMax(kRowMm, WrappedTextHeightMm(place, cell, half) + 1);
    const double agentMm = qMax(kRowMm, WrappedTextHeightMm(heading.estateAgent, agentFont, half) + 1);
    const double captionMm = qMax(kRowMm, WrappedTextHeightMm(SigningCaption(heading), cell, half) + 1);
    // The band is as tall as the taller side: the place on the left, or on the right a blank row,
    // the representative and the signing caption.
    const double closing = qMax(placeMm, kRowMm + agentMm + captionMm);
    // The band and the 8 mm gap before it go to a new page together when they do not fit; that
    // page gets no captions.
    if (y + closing + 8 > bottom) {
        page = &doc.addPage();
        y = kMarginMm;
    }
    y += 8;
    page->add(MakeText(QRectF(kMarginMm, y, half, placeMm), place, cell, HAlign::Left, true));
    // The representative's name starts one row below the band's top, leaving room above it to
    // sign.
    page->add(MakeText(QRectF(kMarginMm + half, y + kRowMm, half, agentMm), heading.estateAgent, agentFont, HAlign::Center,
                       true));
    const double ruleY = y + kRowMm + agentMm;
    report::Line rule;
    // The signing rule spans the right half, inset 10 mm from each end.
    rule.from = QPointF(kMarginMm + half + 10, ruleY);
    rule.to = QPointF(kMarginMm + width - 10, ruleY);
    page->add(rule);
    page->add(MakeText(QRectF(kMarginMm + half, ruleY, half, captionMm), SigningCaption(heading), cell, HAlign::Center, true));
    return doc;
}

} // namespace attendance
