#pragma once

// Shared by the parsers of the text layouts.

#include "bank/StatementValues.h"
#include "bank/TextLayoutParse.h"

#include <QStringList>

// A record cut into fields at a separator. An empty last field (a record ending in the
// separator) is not counted; a field the record lacks reads as empty.
class RecordFields {
public:
    RecordFields(const QString &record, QChar separator);
    int count() const { return static_cast<int>(m_fields.size()); }
    QString operator[](int i) const { return i < count() ? m_fields[i] : QString(); }

private:
    QStringList m_fields;
};

// Cut at ";", or at "," when ";" gives fewer than `wanted` fields.
RecordFields FieldsBySemicolonOrComma(const QString &record, int wanted);

// One record being parsed: adds its faults' messages and remembers whether one was replaced.
class RecordParse {
public:
    RecordParse(const QDate &statementDate, StatementLine &line, QStringList &messages)
        : line(line), m_statementDate(statementDate), m_messages(messages)
    {
    }

    // The date as read, or the statement date after the message.
    QDate date(const QDate &read);
    // The statement date after the message that names the date text.
    QDate shortDateText(const QString &text);
    // The amount read with the decimal comma, or 0 after the message.
    Decimal amount(const QString &text);
    // Whether the currency is "HUF"; otherwise with the message.
    bool isForint(const QString &currency);

    RecordResult wrongFieldCount();
    RecordResult dropped(const QString &message);
    RecordResult result() const { return m_fault ? RecordResult::ReadWithFault : RecordResult::Read; }

    StatementLine &line;

private:
    QDate m_statementDate;
    QStringList &m_messages;
    bool m_fault = false;
};

// The readers of one record of each layout, numbered as the layouts.
namespace text_layouts {

RecordResult Layout1(const QString &record, RecordParse &parse);
RecordResult Layout2(const QString &record, RecordParse &parse);
RecordResult Layout3(const QString &record, RecordParse &parse);
RecordResult Layout4(const QString &record, RecordParse &parse);
RecordResult Layout5(const QString &record, RecordParse &parse);
RecordResult Layout6(const QString &record, RecordParse &parse);
RecordResult Layout7(const QString &record, RecordParse &parse);
RecordResult Layout8(const QString &record, RecordParse &parse);
RecordResult Layout10(const QString &record, RecordParse &parse);
// The fixed-width layout: one record of at least 926 characters per item.
RecordResult Layout12(const QString &record, RecordParse &parse);
RecordResult Layout13Or18(const QString &record, RecordParse &parse);
RecordResult Layout15Or16(int layout, const QString &record, RecordParse &parse);
RecordResult Layout17(const QString &record, RecordParse &parse);
// Layouts 9, 11 and 14 share their fields; 9 and 14 cut at ";", 11 at TAB.
RecordResult OwnAccountLayout(const QString &record, QChar separator, RecordParse &parse);

} // namespace text_layouts
