/*
 * Deletes orphaned obligation items with a LEFT JOIN, where a NULL on the period side marks an
 * item whose period is gone.
 */
#include "core/books/ObligationRepair.h"

#include "core/db/Db.h"

void DeleteOrphanOwnerCostItems(const QSqlDatabase &estate)
{
    db::Exec(estate, QStringLiteral("DELETE tulajkktg_tetel FROM tulajkktg_tetel "
                                    "LEFT JOIN tulajkktg ON tulajkktg_tetel.tulajkktg_id = tulajkktg.id "
                                    "WHERE tulajkktg.id IS NULL"));
}
