/*
 * Keeps the late-interest rate periods of table kamat, each with a start, an end (open for the
 * last) and a rate. Adding a period closes the latest one on the day before the new start, in the
 * same transaction as the insert. Updates and deletes change one row as given.
 * CheckDueDateSettings tests the charge day, and checks that the periods, in the order passed,
 * follow one another with no gaps.
 */
#include "register/LateInterest.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/NumberText.h"

#include <QSqlQuery>

QList<RatePeriod> ListRatePeriods(const QSqlDatabase &estate)
{
    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT KamatID, Datumtol, Datumig, Kamat FROM kamat ORDER BY Datumtol, KamatID")));
    QList<RatePeriod> periods;
    while (rows.next())
        periods.append({rows.integer("KamatID"), rows.date("Datumtol"), rows.date("Datumig"), rows.decimal("Kamat")});
    return periods;
}

std::optional<QString> AddRatePeriod(const QSqlDatabase &estate, const QDate &from, const QString &rateText)
{
    // The text is cleaned with CleanNumberText before parsing. An unparsable rate is refused
    // before the database is read.
    const std::optional<Decimal> rate = Decimal::parse(CleanNumberText(rateText));
    if (!rate)
        return QStringLiteral("Hibás kamat: %1").arg(rateText);
    return db::RunTransaction(estate, [&]() -> std::optional<QString> {
        const QList<RatePeriod> periods = ListRatePeriods(estate);
        if (!periods.isEmpty()) {
            const RatePeriod &last = periods.last();
            // The new start must be strictly later than the last start. An equal start would make
            // the last period end before it began.
            if (!(from > last.from))
                return QStringLiteral("Az érvényesség kezdete kisebb mint a legutolsó periódus kezdete!");
            // A start on the 10th closes the last period on the 9th. The inserted row gets no
            // Datumig, so it stays open.
            db::Exec(estate, QStringLiteral("UPDATE kamat SET Datumig = ? WHERE KamatID = ?"), {from.addDays(-1), last.id});
        }
        db::Exec(estate, QStringLiteral("INSERT INTO kamat (Datumtol, Kamat) VALUES (?, ?)"), {from, rate->toString()});
        return std::nullopt;
    });
}

void UpdateRatePeriod(const QSqlDatabase &estate, const RatePeriod &period)
{
    // An invalid end is stored as a typed NULL date, which leaves the period open.
    db::Exec(estate, QStringLiteral("UPDATE kamat SET Datumtol = ?, Datumig = ?, Kamat = ? WHERE KamatID = ?"),
             {period.from, period.to.isValid() ? QVariant(period.to) : QVariant(QMetaType::fromType<QDate>()),
              period.rate.toString(), period.id});
}

void DeleteRatePeriod(const QSqlDatabase &estate, qint64 id)
{
    db::Exec(estate, QStringLiteral("DELETE FROM kamat WHERE KamatID = ?"), {id});
}

std::optional<QString> CheckDueDateSettings(int commonExpenseDay, const QList<RatePeriod> &periods)
{
    if (commonExpenseDay > 28)
        return QStringLiteral("A közös költség terhelés napja max 28-a lehet, vagy a hónap utolsó napját kell beállítani.");
    // With fewer than two periods there is nothing to chain, so only the day is checked.
    if (periods.size() < 2)
        return std::nullopt;
    const QString broken = QStringLiteral("Hibás dátumsor! A dátumsornak növekvőnek és folyamatosnak kell lennie!");
    // An open end counts as the earliest date.
    const RatePeriod &first = periods.first();
    // The first period must have an end no earlier than its start. Later periods are not tested
    // against their own end, and the last one's end is never read.
    if (!first.to.isValid() || first.from > first.to)
        return broken;
    for (int i = 1; i < periods.size(); ++i) {
        const QDate previousEnd = periods[i - 1].to;
        // Every period but the last needs an end, and the next one must start exactly one day
        // after it. An end on the 31st needs the next start on the following 1st.
        if (!previousEnd.isValid() || periods[i].from != previousEnd.addDays(1))
            return broken;
    }
    return std::nullopt;
}
