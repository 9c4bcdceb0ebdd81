#include "core/db/RowReader.h"

#include "core/db/Db.h"

#include <QSqlRecord>
#include <cstring>

namespace db {

int RowReader::index(const char *column) const
{
    for (const auto &[name, at] : m_columns)
        if (name == column)
            return at;
    for (const auto &[name, at] : m_columns)
        if (std::strcmp(name, column) == 0) {
            m_columns.emplace_back(column, at);
            return at;
        }

    const QSqlRecord record = m_query->record();
    const QString wanted = QString::fromUtf8(column);
    int found = -1;
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            throw DbError(QStringLiteral("The query result holds the column \"%1\" twice.").arg(wanted));
        found = i;
    }
    if (found < 0)
        throw DbError(QStringLiteral("The query result has no column \"%1\".").arg(wanted));
    m_columns.emplace_back(column, found);
    return found;
}

} // namespace db
