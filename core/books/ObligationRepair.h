#pragma once

#include <QSqlDatabase>

class TdmPartner;

// Deletes the monthly obligation items (tulajkktg_tetel) of the open condominium whose
// obligation period (tulajkktg) no longer exists.
void DeleteOrphanOwnerCostItems(TdmPartner &dm);
// The same on a condominium connection (inside the caller's transaction, when it has one).
void DeleteOrphanOwnerCostItems(const QSqlDatabase &estate);
