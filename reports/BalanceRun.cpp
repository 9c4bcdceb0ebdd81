#include "reports/BalanceRun.h"

#include "core/text/DateText.h"
#include "core/lists/ListColumns.h"
#include "core/db/EstateSettings.h"
#include "register/LateInterest.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace reports {

BalanceRow HistoryRow(const QDate &date, const QString &partner, const QString &title, qint64 titleId,
                      const Decimal &amount)
{
    return BalanceRow{date, partner, title, titleId, amount, Decimal(), false};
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

// The last day of the day's month. From the year 1 on the day is split into its parts with
// integers alone (the Gregorian calendar's 400-year cycle), which costs a fraction of the
// calendar's own split; earlier days go through the calendar.
QDate LastDayOfMonth(const QDate &day)
{
    if (!day.isValid())
        return QDate();
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto monthEnd = [&day](qint64 year, int month, int dayOfMonth) {
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        const int days = month == 2 && leap ? 29 : kDays[month - 1];
        return QDate::fromJulianDay(day.toJulianDay() + days - dayOfMonth);
    };
    constexpr qint64 kFirstOfYear1 = 1721426; // 0001-01-01
    if (day.toJulianDay() < kFirstOfYear1) {
        int year = 0, month = 0, dayOfMonth = 0;
        day.getDate(&year, &month, &dayOfMonth);
        return monthEnd(year, month, dayOfMonth);
    }
    // Days since 0000-03-01: years run from March, so the leap day ends a year.
    const qint64 sinceMarch = day.toJulianDay() - 1721120;
    const qint64 era = sinceMarch / 146097;
    const qint64 dayOfEra = sinceMarch - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int dayOfMonth = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    return monthEnd(yearOfEra + era * 400 + (month <= 2), month, dayOfMonth);
}

// A month's due date and payment deadline. They are the same for every unit, so a run over
// many units computes each month once; the table is kept per thread for the rules last used.
struct MonthDays {
    QDate due;
    QDate deadline;
};

// The days of the months `first` .. `last` (year × 12 + month - 1), from a table kept by the
// thread for the rules last used, which only grows; the pointer is to month `first` and holds
// until the next call.
const MonthDays *DaysOfMonths(const DueDateRules &rules, int first, int last)
{
    thread_local std::optional<DueDateRules> known;
    thread_local std::vector<MonthDays> days; // from month `base` on
    thread_local std::vector<bool> filled;
    thread_local int base = 0;
    if (!known || known->commonExpenseDay != rules.commonExpenseDay
        || known->commonExpenseMoratorium != rules.commonExpenseMoratorium
        || known->commonExpenseOnLastDay != rules.commonExpenseOnLastDay || known->fitToWorkdays != rules.fitToWorkdays) {
        days.clear();
        filled.clear();
        known = rules;
    }
    if (days.empty())
        base = first;
    if (first < base) {
        days.insert(days.begin(), size_t(base - first), MonthDays());
        filled.insert(filled.begin(), size_t(base - first), false);
        base = first;
    }
    if (size_t(last - base) >= days.size()) {
        days.resize(size_t(last - base) + 1);
        filled.resize(days.size(), false);
    }
    for (int key = first; key <= last; ++key) {
        const size_t at = size_t(key - base);
        if (!filled[at]) {
            const QDate due = CommonCostDueDay(rules, key / 12, key % 12 + 1);
            days[at] = MonthDays{due, PaymentDeadline(rules, due)};
            filled[at] = true;
        }
    }
    return days.data() + (first - base);
}

// An event of the interest computation with its amount (a rate: the rate). Events of one day
// run in the order of their kind, which is the order of the lists they are put in.
template <typename Amount>
struct InterestEvent {
    QDate date;
    Amount amount;
    bool marker = false; // a deadline month's end: the accrued interest is booked
};

enum EventKind { PaymentEvent, DeadlineEvent, ChargeEvent, RateEvent, kEventKinds };

template <typename Amount>
using EventLists = std::array<std::vector<InterestEvent<Amount>>, kEventKinds>;

// Fills `lists` (by kind) with the events of a unit's interest run, each list in date order
// (the payments and the months' deadlines left out unless `withPaymentsAndMonths`);
// `amountOf` gives the events' amounts, `rateOf` the rates. Each list is already in date order
// as a rule (the ledgers come sorted, the months follow each other); a list that is not is put
// in order, keeping the order of its equal dates.
template <typename Amount, typename AmountOf, typename RateOf>
void FillInterestEvents(EventLists<Amount> &lists, const UnitLedger &ledger, const QList<ChargedMonth> &months,
                        const BalanceSettings &settings, AmountOf amountOf, RateOf rateOf, bool withPaymentsAndMonths = true)
{
    using Event = InterestEvent<Amount>;
    for (std::vector<Event> &list : lists)
        list.clear();
    std::vector<Event> &payments = lists[PaymentEvent];
    std::vector<Event> &deadlines = lists[DeadlineEvent];
    std::vector<Event> &charges = lists[ChargeEvent];
    std::vector<Event> &rates = lists[RateEvent];
    if (withPaymentsAndMonths) {
        payments.reserve(ledger.movements.size());
        for (const LedgerMovement &movement : ledger.movements)
            payments.push_back(Event{movement.date, amountOf(movement.amount)});
        deadlines.reserve(2 * months.size());
        for (const ChargedMonth &month : months) {
            if (!month.amount.isZero())
                deadlines.push_back(Event{month.deadline, amountOf(month.amount)});
            deadlines.push_back(Event{LastDayOfMonth(month.deadline), Amount(), true});
        }
    }
    charges.reserve(ledger.charges.size());
    for (const LedgerCharge &charge : ledger.charges) {
        const QDate effective = charge.amount.signum() > 0
                                    ? charge.date.addDays(settings.rules.commonExpenseMoratorium)
                                    : charge.date;
        charges.push_back(Event{effective, amountOf(charge.amount)});
    }
    rates.reserve(settings.rates.size());
    for (const RateChange &rate : settings.rates)
        rates.push_back(Event{rate.from, rateOf(rate.rate)});
    const auto byDate = [](const Event &a, const Event &b) { return a.date < b.date; };
    for (std::vector<Event> &list : lists)
        if (!std::is_sorted(list.begin(), list.end(), byDate))
            std::stable_sort(list.begin(), list.end(), byDate);
}

// Hands `run` the events in the order of (date, kind), those of one kind in their list's order:
// the lists are merged rather than sorted together.
template <typename Amount, typename Run>
void RunInDateOrder(const EventLists<Amount> &lists, Run run)
{
    const InterestEvent<Amount> *at[kEventKinds], *end[kEventKinds];
    for (int k = 0; k < kEventKinds; ++k) {
        at[k] = lists[k].data();
        end[k] = at[k] + lists[k].size();
    }
    for (;;) {
        // On equal dates the earlier kind wins.
        int pick = -1;
        qint64 day = 0;
        for (int k = 0; k < kEventKinds; ++k)
            if (at[k] != end[k] && (pick < 0 || at[k]->date.toJulianDay() < day)) {
                pick = k;
                day = at[k]->date.toJulianDay();
            }
        if (pick < 0)
            return;
        run(EventKind(pick), *at[pick]++);
    }
}

// The interest run in integers: the balance and the accrued interest in whole units of
// 10^-kInterestDecimals, the amounts in fillér, the rates in units of the finest rate's
// decimals. Every figure is exact there (the amounts have two decimals, each stretch's
// interest is rounded to kInterestDecimals), so it gives what the run in Decimal gives
// without normalising a Decimal at every step. An amount with a finer part, or a figure
// beyond its integer, throws OutOfRange, and the run in Decimal is made instead.
using Wide = __int128;

struct OutOfRange {};

[[noreturn]] void Overflow()
{
    throw OutOfRange();
}

Wide Plus(Wide a, Wide b)
{
    Wide sum;
    if (__builtin_add_overflow(a, b, &sum))
        Overflow();
    return sum;
}

Wide Minus(Wide a, Wide b)
{
    Wide difference;
    if (__builtin_sub_overflow(a, b, &difference))
        Overflow();
    return difference;
}

Wide Times(Wide a, Wide b)
{
    Wide product;
    if (__builtin_mul_overflow(a, b, &product))
        Overflow();
    return product;
}

// The value as a whole count of 10^-scale that fits in 64 bits.
qint64 Units64At(const Decimal &value, int scale)
{
    const std::optional<Wide> units = value.unitsAt(scale);
    if (!units || *units > INT64_MAX || *units < INT64_MIN)
        Overflow();
    return qint64(*units);
}

Wide Pow10(int n)
{
    Wide power = 1;
    while (n-- > 0)
        power *= 10;
    return power;
}

// n / d rounded half away from zero, as Decimal::divide rounds; d > 0.
Wide DivideRounded(Wide n, Wide d)
{
    Wide q = n / d;
    Wide r = n % d;
    if (r < 0)
        r = -r;
    if (r >= d - r)
        q += n < 0 ? -1 : 1;
    return q;
}

// The state of the interest run in integers, handed the events one by one in their order.
struct IntegerRun {
    Wide unitsPerFiller;
    Wide daysPerYearPercent; // days × balance × rate / 36500, the rate's decimals in the divisor
    Wide balance = 0;        // r
    Wide accrued = 0;        // s
    Wide rate = 0;           // percent a year
    QDate previous;
    QList<BookedInterest> booked;

    explicit IntegerRun(int rateScale)
        : unitsPerFiller(Pow10(kInterestDecimals - 2))
        , daysPerYearPercent(36500 * Pow10(rateScale))
    {
    }

    // An event of the day; its amount in fillér (a rate: in units of the rates' scale).
    void step(EventKind kind, const QDate &date, qint64 filler, bool marker)
    {
        if (balance < 0) {
            const qint64 days = std::abs(previous.daysTo(date));
            if (days > 0 && rate != 0)
                accrued = Plus(accrued, DivideRounded(Times(Times(Minus(0, balance), rate), days), daysPerYearPercent));
        }
        // An amount in fillér times 10^10 stays far inside 128 bits.
        const Wide amount = Wide(filler) * unitsPerFiller;
        switch (kind) {
        case RateEvent:
            rate = filler;
            break;
        case DeadlineEvent:
            if (marker) {
                if (accrued > 0) {
                    const Wide bookedFiller = DivideRounded(accrued, unitsPerFiller);
                    if (bookedFiller > INT64_MAX)
                        Overflow();
                    booked << BookedInterest{date, Decimal::fromFiller(qint64(bookedFiller))};
                    balance = Minus(balance, accrued);
                    accrued = 0;
                }
            } else {
                balance = Minus(balance, amount);
            }
            break;
        case ChargeEvent:
            balance = Minus(balance, amount);
            break;
        case PaymentEvent:
            balance = Plus(balance, amount);
            break;
        default:
            break;
        }
        previous = date;
    }
};

qint64 FillerOf(const Decimal &amount)
{
    return Units64At(amount, 2);
}

QList<BookedInterest> LateInterestInUnits(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                                          const BalanceSettings &settings)
{
    int rateScale = 0;
    for (const RateChange &rate : settings.rates)
        rateScale = std::max(rateScale, rate.rate.scale());
    // Decimal carries no more than Decimal::kMaxScale decimals: a finer rate times a debt with
    // interest in it is out of its range, and the run in Decimal says so.
    if (kInterestDecimals + rateScale > Decimal::kMaxScale)
        Overflow();
    const auto rateOf = [rateScale](const Decimal &rate) { return Units64At(rate, rateScale); };
    IntegerRun run(rateScale);
    // The lists are kept from unit to unit: a run over many units allocates them once.
    thread_local EventLists<qint64> lists;
    thread_local std::vector<QDate> monthEnds;

    // The payments and the months' deadlines are taken straight from the ledger and the months
    // when each is in date order as a rule it is (a deadline's month end, where the interest is
    // booked, coming before the next month's event); only the few charges and rates are made
    // into lists. Otherwise every kind is made into a list and put in order.
    const QList<LedgerMovement> &payments = ledger.movements;
    bool inOrder = std::is_sorted(payments.begin(), payments.end(),
                                  [](const LedgerMovement &a, const LedgerMovement &b) { return a.date < b.date; });
    const qsizetype monthCount = months.size();
    monthEnds.resize(size_t(monthCount));
    for (qsizetype i = 0; i < monthCount; ++i)
        monthEnds[size_t(i)] = LastDayOfMonth(months[i].deadline);
    for (qsizetype i = 0; inOrder && i + 1 < monthCount; ++i) {
        const QDate &next = months[i + 1].amount.isZero() ? monthEnds[size_t(i + 1)] : months[i + 1].deadline;
        inOrder = !(next < monthEnds[size_t(i)]);
    }
    if (!inOrder) {
        FillInterestEvents<qint64>(lists, ledger, months, settings, FillerOf, rateOf);
        RunInDateOrder(lists, [&run](EventKind kind, const InterestEvent<qint64> &event) {
            run.step(kind, event.date, event.amount, event.marker);
        });
        return run.booked;
    }
    FillInterestEvents<qint64>(lists, ledger, months, settings, FillerOf, rateOf, false);
    const std::vector<InterestEvent<qint64>> &charges = lists[ChargeEvent];
    const std::vector<InterestEvent<qint64>> &rates = lists[RateEvent];
    qsizetype p = 0, q = 0;
    std::size_t c = 0, r = 0;
    bool atMonthEnd = monthCount > 0 && months[0].amount.isZero(); // a month without a charge books only
    for (;;) {
        // The kinds in their order: on equal dates the earlier kind wins.
        int pick = -1;
        qint64 day = 0;
        if (p < payments.size()) {
            pick = PaymentEvent;
            day = payments[p].date.toJulianDay();
        }
        if (q < monthCount) {
            const qint64 d = (atMonthEnd ? monthEnds[size_t(q)] : months[q].deadline).toJulianDay();
            if (pick < 0 || d < day) {
                pick = DeadlineEvent;
                day = d;
            }
        }
        if (c < charges.size() && (pick < 0 || charges[c].date.toJulianDay() < day)) {
            pick = ChargeEvent;
            day = charges[c].date.toJulianDay();
        }
        if (r < rates.size() && (pick < 0 || rates[r].date.toJulianDay() < day))
            pick = RateEvent;
        switch (pick) {
        case PaymentEvent:
            run.step(PaymentEvent, payments[p].date, FillerOf(payments[p].amount), false);
            ++p;
            break;
        case DeadlineEvent:
            if (atMonthEnd) {
                run.step(DeadlineEvent, monthEnds[size_t(q)], 0, true);
                ++q;
                atMonthEnd = q < monthCount && months[q].amount.isZero();
            } else {
                run.step(DeadlineEvent, months[q].deadline, FillerOf(months[q].amount), false);
                atMonthEnd = true;
            }
            break;
        case ChargeEvent:
            run.step(ChargeEvent, charges[c].date, charges[c].amount, false);
            ++c;
            break;
        case RateEvent:
            run.step(RateEvent, rates[r].date, rates[r].amount, false);
            ++r;
            break;
        default:
            return run.booked;
        }
    }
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
    // The list is made at its full length once and its months written in place.
    months.resize(last - first + 1);
    ChargedMonth *month = months.data();
    const MonthDays *table = DaysOfMonths(rules, first, last);
    for (int key = first; key <= last; ++key, ++month) {
        const MonthDays &days = table[key - first];
        const QDate &due = days.due;
        while (cursor < periods.size() && periods[cursor].to.isValid() && periods[cursor].to < due)
            ++cursor;
        month->due = due;
        month->deadline = days.deadline;
        if (cursor < periods.size()) {
            const LedgerPeriod &period = periods[cursor];
            if (period.from <= due && (!period.to.isValid() || due <= period.to))
                month->amount = period.monthly;
        }
    }
    return months;
}

QList<BookedInterest> LateInterest(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                                   const BalanceSettings &settings)
{
    try {
        return LateInterestInUnits(ledger, months, settings);
    } catch (const OutOfRange &) {
        return LateInterestInDecimals(ledger, months, settings);
    }
}

QList<BookedInterest> LateInterestInDecimals(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                                             const BalanceSettings &settings)
{
    const auto same = [](const Decimal &amount) { return amount; };
    EventLists<Decimal> lists;
    FillInterestEvents<Decimal>(lists, ledger, months, settings, same, same);
    const Decimal zero;
    const Decimal daysPerYearPercent(36500);
    QList<BookedInterest> booked;
    Decimal balance;  // r
    Decimal accrued;  // s, carried with kInterestDecimals decimals
    Decimal rate;     // percent a year
    QDate previous;
    RunInDateOrder(lists, [&](EventKind kind, const InterestEvent<Decimal> &event) {
        if (balance < zero) {
            const qint64 days = std::abs(previous.daysTo(event.date));
            if (days > 0 && !rate.isZero())
                accrued += Decimal::divide(-balance * rate * Decimal(days), daysPerYearPercent, kInterestDecimals);
        }
        switch (kind) {
        case RateEvent:
            rate = event.amount;
            break;
        case DeadlineEvent:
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
        case ChargeEvent:
            balance -= event.amount;
            break;
        case PaymentEvent:
            balance += event.amount;
            break;
        default:
            break;
        }
        previous = event.date;
    });
    return booked;
}

namespace {

// OpeningBalance in whole fillér: the same sums, exact, without a Decimal at every step.
// OutOfRange when an amount has a finer part or the balance leaves 64 bits of fillér.
Decimal OpeningBalanceInFiller(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                               const QList<BookedInterest> &interest, const QDate &from)
{
    const auto fillerOf = [](const Decimal &amount) { return Units64At(amount, 2); };
    Wide charged = 0, payments = 0;
    for (const ChargedMonth &month : months)
        if (month.due < from)
            charged += fillerOf(month.amount);
    for (const LedgerCharge &charge : ledger.charges)
        if (charge.date < from)
            charged += fillerOf(charge.amount);
    for (const LedgerMovement &movement : ledger.movements)
        if (movement.date < from)
            payments += fillerOf(movement.amount);
    for (const BookedInterest &booked : interest)
        if (booked.date < from)
            charged += fillerOf(booked.amount);
    // The payments rounded to whole forints, half away from zero.
    const Wide opening = DivideRounded(payments, 100) * 100 - charged;
    if (opening > INT64_MAX || opening < INT64_MIN)
        Overflow();
    return Decimal::fromFiller(qint64(opening));
}

} // namespace

Decimal OpeningBalance(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                       const QList<BookedInterest> &interest, const QDate &from)
{
    try {
        return OpeningBalanceInFiller(ledger, months, interest, from);
    } catch (const OutOfRange &) {
        return OpeningBalanceInDecimals(ledger, months, interest, from);
    }
}

Decimal OpeningBalanceInDecimals(const UnitLedger &ledger, const QList<ChargedMonth> &months,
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
        result.rows << std::move(opening);
        AppendWithRunningBalance(std::move(rows), result.opening, result.rows);
        return result;
    }
    // Each kind is in date order (as a rule it is): the four are merged straight into the
    // history, the earlier kind first on one day, which is the order the stable sort gives.
    auto [m, mEnd] = PeriodStretch(ledger.movements, from, to);
    auto [n, nEnd] = PeriodStretch(result.months, from, to);
    auto [c, cEnd] = PeriodStretch(ledger.charges, from, to);
    auto [i, iEnd] = PeriodStretch(result.interest, from, to);
    // The history is made room for once, the opening row first in it.
    result.rows.reserve(1 + (mEnd - m) + (nEnd - n) + (cEnd - c) + (iEnd - i));
    result.rows << std::move(opening);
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
        // Each row is made in its place in the history, with the balance after it.
        auto add = [&](const QDate &date, const QString &partner, const QString &title, qint64 titleId,
                       const Decimal &amount) {
            balance += amount;
            result.rows.emplaceBack(date, partner, title, titleId, amount, balance, false);
        };
        switch (pick) {
        case 0: {
            const LedgerMovement &movement = ledger.movements[m++];
            add(movement.date, movement.partner, movement.title, movement.titleId, movement.amount);
            break;
        }
        case 1: {
            const ChargedMonth &month = result.months[n++];
            add(month.due, blank, kMonthlyChargeText, kMonthlyChargeTitle, -month.amount);
            skipEmptyMonths();
            break;
        }
        case 2: {
            const LedgerCharge &charge = ledger.charges[c++];
            add(charge.date, blank, charge.name, kSingleChargeTitle, -charge.amount);
            break;
        }
        case 3: {
            const BookedInterest &booked = result.interest[i++];
            add(booked.date, blank, kInterestText, kInterestTitle, -booked.amount);
            break;
        }
        default:
            return result;
        }
    }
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
