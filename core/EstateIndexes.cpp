/*
 * Makes sure the estate database has the indexes that EstateIndexes lists. EnsureEstateIndexes
 * first reads the existing indexes and tables of the current database as lower-case keys. It then
 * adds each listed index whose table exists and which is not present yet, so running it again adds
 * nothing.
 */
#include "core/EstateIndexes.h"

#include "core/Db.h"

#include <QSet>
#include <QSqlQuery>

// The list is built once, on the first call, and shared by reference after that.
const QList<EstateIndex> &EstateIndexes()
{
    // One row per index: table, index name, columns.
    static const QList<EstateIndex> indexes = {
        {"tulajkktg", "tulajkktg_albetet_id", "tulajkktg_albetet_id"},
        {"tulajkktg_tetel", "tulajkktg_id", "tulajkktg_id"},
        {"pforgtet", "pforgtet_albetet_id", "pforgtet_albetet_id"},
        {"partner_albetet", "partner_albetet_albetet_id", "partner_albetet_albetet_id"},
    };
    return indexes;
}

void EnsureEstateIndexes(const QSqlDatabase &estate)
{
    // Table names are compared in lower case, as the server keeps them.
    QSet<QString> tables;
    // Each key is the table and index name in lower case, joined by a point, for example
    // "tulajkktg.tulajkktg_albetet_id".
    QSet<QString> present;
    QSqlQuery rows = db::Exec(estate, QStringLiteral("SELECT LOWER(TABLE_NAME), INDEX_NAME FROM information_schema.STATISTICS "
                                                     "WHERE TABLE_SCHEMA = DATABASE()"));
    while (rows.next())
        present.insert(rows.value(0).toString() + QLatin1Char('.') + rows.value(1).toString().toLower());
    QSqlQuery tableRows = db::Exec(estate, QStringLiteral("SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                                                          "WHERE TABLE_SCHEMA = DATABASE()"));
    while (tableRows.next())
        tables.insert(tableRows.value(0).toString());

    for (const EstateIndex &index : EstateIndexes()) {
        const QString table = QString::fromLatin1(index.table);
        const QString name = QString::fromLatin1(index.name);
        // The index of a missing table is skipped instead of failing. An existing index is matched
        // by its name only, not by its columns.
        if (!tables.contains(table.toLower()) || present.contains(table.toLower() + QLatin1Char('.') + name.toLower()))
            continue;
        // QuoteName throws DbError for a table or index name outside its pattern. The columns text
        // goes in as written in the list.
        db::Exec(estate, QStringLiteral("ALTER TABLE %1 ADD INDEX %2 (%3)")
                             .arg(db::QuoteName(table), db::QuoteName(name), QString::fromLatin1(index.columns)));
    }
}
