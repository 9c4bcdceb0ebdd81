#pragma once

class TdmPartner;

// Deletes the monthly obligation items (tulajkktg_tetel) of the open condominium whose
// obligation period (tulajkktg) no longer exists.
void DeleteOrphanOwnerCostItems(TdmPartner &dm);
