#include "reports/BalanceRun.h"

#include "core/text/DateText.h"
#include "core/lists/ListColumns.h"
#include "core/db/EstateSettings.h"
#include "register/LateInterest.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace reports {

BalanceRow HistoryRow(const QDate &date, const QString &partner, const QString &title, qint64 titleId,
                      const Decimal &amount)
{
    BalanceRow r;
    r.date = date;
    r.partner = partner;
    r.title = title;
    r.titleId = titleId;
    r.amount = amount;
    return r;
}

void AppendWithRunningBalance(QList<BalanceRow> rows, const Decimal &opening, QList<BalanceRow> &history)
{
    std::stable_sort(rows.begin(), rows.end(), [](const BalanceRow &a, const BalanceRow &b) { return a.date < b.date; });
    Decimal balance = opening;
    for (BalanceRow &r : rows) {
        balance += r.amount;
        r.balance = balance;
        history << std::move(r);
    }
}
namespace {

const QDate &DayOf(const LedgerMovement &movement) { return movement.date; }
const QDate &DayOf(const ChargedMonth &month) { return month.due; }
const QDate &DayOf(const LedgerCharge &charge) { return charge.date; }
const QDate &DayOf(const BookedInterest &booked) { return booked.date; }

template <typename List>
bool InDateOrder(const List &list)
{
    return std::is_sorted(list.begin(), list.end(), [](const auto &a, const auto &b) { return DayOf(a) < DayOf(b); });
}

// The stretch of a list in date order whose days fall from `from` to `to` (a row without a
// day comes before every period).
template <typename List>
std::pair<qsizetype, qsizetype> PeriodStretch(const List &list, const QDate &from, const QDate &to)
{
    const auto begin = std::partition_point(list.begin(), list.end(), [&](const auto &x) { return DayOf(x) < from; });
    const auto end = std::partition_point(begin, list.end(), [&](const auto &x) { return DayOf(x) <= to; });
    return {begin - list.begin(), end - list.begin()};
}

// The last day of the day's month, with the day split into its parts only once.
QDate LastDayOfMonth(const QDate &day)
{
    if (!day.isValid())
        return QDate();
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    const int days = month == 2 && leap ? 29 : kDays[month - 1];
    return day.addDays(days - dayOfMonth);
}

// An event of the interest computation. Events of one day run in the order of their kind.
struct InterestEvent {
    enum Kind { Payment = 1, Deadline = 2, SingleCharge = 3, RateChange = 4 };
    QDate date;
    Kind kind;
    Decimal amount;
    bool marker = false; // a deadline month's end: the accrued interest is booked
};

// A month's due date and payment deadline. They are the same for every unit, so a run over
// many units computes each month once; the table is kept per thread for the rules last used.
struct MonthDays {
    QDate due;
    QDate deadline;
};

MonthDays DaysOfMonth(const DueDateRules &rules, int year, int month)
{
    thread_local std::optional<DueDateRules> known;
    thread_local QHash<int, MonthDays> days;
    if (!known || known->commonExpenseDay != rules.commonExpenseDay
        || known->commonExpenseMoratorium != rules.commonExpenseMoratorium
        || known->commonExpenseOnLastDay != rules.commonExpenseOnLastDay || known->fitToWorkdays != rules.fitToWorkdays) {
        days.clear();
        known = rules;
    }
    const int key = year * 12 + month - 1;
    auto found = days.constFind(key);
    if (found == days.cend()) {
        const QDate due = CommonCostDueDay(rules, year, month);
        found = days.insert(key, MonthDays{due, PaymentDeadline(rules, due)});
    }
    return *found;
}

} // namespace

QList<RateChange> ReadRateChanges(const QSqlDatabase &estate)
{
    QList<RateChange> rates;
    for (const RatePeriod &period : ListRatePeriods(estate))
        rates << RateChange{period.from, period.rate};
    return rates;
}

BalanceSettings LoadBalanceSettings(const QSqlDatabase &estate, const EstateSettings &estateSettings)
{
    BalanceSettings settings;
    settings.rules = DueDateRulesOf(estateSettings);
    settings.lateInterest = estateSettings.calculateLateInterest;
    settings.rates = ReadRateChanges(estate);
    return settings;
}

QDate LedgerStart(const UnitLedger &ledger)
{
    QDate start;
    auto earliest = [&start](const QDate &date) {
        if (date.isValid() && (!start.isValid() || date < start))
            start = date;
    };
    for (const LedgerPeriod &period : ledger.periods)
        earliest(period.from);
    for (const LedgerMovement &movement : ledger.movements)
        earliest(movement.date);
    for (const LedgerCharge &charge : ledger.charges)
        if (!charge.amount.isZero())
            earliest(charge.date);
    return start;
}

