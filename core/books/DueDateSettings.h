#pragma once

#include <QString>

class TdmPartner;

// "1" for true, "0" for false: how flags are stored in estate_param.
QString BoolToFlag(bool value);

// Writes the five due-date settings of the open condominium (dm.estateSettings) into its
// estate_param: updates the rows when "common_expense_day" is there, otherwise adds all five.
void SaveDueDateSettings(TdmPartner &dm);
