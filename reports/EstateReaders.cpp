/*
 * Reads the estate database for the reports: the ids of units whose albetet_torolve is null, the
 * common-cost item rows of the obligation periods running on a day, and an owners text per unit.
 * SummaryOwnersOn is ReadSummaryOwnerships followed by OwnersTextsOn. A caller that needs texts
 * for several days can read the ownerships once and call OwnersTextsOn for each day, without
 * querying again.
 */
#include "reports/EstateReaders.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QSqlQuery>
#include <QStringList>

namespace reports {

QList<qint64> LiveUnits(const QSqlDatabase &estate)
{
    QList<qint64> units;
    // A unit counts as live while albetet_torolve is null; the list comes back in ascending id
    // order.
    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT albetet_id FROM albetetek WHERE albetet_torolve IS NULL "
                                                       "ORDER BY albetet_id")));
    while (rows.next())
        units << rows.integer("albetet_id");
    return units;
}

QList<CommonCostItemRow> CommonCostItemRowsOf(const QSqlDatabase &estate, const QDate &day)
{
    QList<CommonCostItemRow> rows;
    // The LEFT JOINs keep a period that has no items: it yields one row whose name is null, and
    // TextOrEmpty turns that into an empty string. The day is bound twice, once for each
    // placeholder. A null datig counts as an open-ended period. Rows are grouped by unit, then by
    // period, then by item.
    db::RowReader items(db::Exec(
        estate,
        QStringLiteral("SELECT tulajkktg_albetet_id, kktg_tetelek_nev, tulajkktg_tetel.osszeg, dattol FROM tulajkktg "
                       "JOIN albetetek ON albetet_id = tulajkktg_albetet_id AND albetet_torolve IS NULL "
                       "LEFT JOIN tulajkktg_tetel ON tulajkktg.id = tulajkktg_id "
                       "LEFT JOIN kktg_tetelek ON kktg_tetelek_id = tulajkktg_tetel_tetel_id "
                       "WHERE dattol <= ? AND (datig >= ? OR datig IS NULL) "
                       "ORDER BY tulajkktg_albetet_id, tulajkktg.id, tulajkktg_tetel.id"),
        {day, day}));
    while (items.next())
        rows << CommonCostItemRow{items.integer("tulajkktg_albetet_id"),
                                  db::TextOrEmpty(items.value("kktg_tetelek_nev")), items.decimal("osszeg"),
                                  items.date("dattol")};
    return rows;
}

QList<SummaryOwnership> ReadSummaryOwnerships(const QSqlDatabase &estate)
{
    QList<ownership::UnitOwner> owners = ownership::AllOwners(estate);
    // Sorting runs before the filter; removeIf keeps the order of the remaining owners, so the
    // smallest share still comes first.
    ownership::SortByShare(owners, ownership::ShareOrder::SmallestFirst);
    owners.removeIf([](const ownership::UnitOwner &owner) { return !owner.partnerFound; });
    return owners;
}

QHash<qint64, QString> OwnersTextsOn(const QList<SummaryOwnership> &ownerships, const QDate &day)
{
    struct Names {
        QStringList taken;
        int count = 0;
    };
    QHash<qint64, Names> names;
    for (const SummaryOwnership &ownership : ownerships) {
        if (!ownership::RunsOn(ownership, day))
            continue;
        // Every ownership that runs on the day is counted, even one with an empty partner name,
        // and at most four names are kept. Example: five running owners give "A, B, C, D..."
        // (count 5, taken 4); owners "A" and "" give "A..." (count 2, taken 1).
        Names &unit = names[ownership.unitId];
        ++unit.count;
        if (!ownership.partnerName.isEmpty() && unit.taken.size() < 4)
            unit.taken << ownership.partnerName;
    }
    QHash<qint64, QString> texts;
    // QHash order is arbitrary, but each text is stored under its unit key, so the order here has
    // no effect on the result.
    for (auto unit = names.cbegin(); unit != names.cend(); ++unit) {
        QString text = unit->taken.join(QStringLiteral(", "));
        if (unit->count > unit->taken.size())
            text += QStringLiteral("...");
        texts.insert(unit.key(), text);
    }
    return texts;
}

QHash<qint64, QString> SummaryOwnersOn(const QSqlDatabase &estate, const QDate &day)
{
    return OwnersTextsOn(ReadSummaryOwnerships(estate), day);
}

} // namespace reports
