#pragma once

#include "core/Decimal.h"
#include "core/SqlLiterals.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// Reading the fields of a document's rows as the documents write them.
namespace webexport {

// A field of the current row by its name; an invalid QVariant for a missing column.
inline QVariant Field(const QSqlQuery &row, const char *name)
{
    const int at = row.record().indexOf(QString::fromLatin1(name));
    return at < 0 ? QVariant() : row.value(at);
}

// The field's text: "" for NULL.
inline QString Text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A number field in its shortest exact form with a point ("1500", "-12.5"); "0" for NULL.
inline QString Amount(const QVariant &value)
{
    return Decimal::fromSql(value).toString();
}

// A date or date-time field as "yyyy.mm.dd."; "NULL" for NULL.
inline QString DotDate(const QVariant &value)
{
    if (value.isNull())
        return DateToDotText(QDate());
    if (value.typeId() == QMetaType::QDateTime)
        return DateToDotText(value.toDateTime().date());
    return DateToDotText(value.toDate());
}

} // namespace webexport
