/*
 * Loads, edits and saves a grid of monthly obligation amounts per unit and cost item, over kMonths
 * months ending with the current one, plus a month 0 taken at the calendar's day 0. MakeCalendar
 * fixes each month's first day and due date. LoadGrid fills the grid from the periods covering
 * each month. TypedAmount, PastedAmount, ClipboardCells and Paste turn user text into whole
 * amounts, and CopyText and ExportSheet write one item's grid out. SaveGrid rewrites every period
 * after d0 in one transaction, merging runs of equal months into one period, and refuses when the
 * units or items changed since loading.
 */
#include "register/BulkMaintenance.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/db/SqlLiterals.h"
#include "register/Ownership.h"
#include "core/db/TextFields.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace bulk {

namespace {

// decimal(12,2): ten integer digits.
const Decimal kAmountLimit = Decimal::fromInt(10'000'000'000LL);

// A null QVariant of date type; it binds SQL NULL as the end of an open period.
const QVariant kNullDate{QMetaType::fromType<QDate>()};

// One statement prepared once and run with many sets of values.
class Prepared {
public:
    // The statement is prepared once, with high precision set before preparing; a failed prepare
    // throws through fail().
    Prepared(const QSqlDatabase &database, const QString &sql)
        : m_sql(sql)
        , m_query(database)
    {
        m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!m_query.prepare(sql))
            fail();
    }

    // Values are bound by position after StorableValues. They are also kept in m_values, so a
    // failing run reports the values it was given. The query is returned so that lastInsertId can
    // be read.
    QSqlQuery &run(const QVariantList &given)
    {
        m_values = db::StorableValues(given);
        for (int i = 0; i < m_values.size(); ++i)
            m_query.bindValue(i, m_values[i]);
        if (!m_query.exec())
            fail();
        return m_query;
    }

private:
    [[noreturn]] void fail() const { db::ThrowStatementError(m_query.lastError(), m_sql, m_values); }

    QString m_sql;
    QVariantList m_values;
    QSqlQuery m_query;
};

struct StoredPeriod {
    qint64 id = 0;
    QDate from;
    QDate to; // null: open
    QHash<qint64, Decimal> amounts;

    // A period with no valid start covers no day. Both ends count as inside the period, and a null
    // end leaves it open.
    bool covers(const QDate &day) const { return from.isValid() && from <= day && (to.isNull() || to >= day); }
};

// The period that gives a day's amounts: the covering one with the latest start.
const StoredPeriod *CoveringPeriod(const QList<StoredPeriod> &periods, const QDate &day)
{
    const StoredPeriod *found = nullptr;
    // Among the covering periods the latest start wins, and on equal starts the higher id.
    for (const StoredPeriod &period : periods)
        if (period.covers(day) && (!found || period.from > found->from || (period.from == found->from && period.id > found->id)))
            found = &period;
    return found;
}

QHash<qint64, QList<StoredPeriod>> ReadPeriods(const QSqlDatabase &estate, const Calendar &calendar)
{
    // Only periods overlapping the span from d0 to the last month's amount day are read. The LEFT
    // JOIN gives one row per item, or one row with a null item for a period without items.
    // Ordering by unit, start and id keeps each period's rows together.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT tulajkktg.id, tulajkktg_albetet_id, dattol, datig, tulajkktg_tetel_tetel_id, osszeg "
                                               "FROM tulajkktg LEFT JOIN tulajkktg_tetel ON tulajkktg_id = tulajkktg.id "
                                               "WHERE (datig IS NULL OR datig >= ?) AND dattol <= ? "
                                               "ORDER BY tulajkktg_albetet_id, dattol, tulajkktg.id"),
                                {calendar.d0, calendar.amountDay(kMonths)}));
    QHash<qint64, QList<StoredPeriod>> periods;
    while (rows.next()) {
        QList<StoredPeriod> &ofUnit = periods[rows.integer("tulajkktg_albetet_id")];
        const qint64 id = rows.integer("id");
        if (ofUnit.isEmpty() || ofUnit.last().id != id) {
            StoredPeriod period;
            period.id = id;
            period.from = rows.date("dattol");
            period.to = rows.isNull("datig") ? QDate() : rows.date("datig");
            ofUnit.append(period);
        }
        if (!rows.isNull("tulajkktg_tetel_tetel_id"))
            ofUnit.last().amounts[rows.integer("tulajkktg_tetel_tetel_id")] += rows.decimal("osszeg");
    }
    return periods;
}

