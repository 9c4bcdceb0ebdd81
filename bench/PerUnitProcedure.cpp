/*
 * Computes each live unit's opening, charges, credits, closing and owner names for a period by
 * rebuilding its monthly charges in temporary tables and summing them with SQL. PerUnitSummaries
 * walks the units in identifier order. For each unit, GenerateUnitCharges writes the
 * month-by-month charges, plus the deadline rows and month-end markers when late interest is on.
 * CalculateUnitLateInterest then replays the unit's events in date order to write its interest
 * rows. The work tables are recreated for every unit, so their sums see only that unit, and they
 * are dropped after the last one.
 */
#include "bench/PerUnitProcedure.h"

#include "core/db/Db.h"
#include "core/books/DueDates.h"

#include <QSqlQuery>

#include <cmath>

namespace bench {
namespace {

// Quotes a date as an ISO SQL literal, so the day is compared as a date.
QString Literal(const QDate &date) { return QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\''); }

// Dropping first empties whatever the previous unit left; being temporary, the table is seen only
// by this connection.
void CreateWorkTable(const QSqlDatabase &estate, const char *name)
{
    const QString table = QString::fromLatin1(name);
    db::Exec(estate, QStringLiteral("drop table if exists ") + table);
    db::Exec(estate, QStringLiteral("create temporary table %1 (\n"
                                    "  `id` int(11) NOT NULL auto_increment,\n"
                                    "  `albetet_id` int(7) default NULL,\n"
                                    "  `datum` date default NULL,\n"
                                    "  `osszeg` decimal(12,2) NOT NULL default '0.00',\n"
                                    "  `jogcim` varchar(80) default NULL,\n"
                                    "  PRIMARY KEY  (`id`),\n"
                                    "  KEY `datum` (`datum`)\n"
                                    ") ENGINE=MyISAM DEFAULT CHARSET=latin2;")
                         .arg(table));
}

void InsertWorkRow(const QSqlDatabase &estate, const char *table, qint64 unit, const QDate &date, const QString &amount,
                   const char *text)
{
    db::Exec(estate, QStringLiteral("insert into %1 (albetet_id,datum,osszeg,jogcim) values (%2,%3,%4,'%5');")
                         .arg(QString::fromLatin1(table), QString::number(unit), Literal(date), amount,
                              QString::fromUtf8(text)));
}

Decimal Sum(const QSqlDatabase &estate, const QString &sql)
{
    return Decimal::fromSql(db::Scalar(estate, sql));
}

struct Period {
    QDate from, to;
    Decimal monthly;
};

void GenerateUnitCharges(const QSqlDatabase &estate, const reports::BalanceSettings &settings, qint64 unit, const QDate &to)
{
    const QString id = QString::number(unit);
    // The tables are created before the early return below, so a unit with no history leaves them
    // empty rather than holding the previous unit's rows.
    CreateWorkTable(estate, "albetet_kktg_tmp");
    if (settings.lateInterest)
        CreateWorkTable(estate, "albetet_kktg_keskam_tmp");
    // The history starts at the earliest of the unit's first obligation period, its first payment
    // not in storno and its first non-zero single charge.
    QSqlQuery starts = db::Exec(estate, QStringLiteral(
        "select min(dattol) as kezd from tulajkktg where tulajkktg_albetet_id=%1 UNION DISTINCT "
        "SELECT MIN(pforgtet_datum) AS kezd FROM pforgtet WHERE pforgtet_albetet_id=%1 AND pforgtet_storno IS NULL UNION DISTINCT "
        "SELECT MIN(kozoskoltseg_datum) AS kezd FROM kozoskoltseg WHERE kozoskoltseg_albetet_id=%1 AND kozoskoltseg_osszeg<>0 "
        "ORDER BY kezd").arg(id));
    QDate start;
    // A branch with no rows gives a NULL minimum, which sorts first, so invalid dates are skipped
    // until the first real one.
    while (!start.isValid() && starts.next())
        start = starts.value(0).toDate();
    if (!start.isValid())
        return;
    QList<Period> periods;
    QSqlQuery schedule = db::Exec(estate, QStringLiteral(
        "select tulajkktg.*, sum(osszeg) as sumossz from tulajkktg left join tulajkktg_tetel on tulajkktg_id=tulajkktg.id "
        "where tulajkktg_albetet_id=%1 group by tulajkktg.id order by dattol").arg(id));
    while (schedule.next())
        periods << Period{schedule.value(QStringLiteral("dattol")).toDate(), schedule.value(QStringLiteral("datig")).toDate(),
                          Decimal::fromSql(schedule.value(QStringLiteral("sumossz")))};
    qsizetype cursor = 0;
    // The first month is the start's month even when start falls mid-month; the month of `to` is
    // included, though its due date may fall after `to`.
    for (QDate m = start; to >= m; m = QDate(m.year(), m.month(), 1).addMonths(1)) {
        // The due date is compared as a day, as the balance run compares it.
        const QDate q = CommonCostDueDate(settings.rules, m.year(), m.month()).date();
        const QDate d = PaymentDeadline(settings.rules, CommonCostDueDate(settings.rules, m.year(), m.month())).date();
        // Periods are ordered and due dates only grow, so the cursor only moves forward. It passes
        // periods that ended before the due date and stops at an open-ended one. For example, a
        // period ending in June is passed for July's due date.
        while (cursor < periods.size() && periods[cursor].to.isValid() && periods[cursor].to < q)
            ++cursor;
        Decimal amount;
        // A due date that falls in no period, such as in a gap between two periods, is charged
        // nothing.
        if (cursor < periods.size() && periods[cursor].from <= q && (!periods[cursor].to.isValid() || periods[cursor].to >= q))
            amount = periods[cursor].monthly;
        // Months with a zero amount write no row, which leaves a zero amount free to act as the
        // interest marker below.
        if (!amount.isZero())
            InsertWorkRow(estate, "albetet_kktg_tmp", unit, q, amount.toString(), "Közös költség terhelés");
        if (settings.lateInterest) {
            if (!amount.isZero())
                InsertWorkRow(estate, "albetet_kktg_keskam_tmp", unit, d, amount.toString(), "Közös költség terhelés");
            // Every month gets a zero "Kamat#" marker on the last day of its deadline's month; the
            // interest computation posts the accrued interest when it meets one.
            InsertWorkRow(estate, "albetet_kktg_keskam_tmp", unit, QDate(d.year(), d.month(), d.daysInMonth()),
                          QStringLiteral("0.0"), "Kamat#");
        }
    }
}

void CalculateUnitLateInterest(const QSqlDatabase &estate, const reports::BalanceSettings &settings, qint64 unit)
{
    const QString id = QString::number(unit);
    CreateWorkTable(estate, "albetet_keskam_tmp");
    // Events are ordered by date, and on the same day by type: payments (1), deadline charges and
    // markers (2), single charges (3), then rate changes (4). Positive single charges fall due the
    // moratorium days later. The rate rows are not filtered by unit.
    QSqlQuery events = db::Exec(estate, QStringLiteral(
        "select pforgtet_datum as datum, pforgtet_szorzo*pforgtet_osszeg as osszeg, 1 as tipus  from pforgtet "
        "where pforgtet_albetet_id=%1 "
        "union all select datum, osszeg, 2 as tipus from albetet_kktg_keskam_tmp where albetet_id=%1 "
        "union all select DATE(IF(kozoskoltseg_osszeg>0,DATE_ADD(kozoskoltseg_datum, INTERVAL %2 DAY),kozoskoltseg_datum)) as datum, "
        "kozoskoltseg_osszeg as osszeg, 3 as tipus from kozoskoltseg where kozoskoltseg_albetet_id=%1 "
        "union all select datumtol as datum, kamat as osszeg, 4 as tipus from kamat "
        "order by datum, tipus").arg(id).arg(settings.rules.commonExpenseMoratorium));
    // r is the balance seen from the owner's side (negative is a debt), s the interest accrued but
    // not yet posted, and daily the current rate per day as a fraction.
    double r = 0, s = 0, daily = 0;
    QDate p;
    bool first = true;
    while (events.next()) {
        const QDate t = events.value(0).toDate();
        const double a = events.value(1).toString().toDouble();
        const int type = events.value(2).toInt();
        if (first) {
            p = t;
            first = false;
        }
        // Interest accrues only while in debt, on the balance held since the previous event. For
        // example, a debt of 10000 at 10% (daily 0.1/365) gives about 82.19 over 30 days. The
        // first event has p equal to t, so it accrues nothing.
        if (r < 0)
            s += std::fabs(r) * daily * std::floor(std::fabs(static_cast<double>(p.daysTo(t))));
        switch (type) {
        case 4:
            daily = a / 100 / 365;
            break;
        case 2:
            // Real charges are written only when non-zero, so a zero here is a marker. The accrued
            // interest is posted as a row and added to the debt, so later interest accrues on it
            // too.
            if (s > 0 && a == 0) {
                InsertWorkRow(estate, "albetet_keskam_tmp", unit, t, QString::number(s, 'g', 17), "Késedelmi kamat");
                r -= s;
                s = 0;
            } else {
                r -= a;
            }
            break;
        case 3:
            r -= a;
            break;
        case 1:
            r += a;
            break;
        }
        p = t;
    }
}

} // namespace

