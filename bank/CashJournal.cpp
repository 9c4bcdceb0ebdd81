/*
 * Reads one money account's valid voucher items for a period into a CashJournal and lays that
 * journal out as a paged cash report. CashJournalOpening gives the balance carried in, and
 * CollectCashJournal adds the lines and their column totals. CashJournalRunningCells turns those
 * lines into printed amounts with a running balance. BuildCashReport measures each row and repeats
 * the header on every new page before placing the totals and the closing balance.
 */
#include "bank/CashJournal.h"
#include "core/text/NumberText.h"

#include "core/text/DateText.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/report/TextMeasure.h"

#include <QSqlQuery>
#include <QStringList>

Decimal CashJournalOpening(const QSqlDatabase &estate, qint64 accountId, const QDate &firstDay)
{
    // The account's stored opening amount plus the signed sum of every non-cancelled item dated
    // strictly before the first day, so items dated on the first day belong to the period.
    Decimal opening = Decimal::fromSql(
        db::Scalar(estate, QStringLiteral("SELECT penzeszkoz_nyito FROM penzeszkozok WHERE penzeszkoz_id=?"),
                   {accountId}));
    opening += Decimal::fromSql(db::Scalar(
        estate,
        QStringLiteral("SELECT SUM(pforgtet_osszeg*pforgtet_szorzo) FROM pforgtet "
                       "JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id "
                       "WHERE pforgfej_penzeszkoz_id=? AND pforgfej_storno IS NULL AND pforgtet_datum<?"),
        {accountId, firstDay}));
    return opening;
}

Decimal CashJournalLine::columnAmount() const
{
    // Example: an expense line stored as 5000 with multiplier -1 has value -5000 and shows 5000; a
    // K line whose value is +300 shows -300 and so lowers the expense total.
    if (kind == QLatin1String("L"))
        return value;
    if (kind == QLatin1String("K"))
        return -value;
    return {};
}

CashJournal CollectCashJournal(const QSqlDatabase &estate, qint64 accountId, const QDate &firstDay,
                               const QDate &lastDay, CashJournalKind kind)
{
    CashJournal journal;
    journal.opening = CashJournalOpening(estate, accountId, firstDay);
    QString sql = QStringLiteral(
        "SELECT pforgfej_bsz, pforgfej_biztip, pforgtet_datum, partner_nev, jogcim_nev, pforgtet_osszeg, "
        "pforgtet_osszeg*pforgtet_szorzo AS ertek, pforgtet_megjegyzes FROM pforgtet JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id "
        "LEFT JOIN partner ON partner_id=pforgtet_partner_id "
        "LEFT JOIN jogcim ON pforgtet_jogcim_id=jogcim_id "
        "WHERE pforgfej_penzeszkoz_id=? AND pforgfej_storno IS NULL AND pforgtet_datum BETWEEN ? AND ?");
    // All adds no filter on the voucher kind, so lines of any kind are listed, but only L and K
    // lines reach the totals below.
    if (kind == CashJournalKind::Expense)
        sql += QStringLiteral(" AND pforgfej_biztip='K'");
    else if (kind == CashJournalKind::Income)
        sql += QStringLiteral(" AND pforgfej_biztip='L'");
    // Sorting by item id after the date keeps the lines of one day in the order they were stored.
    sql += QStringLiteral(" ORDER BY pforgtet_datum, pforgtet.id");
    db::RowReader rows(db::Exec(estate, sql, {accountId, firstDay, lastDay}));
    while (rows.next()) {
        CashJournalLine line;
        line.number = rows.text("pforgfej_bsz");
        line.kind = rows.text("pforgfej_biztip");
        line.date = rows.date("pforgtet_datum");
        line.partnerName = rows.text("partner_nev");
        line.titleName = rows.text("jogcim_nev");
        line.amount = rows.decimal("pforgtet_osszeg");
        line.value = rows.decimal("ertek");
        line.text = rows.text("pforgtet_megjegyzes");
        if (line.kind == QLatin1String("L"))
            journal.income += line.columnAmount();
        else if (line.kind == QLatin1String("K"))
            journal.expense += line.columnAmount();
        journal.lines << line;
    }
    // Because expense holds the negated values, this equals the opening plus the signed value of
    // every L and K line.
    journal.closing = journal.opening + journal.income - journal.expense;
    return journal;
}

