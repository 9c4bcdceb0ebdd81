/*
 * Records a set of allocation prices from a start day inside one transaction. It reads the two
 * latest period start days and refuses a start that is too early or a price that is too large.
 * Otherwise it rewrites the numbered allocation in kktg_leoszt, closes or removes obligation
 * periods in tulajkktg and tulajkktg_tetel, and opens a new period per unit with its amounts.
 * RecordAllocation calls the helpers in a fixed order: allocation rows, then closing, then
 * opening, because OpenPeriods finds its new period ids by start day and an open end. InsertRows
 * batches the inserts for both tables, and FirstChargeDate stands apart, giving the first due date
 * for a start.
 */
#include "register/AllocationRecording.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "register/AllocationTexts.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariantList>

namespace {

// At most this many rows go into one INSERT statement; for example 1234 rows go as three
// statements of 500, 500 and 234 rows.
constexpr int kRowsPerInsert = 500;

// Inserts rows of `width` values each, several rows per statement.
void InsertRows(const QSqlDatabase &estate, const QString &head, int width, const QVariantList &values)
{
    // One placeholder tuple per row, for example width 3 gives "(?,?,?)", repeated `count` times
    // after `head`.
    const QString tuple = QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(QLatin1Char(',')) + QStringLiteral(")");
    // Values must come in whole rows of `width`; an empty list gives zero rows and runs no
    // statement.
    const int rows = int(values.size()) / width;
    for (int first = 0; first < rows; first += kRowsPerInsert) {
        const int count = qMin(kRowsPerInsert, rows - first);
        // `mid` passes exactly the count × width values that belong to this batch's placeholders,
        // in row order.
        db::Exec(estate, head + QStringList(count, tuple).join(QLatin1Char(',')), values.mid(first * width, count * width));
    }
}

// The running allocation ends, or is replaced, the day before `start`; then the new one
// with its run number.
int WriteAllocationRows(const QSqlDatabase &estate, const AllocationPrices &prices, const QDate &start,
                        const PeriodStarts &starts, bool replacing)
{
    const QDate dayBefore = start.addDays(-1);
    // When replacing, the allocation that began on the second-latest start is given an end the day
    // before the new start, because the one after it is about to be removed.
    if (replacing && starts.previous.isValid())
        db::Exec(estate, QStringLiteral("UPDATE kktg_leoszt SET kktg_leoszt_ervvege = ? WHERE kktg_leoszt_ervkezd = ?"),
                 {dayBefore, starts.previous});
    // Removes the allocation being replaced, or anything else starting on or after `start`, so the
    // new run cannot overlap it.
    db::Exec(estate, QStringLiteral("DELETE FROM kktg_leoszt WHERE kktg_leoszt_ervkezd >= ?"), {start});
    // Anything still open, or ending on or after `start`, is cut to end the day before, so the new
    // run begins with nothing else running.
    db::Exec(estate,
             QStringLiteral("UPDATE kktg_leoszt SET kktg_leoszt_ervvege = ? "
                            "WHERE kktg_leoszt_ervvege IS NULL OR kktg_leoszt_ervvege >= ?"),
             {dayBefore, start});

    // The run number is one more than the highest stored one, 1 on an empty table. It is read
    // after the delete, so a replaced run's number can be given out again.
    const int run = db::Scalar(estate, QStringLiteral("SELECT COALESCE(MAX(kktg_leoszt_leoszt_num), 0) FROM kktg_leoszt")).toInt() + 1;
    QVariantList rows;
    for (int item = 0; item < prices.items().size(); ++item)
        for (int ratio = 0; ratio < prices.ratios().size(); ++ratio) {
            const Decimal &price = prices.price(item, ratio);
            // Zero prices get no row. Every row of this run shares `run` and `start`.
            if (price.isZero())
                continue;
            // Five values per row, in the column order of the INSERT below; the price is rounded
            // to two decimals and passed as text.
            rows << run << start << prices.items()[item].id << prices.ratios()[ratio].id << price.rounded(2).toString();
        }
    InsertRows(estate,
               QStringLiteral("INSERT INTO kktg_leoszt (kktg_leoszt_leoszt_num, kktg_leoszt_ervkezd, kktg_leoszt_tetel_id, "
                              "kktg_leoszt_leoszt_arany_id, kktg_leoszt_arany) VALUES "),
               5, rows);
    return run;
}

// Periods from `start` on make way for the new ones; the rest end the day before.
void ClosePeriods(const QSqlDatabase &estate, const QDate &start, const PeriodStarts &starts, bool replacing)
{
    // Does the same as the allocation rows above, for the obligation periods of tulajkktg.
    const QDate dayBefore = start.addDays(-1);
    if (replacing && starts.previous.isValid())
        db::Exec(estate, QStringLiteral("UPDATE tulajkktg SET datig = ? WHERE dattol = ?"), {dayBefore, starts.previous});
    // The item rows are deleted first, through a join with their periods, so no tulajkktg_tetel
    // row is left behind for a deleted period.
    db::Exec(estate,
             QStringLiteral("DELETE tulajkktg_tetel FROM tulajkktg_tetel JOIN tulajkktg ON tulajkktg.id = tulajkktg_tetel.tulajkktg_id "
                            "WHERE tulajkktg.dattol >= ?"),
             {start});
    db::Exec(estate, QStringLiteral("DELETE FROM tulajkktg WHERE dattol >= ?"), {start});
    db::Exec(estate, QStringLiteral("UPDATE tulajkktg SET datig = ? WHERE datig IS NULL OR datig >= ?"), {dayBefore, start});
}

// One open period from `start` per unit, with a row for every item whose amount is not 0.
int OpenPeriods(const QSqlDatabase &estate, const AllocationPrices &prices, const QDate &start)
{
    // Each unit's amounts are indexed like prices.items(), which is how the item ids are looked up
    // below.
    const QList<UnitShare> shares = ComputeUnitShares(estate, prices);
    QVariantList periods;
    for (const UnitShare &unit : shares)
        periods << unit.unitId << start;
    // The new periods have no datig, so they stay open.
    InsertRows(estate, QStringLiteral("INSERT INTO tulajkktg (tulajkktg_albetet_id, dattol) VALUES "), 2, periods);

    // After ClosePeriods the only open periods starting on `start` are the ones just written.
    QHash<qint64, qint64> periodOf;
    // Maps each unit id to the id of its new period, so the item rows below can refer to it.
    db::RowReader opened(db::Exec(estate, QStringLiteral("SELECT id, tulajkktg_albetet_id FROM tulajkktg WHERE dattol = ? AND datig IS NULL"),
                                  {start}));
    while (opened.next())
        periodOf.insert(opened.integer("tulajkktg_albetet_id"), opened.integer("id"));

    QVariantList items;
    for (const UnitShare &unit : shares)
        for (int item = 0; item < unit.amounts.size(); ++item)
            if (!unit.amounts[item].isZero())
                items << periodOf.value(unit.unitId) << prices.items()[item].id << unit.amounts[item].toString();
    InsertRows(estate, QStringLiteral("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES "), 3, items);
    // The count of units given a period, including units whose amounts are all zero.
    return int(shares.size());
}

// Checks run before anything is written. The first failing check wins: the start day first, then
// the prices in item-then-ratio order, so the message names the first item and ratio pair whose
// price, rounded to two decimals, is above MaxStoredPrice in absolute value.
std::optional<QString> Refusal(const AllocationPrices &prices, const QDate &start, const PeriodStarts &starts)
{
    if (starts.previous.isValid() && start <= starts.previous)
        return allocation::StartTooEarlyMessage(starts.previous);
    for (int item = 0; item < prices.items().size(); ++item)
        for (int ratio = 0; ratio < prices.ratios().size(); ++ratio)
            if (prices.price(item, ratio).rounded(2).abs() > allocation::MaxStoredPrice())
                return allocation::PriceTooLargeMessage(prices.items()[item].name, prices.ratios()[ratio].name);
    return std::nullopt;
}

} // namespace