bool Fits(const Decimal &amount)
{
    // Strictly below 10^10 in absolute value.
    return amount.abs() < kAmountLimit;
}

// Blanks of any kind (spreadsheets separate thousands with no-break spaces) and " Ft" go.
QString WithoutBlanksAndCurrency(QString text)
{
    // " Ft" goes before the blanks do, and a trailing "Ft" after them, so both "1 200 Ft" and "1
    // 200Ft" become "1200".
    text.replace(QLatin1String(" Ft"), QString());
    QString kept;
    for (const QChar c : text)
        if (!c.isSpace())
            kept += c;
    if (kept.endsWith(QLatin1String("Ft")))
        kept.chop(2);
    return kept;
}

Decimal RoundHalfToEven(const Decimal &value)
{
    Decimal rounded = value.rounded(0);
    // When `value` lies exactly halfway and rounded(0) lands on an odd number, the result moves
    // one toward zero. For example, if 2.5 rounds to 3, the result becomes 2; a half that already
    // lands on an even number stays.
    if ((rounded - value).abs() == Decimal::fromUnits(5, 1) && rounded.toInt64() % 2 != 0)
        rounded -= Decimal(value.signum());
    return rounded;
}

// Two name headings, then one due-date caption per month from 1 to kMonths; month 0 is never
// shown.
QList<QVariant> CaptionRow(const Grid &grid)
{
    QList<QVariant> row{QStringLiteral("Albetét"), QStringLiteral("Tulajdonos")};
    for (int month = 1; month <= kMonths; ++month)
        row << MonthCaption(grid.calendar, month);
    return row;
}

QList<QVariant> UnitRow(const Grid &grid, int unit, int item)
{
    QList<QVariant> row{grid.units[unit].name, grid.units[unit].owners};
    // fromValue keeps the Decimal type, which CopyText checks for so that it writes the exact
    // text.
    for (int month = 1; month <= kMonths; ++month)
        row << QVariant::fromValue(grid.amount(unit, item, month));
    return row;
}

// Compares the live units and items with the grid's, in order. Any addition, removal or reordering
// throws Refused(kChanged) before SaveGrid deletes anything.
void RequireGridStillCurrent(const QSqlDatabase &estate, const Grid &grid)
{
    QList<qint64> units;
    for (const obligations::UnitEntry &unit : obligations::LiveUnits(estate))
        units << unit.id;
    QList<qint64> gridUnits;
    for (const Unit &unit : grid.units)
        gridUnits << unit.id;
    QList<qint64> items;
    for (const CostItem &item : LiveCostItems(estate))
        items << item.id;
    QList<qint64> gridItems;
    for (const CostItem &item : grid.items)
        gridItems << item.id;
    if (units != gridUnits || items != gridItems)
        throw obligations::Refused(kChanged);
}

} // namespace

Calendar MakeCalendar(const DueDateRules &rules, const QDate &today)
{
    Calendar calendar;
    const QDate thisMonth(today.year(), today.month(), 1);
    for (int month = 1; month <= kMonths; ++month) {
        // Month kMonths is the current month, and month 1 is kMonths − 1 months before it.
        const QDate first = thisMonth.addMonths(month - kMonths);
        calendar.firstDay[month - 1] = first;
        calendar.due[month - 1] = CommonCostDueDate(rules, first.year(), first.month());
    }
    // d0 is the last day before month 1.
    calendar.d0 = calendar.firstDayOf(1).addDays(-1);
    return calendar;
}

Decimal Grid::amount(int unit, int item, int month) const
{
    const Unit &row = units[unit];
    // A negative item gives the month's sum over every item of the unit.
    if (item >= 0)
        return row.amounts[item][month];
    Decimal sum;
    for (const Amounts &amounts : row.amounts)
        sum += amounts[month];
    return sum;
}

void Grid::setAmount(int unit, int item, int month, const Decimal &value)
{
    units[unit].amounts[item][month] = value;
}

bool Grid::monthsEqual(int unit, int a, int b) const
{
    // Two months count as equal only when every item matches; SaveGrid merges equal months into
    // one period.
    for (const Amounts &amounts : units[unit].amounts)
        if (amounts[a] != amounts[b])
            return false;
    return true;
}

int Grid::rowOf(qint64 unitId) const
{
    // A linear search by unit id; -1 when the unit is not in the grid.
    for (int row = 0; row < units.size(); ++row)
        if (units[row].id == unitId)
            return row;
    return -1;
}

