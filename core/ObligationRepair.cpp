/*
 * Finds the obligation items whose tulajkktg_id matches no obligation period: after the left join,
 * the period id of such an item is null. It collects their ids first and then deletes them with
 * one statement each; the deletes are not grouped in a transaction.
 */
#include "core/ObligationRepair.h"

#include "core/DataModule.h"
#include "core/Db.h"

#include <QSqlQuery>

void DeleteOrphanOwnerCostItems(TdmPartner &dm)
{
    const QSqlDatabase estate = dm.connection(TdmPartner::dbEstate);
    QSqlQuery rows = db::Exec(estate, QStringLiteral("SELECT tulajkktg_tetel.id, tulajkktg.id AS id2 FROM tulajkktg_tetel "
                                                     "LEFT JOIN tulajkktg ON tulajkktg_id=tulajkktg.id"));
    QVariantList orphans;
    while (rows.next())
        if (rows.value(1).isNull())
            orphans << rows.value(0);
    for (const QVariant &id : orphans)
        db::Exec(estate, QStringLiteral("DELETE FROM tulajkktg_tetel WHERE id = ?"), {id});
}
