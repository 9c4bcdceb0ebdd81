#pragma once

#include <QSqlDatabase>

// Deletes the monthly obligation items (tulajkktg_tetel) of a condominium whose obligation
// period (tulajkktg) no longer exists (inside the caller's transaction, when it has one).
void DeleteOrphanOwnerCostItems(const QSqlDatabase &estate);
