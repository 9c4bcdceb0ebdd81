#include "core/db/EstateIndexes.h"

#include "core/db/Db.h"

#include <QSet>
#include <QStringList>
#include <QSqlQuery>

#include <algorithm>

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
    QSqlQuery rows = db::Exec(estate, QStringLiteral("SELECT LOWER(TABLE_NAME), INDEX_NAME FROM information_schema.STATISTICS "
                                                     "WHERE TABLE_SCHEMA = DATABASE()"));
    while (rows.next())
        present.insert(rows.value(0).toString() + QLatin1Char('.') + rows.value(1).toString().toLower());
    QSqlQuery tableRows = db::Exec(estate, QStringLiteral("SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                                                          "WHERE TABLE_SCHEMA = DATABASE()"));
    while (tableRows.next())
        tables.insert(tableRows.value(0).toString());
    QSet<QString> columns;
    QSqlQuery columnRows = db::Exec(estate, QStringLiteral("SELECT LOWER(TABLE_NAME), LOWER(COLUMN_NAME) FROM information_schema.COLUMNS "
                                                           "WHERE TABLE_SCHEMA = DATABASE()"));
    while (columnRows.next())
        columns.insert(columnRows.value(0).toString() + QLatin1Char('.') + columnRows.value(1).toString());

    for (const EstateIndex &index : EstateIndexes()) {
        const QString table = QString::fromLatin1(index.table);
        const QString name = QString::fromLatin1(index.name);
        if (!tables.contains(table.toLower()) || present.contains(table.toLower() + QLatin1Char('.') + name.toLower()))
            continue;
        const QStringList indexColumns = QString::fromLatin1(index.columns).split(QLatin1Char(','));
        if (!std::all_of(indexColumns.begin(), indexColumns.end(), [&](const QString &column) {
                return columns.contains(table.toLower() + QLatin1Char('.') + column.trimmed().toLower());
            }))
            continue;
        db::Exec(estate, QStringLiteral("ALTER TABLE %1 ADD INDEX %2 (%3)")
                             .arg(db::QuoteName(table), db::QuoteName(name), QString::fromLatin1(index.columns)));
    }
}
