#pragma once

#include "core/text/DateText.h"
#include "core/text/Decimal.h"
#include "register/Allocation.h"

#include <QDate>
#include <QString>

// Messages and number texts of the allocation windows.
namespace allocation {

inline const QString kTodayQuestion = QStringLiteral("Biztos hogy a mai nap legyen az érvényesség kezdete?");

// Dates in messages and list headings: "2026.03.15.".
using ::DateText;

// The refusal of a start day that is not later than the second-latest period start.
QString StartTooEarlyMessage(const QDate &previousStart);
// The refusal of a price that the stored allocation cannot keep.
QString PriceTooLargeMessage(const QString &item, const QString &ratio);
// The information box after recording.
QString DoneMessage(const QDate &start, const QDate &firstCharge);

// The largest price the stored allocation keeps (two decimals).
Decimal MaxStoredPrice();

// A ratio's row label: "Alapterület (412,5 m2)".
QString RatioCaption(const RatioTotal &ratio);
// A price field: "1 200 Ft / m2"; a unit beginning with "/" reads "1 th.". A price with a
// fraction shows two decimals ("0,50 Ft / 1 th."), so a price below one forint stays visible.
QString PriceText(const Decimal &price, const QString &unit);
// An amount field: whole forints with thousands separators, "-1 200 Ft".
QString AmountText(const Decimal &amount);
// A total under the fields: RoundPositiveHalfUp of the sum, "1 234 568 Ft".
QString TotalText(const Decimal &sum);

} // namespace allocation
