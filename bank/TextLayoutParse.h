#pragma once

#include "bank/Statement.h"

#include <QDate>
#include <QString>

// What became of one record of a text statement.
enum class RecordResult {
    Read = 1,          // read
    ReadWithFault = 2, // read; a bad date or amount was reported and replaced
    Dropped = 3,       // left out after a reported fault (fields, record length, currency)
    Skipped = 4,       // left out without a message (no amount, a record of another type)
};

// Fills line (whose fields are empty) from one record of the layout. Each fault adds its
// message (a plain box's text) as it is found; an unreadable date becomes statementDate and
// an unreadable amount 0.
RecordResult ParseTextLine(int layout, const QString &record, const QDate &statementDate, StatementLine &line,
                           QStringList &messages);
