/*
 * Stores the five due-date settings as text rows of estate_param keyed by bucket_name: numbers as
 * decimal text, flags through BoolToFlag. Whether the "common_expense_day" row exists chooses
 * between updating each row in turn and inserting all five with a single REPLACE statement.
 */
#include "core/books/DueDateSettings.h"

#include "core/db/Db.h"

#include <QList>
#include <QPair>

QString BoolToFlag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

void SaveDueDateSettings(const QSqlDatabase &estate, const EstateSettings &s)
{
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("common_expense_day"), QString::number(s.commonExpenseDay)},
        {QStringLiteral("common_expense_moratorium"), QString::number(s.commonExpenseMoratorium)},
        {QStringLiteral("common_expense_on_last_day"), BoolToFlag(s.commonExpenseOnLastDay)},
        {QStringLiteral("fit_to_workdays"), BoolToFlag(s.fitToWorkdays)},
        {QStringLiteral("calculate_late_interest"), BoolToFlag(s.calculateLateInterest)},
    };
    // Only the first row, "common_expense_day", is counted; its presence alone decides the path
    // for all five.
    const bool stored = db::Scalar(estate, QStringLiteral("SELECT COUNT(*) FROM estate_param WHERE bucket_name = ?"),
                                   {rows.first().first})
                            .toInt()
        != 0;
    if (stored) {
        // Only the rows that are there change.
        for (const auto &[name, value] : rows)
            db::Exec(estate, QStringLiteral("UPDATE IGNORE estate_param SET bucket_value = ? WHERE bucket_name = ?"),
                     {value, name});
        return;
    }
    // Builds "(?, ?), (?, ?), ..." with one placeholder pair per setting, so five settings bind
    // ten values in name, value order.
    QString sql = QStringLiteral("REPLACE INTO estate_param (bucket_name, bucket_value) VALUES ");
    QVariantList values;
    for (const auto &[name, value] : rows) {
        // The comma goes before every pair except the first, told by the value list still being
        // empty.
        sql += values.isEmpty() ? QStringLiteral("(?, ?)") : QStringLiteral(", (?, ?)");
        values << name << value;
    }
    db::Exec(estate, sql, values);
}