QList<CashJournalPrintCells> CashJournalRunningCells(const CashJournal &journal)
{
    QList<CashJournalPrintCells> cells;
    // The running balance starts at the opening and adds each line's signed value, so after the
    // last L or K line it equals journal.closing.
    Decimal running = journal.opening;
    const QString zero = QStringLiteral("0");
    for (const CashJournalLine &line : journal.lines) {
        if (line.kind == QLatin1String("L")) {
            running += line.value;
            cells.append({WholeAmountText(line.columnAmount()), zero, WholeAmountText(running)});
        } else if (line.kind == QLatin1String("K")) {
            running += line.value;
            cells.append({zero, WholeAmountText(line.columnAmount()), WholeAmountText(running)});
        } else {
            cells.append(CashJournalPrintCells{});
        }
    }
    return cells;
}

namespace {

using namespace report;

// Page geometry in millimetres: text runs from 15 to 195, and no row may end below 280.
constexpr double kLeft = 15.0;
constexpr double kRight = 195.0;
constexpr double kRowHeight = 5.0;
constexpr double kBottom = 280.0;

struct Column {
    double x;
    double width;
    HAlign align;
};
// Bsz, Dátum, Partner, Jogcím, Bevétel, Kiadás, Egyenleg; a date stands on one line.
const Column kColumns[] = {{kLeft, 28, HAlign::Left},   {43, 23, HAlign::Left},    {66, 37, HAlign::Left},
                           {103, 38, HAlign::Left},     {141, 18, HAlign::Right},  {159, 18, HAlign::Right},
                           {177, 18, HAlign::Right}};

// A cell of a row `height` high; its text wraps in the column.
void Cell(Page &page, int column, double y, const QString &text, const Font &font = Font{}, double height = kRowHeight)
{
    // The columns are contiguous, each starting where the previous one ends (15+28=43 …
    // 177+18=195), and every box is narrowed by 1 mm to leave a gap before the next column.
    const Column &c = kColumns[column];
    Text item{QRectF(c.x, y, c.width - 1, height), text, font, c.align};
    item.wordWrap = true;
    page.add(item);
}

// The head of every page. The condominium's name and address wrap left of the date, and what
// stands under them moves down by their further lines.
struct HeaderLayout {
    double nameHeight = 6, addressHeight = 5;
    // The extra height the wrapped name and address take beyond their one-line defaults; for
    // example, a name measured at 12 mm with a one-line address gives a shift of 6 mm.
    double shift() const { return nameHeight - 6 + addressHeight - 5; }
};

constexpr double kEstateWidth = 120;

Font BoldFont()
{
    Font bold;
    bold.bold = true;
    return bold;
}

HeaderLayout LayOutHeader(const CashReportHeading &heading)
{
    HeaderLayout layout;
    // Each block is at least one line high and grows to its wrapped height within the 120 mm left
    // of the date.
    layout.nameHeight = qMax(layout.nameHeight, WrappedTextHeightMm(heading.estateName, BoldFont(), kEstateWidth));
    layout.addressHeight = qMax(layout.addressHeight, WrappedTextHeightMm(heading.estateAddress, Font{}, kEstateWidth));
    return layout;
}

double Header(Page &page, const CashJournal &journal, const CashReportHeading &heading, const HeaderLayout &layout,
              int pageNumber)
{
    Text name{QRectF(kLeft, 10, kEstateWidth, layout.nameHeight), heading.estateName, BoldFont()};
    name.wordWrap = true;
    page.add(name);
    Text address{QRectF(kLeft, 10 + layout.nameHeight, kEstateWidth, layout.addressHeight), heading.estateAddress, Font{}};
    address.wordWrap = true;
    page.add(address);
    // Everything below the name and address is placed relative to this shift, so a longer name
    // pushes the title, period, opening balance and captions down together.
    const double y = layout.shift();
    Font title;
    title.pointSize = 14;
    title.bold = true;
    page.add(Text{QRectF(kLeft, y + 23, kRight - kLeft, 8), QStringLiteral("Pénztárjelentés"), title, HAlign::Center});
    page.add(Text{QRectF(kLeft, y + 32, kRight - kLeft, 5), heading.periodText, Font{}});
    page.add(Text{QRectF(140, 10, kRight - 140, 5),
                  QStringLiteral("Dátum: ") + DateText(heading.printDate), Font{},
                  HAlign::Right});
    page.add(Text{QRectF(140, 16, kRight - 140, 5), QStringLiteral("Lap: %1").arg(pageNumber), Font{}, HAlign::Right});
    page.add(Text{QRectF(kLeft, y + 38, kRight - kLeft, 5),
                  QStringLiteral("Nyitó egyenleg: ") + WholeAmountText(journal.opening), Font{}});
    Font italic;
    italic.italic = true;
    const QStringList captions = {QStringLiteral("Bsz"),    QStringLiteral("Dátum"),  QStringLiteral("Partner"),
                                  QStringLiteral("Jogcím"), QStringLiteral("Bevétel"), QStringLiteral("Kiadás"),
                                  QStringLiteral("Egyenleg")};
    for (int i = 0; i < captions.size(); ++i)
        Cell(page, i, y + 45, captions[i], italic);
    page.add(Line{QPointF(kLeft, y + 50.5), QPointF(kRight, y + 50.5)});
    // The first data row starts 1.5 mm below the rule under the captions.
    return y + 52;
}

} // namespace

