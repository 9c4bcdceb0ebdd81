#include "register/CurrentObligations.h"

#include "core/db/Db.h"

#include <QHash>
#include <QSqlQuery>

QList<UnitShare> LoadObligationsOn(const QSqlDatabase &estate, const QList<CostItem> &items, const QDate &day)
{
    QList<UnitShare> units = LiveUnitRows(estate, int(items.size()));
    QHash<qint64, int> rowOf;
    for (int i = 0; i < units.size(); ++i)
        rowOf.insert(units[i].unitId, i);
    QHash<qint64, int> columnOf;
    for (int i = 0; i < items.size(); ++i)
        columnOf.insert(items[i].id, i);

    // In start order, so a later period's amount overwrites an earlier one's.
    QSqlQuery rows = db::Exec(estate,
                              QStringLiteral("SELECT tulajkktg_albetet_id, tulajkktg_tetel_tetel_id, tulajkktg_tetel.osszeg FROM tulajkktg "
                                             "JOIN tulajkktg_tetel ON tulajkktg.id = tulajkktg_tetel.tulajkktg_id "
                                             "WHERE tulajkktg.dattol <= ? AND (tulajkktg.datig >= ? OR tulajkktg.datig IS NULL) "
                                             "ORDER BY tulajkktg_albetet_id, tulajkktg.dattol, tulajkktg.id, tulajkktg_tetel.id"),
                              {day, day});
    while (rows.next()) {
        const auto row = rowOf.constFind(rows.value(0).toLongLong());
        const auto column = columnOf.constFind(rows.value(1).toLongLong());
        if (row != rowOf.constEnd() && column != columnOf.constEnd())
            units[*row].amounts[*column] = Decimal::fromSql(rows.value(2));
    }
    return units;
}
