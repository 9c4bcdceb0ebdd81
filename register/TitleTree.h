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

inline bool IsBuiltInTitle(qint64 id)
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
constexpr int kTitleNameLength = 64;
constexpr int kTitleFeeNameLength = 60;

// One title as stored.
struct LedgerTitle {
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
struct TitleNode {
    qint64 id = 0;
    QString name;
    QList<TitleNode> children;
};

// The live tree: the live titles of level 0 in order, each with its live descendants.
// Titles whose parent is not shown are left out. Throws db::DbError.
QList<TitleNode> LoadTitleTree(const QSqlDatabase &estate);

// A live title, or nothing when there is no live title of that identifier.
std::optional<LedgerTitle> LoadTitle(const QSqlDatabase &estate, qint64 id);
