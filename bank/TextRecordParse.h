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

// The readers of one record of each layout, named after what they read; the table in
// TextLayouts.cpp gives each its layout number.
namespace text_layouts {

// 1: headed by the booking date and the value date; the amount carries its sign.
RecordResult BookingAndValueDateLayout(const QString &record, RecordParse &parse);
// 2: quoted lines of account "117...", with compact dates.
RecordResult Quoted117Layout(const QString &record, RecordParse &parse);
// 3: "Könyvelt tételek", read from the end.
RecordResult BookedItemsLayout(const QString &record, RecordParse &parse);
// 4: account, currency, value date, in records of two lines.
RecordResult AccountCurrencyLayout(const QString &record, RecordParse &parse);
// 5: "Adatok", fields cut at ";" or ",", the remark in up to three fields.
RecordResult DataSheetLayout(const QString &record, RecordParse &parse);
// 6: booking date, description, amount, balance.
RecordResult DescriptionBalanceLayout(const QString &record, RecordParse &parse);
// 7: account and start date in the head, forint items only.
RecordResult AccountStartDateLayout(const QString &record, RecordParse &parse);
// 8: date, amount, currency, partner, remark, transaction, counter-account.
RecordResult DateAmountCurrencyLayout(const QString &record, RecordParse &parse);
// 10: TAB-separated, from the booking date.
RecordResult TabBookingDateLayout(const QString &record, RecordParse &parse);
// 12: one fixed-width record of at least 926 characters per item.
RecordResult FixedWidthLayout(const QString &record, RecordParse &parse);
// 13 and 18: transaction date with payer and payee, quoted (13) or plain (18).
RecordResult PayerPayeeLayout(const QString &record, RecordParse &parse);
// 15 and 16: an account history; the layout number tells where the date and remark stand.
RecordResult AccountHistoryLayout(int layout, const QString &record, RecordParse &parse);
// 17: ";Számla:" head, the counter-account, partner and remark in one details field.
RecordResult DetailsFieldLayout(const QString &record, RecordParse &parse);
// 9, 11 and 14 share their fields; 9 and 14 cut at ";", 11 at TAB.
RecordResult OwnAccountLayout(const QString &record, QChar separator, RecordParse &parse);

} // namespace text_layouts
