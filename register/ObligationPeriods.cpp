/*
 * Reads and writes a unit's obligation periods in tulajkktg and their amounts per item in
 * tulajkktg_tetel. The checks CheckNewPeriod, CheckDeletePeriod and CheckAmounts take plain lists,
 * so the window can run them first and the writers run them again. The writers check amounts
 * before a transaction opens, and check dates and deletions inside it on periods they read again.
 * Starting a period ends the last one the day before, and deleting the open period reopens the one
 * that is then last. Item rows with a zero amount are never written.
 */
#include "register/ObligationPeriods.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QHash>
#include <QSqlQuery>

namespace obligations {

namespace {

// decimal(12,2): ten integer digits.
const Decimal kAmountLimit = Decimal::fromInt(10'000'000'000LL);

// Needs at most two decimals and an absolute value below 10^10. For example, 9999999999.99 passes,
// while 10000000000 and 1.005 fail.
bool FitsAmountColumn(const Decimal &amount)
{
    return amount.scale() <= 2 && amount.abs() < kAmountLimit;
}

// Writes one row for each item that is not zero. An item left at 0 gets no row, and UnitPeriods
// and PeriodItems read a missing row back as 0.
void InsertItemRows(const QSqlDatabase &estate, qint64 periodId, const QList<ItemAmount> &items)
{
    for (const ItemAmount &item : items) {
        if (item.amount.isZero())
            continue;
        db::Exec(estate,
                 QStringLiteral("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES (?, ?, ?)"),
                 {periodId, item.itemId, item.amount.toString()});
    }
}

// Called before any transaction opens, so a bad amount is refused before the database is touched.
void RequireAmounts(const QList<ItemAmount> &items)
{
    if (const auto refusal = CheckAmounts(items))
        throw Refused(*refusal);
}

} // namespace

QList<UnitEntry> LiveUnits(const QSqlDatabase &estate)
{
    // Units with a deletion mark are left out.
    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT albetet_id, albetet_nev FROM albetetek "
                                                       "WHERE albetet_torolve IS NULL ORDER BY albetet_id")));
    QList<UnitEntry> units;
    while (rows.next())
        units.append({rows.integer("albetet_id"), rows.text("albetet_nev")});
    return units;
}

QList<Period> UnitPeriods(const QSqlDatabase &estate, qint64 unitId)
{
    // The LEFT JOIN keeps a period with no item rows, and IFNULL turns its NULL sum into 0.
    // Ordering by id after the start makes periods.last() the same row every time, even when two
    // periods share a start.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT tulajkktg.id, dattol, datig, IFNULL(SUM(osszeg), 0) AS sumossz FROM tulajkktg "
                                               "LEFT JOIN tulajkktg_tetel ON tulajkktg_id = tulajkktg.id "
                                               "WHERE tulajkktg_albetet_id = ? GROUP BY tulajkktg.id ORDER BY dattol, tulajkktg.id"),
                                {unitId}));
    QList<Period> periods;
    while (rows.next()) {
        Period period;
        period.id = rows.integer("id");
        period.from = rows.date("dattol");
        // A NULL end becomes a null QDate, which is what Period::isOpen tests.
        period.to = rows.isNull("datig") ? QDate() : rows.date("datig");
        period.total = rows.decimal("sumossz");
        periods.append(period);
    }
    return periods;
}

QList<ItemAmount> PeriodItems(const QSqlDatabase &estate, qint64 periodId)
{
    QList<ItemAmount> items;
    // Maps an item id to its place in items, so stored rows add to the line already listed.
    QHash<qint64, int> indexOf;
    db::RowReader live(db::Exec(estate, QStringLiteral("SELECT kktg_tetelek_id, kktg_tetelek_nev FROM kktg_tetelek "
                                                       "WHERE kktg_tetelek_torolve IS NULL ORDER BY kktg_tetelek_id")));
    while (live.next()) {
        indexOf.insert(live.integer("kktg_tetelek_id"), int(items.size()));
        // Each live item starts at 0, so items the period has no row for still show.
        items.append({live.integer("kktg_tetelek_id"), live.text("kktg_tetelek_nev"), Decimal(), true});
    }
    // A period id below 1 has no stored rows, so the list stays at the live items with 0.
    if (periodId < 1)
        return items;
    // The LEFT JOIN keeps a stored row whose item is no longer in kktg_tetelek; its name then
    // comes back NULL.
    db::RowReader stored(db::Exec(estate,
                                  QStringLiteral("SELECT tulajkktg_tetel_tetel_id, kktg_tetelek_nev, osszeg FROM tulajkktg_tetel "
                                                 "LEFT JOIN kktg_tetelek ON tulajkktg_tetel_tetel_id = kktg_tetelek_id "
                                                 "WHERE tulajkktg_id = ? ORDER BY tulajkktg_tetel.id"),
                                  {periodId}));
    while (stored.next()) {
        const qint64 itemId = stored.integer("tulajkktg_tetel_tetel_id");
        auto it = indexOf.constFind(itemId);
        if (it == indexOf.constEnd()) {
            it = indexOf.insert(itemId, int(items.size()));
            items.append({itemId, stored.text("kktg_tetelek_nev"), Decimal(), false});
        }
        // Several rows of one item add up: rows of 100 and 50 for item 2 show 150.
        items[*it].amount += stored.decimal("osszeg");
    }
    return items;
}

