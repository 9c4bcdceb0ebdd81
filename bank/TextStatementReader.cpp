/*
 * Gathers the layout's records with TextRecordsOf, reads each with ParseTextLine, and keeps those
 * that were read, with or without a fault.
 */
#include "bank/TextStatementReader.h"

#include "bank/StatementMessages.h"
#include "bank/TextLayoutParse.h"
#include "bank/TextRecords.h"

StatementReading ReadTextItems(const StatementTextFile &file, int layout, const QDate &statementDate)
{
    StatementReading reading;
    for (const QString &record : TextRecordsOf(file, layout)) {
        StatementLine line;
        // Ids count kept lines only, so a dropped record leaves no gap: when the first record is
        // dropped, the next one read gets id 1.
        line.id = static_cast<int>(reading.lines.size()) + 1;
        const RecordResult result = ParseTextLine(layout, record, statementDate, line, reading.messages);
        if (result == RecordResult::Read || result == RecordResult::ReadWithFault) {
            line.keepTexts();
            reading.lines.append(line);
        }
        // A record read with a fault is kept, yet it still marks the reading faulty.
        if (result == RecordResult::ReadWithFault || result == RecordResult::Dropped)
            reading.faulty = true;
    }
    if (reading.faulty)
        reading.messages << statement_messages::ReadingHadFaults();
    return reading;
}
