#include "bank/TextRecords.h"

#include "bank/TextLayouts.h"

#include "core/text/TextUtils.h"

#include <algorithm>

namespace text_records {

QStringList Lines(const StatementTextFile &file, int from, int to, LineReader read)
{
    QStringList lines;
    for (int n = from; n <= to; ++n)
        lines << (file.*read)(n);
    return lines;
}

QStringList LinesBackwards(const StatementTextFile &file, int from, int downTo, LineReader read)
{
    QStringList lines;
    for (int n = from; n >= downTo; --n)
        lines << (file.*read)(n);
    return lines;
}

bool OpensQuotedField(const QString &line)
{
    return line.contains(QLatin1String(";\"")) && !line.contains(QLatin1String("\";"));
}

// A line that opens a quoted field without closing it takes the next line, one blank between.
QStringList JoinedWithNextLine(const StatementTextFile &file)
{
    QStringList records;
    const int n = file.count();
    for (int i = 2; i <= n; ++i) {
        QString record = file.line(i);
        const bool open = (record.startsWith(QLatin1Char('"')) && !record.endsWith(QLatin1Char('"')))
                          || OpensQuotedField(record);
        // The last line has no next line to take; it is read as it stands.
        if (open && i < n)
            record += QLatin1Char(' ') + file.line(++i);
        records << record;
    }
    return records;
}

// The lines after the header line, which is looked for in lines 2 to 20. A line that opens a
// quoted field takes the following lines, one blank before each, until the field is closed;
// a record the file ends in is not read. Semicolons inside the quoted field are removed.
QStringList AfterHeaderJoinedUntilClosed(const StatementTextFile &file, const QString &header)
{
    QStringList records;
    const int n = file.count();
    int headerLine = 0;
    for (int i = 2; i <= std::min(20, n) && headerLine == 0; ++i)
        if (file.line(i).contains(header))
            headerLine = i;
    if (headerLine == 0)
        return records;
    for (int i = headerLine + 1; i <= n; ++i) {
        QString record = file.line(i);
        if (OpensQuotedField(record)) {
            while (!record.contains(QLatin1String("\";")) && i < n)
                record += QLatin1Char(' ') + file.line(++i);
            if (!record.contains(QLatin1String("\";")))
                break;
        }
        records << RemoveSemicolonsInQuotedField(record);
    }
    return records;
}

// Every line that does not begin with a double quote continues the record before it.
QStringList JoinedUntilNextQuote(const StatementTextFile &file)
{
    QStringList records;
    for (int i = 2; i <= file.count(); ++i) {
        const QString line = file.line(i);
        if (records.isEmpty() || line.startsWith(QLatin1Char('"')))
            records << line;
        else
            records.last() += QLatin1Char(' ') + line;
    }
    return records;
}

bool StartsWithAccountNumber(const QString &line)
{
    return line.size() >= 25 && line[8] == QLatin1Char('-') && line[17] == QLatin1Char('-');
}

// Read backwards from the last line down to line 5: a record's continuation lines come before
// its start line, which opens with the own account number, and are glued to it without a
// separator. Lines above the first start line that are not blank form one more record.
QStringList JoinedBackwardsToAccountLine(const StatementTextFile &file)
{
    QStringList records;
    QString record;
    for (int n = file.count(); n >= 5; --n) {
        const QString line = file.utf8Line(n);
        record.prepend(line);
        if (StartsWithAccountNumber(line)) {
            records << record;
            record.clear();
        }
    }
    if (!record.trimmed().isEmpty())
        records << record;
    return records;
}

QStringList FromDigitLinesBackwards(const StatementTextFile &file)
{
    QStringList records;
    for (int n = file.count(); n >= 5; --n) {
        const QString line = file.line(n);
        if (line.size() >= 20 && line[0] >= QLatin1Char('1') && line[0] <= QLatin1Char('9'))
            records << line;
    }
    return records;
}

} // namespace text_records

QStringList TextRecordsOf(const StatementTextFile &file, int layout)
{
    const TextLayout *found = FindTextLayout(layout);
    return found ? found->records(file) : QStringList();
}
