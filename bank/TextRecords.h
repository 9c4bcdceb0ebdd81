#pragma once

#include "bank/StatementTextFile.h"

#include <QStringList>

// The records of a text statement file in the order its layout reads them: the lines the
// layout reads (some layouts from the end of the file backwards), decoded as the layout
// wants, with the lines of one record joined.
QStringList TextRecordsOf(const StatementTextFile &file, int layout);
