/*
 * Stores name-value pairs in estate_param inside one transaction: each name is updated when a row
 * with it exists and inserted otherwise. Any DbError leaves the Transaction uncommitted, so its
 * destructor rolls back all the rows.
 */
#include "core/EstateParams.h"

#include "core/Db.h"

void WriteEstateParams(const QSqlDatabase &estate, const QList<QPair<QString, QString>> &rows)
{
    db::Transaction transaction(estate);
    // A name given twice is inserted once and then updated, so the last value is kept.
    for (const auto &[name, value] : rows) {
        const bool exists =
            db::Scalar(estate, QStringLiteral("SELECT COUNT(*) FROM estate_param WHERE bucket_name = ?"), {name}).toInt() > 0;
        if (exists)
            db::Exec(estate, QStringLiteral("UPDATE estate_param SET bucket_value = ? WHERE bucket_name = ?"), {value, name});
        else
            db::Exec(estate, QStringLiteral("INSERT INTO estate_param (bucket_name, bucket_value) VALUES (?, ?)"), {name, value});
    }
    transaction.commit();
}