PeriodStarts LoadPeriodStarts(const QSqlDatabase &estate)
{
    // Yields at most two distinct non-null start days, newest first. With only one start day
    // `previous` stays invalid, and with none both do.
    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT DISTINCT dattol FROM tulajkktg WHERE dattol IS NOT NULL "
                                                       "ORDER BY dattol DESC LIMIT 2")));
    PeriodStarts starts;
    if (rows.next())
        starts.latest = rows.date("dattol");
    if (rows.next())
        starts.previous = rows.date("dattol");
    return starts;
}

RecordedAllocation RecordAllocation(const QSqlDatabase &estate, const AllocationPrices &prices, const QDate &start)
{
    RecordedAllocation recorded;
    // The period starts are read inside the transaction, so the refusal check and the writes see
    // the same rows. On a refusal the result keeps runNumber and periods at 0.
    return db::RunTransaction(estate, [&] {
        const PeriodStarts starts = LoadPeriodStarts(estate);
        if ((recorded.refusal = Refusal(prices, start, starts)))
            return recorded;
        // Refusal has already made `start` later than `previous`. With latest start L and previous
        // start P, P < start ≤ L replaces the running allocation, and start > L begins a new one.
        const bool replacing = starts.latest.isValid() && start <= starts.latest;
        recorded.runNumber = WriteAllocationRows(estate, prices, start, starts, replacing);
        ClosePeriods(estate, start, starts, replacing);
        recorded.periods = OpenPeriods(estate, prices, start);
        return recorded;
    });
}

QDate FirstChargeDate(const DueDateRules &rules, const QDate &start)
{
    // The due date of the start's own month comes first. If the start's midnight falls after it,
    // the next month's due date is used instead; for example, a start after the due day of its
    // month is charged in the following month.
    QDateTime due = CommonCostDueDate(rules, start.year(), start.month());
    if (start.startOfDay() > due) {
        const QDate next = start.addMonths(1);
        due = CommonCostDueDate(rules, next.year(), next.month());
    }
    return due.date();
}
