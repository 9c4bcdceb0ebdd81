#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// The bank statement being edited in the statement window: its header, the raw lines read
// from a statement file and the items derived from them or typed by hand.

// Widths of the texts of a raw line; longer texts are cut.
constexpr qsizetype kStatementTextWidth = 35;

// The header: the bank account, the bank's own statement number, the recording date and
// the statement date.
struct StatementHeader {
    qint64 accountId = -1;   // penzeszkoz_id of the bank account; -1 when none is chosen
    QString bankNumber;      // the bank's statement number (pforgfej_ebsz)
    QDate recordedOn;        // pforgfej_rdatum
    QDate statementDate;     // pforgfej_tdatum
};

// One line of a statement file as the bank wrote it.
struct StatementLine {
    int id = 0;              // running number within one import, from 1
    QDate date;              // booking or value date; null when the file gave none that could be read
    QString transactionText; // the bank's transaction text or kind
    QString bankPartner;     // the counterparty's name as the bank gives it
    QString counterAccount;  // the counterparty's account number
    Decimal signedAmount;    // negative for a debit
    QString remark;          // the payment reference

    // The texts as the line is kept: written as the database keeps them (ToStorableText: a
    // dash as "-", curly quotes as plain ones...), then cut to their widths. A character the
    // database cannot keep stays as the file gave it; posting refuses it.
    void keepTexts();
};

// The raw lines a statement file gave, in the order they were read; faulty when some
// line was changed or left out. The messages are the plain boxes the window shows: one per
// fault in the order met, then the summary when the reading was faulty.
// A reading that stopped keeps the lines read before the error; its items are not built.
struct StatementReading {
    QList<StatementLine> lines;
    bool faulty = false;
    QStringList messages;
    QString stoppedBy;       // the error that ended the reading, for a plain box; "" when it ran through
};

// An error in a statement file that ends its reading (an amount that cannot be read).
class StatementReadingStopped : public std::runtime_error {
public:
    explicit StatementReadingStopped(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// "B" for a credit (an amount of 0 or more), "E" for a debit.
QChar DirectionLetter(const StatementLine &line);

// One item of the statement: an amount with a direction, partner, title and unit.
struct StatementItem {
    QDate date;
    qint64 partnerId = -1;     // -1 (or 0 for a stored item without partner) when none
    QString partnerName;       // "???" when not recognised
    qint64 unitId = -1;
    QString unitName;
    qint64 titleId = -1;
    QString titleName;
    Decimal amount;            // never negative
    int sign = 1;              // 1 income ("Beérkezett"), -1 expense ("Elutalt")
    Decimal signedAmount;      // amount × sign
    QString text;              // the transaction text
    QString counterAccount;
    std::optional<int> lineId; // the id of the raw line the item came from
    QString remark;
};

// The item of a raw line before its partner, title and unit are recognised: the line's
// date, amount, direction, texts and id, partner "???" and no title or unit.
StatementItem UnmatchedItemOf(const StatementLine &line);