std::optional<Decimal> ParseItemAmount(const QString &text)
{
    QString cleaned = text.trimmed();
    // Only a trailing Ft is dropped, after trimming. The loop below then removes every blank,
    // including the one before Ft and the thousands-separator blanks.
    if (cleaned.endsWith(QLatin1String("Ft")))
        cleaned.chop(2);
    QString number;
    for (const QChar c : cleaned) {
        if (c.isSpace())
            continue;
        // Every comma becomes a point, so "1 234,5 Ft" turns into "1234.5".
        number += c == u',' ? u'.' : c;
    }
    // A text of only blanks or Ft counts as 0 and is not refused.
    if (number.isEmpty())
        return Decimal();
    const std::optional<Decimal> amount = Decimal::parse(number);
    // Refuses both text that does not parse and a value the column cannot keep, such as "12.345"
    // with its third decimal.
    if (!amount || !FitsAmountColumn(*amount))
        return std::nullopt;
    return amount;
}

std::optional<QString> CheckNewPeriod(const QList<Period> &periods, const QDate &start)
{
    // An invalid date is refused with the same message as a start that is too early.
    if (!start.isValid())
        return kStartNotLater;
    // Finds the latest start anywhere in the list and skips periods whose start is invalid.
    QDate lastStart;
    for (const Period &period : periods)
        if (period.from.isValid() && (lastStart.isNull() || period.from > lastStart))
            lastStart = period.from;
    // A start equal to the last start is refused too. If the last period starts on the 1st, the
    // 1st fails and the 2nd passes. With no periods, any valid date passes.
    if (!lastStart.isNull() && start <= lastStart)
        return kStartNotLater;
    return std::nullopt;
}

std::optional<QString> CheckDeletePeriod(const QList<Period> &periods, qint64 selectedId)
{
    // Only a period with this id in the list counts. An id missing from the list, such as a period
    // of another unit, gives kNothingToDelete.
    for (const Period &period : periods)
        if (period.id == selectedId)
            return period.isOpen() ? std::nullopt : std::optional<QString>(kOnlyOpenDeletable);
    return kNothingToDelete;
}

std::optional<QString> CheckAmounts(const QList<ItemAmount> &items)
{
    // Stops at the first item that fails, so only that item's name is reported.
    for (const ItemAmount &item : items)
        if (!FitsAmountColumn(item.amount))
            return kBadAmount.arg(item.name);
    return std::nullopt;
}

qint64 StartNewPeriod(const QSqlDatabase &estate, qint64 unitId, const QDate &start, const QList<ItemAmount> &items)
{
    RequireAmounts(items);
    return db::RunTransaction(estate, [&] {
        // The periods are read again inside the transaction, so the check, the end of the last
        // period and the insert all use the same rows.
        const QList<Period> periods = UnitPeriods(estate, unitId);
        if (const auto refusal = CheckNewPeriod(periods, start))
            throw Refused(*refusal);
        // The last period by start ends the day before the new start, replacing any end it had. A
        // start on the 10th ends it on the 9th.
        if (!periods.isEmpty())
            db::Exec(estate, QStringLiteral("UPDATE tulajkktg SET datig = ? WHERE id = ?"), {start.addDays(-1), periods.last().id});
        // The new period has a NULL end, so it becomes the one that isOpen reports as open.
        const qint64 periodId =
            db::Exec(estate, QStringLiteral("INSERT INTO tulajkktg (tulajkktg_albetet_id, dattol, datig) VALUES (?, ?, NULL)"),
                     {unitId, start})
                .lastInsertId()
                .toLongLong();
        InsertItemRows(estate, periodId, items);
        return periodId;
    });
}

void ChangePeriodAmounts(const QSqlDatabase &estate, qint64 periodId, const QList<ItemAmount> &items)
{
    RequireAmounts(items);
    db::RunTransaction(estate, [&] {
        // Refuses when the period row no longer exists; its item rows are then not touched.
        if (!db::Scalar(estate, QStringLiteral("SELECT id FROM tulajkktg WHERE id = ?"), {periodId}).isValid())
            throw Refused(kPeriodGone);
        // Deleting and then inserting replaces every row. An item set to 0 loses its row, and
        // several rows of one item become one row.
        db::Exec(estate, QStringLiteral("DELETE FROM tulajkktg_tetel WHERE tulajkktg_id = ?"), {periodId});
        InsertItemRows(estate, periodId, items);
    });
}

void DeleteOpenPeriod(const QSqlDatabase &estate, qint64 unitId, qint64 periodId)
{
    db::RunTransaction(estate, [&] {
        // Reading only this unit's periods makes an id from another unit fail CheckDeletePeriod.
        const QList<Period> before = UnitPeriods(estate, unitId);
        if (const auto refusal = CheckDeletePeriod(before, periodId))
            throw Refused(*refusal);
        // The item rows go first, so none is left pointing at the deleted period.
        db::Exec(estate, QStringLiteral("DELETE FROM tulajkktg_tetel WHERE tulajkktg_id = ?"), {periodId});
        db::Exec(estate, QStringLiteral("DELETE FROM tulajkktg WHERE id = ?"), {periodId});
        // The periods are read again after the delete, and the last one gets a NULL end, which
        // undoes the end StartNewPeriod set. With no period left, nothing is reopened.
        const QList<Period> after = UnitPeriods(estate, unitId);
        if (!after.isEmpty())
            db::Exec(estate, QStringLiteral("UPDATE tulajkktg SET datig = NULL WHERE id = ?"), {after.last().id});
    });
}

} // namespace obligations
