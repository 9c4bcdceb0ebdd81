#pragma once

#include "bank/StatementTextFile.h"

#include <QStringList>

// The records of a text statement file in the order its layout reads them: the lines the
// layout reads (some layouts from the end of the file backwards), decoded as the layout
// wants, with the lines of one record joined. An unknown layout has none.
QStringList TextRecordsOf(const StatementTextFile &file, int layout);

// The ways the layouts gather their records; lines are counted from 1.
namespace text_records {

using LineReader = QString (StatementTextFile::*)(int) const;

// Lines from..to, or from down to downTo.
QStringList Lines(const StatementTextFile &file, int from, int to, LineReader read = &StatementTextFile::line);
QStringList LinesBackwards(const StatementTextFile &file, int from, int downTo, LineReader read = &StatementTextFile::line);
// From line 2: a line that opens a quoted field without closing it takes the next line.
QStringList JoinedWithNextLine(const StatementTextFile &file);
// The lines after the header line (looked for in lines 2 to 20), a quoted field joined until
// it is closed, the semicolons inside it removed; a record the file ends in is not read.
QStringList AfterHeaderJoinedUntilClosed(const StatementTextFile &file, const QString &header);
// From line 2: every line that does not begin with a double quote continues the record before it.
QStringList JoinedUntilNextQuote(const StatementTextFile &file);
// From the last line down to line 5: continuation lines glued to the start line that opens
// with the own account number.
QStringList JoinedBackwardsToAccountLine(const StatementTextFile &file);
// From the last line down to line 5: the lines of at least 20 characters opening with a digit 1-9.
QStringList FromDigitLinesBackwards(const StatementTextFile &file);

} // namespace text_records
