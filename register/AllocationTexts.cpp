/*
 * Builds the user messages and the number and date texts shown by the allocation windows, from the
 * shared date and number formatting helpers; each function only joins texts and keeps no state.
 */
#include "register/AllocationTexts.h"

#include "core/text/NumberText.h"

namespace allocation {

QString StartTooEarlyMessage(const QDate &previousStart)
{
    return QStringLiteral("Az érvényesség kezdete később kell legyen mint ") + DateText(previousStart) + QStringLiteral("!");
}

QString PriceTooLargeMessage(const QString &item, const QString &ratio)
{
    return QStringLiteral("Az egységár legfeljebb 99 999,99 Ft lehet: ") + item + QStringLiteral(" / ") + ratio + QStringLiteral("!");
}

QString DoneMessage(const QDate &start, const QDate &firstCharge)
{
    return QStringLiteral("A közös költségek leosztása ") + DateText(start) + QStringLiteral(" naptól megtörtént! Az első terhelés napja ")
        + DateText(firstCharge) + QStringLiteral(" lesz. \r\n")
        + QStringLiteral("A terhelés napját a Törzsadatok/Határidők és késedelmi kamatok menüpontban lehet megváltoztatni.");
}

Decimal MaxStoredPrice()
{
    // Two decimal places over 9999999 units gives 99 999,99, the limit named in
    // PriceTooLargeMessage; Refusal compares the rounded prices against this value.
    return Decimal::fromUnits(9999999, 2);
}

QString RatioCaption(const RatioTotal &ratio)
{
    return ratio.name + QStringLiteral(" (") + ExactNumberText(ratio.total) + QLatin1Char(' ') + ratio.unit + QLatin1Char(')');
}

QString PriceText(const Decimal &price, const QString &unit)
{
    // A unit that begins with "/" is not shown; the fixed text "1 th." stands after the price
    // instead.
    const QString per = unit.startsWith(QLatin1Char('/')) ? QStringLiteral("1 th.") : unit;
    return ForintText(price) + QStringLiteral(" / ") + per;
}

QString AmountText(const Decimal &amount)
{
    return WholeAmountText(amount) + QStringLiteral(" Ft");
}

QString TotalText(const Decimal &sum)
{
    // The sum is rounded first, so the total shows the same rounding the header describes.
    return ForintText(RoundPositiveHalfUp(sum));
}

} // namespace allocation
