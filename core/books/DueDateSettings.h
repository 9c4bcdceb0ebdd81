#pragma once

#include "core/db/EstateSettings.h"

#include <QSqlDatabase>
#include <QString>

// "1" for true, "0" for false: how flags are stored in estate_param.
QString BoolToFlag(bool value);

// Writes the five due-date settings of a condominium into its estate_param: updates the
// rows when "common_expense_day" is there, otherwise adds all five.
void SaveDueDateSettings(const QSqlDatabase &estate, const EstateSettings &settings);