QList<ChargedMonth> ChargedMonths(const UnitLedger &ledger, const DueDateRules &rules, const QDate &to)
{
    QList<ChargedMonth> months;
    const QDate start = LedgerStart(ledger);
    if (!start.isValid() || !to.isValid())
        return months;
    // The periods are ordered by their start; the cursor only moves forward with the months.
    // Due dates are compared as days: a due date at the end of a month's last day still
    // falls into a period that ends on that day.
    const QList<LedgerPeriod> &periods = ledger.periods;
    qsizetype cursor = 0;
    // The first month is visited only when `to` is not before the start day itself.
    if (to < start)
        return months;
    const int first = start.year() * 12 + start.month() - 1;
    const int last = to.year() * 12 + to.month() - 1;
    months.reserve(last - first + 1);
    for (int key = first; key <= last; ++key) {
        const MonthDays days = DaysOfMonth(rules, key / 12, key % 12 + 1);
        const QDate &due = days.due;
        while (cursor < periods.size() && periods[cursor].to.isValid() && periods[cursor].to < due)
            ++cursor;
        Decimal amount;
        if (cursor < periods.size()) {
            const LedgerPeriod &period = periods[cursor];
            if (period.from <= due && (!period.to.isValid() || due <= period.to))
                amount = period.monthly;
        }
        months << ChargedMonth{due, days.deadline, amount};
    }
    return months;
}

QList<BookedInterest> LateInterest(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                                   const BalanceSettings &settings)
{
    // The events in the order of (date, kind), those of one kind in the order they are listed
    // here. Each kind's list is already in date order as a rule (the ledgers come sorted, the
    // months follow each other), so the lists are merged rather than sorted together; a list
    // that is not in order is put in order first, keeping the order of its equal dates.
    std::vector<InterestEvent> lists[4];
    std::vector<InterestEvent> &payments = lists[0];
    std::vector<InterestEvent> &deadlines = lists[1];
    std::vector<InterestEvent> &charges = lists[2];
    std::vector<InterestEvent> &rates = lists[3];
    payments.reserve(ledger.movements.size());
    for (const LedgerMovement &movement : ledger.movements)
        payments.push_back(InterestEvent{movement.date, InterestEvent::Payment, movement.amount});
    deadlines.reserve(2 * months.size());
    for (const ChargedMonth &month : months) {
        if (!month.amount.isZero())
            deadlines.push_back(InterestEvent{month.deadline, InterestEvent::Deadline, month.amount});
        deadlines.push_back(InterestEvent{LastDayOfMonth(month.deadline), InterestEvent::Deadline, Decimal(), true});
    }
    charges.reserve(ledger.charges.size());
    for (const LedgerCharge &charge : ledger.charges) {
        const QDate effective = charge.amount > Decimal(0)
                                    ? charge.date.addDays(settings.rules.commonExpenseMoratorium)
                                    : charge.date;
        charges.push_back(InterestEvent{effective, InterestEvent::SingleCharge, charge.amount});
    }
    rates.reserve(settings.rates.size());
    for (const RateChange &rate : settings.rates)
        rates.push_back(InterestEvent{rate.from, InterestEvent::RateChange, rate.rate});
    const auto byDate = [](const InterestEvent &a, const InterestEvent &b) { return a.date < b.date; };
    std::size_t total = 0;
    for (std::vector<InterestEvent> &list : lists) {
        if (!std::is_sorted(list.begin(), list.end(), byDate))
            std::stable_sort(list.begin(), list.end(), byDate);
        total += list.size();
    }
    std::vector<const InterestEvent *> events;
    events.reserve(total);
    std::size_t next[4] = {0, 0, 0, 0};
    for (std::size_t n = 0; n < total; ++n) {
        // The lists are in the order of their kinds: on equal dates the first list wins.
        int pick = -1;
        for (int k = 0; k < 4; ++k)
            if (next[k] < lists[k].size()
                && (pick < 0 || lists[k][next[k]].date < lists[pick][next[pick]].date))
                pick = k;
        events.push_back(&lists[pick][next[pick]++]);
    }

    QList<BookedInterest> booked;
    if (events.empty())
        return booked;
    const Decimal zero;
    const Decimal daysPerYearPercent(36500);
    Decimal balance;  // r
    Decimal accrued;  // s, carried with kInterestDecimals decimals
    Decimal rate;     // percent a year
    QDate previous = events.front()->date;
    for (const InterestEvent *item : events) {
        const InterestEvent &event = *item;
        if (balance < zero) {
            const qint64 days = std::abs(previous.daysTo(event.date));
            if (days > 0 && !rate.isZero())
                accrued += Decimal::divide(-balance * rate * Decimal(days), daysPerYearPercent, kInterestDecimals);
        }
        switch (event.kind) {
        case InterestEvent::RateChange:
            rate = event.amount;
            break;
        case InterestEvent::Deadline:
            if (event.marker) {
                if (accrued > zero) {
                    booked << BookedInterest{event.date, accrued.rounded(2)};
                    balance -= accrued;
                    accrued = zero;
                }
            } else {
                balance -= event.amount;
            }
            break;
        case InterestEvent::SingleCharge:
            balance -= event.amount;
            break;
        case InterestEvent::Payment:
            balance += event.amount;
            break;
        }
        previous = event.date;
    }
    return booked;
}