Grid LoadGrid(const QSqlDatabase &estate, const Calendar &calendar, const QDate &today)
{
    Grid grid;
    grid.calendar = calendar;
    grid.items = LiveCostItems(estate);
    // The owners of the day with a share, the largest share first.
    QList<ownership::UnitOwner> owners = ownership::OwnersOn(estate, today);
    // Sorting first makes the owners' names join with the largest share first.
    ownership::SortByShare(owners, ownership::ShareOrder::LargestFirst);
    QHash<qint64, QStringList> ownerNames;
    for (const ownership::UnitOwner &owner : owners)
        if (owner.named && !owner.ownerShare.isZero())
            ownerNames[owner.unitId] << owner.partnerName;
    db::RowReader units(db::Exec(
        estate,
        QStringLiteral("SELECT albetet_id, albetet_nev, albetet_irsz, albetet_varos, albetet_cim, albetet_megjegyzes "
                       "FROM albetetek WHERE albetet_torolve IS NULL ORDER BY albetet_id")));
    const QHash<qint64, QList<StoredPeriod>> periods = ReadPeriods(estate, calendar);
    while (units.next()) {
        Unit unit;
        unit.id = units.integer("albetet_id");
        unit.name = units.text("albetet_nev");
        unit.zip = units.text("albetet_irsz");
        unit.city = units.text("albetet_varos");
        unit.address = units.text("albetet_cim");
        unit.note = units.text("albetet_megjegyzes");
        unit.owners = ownerNames.value(unit.id).join(QLatin1Char(','));
        const QList<StoredPeriod> ofUnit = periods.value(unit.id);
        std::array<const StoredPeriod *, kMonths + 1> covering{};
        // The covering period of each month, month 0 included, is found once per unit and then
        // used for every item.
        for (int month = 0; month <= kMonths; ++month)
            covering[month] = CoveringPeriod(ofUnit, calendar.amountDay(month));
        for (const CostItem &item : grid.items) {
            Amounts amounts;
            for (int month = 0; month <= kMonths; ++month)
                amounts[month] = covering[month] ? covering[month]->amounts.value(item.id) : Decimal();
            unit.amounts.append(amounts);
        }
        grid.units.append(unit);
    }
    return grid;
}

QString MonthCaption(const Calendar &calendar, int month)
{
    return DateToDotText(calendar.dueDate(month).date());
}

std::optional<Decimal> TypedAmount(const QString &text)
{
    const QString kept = WithoutBlanksAndCurrency(text);
    // Blank text means zero and is accepted. A value that is not whole, or is 10^10 or more, gives
    // nullopt; unlike PastedAmount, a comma is not turned into a point here.
    if (kept.isEmpty())
        return Decimal();
    const std::optional<Decimal> value = Decimal::parse(kept);
    if (!value || !value->isWhole() || !Fits(*value))
        return std::nullopt;
    return value;
}

Decimal PastedAmount(const QString &cell)
{
    QString kept = WithoutBlanksAndCurrency(cell);
    // A decimal comma becomes a point. Text that does not parse, or that rounds to 10^10 or more,
    // becomes zero, so a bad cell clears the field.
    kept.replace(u',', u'.');
    const std::optional<Decimal> value = Decimal::parse(kept);
    if (!value)
        return Decimal();
    const Decimal whole = RoundHalfToEven(*value);
    return Fits(whole) ? whole : Decimal();
}

QList<QStringList> ClipboardCells(const QString &text)
{
    // A trailing line break does not add an empty row, and a "\r" left by "\r\n" line ends is cut
    // from each line.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> cells;
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        cells.append(line.split(u'\t'));
    }
    return cells;
}

void Paste(Grid &grid, int item, int row, int month, const QString &text)
{
    // An unknown item or a month outside 1 to kMonths does nothing; month 0 cannot be pasted into.
    if (item < 0 || item >= grid.items.size() || month < 1 || month > kMonths)
        return;
    const QList<QStringList> lines = ClipboardCells(text);
    // The pasted block is clipped at the last unit and the last month; cells beyond them are
    // dropped.
    for (int i = 0; i < lines.size() && row + i < grid.units.size(); ++i)
        for (int j = 0; j < lines[i].size() && month + j <= kMonths; ++j)
            grid.setAmount(row + i, item, month + j, PastedAmount(lines[i][j]));
}

