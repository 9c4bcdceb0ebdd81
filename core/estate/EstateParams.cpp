#include "core/estate/EstateParams.h"

#include "core/db/Db.h"

void WriteEstateParams(const QSqlDatabase &estate, const QList<QPair<QString, QString>> &rows)
{
    // One statement per setting, so that two workstations writing a new setting at once
    // cannot both try to append it.
    db::RunTransaction(estate, [&] {
        for (const auto &[name, value] : rows)
            db::Exec(estate,
                     QStringLiteral("INSERT INTO estate_param (bucket_name, bucket_value) VALUES (?, ?) "
                                    "ON DUPLICATE KEY UPDATE bucket_value = VALUES(bucket_value)"),
                     {name, value});
    });
}
