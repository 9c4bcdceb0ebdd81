#pragma once

#include "core/books/Codes.h"
#include "core/text/Decimal.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// A money account of the open condominium (table penzeszkozok), of a money_account_kinds kind.
struct MoneyAccount {
    qint64 id = -1;
    QString name;
    int kind = money_account_kinds::kBankAccount;
    QString kindName;   // from the common database's penzeszkoztip
    QString number;     // bank account number
    QString shortId;    // carried by voucher numbers
    Decimal opening;
};

// What the account dialog holds; the opening balance as the user typed it.
struct MoneyAccountInput {
    QString name;
    QString number;
    QString shortId;
    QString openingText;
};

// The first fault of the dialog's data: the message and the field ("name", "opening",
// "number"), or nothing.
struct MoneyAccountFault {
    QString message;
    QString field;
};
std::optional<MoneyAccountFault> CheckMoneyAccount(const MoneyAccountInput &input);

// The opening balance as typed ("1 234,50"), or nothing when it is no number.
std::optional<Decimal> ParseOpeningBalance(const QString &text);

QList<MoneyAccount> ListMoneyAccounts(const QSqlDatabase &estate, const QString &commonDb);
// The cash desks by name.
QList<MoneyAccount> ListCashAccounts(const QSqlDatabase &estate);
// The bank accounts by short identifier, those without one last, then by id;
// id, name and short identifier only.
QList<MoneyAccount> ListBankAccounts(const QSqlDatabase &estate);

// The proposed short identifier of a new account: one more than the greatest whole-number
// identifier stored ("1" when there is none).
QString NextAccountId(const QSqlDatabase &estate);

// A new account is always a bank account. Returns its id. When the short identifier is the
// one proposed (NextAccountId) but another workstation has taken it meanwhile, the account
// gets the next free one, so that no two accounts share the numbers of their vouchers.
qint64 InsertMoneyAccount(const QSqlDatabase &estate, const MoneyAccountInput &input, const QString &proposedId = {});
// Changes the account; its kind stays.
void UpdateMoneyAccount(const QSqlDatabase &estate, qint64 id, const MoneyAccountInput &input);

// Whether any money movement refers to the account.
bool MoneyAccountInUse(const QSqlDatabase &estate, qint64 id);
void DeleteMoneyAccount(const QSqlDatabase &estate, qint64 id);

// The warning shown when the window closes without exactly one cash desk, or "".
QString CashDeskWarning(const QSqlDatabase &estate);
