#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <string>
#include <utility>
#include <vector>

namespace db {

// A value's text, and no text for NULL (a NULL number would otherwise read as "0").
inline QString TextOrEmpty(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Reads a query's rows by column name, so that a column added to the query shifts no other read.
// A name is looked up in the result once per query; later reads find its position among the
// names already met (at once when they pass the same literal again). A name the result lacks,
// or holds twice, throws DbError at its first read.
//
//     db::RowReader row(db::Exec(database, "SELECT albetet_id, nev FROM albetet"));
//     while (row.next())
//         names.insert(row.integer("albetet_id"), row.text("nev"));
class RowReader {
public:
    // Reads the rows of this query, which it keeps.
    explicit RowReader(QSqlQuery &&query) : m_owned(std::move(query)), m_query(&m_owned) {}
    // Reads the rows of a query the caller keeps (one prepared and run again with other values).
    explicit RowReader(QSqlQuery &query) : m_query(&query) {}
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    bool next() { return m_query->next(); }
    QSqlQuery &query() { return *m_query; }

    QVariant value(const char *column) const { return m_query->value(index(column)); }
    bool isNull(const char *column) const { return m_query->isNull(index(column)); }
    QString text(const char *column) const { return value(column).toString(); }
    // NULL reads as 0.
    qint64 integer(const char *column) const { return value(column).toLongLong(); }
    int int32(const char *column) const { return value(column).toInt(); }
    // NULL reads as 0; see Decimal::fromSql.
    Decimal decimal(const char *column) const { return Decimal::fromSql(value(column)); }
    // NULL reads as an invalid date.
    QDate date(const char *column) const { return value(column).toDate(); }
    QDateTime dateTime(const char *column) const { return value(column).toDateTime(); }

    // The position of the column in the result; throws DbError for a name it lacks or holds twice.
    int index(const char *column) const;

private:
    struct Column {
        const char *lastSeenAt; // where the caller's text was last time; only a hint
        std::string name;
        int index;
    };

    QSqlQuery m_owned;
    QSqlQuery *m_query;
    mutable std::vector<Column> m_columns;
};

} // namespace db
