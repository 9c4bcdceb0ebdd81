/*
 * Adds the listed per-table indexes to a condominium database when they are missing. It reads
 * which tables, index names and columns the current database has from information_schema, then
 * issues one ALTER TABLE for each listed index whose table and columns exist but whose name is not
 * yet on that table.
 */
#include "core/db/EstateIndexes.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QSet>
#include <QStringList>
#include <QSqlQuery>

#include <algorithm>

// The list is built on the first call and the same object is returned on every later call.
const QList<EstateIndex> &EstateIndexes()
{
    // One row per index: table, index name, columns.
    static const QList<EstateIndex> indexes = {
        {"tulajkktg", "tulajkktg_albetet_id", "tulajkktg_albetet_id"},
        {"tulajkktg_tetel", "tulajkktg_id", "tulajkktg_id"},
        {"pforgtet", "pforgtet_albetet_id", "pforgtet_albetet_id"},
        {"partner_albetet", "partner_albetet_albetet_id", "partner_albetet_albetet_id"},
        // The owners' mailing addresses, joined by partner for every owner of the notices.
        {"partner_cimek", "partner_cimek_partner_id", "partner_cimek_partner_id"},
        // Locking reads of several workstations: the numbers of a series, a statement of an
        // account, an invoice type, and the vouchers and fees a statement or voucher made.
        {"pforgfej", "pforgfej_bsz", "pforgfej_bsz"},
        {"pforgfej", "pforgfej_statement", "pforgfej_penzeszkoz_id, pforgfej_ebsz"},
        {"pforgfej", "pforgfej_ref", "pforgfej_ref"},
        {"kozoskoltseg", "kozoskoltseg_ref", "kozoskoltseg_ref"},
        {"szamla", "szamla_szlsz", "szamla_szlsz"},
        {"szamla", "szamla_tipus", "szamla_tipus"},
    };
    return indexes;
}

void EnsureEstateIndexes(const QSqlDatabase &estate)
{
    // Table names are compared in lower case, as the server keeps them.
    QSet<QString> tables;
    QSet<QString> present;
    // The lookup keys are "table.index", both lower-cased, so an index counts as present by name
    // alone, whatever columns it covers.
    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT LOWER(TABLE_NAME) AS table_name, INDEX_NAME "
                                                       "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()")));
    while (rows.next())
        present.insert(rows.text("table_name") + QLatin1Char('.') + rows.text("INDEX_NAME").toLower());
    db::RowReader tableRows(db::Exec(estate, QStringLiteral("SELECT LOWER(TABLE_NAME) AS table_name FROM information_schema.TABLES "
                                                            "WHERE TABLE_SCHEMA = DATABASE()")));
    while (tableRows.next())
        tables.insert(tableRows.text("table_name"));
    // Columns are keyed "table.column" in lower case, so each listed column can be checked against
    // its own table.
    QSet<QString> columns;
    db::RowReader columnRows(db::Exec(estate, QStringLiteral("SELECT LOWER(TABLE_NAME) AS table_name, LOWER(COLUMN_NAME) AS column_name "
                                                             "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()")));
    while (columnRows.next())
        columns.insert(columnRows.text("table_name") + QLatin1Char('.') + columnRows.text("column_name"));

    for (const EstateIndex &index : EstateIndexes()) {
        const QString table = QString::fromLatin1(index.table);
        const QString name = QString::fromLatin1(index.name);
        // A table absent from this database is skipped, as is an index whose name that table
        // already has.
        if (!tables.contains(table.toLower()) || present.contains(table.toLower() + QLatin1Char('.') + name.toLower()))
            continue;
        // The column text is split on commas and each part is trimmed below:
        // "pforgfej_penzeszkoz_id, pforgfej_ebsz" gives "pforgfej_penzeszkoz_id" and
        // "pforgfej_ebsz".
        const QStringList indexColumns = QString::fromLatin1(index.columns).split(QLatin1Char(','));
        if (!std::all_of(indexColumns.begin(), indexColumns.end(), [&](const QString &column) {
                return columns.contains(table.toLower() + QLatin1Char('.') + column.trimmed().toLower());
            }))
            continue;
        // Table and index names go through QuoteName, which throws for an unsafe name; the column
        // text is inserted as written in the list.
        db::Exec(estate, QStringLiteral("ALTER TABLE %1 ADD INDEX %2 (%3)")
                             .arg(db::QuoteName(table), db::QuoteName(name), QString::fromLatin1(index.columns)));
    }
}