QString CopyText(const Grid &grid, int item)
{
    auto line = [](const QList<QVariant> &values) {
        QString text;
        for (const QVariant &value : values)
            text += (value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toString() : value.toString())
                + u'\t';
        return text;
    };
    QStringList lines{kTitle, line(CaptionRow(grid))};
    for (int unit = 0; unit < grid.units.size(); ++unit)
        lines << line(UnitRow(grid, unit, item));
    return lines.join(QStringLiteral("\r\n"));
}

XlsxGridSheet ExportSheet(const Grid &grid, int item)
{
    XlsxGridSheet sheet;
    sheet.sheetName = kTitle;
    sheet.fontName = QStringLiteral("Calibri");
    sheet.fontSize = 12;
    // The title row and the caption row are 15 high.
    sheet.rowHeights = {{0, 15}, {1, 15}};
    for (int column = 0; column < 16; ++column)
        sheet.columnWidths.insert(column, 15);
    sheet.boldRanges = {{1, 0, 1, 21}}; // A2:V2
    sheet.rows.append(QList<QVariant>{kTitle});
    sheet.rows.append(CaptionRow(grid));
    for (int unit = 0; unit < grid.units.size(); ++unit)
        sheet.rows.append(UnitRow(grid, unit, item));
    return sheet;
}

void SaveGrid(const QSqlDatabase &estate, const Grid &grid)
{
    const Calendar &calendar = grid.calendar;
    const QDate d0 = calendar.d0;
    // The grid check runs first inside the same transaction, so a changed register leaves every
    // row untouched.
    db::RunTransaction(estate, [&] {
        RequireGridStillCurrent(estate, grid);

        // Everything from d0 on is rewritten. Periods starting after d0 go, their items first, and
        // anything still running past d0 is cut to end on d0. Month 0's amounts are then what runs
        // up to month 1.
        db::Exec(estate,
                 QStringLiteral("DELETE tulajkktg_tetel FROM tulajkktg_tetel JOIN tulajkktg ON tulajkktg_tetel.tulajkktg_id = tulajkktg.id "
                                "WHERE tulajkktg.dattol > ?"),
                 {d0});
        db::Exec(estate, QStringLiteral("DELETE FROM tulajkktg WHERE dattol > ?"), {d0});
        db::Exec(estate, QStringLiteral("UPDATE tulajkktg SET datig = ? WHERE datig > ? OR datig IS NULL"), {d0, d0});

        // After the cut no end lies past d0, so this matches only a unit's periods ending exactly
        // on d0, and lengthens them.
        Prepared extend(estate, QStringLiteral("UPDATE tulajkktg SET datig = ? WHERE datig >= ? AND tulajkktg_albetet_id = ?"));
        Prepared insertPeriod(estate,
                              QStringLiteral("INSERT INTO tulajkktg (tulajkktg_albetet_id, dattol, datig) VALUES (?, ?, ?)"));
        Prepared insertItem(estate,
                            QStringLiteral("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES (?, ?, ?)"));
        // A run that reaches the last month stays open; any other run ends on the last day of its
        // final month.
        auto endOf = [&](int month) { return month == kMonths ? kNullDate : QVariant(calendar.lastDayOf(month)); };
        // Returns the last month of the run of months equal to `first`, stopping at the first one
        // that differs; if months 1 to 3 are equal and 4 differs, the run from 1 ends at 3.
        auto runEnd = [&](int unit, int first) {
            int last = first;
            while (last < kMonths && grid.monthsEqual(unit, last + 1, first))
                ++last;
            return last;
        };

        for (int unit = 0; unit < grid.units.size(); ++unit) {
            const qint64 unitId = grid.units[unit].id;
            int month = 1;
            // When month 1 equals month 0, the period running on d0 is lengthened over the run
            // instead of a new one being opened. If month 0 had no period and month 1 is all zero,
            // the update matches nothing and those months stay without a period.
            if (grid.monthsEqual(unit, 1, 0)) {
                const int last = runEnd(unit, 1);
                extend.run({endOf(last), d0, unitId});
                month = last + 1;
            }
            while (month <= kMonths) {
                const int last = runEnd(unit, month);
                const qint64 periodId =
                    insertPeriod.run({unitId, calendar.firstDayOf(month), endOf(last)}).lastInsertId().toLongLong();
                for (int item = 0; item < grid.items.size(); ++item) {
                    const Decimal amount = grid.amount(unit, item, month);
                    // A zero amount gets no item row. Months inside a run share the first month's
                    // amounts, so only that month is written.
                    if (!amount.isZero())
                        insertItem.run({periodId, grid.items[item].id, amount.toString()});
                }
                month = last + 1;
            }
        }
    });
}

} // namespace bulk
