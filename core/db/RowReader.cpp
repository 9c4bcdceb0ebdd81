/*
 * Finds a column's position in a RowReader's result and remembers each name it resolves, so the
 * record is scanned once per name.
 */
#include "core/db/RowReader.h"

#include "core/db/Db.h"

#include <QSqlRecord>

namespace db {

int RowReader::index(const char *column) const
{
    // Equal pointers still compare the text, since the same address may hold other text by now.
    for (const Column &known : m_columns)
        if (known.lastSeenAt == column && known.name == column)
            return known.index;
    for (Column &known : m_columns)
        if (known.name == column) {
            known.lastSeenAt = column;
            return known.index;
        }

    const QSqlRecord record = m_query->record();
    const QString wanted = QString::fromUtf8(column);
    int found = -1;
    // Names match without regard to case ("Nev" finds nev), and the whole record is scanned so
    // that a second match is caught.
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            throw DbError(QStringLiteral("The query result holds the column \"%1\" twice.").arg(wanted));
        found = i;
    }
    if (found < 0)
        throw DbError(QStringLiteral("The query result has no column \"%1\".").arg(wanted));
    m_columns.push_back({column, std::string(column), found});
    return found;
}

} // namespace db
