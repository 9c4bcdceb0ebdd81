/*
 * Splits one bank statement item into several items, in one of two ways. A single split replaces
 * the item with the rows entered for it. A group split starts from one row per live owner, each
 * carrying that owner's unit on the day, applies an editor's common fields to every row and checks
 * the distributed total against the item. It then appends the non-zero rows and keeps any
 * remainder on the original item. Split rows of both kinds keep the lineId of the item they came
 * from. TeachPartner stores a row's counter account and title for its partner, and the group rows
 * can be written as tab text or an xlsx sheet.
 */
#include "bank/ItemSplit.h"

#include "core/text/DateText.h"
#include "core/books/Codes.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/NumberText.h"
#include "core/text/StorableText.h"
#include "core/lists/XlsxExport.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <map>
#include <optional>

namespace itemsplit {

// Copies the fields shared with StatementItem; lineId is not copied, so each caller sets it
// afterwards.
StatementItem ItemOfRow(const SplitRow &row)
{
    StatementItem item;
    item.date = row.date;
    item.partnerId = row.partnerId;
    item.partnerName = row.partnerName;
    item.unitId = row.unitId;
    item.unitName = row.unitName;
    item.titleId = row.titleId;
    item.titleName = row.titleName;
    item.amount = row.amount;
    item.sign = row.sign;
    item.signedAmount = row.signedAmount;
    item.text = row.text;
    item.remark = row.remark;
    return item;
}

// A single split sums signed values and compares their absolute total with the item: for an item
// of 1000, rows +600 and +400 leave a difference of 0, while rows +600 and -700 give a split of
// -100 and a difference of 900.
Totals SingleTotals(const Decimal &itemAmount, const QList<SplitRow> &rows)
{
    Totals totals;
    for (const SplitRow &row : rows)
        totals.split += row.signedAmount;
    totals.difference = itemAmount - totals.split.abs();
    return totals;
}

QString SingleAcceptMessage(const Decimal &itemAmount, const QList<SplitRow> &rows)
{
    const Totals totals = SingleTotals(itemAmount, rows);
    // A complete split gives an empty message; otherwise kNotFullySplit is followed by the
    // difference written with two decimals.
    if (totals.difference.isZero())
        return {};
    return kNotFullySplit + totals.difference.toString(2);
}

void ApplySingleSplit(QList<StatementItem> &items, qsizetype index, const QList<SplitRow> &rows)
{
    const std::optional<int> line = items[index].lineId;
    // The split rows are appended at the end of the list, not put at the old index; index must be
    // a valid position.
    items.removeAt(index);
    for (const SplitRow &row : rows) {
        items.append(ItemOfRow(row));
        items.last().lineId = line; // the rows stay tied to the raw line of the split item
    }
}

QString TeachPartner(const QSqlDatabase &estate, const SplitRow &row, const QString &amountText)
{
    // A row without a partner returns kNoPartner before touching the database.
    if (row.partnerId <= 0)
        return kNoPartner;
    return db::RunTransaction(estate, [&] {
        QString message;
        // No row holds an account the database cannot keep; writing it is refused, naming the field.
        std::optional<qint64> owner;
        // The account is looked up only when it is storable; otherwise owner stays empty and the
        // insert branch runs.
        if (ToStorableText(row.counterAccount).storable()) {
            db::RowReader known(db::Exec(estate,
                                         QStringLiteral("SELECT partner_bankszla_partner_id FROM partner_bankszla "
                                                        "WHERE partner_bankszla_bankszlsz = ? AND partner_bankszla_torolve IS NULL"),
                                         {row.counterAccount}));
            if (known.next())
                owner = known.integer("partner_bankszla_partner_id");
        }
        // An unknown account is linked to the row's partner and the message stays empty. An
        // account already linked keeps its owner and only yields a message, whether the owner is
        // this partner or another.
        if (!owner) {
            db::Exec(estate,
                     QStringLiteral("INSERT INTO partner_bankszla (partner_bankszla_partner_id, partner_bankszla_bankszlsz) VALUES (?, ?)"),
                     {row.partnerId, row.counterAccount});
        } else if (*owner == row.partnerId) {
            message = kAccountOfThisPartner;
        } else {
            message = kAccountOfOtherPartner;
        }
        // In every branch the partner's title (NULL when the row has none) and its last transfer
        // amount are updated, the amount taken from amountText after CleanNumberText.
        db::Exec(estate, QStringLiteral("UPDATE partner SET partner_jogcim_id = ?, partner_utolso_utal = ? WHERE partner_id = ?"),
                 {row.titleId > 0 ? QVariant(row.titleId) : QVariant(QMetaType(QMetaType::LongLong)),
                  CleanNumberText(amountText), row.partnerId});
        return message;
    });
}

// Drops " Ft" and all whitespace and turns a comma into a point, so "1 234,5 Ft" reads as 1234.5;
// unparsable text gives 0.
Decimal ReadWholeAmount(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QStringLiteral(" Ft"));
    cleaned.remove(QRegularExpression(QStringLiteral("\\s")));
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<Decimal> value = Decimal::parse(cleaned);
    if (!value)
        return Decimal();
    Decimal whole = value->rounded(0);
    const Decimal half = Decimal::fromUnits(5, 1);
    // A tie that rounded(0) took to an odd whole number is moved one step toward zero. With halves
    // rounded away from zero, 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
    if ((*value - whole).abs() == half && whole.toInt64() % 2 != 0)
        whole -= Decimal(whole.signum());
    return whole;
}