report::Document BuildCashReport(const CashJournal &journal, const CashReportHeading &heading)
{
    Document doc;
    doc.title = QStringLiteral("Pénztárjelentés");
    const QList<CashJournalPrintCells> cells = CashJournalRunningCells(journal);
    // The header is measured once and reused on every page, so all pages have the same header
    // height.
    const HeaderLayout header = LayOutHeader(heading);
    Page *page = &doc.addPage();
    double y = Header(*page, journal, heading, header, 1);
    // A long number, partner, title or amount wraps in its column and its row grows.
    const WrappedTextMeasure measures[] = {{Font{}, kColumns[0].width - 1}, {Font{}, kColumns[1].width - 1},
                                           {Font{}, kColumns[2].width - 1}, {Font{}, kColumns[3].width - 1},
                                           {Font{}, kColumns[4].width - 1}, {Font{}, kColumns[5].width - 1},
                                           {Font{}, kColumns[6].width - 1}};
    // cells holds one entry per journal line, so index i addresses the same line in both.
    for (qsizetype i = 0; i < journal.lines.size(); ++i) {
        const CashJournalLine &line = journal.lines[i];
        const QString texts[] = {line.number,      DateText(line.date), line.partnerName,  line.titleName,
                                 cells[i].income, cells[i].expense,    cells[i].balance};
        // Empty cells are not measured; every row is at least one row height tall and grows to fit
        // its tallest wrapped cell.
        double height = kRowHeight;
        for (int c = 0; c < int(std::size(texts)); ++c)
            if (!texts[c].isEmpty())
                height = qMax(height, measures[c].heightMm(texts[c]));
        // A row that would cross the bottom starts a new page; its number comes from the page
        // count after adding it, e.g. 2 at the first break.
        if (y + height > kBottom) {
            page = &doc.addPage();
            y = Header(*page, journal, heading, header, int(doc.pages.size()));
        }
        for (int c = 0; c < int(std::size(texts)); ++c)
            Cell(*page, c, y, texts[c], Font{}, height);
        y += height;
    }
    const Font bold = BoldFont();
    const QString totals[] = {WholeAmountText(journal.income), WholeAmountText(journal.expense),
                              WholeAmountText(journal.balance())};
    double totalsHeight = kRowHeight;
    for (int c = 0; c < int(std::size(totals)); ++c)
        totalsHeight = qMax(totalsHeight, WrappedTextHeightMm(totals[c], bold, kColumns[4 + c].width - 1));
    // The totals block needs a 1 mm rule step, the totals row, a 1 mm gap and the closing-balance
    // row; if all of that does not fit, it moves whole to a new page with a header.
    if (y + 2 + totalsHeight + kRowHeight > kBottom) {
        page = &doc.addPage();
        y = Header(*page, journal, heading, header, int(doc.pages.size()));
    }
    page->add(Line{QPointF(kLeft, y + 0.5), QPointF(kRight, y + 0.5)});
    y += 1;
    // The caption spans the first 60 mm, left of the amount columns that begin at 141.
    page->add(Text{QRectF(kLeft, y, 60, kRowHeight), QStringLiteral("Összesen"), bold});
    for (int c = 0; c < int(std::size(totals)); ++c)
        Cell(*page, 4 + c, y, totals[c], bold, totalsHeight);
    y += totalsHeight + 1;
    // The closing balance is right-aligned against the report's right edge.
    page->add(Text{QRectF(110, y, kRight - 110, kRowHeight),
                   QStringLiteral("Záró egyenleg: ") + WholeAmountText(journal.closing), bold, HAlign::Right});
    return doc;
}

// An empty part still keeps its blank, so an empty postcode leaves a leading space.
QString EstateAddressLine(const QString &zip, const QString &city, const QString &address)
{
    return QStringList{zip, city, address}.join(QLatin1Char(' '));
}
