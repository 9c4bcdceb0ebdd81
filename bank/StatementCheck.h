#pragma once

#include "bank/Statement.h"
#include "core/books/CheckFees.h"
#include "core/books/TitleSets.h"
#include "core/books/VoucherNumbers.h"
#include "core/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Judging a bank statement before it is posted: what the rules need from the condominium is
// read once, then every item is judged in memory without the database.

// What a posting attempt ended with. When refused nothing has been written.
struct StatementPostingResult {
    enum Focus { None, ItemDate, Number, Unit, Title };
    bool posted = false;
    QString error;         // the error box's text when refused
    Focus focus = None;    // where the window puts the focus after the error
    int faultyItem = -1;   // the item the window shows after the error
    QStringList warnings;  // warning boxes shown during the checks (missing cash desk)
    qint64 statementId = -1;
    QString ownNumber;     // pforgfej_bsz
    int mirrorCount = 0;   // mirror cash vouchers written
    int feeCount = 0;      // fee charges written
};

// What the rules of a posting need from the condominium.
struct StatementPostingFacts {
    std::optional<qint64> unknownPartner; // the partner "Ismeretlen banki befizetések"
    std::optional<qint64> chequePartner;  // the partner "Postai csekkbefizetések"
    CashAccount cash;
    TitleSets titles;
    CheckFeeTable fees;
};

// Throws db::DbError.
StatementPostingFacts LoadStatementPostingFacts(const QSqlDatabase &estate, const QDateTime &now);

// One fault of a statement or of one of its items.
struct StatementFault {
    enum Kind {
        Refusal,     // refuses the statement on its own
        BalanceNote, // a line of the balance check's box
        Warning,     // shown, the statement still goes in
    };
    Kind kind = Refusal;
    QString text;
    StatementPostingResult::Focus focus = StatementPostingResult::None;
    int item = -1; // -1: the statement as a whole
};

// A fee that an item charges to its unit.
struct StatementFeeCharge {
    qint64 unitId = 0;
    QDate date;
    int fee = 0;
    QString name;
};

// The mirror cash voucher of an item that moves the cash desk.
struct StatementMirror {
    QString kind; // "L" or "K"
    qint64 title = 0;
    int item = 0;
};

struct StatementCheck {
    QList<StatementFault> faults; // the statement's own first, then item by item in the order judged
    Decimal debitSide, creditSide, expenseTitles, incomeTitles;
    QList<StatementFeeCharge> charges;
    QList<StatementMirror> mirrors;

    // The texts of the warnings, in order.
    QStringList warnings() const;
    // The refused attempt, or nothing when the statement may be written: the first refusal;
    // without one the balance check, when the sides differ from the titles by more than the
    // tolerance or an item has a note.
    std::optional<StatementPostingResult> refusal() const;
};

// Judges the header and every item; reads nothing.
StatementCheck CheckStatement(const StatementPostingFacts &facts, const StatementHeader &header,
                              const QList<StatementItem> &items);
