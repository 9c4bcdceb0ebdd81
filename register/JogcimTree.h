#pragma once

#include "core/books/Codes.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The ledger-title tree of a condominium: two roots (1 income, 2 expense) at level 0,
// children ordered by jogcim_sorrend, deleted titles (jogcim_torolve set) hidden with
// their subtrees.

inline bool IsBuiltInJogcim(qint64 id)
{
    return id < ledger_titles::kFirstOrdinary;
}

// Only the common-cost payment titles at the bank, by postal cheque and in cash carry
// transaction fees that the user edits.
inline bool HasEditableFees(qint64 id)
{
    using namespace ledger_titles;
    return id == kCommonCostBankDeposit || id == kCommonCostPostalPayment || id == kCommonCostCashPayment;
}

// Column sizes of the texts.
constexpr int kJogcimNameLength = 64;
constexpr int kJogcimFeeNameLength = 60;

// One title as stored.
struct Jogcim {
    qint64 id = 0;
    int level = 0;
    qint64 parentId = 0;
    QString name;
    qint64 order = 0;
    QDate feeDate; // null: no date
    int fee1 = 0;  // whole forints before feeDate
    int fee2 = 0;  // whole forints from feeDate on
    QString feeName;
};

// A live title with its live children in order.
struct JogcimNode {
    qint64 id = 0;
    QString name;
    QList<JogcimNode> children;
};

// The live tree: the live titles of level 0 in order, each with its live descendants.
// Titles whose parent is not shown are left out. Throws db::DbError.
QList<JogcimNode> LoadJogcimTree(const QSqlDatabase &estate);

// A live title, or nothing when there is no live title of that identifier.
std::optional<Jogcim> LoadJogcim(const QSqlDatabase &estate, qint64 id);
