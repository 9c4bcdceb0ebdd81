/*
 * Builds the late-interest summary rows in a list table. AppendLateInterestSummary sums each
 * unit's interest bookings and adds the heading, unit and total rows through AddRow, and
 * LateInterestSummary first runs the live balances and passes them in. The total adds each unit's
 * sum after RoundHalfToEven.
 */
#include "reports/LateInterestSummary.h"

namespace reports {

namespace {

const QString kHeading = QStringLiteral("fejlecsor");
const QString kGrandTotal = QStringLiteral("fsBold,SumLine,TopLine,BottLine");
const QString kUnitIndent = QStringLiteral("        ");

// Headings pass no amount, so their osszeg cell is left unset.
void AddRow(ListTable &list, const QString &text, const std::optional<Decimal> &amount, const QString &prop)
{
    const int row = list.Append();
    list.SetValue(row, QStringLiteral("jogcim_nev"), text);
    if (amount)
        list.SetValue(row, QStringLiteral("osszeg"), QVariant::fromValue(*amount));
    if (!prop.isEmpty())
        list.SetProp(row, prop);
}

} // namespace

// For 2.5, when rounded(0) gives 3, the odd tie is moved one step toward zero, to 2; -2.5 through
// -3 becomes -2; 3.5 through 4 stays 4.
Decimal RoundHalfToEven(const Decimal &x)
{
    Decimal r = x.rounded(0);
    if ((r - x).abs() == Decimal::fromUnits(5, 1) && r.toInt64() % 2 != 0)
        r -= Decimal(x.signum());
    return r;
}

Decimal AppendLateInterestSummary(ListTable &list, const QList<UnitBalance> &balances, int level)
{
    AddRow(list, kLateInterestHeading, std::nullopt, kHeading);
    if (level > 1)
        AddRow(list, kLateInterestUnitHeading, std::nullopt, kHeading);
    Decimal total;
    // abs() counts every interest booking positively, and rows marked opening are skipped. Units
    // whose sum is zero get no row and add nothing. Unit rows show the unrounded sum, so sums 2.5
    // and 3.5 are shown as such but total 6.
    for (const UnitBalance &balance : balances) {
        Decimal sum;
        for (const BalanceRow &row : balance.rows)
            if (!row.opening && row.titleId == kInterestTitle)
                sum += row.amount.abs();
        if (sum.isZero())
            continue;
        if (level > 1)
            AddRow(list, kUnitIndent + balance.unitName, sum, QString());
        total += RoundHalfToEven(sum);
    }
    AddRow(list, kLateInterestTotal, total, kGrandTotal);
    return total;
}

Decimal LateInterestSummary(const QSqlDatabase &estate, const BalanceSettings &settings, int level,
                            const QDate &from, const QDate &to, ListTable &list, const RunProgress &progress)
{
    // The balance run is evaluated before anything is appended, so a thrown DbError leaves the
    // list unchanged.
    return AppendLateInterestSummary(list, RunLiveBalances(estate, settings, from, to, std::nullopt, progress), level);
}

} // namespace reports
