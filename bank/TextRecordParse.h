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

// One record being parsed: reports its faults and remembers whether one was replaced.
class RecordParse {
public:
    RecordParse(const QDate &statementDate, StatementLine &line)
        : line(line), m_statementDate(statementDate)
    {
    }

    // The date as read, or the statement date after the message.
    QDate date(const QDate &read);
    // The statement date after the message that names the date text.
    QDate shortDateText(const QString &text);
    // The amount read with the decimal comma, or 0 after the message.
    Decimal amount(const QString &text);
    // Whether the currency is "HUF"; otherwise the message is shown.
    bool isForint(const QString &currency);

    RecordResult wrongFieldCount();
    RecordResult dropped(const QString &message);
    RecordResult result() const { return m_fault ? RecordResult::ReadWithFault : RecordResult::Read; }

    StatementLine &line;

private:
    QDate m_statementDate;
    bool m_fault = false;
};

RecordResult ParseSemicolonLayout(int layout, const QString &record, RecordParse &parse);
RecordResult ParseTabLayout(int layout, const QString &record, RecordParse &parse);
// Layouts 9, 11 and 14 share their fields; 9 and 14 cut at ";", 11 at TAB.
RecordResult ParseOwnAccountLayout(const QString &record, QChar separator, RecordParse &parse);
RecordResult ParseFixedWidthRecord(const QString &record, RecordParse &parse);
