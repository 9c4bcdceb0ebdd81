/*
 * Turns a condominium's estate_param rows, a map from bucket name to stored text, into
 * EstateSettings. Each row is read through IntOr or BoolOr, so a missing or unreadable row takes a
 * fixed fallback. A separate helper reads the housing-cooperative flag from haz_info1.
 */
#include "core/db/EstateSettings.h"

namespace {

// The row's text is trimmed and read as a decimal int: " 15 " gives 15, while a missing key or
// "15x" gives the fallback.
int IntOr(const QMap<QString, QString> &rows, const char *key, int fallback)
{
    const auto it = rows.constFind(QString::fromLatin1(key));
    if (it == rows.constEnd())
        return fallback;
    bool ok = false;
    const int value = it->trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool BoolOr(const QMap<QString, QString> &rows, const char *key, bool fallback)
{
    const auto it = rows.constFind(QString::fromLatin1(key));
    if (it == rows.constEnd())
        return fallback;
    // Stored as "T" or "F"; a leading T, Y or 1 means true.
    const QString text = it->trimmed();
    // A blank text takes the fallback rather than reading as false.
    if (text.isEmpty())
        return fallback;
    return QStringLiteral("TtYy1").contains(text.front());
}

} // namespace

void ApplyEstateParams(EstateSettings &s, const QMap<QString, QString> &rows)
{
    s.claimLevel = IntOr(rows, "claim_level", 2);
    // The four footnote rows are joined with no separator, and a missing row adds an empty text.
    s.footnote = rows.value(QStringLiteral("common_expense_footnote")) + rows.value(QStringLiteral("common_expense_footnote2"))
        + rows.value(QStringLiteral("common_expense_footnote3")) + rows.value(QStringLiteral("common_expense_footnote4"));
    s.estateAgent = rows.value(QStringLiteral("estate_agent"));
    s.printFontSize = IntOr(rows, "print_font_size", 2);
    s.printStandardReportMessage = BoolOr(rows, "print_standard_report_message", true);
    s.commonExpenseDay = IntOr(rows, "common_expense_day", 10);
    s.commonExpenseMoratorium = IntOr(rows, "common_expense_moratorium", 30);
    // These flags are stored as numbers: any integer other than 0 is true, and a text that is not
    // a number falls back to 0, which is false.
    s.commonExpenseOnLastDay = IntOr(rows, "common_expense_on_last_day", 0) != 0;
    s.fitToWorkdays = IntOr(rows, "fit_to_workdays", 0) != 0;
    s.calculateLateInterest = IntOr(rows, "calculate_late_interest", 0) != 0;
    s.basicPartnerHandling = BoolOr(rows, "basic_partner_handling", s.basicPartnerHandling);
}

bool IsHousingCooperativeInfo(qint64 hazInfo1)
{
    return (hazInfo1 & 1) != 0;
}