namespace {

struct UnitOfOwner {
    qint64 unitId = -1;
    QString unitName;
};

// The first link of each owner valid on `day`; deleted links never count, whether their
// period is open or closed.
std::map<qint64, UnitOfOwner> UnitsOn(const QSqlDatabase &estate, const QDate &day)
{
    // Ordered by partner and then link id, so the first link read for each owner is its lowest-id
    // valid link.
    db::RowReader links(db::Exec(estate,
                                 QStringLiteral("SELECT partner_albetet_partner_id, partner_albetet_albetet_id, albetetek.albetet_nev "
                                                "FROM partner_albetet "
                                                "LEFT JOIN albetetek ON partner_albetet.partner_albetet_albetet_id = albetetek.albetet_id "
                                                "WHERE partner_albetet_ervkezd <= ? "
                                                "AND (partner_albetet_ervvege >= ? OR partner_albetet_ervvege IS NULL) "
                                                "AND partner_albetet_torolve IS NULL "
                                                "ORDER BY partner_albetet_partner_id, partner_albetet.id"),
                                 {day, day}));
    std::map<qint64, UnitOfOwner> units;
    while (links.next()) {
        const qint64 partner = links.integer("partner_albetet_partner_id");
        auto found = units.find(partner);
        if (found == units.end()) {
            // An owner's first link sets the unit; any further link only marks the name once with
            // " ...", so links to units X and Y give X's id and the name "X ...".
            units[partner] = UnitOfOwner{links.integer("partner_albetet_albetet_id"), links.text("albetet_nev")};
        } else if (!found->second.unitName.endsWith(QStringLiteral(" ..."))) {
            found->second.unitName += QStringLiteral(" ...");
        }
    }
    return units;
}

// Every row gets the day; an owner without a valid link gets -1 and an empty name, which clears
// any earlier unit.
void SetUnits(const std::map<qint64, UnitOfOwner> &units, const QDate &day, QList<SplitRow> &rows)
{
    for (SplitRow &row : rows) {
        row.date = day;
        const auto found = units.find(row.partnerId);
        row.unitId = found == units.end() ? -1 : found->second.unitId;
        row.unitName = found == units.end() ? QString() : found->second.unitName;
    }
}

} // namespace

// Live owners come ordered by name and are numbered from 1; any negative sign gives -1 and zero or
// positive gives 1. Amounts are left at their default for the user or PasteAmounts to fill.
QList<SplitRow> LoadOwnerRows(const QSqlDatabase &estate, const QDate &day, int sign)
{
    QList<SplitRow> rows;
    db::RowReader owners(db::Exec(estate,
                                  QStringLiteral("SELECT partner_id, partner_nev FROM partner "
                                                 "WHERE partner_tip_id = ? AND partner_torolve IS NULL ORDER BY partner_nev"),
                                  {partner_kinds::kOwner}));
    while (owners.next()) {
        SplitRow row;
        row.number = int(rows.size()) + 1;
        row.partnerId = owners.integer("partner_id");
        row.partnerName = owners.text("partner_nev");
        row.sign = sign < 0 ? -1 : 1;
        rows.append(row);
    }
    SetUnits(UnitsOn(estate, day), day, rows);
    return rows;
}

// Run after a change of day, so that units follow the links valid on the new day; it also
// overwrites each row's date.
void RederiveUnits(const QSqlDatabase &estate, const QDate &day, QList<SplitRow> &rows)
{
    SetUnits(UnitsOn(estate, day), day, rows);
}

// Sums unsigned amounts, unlike SingleTotals: an item of 1000 with rows of 600 and 300 leaves a
// difference of 100.
Totals GroupTotals(const Decimal &itemAmount, const QList<SplitRow> &rows)
{
    Totals totals;
    for (const SplitRow &row : rows)
        totals.split += row.amount;
    totals.difference = itemAmount - totals.split;
    return totals;
}

// Overwrites the common fields of every row. A title id of 0 or less becomes -1 with an empty
// name, counter accounts are cleared, and signedAmount is recomputed from each row's own amount,
// which the editor leaves untouched.
void ApplyEditor(const GroupEditor &editor, QList<SplitRow> &rows)
{
    for (SplitRow &row : rows) {
        row.date = editor.date;
        row.titleId = editor.titleId;
        row.titleName = editor.titleId > 0 ? editor.titleName : QString();
        if (editor.titleId <= 0)
            row.titleId = -1;
        row.text = editor.text;
        row.remark = editor.remark;
        row.counterAccount.clear();
        row.sign = editor.sign < 0 ? -1 : 1;
        row.signedAmount = row.amount * Decimal(row.sign);
    }
}

