/*
 * Builds the table of monthly obligations valid on a day. There is one row per live unit, taken
 * from LiveUnitRows, and one column per given cost item. The cells are filled from the tulajkktg
 * periods covering the day. Two hash maps find the row and column by unit and item id.
 */
#include "register/CurrentObligations.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QHash>
#include <QSqlQuery>

QList<UnitShare> LoadObligationsOn(const QSqlDatabase &estate, const QList<CostItem> &items, const QDate &day)
{
    // The item count passed here is what the column indices from columnOf below are taken against.
    QList<UnitShare> units = LiveUnitRows(estate, int(items.size()));
    QHash<qint64, int> rowOf;
    for (int i = 0; i < units.size(); ++i)
        rowOf.insert(units[i].unitId, i);
    QHash<qint64, int> columnOf;
    for (int i = 0; i < items.size(); ++i)
        columnOf.insert(items[i].id, i);

    // In start order, so a later period's amount overwrites an earlier one's.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT tulajkktg_albetet_id, tulajkktg_tetel_tetel_id, tulajkktg_tetel.osszeg FROM tulajkktg "
                                               "JOIN tulajkktg_tetel ON tulajkktg.id = tulajkktg_tetel.tulajkktg_id "
                                               "WHERE tulajkktg.dattol <= ? AND (tulajkktg.datig >= ? OR tulajkktg.datig IS NULL) "
                                               "ORDER BY tulajkktg_albetet_id, tulajkktg.dattol, tulajkktg.id, tulajkktg_tetel.id"),
                                {day, day}));
    // Rows arrive in start order per unit, so when periods overlap the later assignment wins. A
    // unit with periods starting on the 1st and the 15th, both covering the day, ends with the
    // amount from the 15th.
    while (rows.next()) {
        const auto row = rowOf.constFind(rows.integer("tulajkktg_albetet_id"));
        const auto column = columnOf.constFind(rows.integer("tulajkktg_tetel_tetel_id"));
        // Amounts of units not in the list, or of items not among the given ones, are skipped.
        if (row != rowOf.constEnd() && column != columnOf.constEnd())
            units[*row].amounts[*column] = rows.decimal("osszeg");
    }
    return units;
}