QMap<qint64, ProcedureSummary> PerUnitSummaries(const QSqlDatabase &estate, const reports::BalanceSettings &settings,
                                                const QDate &from, const QDate &to)
{
    QList<qint64> units;
    QSqlQuery unitRows =
        db::Exec(estate, QStringLiteral("select * from albetetek where albetet_torolve is null order by albetet_id"));
    while (unitRows.next())
        units << unitRows.value(0).toLongLong();
    const QString f = Literal(from), t = Literal(to);
    QMap<qint64, ProcedureSummary> summaries;
    for (const qint64 unit : units) {
        const QString id = QString::number(unit);
        GenerateUnitCharges(estate, settings, unit, to);
        if (settings.lateInterest)
            CalculateUnitLateInterest(estate, settings, unit);
        ProcedureSummary summary;
        // The opening takes everything dated before `from`: the monthly and single charges are
        // subtracted, the rounded payments not in storno are added, and the posted interest is
        // subtracted when late interest is on.
        summary.opening =
            -Sum(estate, QStringLiteral("select sum(osszeg) from albetet_kktg_tmp where albetet_id=%1 and datum<%2").arg(id, f))
            - Sum(estate, QStringLiteral("select sum(kozoskoltseg_osszeg)from kozoskoltseg where kozoskoltseg_albetet_id=%1 "
                                         "and kozoskoltseg_datum<%2").arg(id, f))
            + RoundAmount(Sum(estate, QStringLiteral("select sum(pforgtet_szorzo*pforgtet_osszeg) from pforgtet "
                                                     "where pforgtet_albetet_id=%1 and pforgtet_datum<%2 and pforgtet_storno is null")
                                          .arg(id, f)));
        if (settings.lateInterest)
            summary.opening -= Sum(estate, QStringLiteral("select sum(osszeg) from albetet_keskam_tmp where albetet_id=%1 "
                                                          "and datum<%2").arg(id, f));
        // Charges and credits both cover `from` to `to` inclusive; credits leave out payments in
        // storno.
        summary.charges =
            Sum(estate, QStringLiteral("select sum(osszeg) from albetet_kktg_tmp where albetet_id=%1 and datum>=%2 and datum<=%3")
                            .arg(id, f, t))
            + Sum(estate, QStringLiteral("select sum(kozoskoltseg_osszeg)from kozoskoltseg where kozoskoltseg_albetet_id=%1 "
                                         "and kozoskoltseg_datum>=%2 and kozoskoltseg_datum<=%3").arg(id, f, t));
        if (settings.lateInterest)
            summary.charges += Sum(estate, QStringLiteral("select sum(osszeg) from albetet_keskam_tmp where albetet_id=%1 "
                                                          "and datum>=%2 and datum<=%3").arg(id, f, t));
        summary.credits = Sum(estate, QStringLiteral("SELECT SUM((pforgtet_szorzo*pforgtet_osszeg)) AS mindossz FROM pforgtet "
                                                     "WHERE pforgtet_albetet_id=%1 AND pforgtet_storno IS NULL "
                                                     "AND pforgtet_datum>=%2 AND pforgtet_datum<=%3").arg(id, f, t));
        summary.closing = summary.opening + summary.credits - summary.charges;
        // Owners valid on `to` (an open start or end counts as valid) and not deleted, smallest
        // share first, then in row order.
        QSqlQuery owners = db::Exec(estate, QStringLiteral(
            "SELECT partner_albetet_partner_id, partner.partner_nev from partner_albetet "
            "INNER JOIN partner on partner_albetet_partner_id=partner.partner_id WHERE partner_albetet_albetet_id=%1 "
            "AND partner_albetet_torolve IS NULL AND ((partner_albetet_ervkezd<=%2) OR (partner_albetet_ervkezd IS NULL)) "
            "AND ((partner_albetet_ervvege>=%2) OR (partner_albetet_ervvege IS NULL)) "
            "ORDER BY partner_albetet_tulajhanyad, partner_albetet.id;").arg(id, t));
        QStringList names;
        int count = 0;
        while (owners.next()) {
            ++count;
            const QString name = owners.value(1).toString();
            // At most four non-empty names are kept, but every owner is counted. So six owners
            // give four names and "...", and so do five owners when one has no name.
            if (!name.isEmpty() && names.size() < 4)
                names << name;
        }
        summary.owners = names.join(QStringLiteral(", ")) + (count > names.size() ? QStringLiteral("...") : QString());
        summaries.insert(unit, summary);
    }
    // All three tables are dropped, whether or not late interest created them.
    for (const char *table : {"albetet_kktg_tmp", "albetet_kktg_keskam_tmp", "albetet_keskam_tmp"})
        db::Exec(estate, QStringLiteral("drop table if exists ") + QString::fromLatin1(table));
    return summaries;
}

} // namespace bench