// Checks in this order: an item under 1 in absolute value, a split larger than the item, a
// remainder above a tenth, and otherwise Accept. For an item of 1000, a split of 880 leaves 120,
// and 1200 > 1000 asks; a split of 910 leaves 90, and 900 is accepted.
GroupCheck CheckGroupSplit(const Decimal &itemAmount, const QList<SplitRow> &rows)
{
    if (itemAmount.abs() < Decimal(1))
        return {GroupCheck::ZeroItem};
    const Totals totals = GroupTotals(itemAmount, rows);
    if (itemAmount < totals.split)
        return {GroupCheck::OverDistributed};
    // |difference| / amount > 10 %, compared exactly: |difference| × 10 > amount.
    if (totals.difference.abs() * Decimal(10) > itemAmount)
        return {GroupCheck::AskFar};
    return {GroupCheck::Accept};
}

// With nothing left over, the item is removed. Otherwise it stays in place, holding the remainder,
// the first row's sign (or its own when there are no rows) and kSplitRemark, so an item of 1000
// split into 600 and 300 keeps 100.
void ApplyGroupSplit(QList<StatementItem> &items, qsizetype index, const QList<SplitRow> &rows)
{
    const Decimal itemAmount = items[index].amount;
    const Totals totals = GroupTotals(itemAmount, rows);
    const int sign = rows.isEmpty() ? items[index].sign : rows.first().sign;
    const std::optional<int> line = items[index].lineId;
    if (totals.difference.isZero()) {
        items.removeAt(index);
    } else {
        StatementItem &item = items[index];
        item.amount = totals.difference.abs();
        item.sign = sign; // the direction the split was made in, which the value follows
        item.signedAmount = item.amount * Decimal(sign);
        item.remark += kSplitRemark;
    }
    // Zero rows are skipped, so owners left empty add no item.
    for (const SplitRow &row : rows)
        if (!row.amount.isZero()) {
            items.append(ItemOfRow(row));
            items.last().lineId = line;
        }
}

int PasteAmounts(QList<SplitRow> &rows, int firstRow, const QString &clipboardText)
{
    // Line breaks may be CRLF or LF; the \r is stripped after splitting on \n.
    QStringList lines = clipboardText.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line.remove(QLatin1Char('\r'));
    // A copied column ends with a line break: its empty last line is no row.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int written = 0;
    // Fills rows downward from firstRow, one clipboard line per row, until rows or lines run out;
    // a negative or out-of-range firstRow writes nothing. "100\tx\r\n200\r\n" pasted at row 3 sets
    // rows 3 and 4 to 100 and 200 and returns 2.
    for (int row = firstRow; row >= 0 && row < rows.size() && written < lines.size(); ++row, ++written) {
        const QStringList cells = lines[written].split(QLatin1Char('\t'));
        // Only the first tab-separated cell is read, through ReadWholeAmount, so decimals are
        // rounded to whole numbers.
        rows[row].amount = ReadWholeAmount(cells.value(0));
        rows[row].signedAmount = rows[row].amount * Decimal(rows[row].sign);
    }
    return written;
}

// Three heading lines come before one line per row. Each row line ends with a tab, as the caption
// line does, and lines are joined with CRLF and closed by one more CRLF.
QString GroupListText(const QDate &day, const QList<SplitRow> &rows)
{
    const QString tab = QStringLiteral("\t");
    QStringList lines;
    lines << QStringLiteral("Banki tétel csoportos felosztása");
    lines << QStringLiteral("Dátum: ") + DateText(day);
    lines << QStringLiteral("Sorszám\tPartner név\tAlbetét\tÉrték\t");
    for (const SplitRow &row : rows)
        lines << QString::number(row.number) + tab + row.partnerName + tab + row.unitName + tab + row.amount.toString() + tab;
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Carries the same headings and rows as GroupListText, but keeps each amount as a Decimal value in
// its cell instead of text, and gives the sheet fixed row heights and column widths. Returns
// WriteGridXlsx's result, with error passed through to it.
bool WriteGroupListXlsx(const QString &path, const QDate &day, const QList<SplitRow> &rows, QString *error)
{
    XlsxGridSheet sheet;
    sheet.sheetName = QStringLiteral("Banktétel csoportos felbontása");
    sheet.fontSize = 12;
    sheet.rows.append({QStringLiteral("Banki tétel csoportos felosztása")});
    sheet.rows.append({QStringLiteral("Dátum: ") + DateText(day)});
    sheet.rows.append({QStringLiteral("Sorszám"), QStringLiteral("Partner név"), QStringLiteral("Albetét"), QStringLiteral("Érték")});
    for (const SplitRow &row : rows)
        sheet.rows.append({QString::number(row.number), row.partnerName, row.unitName, QVariant::fromValue(row.amount)});
    for (int r = 0; r < 3; ++r)
        sheet.rowHeights[r] = 15;
    sheet.columnWidths[0] = 10;
    sheet.columnWidths[1] = 23;
    for (int c = 2; c <= 7; ++c)
        sheet.columnWidths[c] = 16;
    sheet.boldRanges.append(XlsxCellRange{2, 0, 2, 21});
    return WriteGridXlsx(sheet, path, error);
}

} // namespace itemsplit