Decimal OpeningBalance(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                       const QList<BookedInterest> &interest, const QDate &from)
{
    Decimal monthly, single, payments, interestSum;
    for (const ChargedMonth &month : months)
        if (month.due < from)
            monthly += month.amount;
    for (const LedgerCharge &charge : ledger.charges)
        if (charge.date < from)
            single += charge.amount;
    for (const LedgerMovement &movement : ledger.movements)
        if (movement.date < from)
            payments += movement.amount;
    for (const BookedInterest &booked : interest)
        if (booked.date < from)
            interestSum += booked.amount;
    return RoundAmount(payments) - monthly - single - interestSum;
}

UnitBalance ComputeUnitBalance(qint64 unitId, const UnitLedger &ledger, const BalanceSettings &settings,
                               const QDate &from, const QDate &to)
{
    QList<ChargedMonth> months = ChargedMonths(ledger, settings.rules, to);
    QList<BookedInterest> interest;
    if (settings.lateInterest)
        interest = LateInterest(ledger, months, settings);
    return BalanceOf(unitId, ledger, std::move(months), std::move(interest), from, to);
}

UnitBalance BalanceOf(qint64 unitId, const UnitLedger &ledger, QList<ChargedMonth> months,
                      QList<BookedInterest> interest, const QDate &from, const QDate &to)
{
    UnitBalance result;
    result.unitId = unitId;
    result.unitName = ledger.name;
    result.from = from;
    result.to = to;
    result.months = std::move(months);
    result.interest = std::move(interest);
    result.opening = OpeningBalance(ledger, result.months, result.interest, from);

    BalanceRow opening;
    opening.date = from;
    opening.title = kOpeningText;
    opening.amount = result.opening;
    opening.balance = result.opening;
    opening.opening = true;
    result.rows << opening;

    // The period's rows by date; on one day payments, monthly charges, single charges, interest.
    const QString blank = QStringLiteral(" ");
    const auto row = HistoryRow;
    if (!InDateOrder(ledger.movements) || !InDateOrder(result.months) || !InDateOrder(ledger.charges)
        || !InDateOrder(result.interest)) {
        QList<BalanceRow> rows;
        auto inPeriod = [&](const QDate &date) { return date >= from && date <= to; };
        for (const LedgerMovement &movement : ledger.movements)
            if (inPeriod(movement.date))
                rows << row(movement.date, movement.partner, movement.title, movement.titleId, movement.amount);
        for (const ChargedMonth &month : result.months)
            if (!month.amount.isZero() && inPeriod(month.due))
                rows << row(month.due, blank, kMonthlyChargeText, kMonthlyChargeTitle, -month.amount);
        for (const LedgerCharge &charge : ledger.charges)
            if (inPeriod(charge.date))
                rows << row(charge.date, blank, charge.name, kSingleChargeTitle, -charge.amount);
        for (const BookedInterest &booked : result.interest)
            if (inPeriod(booked.date))
                rows << row(booked.date, blank, kInterestText, kInterestTitle, -booked.amount);
        AppendWithRunningBalance(std::move(rows), result.opening, result.rows);
        return result;
    }
    // Each kind is in date order (as a rule it is): the four are merged straight into the
    // history, the earlier kind first on one day, which is the order the stable sort gives.
    auto [m, mEnd] = PeriodStretch(ledger.movements, from, to);
    auto [n, nEnd] = PeriodStretch(result.months, from, to);
    auto [c, cEnd] = PeriodStretch(ledger.charges, from, to);
    auto [i, iEnd] = PeriodStretch(result.interest, from, to);
    result.rows.reserve(1 + (mEnd - m) + (nEnd - n) + (cEnd - c) + (iEnd - i));
    auto skipEmptyMonths = [&, &n = n, &nEnd = nEnd] {
        while (n < nEnd && result.months[n].amount.isZero())
            ++n;
    };
    skipEmptyMonths();
    Decimal balance = result.opening;
    for (;;) {
        int pick = -1;
        QDate day;
        if (m < mEnd) {
            pick = 0;
            day = ledger.movements[m].date;
        }
        if (n < nEnd && (pick < 0 || result.months[n].due < day)) {
            pick = 1;
            day = result.months[n].due;
        }
        if (c < cEnd && (pick < 0 || ledger.charges[c].date < day)) {
            pick = 2;
            day = ledger.charges[c].date;
        }
        if (i < iEnd && (pick < 0 || result.interest[i].date < day)) {
            pick = 3;
            day = result.interest[i].date;
        }
        BalanceRow next;
        switch (pick) {
        case 0: {
            const LedgerMovement &movement = ledger.movements[m++];
            next = row(movement.date, movement.partner, movement.title, movement.titleId, movement.amount);
            break;
        }
        case 1: {
            const ChargedMonth &month = result.months[n++];
            next = row(month.due, blank, kMonthlyChargeText, kMonthlyChargeTitle, -month.amount);
            skipEmptyMonths();
            break;
        }
        case 2: {
            const LedgerCharge &charge = ledger.charges[c++];
            next = row(charge.date, blank, charge.name, kSingleChargeTitle, -charge.amount);
            break;
        }
        case 3: {
            const BookedInterest &booked = result.interest[i++];
            next = row(booked.date, blank, kInterestText, kInterestTitle, -booked.amount);
            break;
        }
        default:
            return result;
        }
        balance += next.amount;
        next.balance = balance;
        result.rows << std::move(next);
    }
}

