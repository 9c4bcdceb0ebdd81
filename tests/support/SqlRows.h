#pragma once

#include "core/db/Db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

// Every row a query returns as one text, its fields joined by "|" ("NULL" for a NULL).
inline QStringList SqlRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = db::Exec(db, sql, values);
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        rows << fields.join('|');
    }
    return rows;
}
