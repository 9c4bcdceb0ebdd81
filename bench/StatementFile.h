#pragma once

#include <QByteArray>
#include <QSqlDatabase>

// A bank statement file for the import benchmark, made from a generated condominium.
namespace bench {

// Adds identification rules of every kind to the condominium: remark rules with owners'
// names, bank partner rules with suppliers' names and a few transaction rules (the generator
// writes only account rules).
void AddMatchingRules(const QSqlDatabase &estate);

// A semicolon-separated statement in Windows-1250 of `lines` lines dated in `year`: owners
// paying from their known accounts, owners and suppliers recognised by their names in the
// remark or the partner field, postal cheques by the transaction text, and strangers.
QByteArray StatementFileOf(const QSqlDatabase &estate, int lines, int year);

} // namespace bench
