#pragma once

#include <QSqlDatabase>
#include <QString>

// Running numbers of money movements and invoices: a stem ("/1/K" for the expense
// vouchers of cash account 1, "/1/B" for the statements of bank account 1, "/B" for
// invoices of type B), a "/" and a running number of at least six digits counted per
// stem: /1/K/000017. The next number is one more than the numerically highest stored
// number of the stem; cancelled documents keep theirs, so numbers are never reused.
// Past 999999 the running number grows to seven digits and counting goes on.
//
// Two workstations never take the same number: inside a transaction the series is locked
// (db::LockSeries under NumberSeries()) until the transaction ends, and the highest number is
// read with a locking read, which sees what others committed meanwhile. Outside a transaction
// the number is only a proposal.

// The text with LIKE's wildcards "%" and "_" and its escape "\" escaped by "\", so that
// it matches only itself in a LIKE pattern (the server's default escape character).
QString EscapeLikePattern(const QString &text);

// The next number of stem in column of table (names are the program's own: letters,
// digits and "_"): stem + "/000001" for the first. Only numbers of exactly the form
// stem + "/" + digits count, so "/1/K" never sees "/10/K/...". A stored number of the
// stem whose running part is not digits stops the numbering with std::invalid_argument.
// Database errors are thrown as db::DbError.
QString NextRunningNumber(const QSqlDatabase &database, const QString &table, const QString &column,
                          const QString &stem);

// The name under which the numbers of stem in column of table are serialised.
QString NumberSeries(const QString &table, const QString &column, const QString &stem);

// The series of the voucher numbers of a money account's short identifier and kind.
QString VoucherSeries(const QString &shortId, const QString &kind);

// The first cash account (money-account kind 2): its penzeszkoz_id, or -1 with an empty
// shortId when there is none.
struct CashAccount {
    qint64 id = -1;
    QString shortId; // penzeszkoz_azonosito
    bool exists() const { return id != -1; }
};
CashAccount FindCashAccount(const QSqlDatabase &estate);

// The next voucher number of a money account's short identifier and a voucher kind
// ("K" expense, "L" income, "B" bank statement): "/" + shortId + "/" + kind + "/000001"
// for the first.
QString NextVoucherNumber(const QSqlDatabase &estate, const QString &shortId, const QString &kind);

// Advances a voucher number by one in place ("/1/K/000009" becomes "/1/K/000010"), for a
// posting that issues several numbers in a row. The running number is the digits after
// the last "/"; std::invalid_argument when there are none.
void IncVoucherNumber(QString &number);

// The live mirror cash vouchers that bank statement ref generated, as an SQL list
// "(12,15)" in identifier order; "(0)" when there is none, so "IN" clauses stay valid.
QString VoucherIdsByRef(const QSqlDatabase &estate, qint64 ref);
