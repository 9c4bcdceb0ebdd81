/*
 * Gives the layout readers their shared tools: field splitting, and a RecordParse that replaces an
 * unreadable date or amount with a fallback while appending a message and marking the record
 * faulty. ParseTextLine builds one RecordParse per record and hands it to the reader of the layout
 * with that number.
 */
#include "bank/TextLayoutParse.h"

#include "bank/StatementMessages.h"
#include "bank/TextLayouts.h"
#include "bank/TextRecordParse.h"

RecordFields::RecordFields(const QString &record, QChar separator)
    : m_fields(record.split(separator))
{
    // A separator closing the record would add an empty last field; only one is dropped, so
    // "a;b;;" keeps "a", "b" and "".
    if (m_fields.last().isEmpty())
        m_fields.removeLast();
}

RecordFields FieldsBySemicolonOrComma(const QString &record, int wanted)
{
    RecordFields fields(record, QLatin1Char(';'));
    // Commas are tried only when semicolons give too few fields: with wanted 5, "a,b,c,d,e" is one
    // semicolon field and is read by commas.
    return fields.count() < wanted ? RecordFields(record, QLatin1Char(',')) : fields;
}

QDate RecordParse::date(const QDate &read)
{
    if (read.isValid())
        return read;
    m_messages.append(statement_messages::BadDate());
    m_fault = true;
    return m_statementDate;
}

QDate RecordParse::shortDateText(const QString &text)
{
    m_messages.append(statement_messages::ShortDate(text));
    m_fault = true;
    return m_statementDate;
}

Decimal RecordParse::amount(const QString &text)
{
    if (const std::optional<Decimal> value = ReadCommaDecimal(text))
        return *value;
    m_messages.append(statement_messages::BadAmount());
    m_fault = true;
    return {};
}

// A foreign currency adds its message but does not set m_fault; the reader decides whether to drop
// the record.
bool RecordParse::isForint(const QString &currency)
{
    if (currency == QLatin1String("HUF"))
        return true;
    m_messages.append(statement_messages::ForeignCurrency());
    return false;
}

RecordResult RecordParse::wrongFieldCount()
{
    return dropped(statement_messages::WrongFieldCount());
}

RecordResult RecordParse::dropped(const QString &message)
{
    m_messages.append(message);
    return RecordResult::Dropped;
}

RecordResult ParseTextLine(int layout, const QString &record, const QDate &statementDate, StatementLine &line,
                           QStringList &messages)
{
    RecordParse parse(statementDate, line, messages);
    const TextLayout *found = FindTextLayout(layout);
    // A layout number not in the table gives Skipped with no message.
    return found ? found->read(record, parse) : RecordResult::Skipped;
}