QList<UnitBalance> RunBalances(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                               const QDate &to)
{
    QList<UnitBalance> balances;
    const UnitLedgers ledgers = ReadUnitLedgers(estate);
    balances.reserve(ledgers.size());
    for (auto ledger = ledgers.begin(); ledger != ledgers.end(); ++ledger)
        balances << ComputeUnitBalance(ledger.key(), *ledger, settings, from, to);
    return balances;
}

UnitBalance RunUnitBalance(const QSqlDatabase &estate, const BalanceSettings &settings, qint64 unitId,
                           const QDate &from, const QDate &to)
{
    return ComputeUnitBalance(unitId, ReadUnitLedger(estate, unitId), settings, from, to);
}

QList<TsGridColProp> HistoryColumns(bool allUnits)
{
    QList<TsGridColProp> columns;
    if (allUnits)
        columns << TextColumn(QStringLiteral("albetet_id"), QStringLiteral("Albetét kód"), 7)
                << TextColumn(QStringLiteral("albetet_nev"), QStringLiteral("Albetét neve"), 50);
    columns << TextColumn(QStringLiteral("datum"), QStringLiteral("Dátum"), 12)
            << TextColumn(QStringLiteral("partner_nev"), QStringLiteral("Partner neve"), 50)
            << TextColumn(QStringLiteral("jogcim"), QStringLiteral("Jogcím"), 50)
            << NumberColumn(QStringLiteral("kotelez"), QStringLiteral("Kötelezettség"), 12)
            << NumberColumn(QStringLiteral("befizet"), QStringLiteral("Jóváírás"), 12)
            << NumberColumn(QStringLiteral("egyenleg"), QStringLiteral("Egyenleg"), 12)
            << NumberColumn(QStringLiteral("jogcim_id"), QString(), 3);
    return columns;
}

void AppendHistoryRows(ListTable &list, const UnitBalance &balance, bool allUnits)
{
    for (const BalanceRow &row : balance.rows) {
        const int at = list.Append();
        if (allUnits) {
            list.SetValue(at, QStringLiteral("albetet_id"), QString::number(balance.unitId));
            list.SetValue(at, QStringLiteral("albetet_nev"), balance.unitName);
        }
        list.SetValue(at, QStringLiteral("datum"), DateText(row.date));
        list.SetValue(at, QStringLiteral("partner_nev"), row.partner);
        list.SetValue(at, QStringLiteral("jogcim"), row.title);
        list.SetValue(at, row.isCredit() ? QStringLiteral("befizet") : QStringLiteral("kotelez"),
                      QVariant::fromValue(row.amount));
        list.SetValue(at, QStringLiteral("egyenleg"), QVariant::fromValue(row.balance));
        if (!row.opening)
            list.SetValue(at, QStringLiteral("jogcim_id"), row.titleId);
    }
}

QList<BalanceHistoryRow> BalanceHistoryRowsOf(const QList<UnitBalance> &balances)
{
    QList<BalanceHistoryRow> rows;
    for (const UnitBalance &balance : balances)
        for (const BalanceRow &row : balance.rows)
            rows << BalanceHistoryRow{balance.unitId, row.date,     row.partner, row.title, row.kotelez(),
                                      row.befizet(),  row.balance, row.titleId};
    return rows;
}

} // namespace reports
