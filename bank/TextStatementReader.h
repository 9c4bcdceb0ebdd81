#pragma once

#include "bank/Statement.h"
#include "bank/StatementTextFile.h"

#include <QDate>

// Reads every record of a text statement file of the layout (1 to 18) into raw lines with
// ids from 1 in reading order. Each fault adds its message as it is met; an unreadable date
// becomes statementDate. Records left out leave no line. After the last record the summary
// message follows when any record was changed or left out.
StatementReading ReadTextItems(const StatementTextFile &file, int layout, const QDate &statementDate);
