#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>

// Builds a large condominium for the benchmarks: units with their ratio values, owners
// with ownership periods that change over the years, standing proxies, monthly obligation
// periods with per-item amounts, single charges (water, reminders, individual charges and
// credits, postal-cheque fees), one bank statement a month with the owners' payments and
// the suppliers' invoices, and the cash desk's vouchers with their storno.
//
// The result depends only on the options: the same options give the same rows, byte for
// byte, on every run and every machine. Every amount is exact (whole fillér).
namespace bench {

struct GeneratorOptions {
    int units = 400;
    int years = 15;
    int lastYear = 2025; // the history ends on 31 December of this year
    std::uint64_t seed = 1;
};

// What the generator wrote: its row counts and its own running totals, kept as it
// decided every row, so that tests can hold the database against them.
struct GeneratedEstate {
    QDate firstDay;
    QDate lastDay;

    int units = 0;
    int ratioValues = 0;
    int partners = 0;   // every partner row it added (owners, proxies, suppliers, the cashier)
    int owners = 0;     // owner partners (type 1)
    int ownerships = 0; // partner_albetet rows
    int proxies = 0;
    int periods = 0;
    int periodItems = 0;
    int charges = 0;    // kozoskoltseg rows, fee charges included
    int feeCharges = 0; // kozoskoltseg rows that belong to a statement
    int statements = 0;
    int statementItems = 0;
    int vouchers = 0;   // cash vouchers, the mirror vouchers of the statements included
    int mirrorVouchers = 0;
    int voucherItems = 0;
    int cancelledVouchers = 0;
    int resolutions = 0;

    // Every unit's balance on lastDay seen from the owner's side: its valid payments minus
    // its monthly charges (due dates up to lastDay) and single charges. Negative is a debt.
    QMap<qint64, Decimal> unitBalances;
    // The signed sum of the valid items of each money account (without its opening balance).
    QMap<qint64, Decimal> accountMovements;
    Decimal monthlyChargeTotal; // all units' monthly charges up to lastDay
    Decimal singleChargeTotal;  // all kozoskoltseg amounts
};

// Fills a condominium database that holds only the rows a new condominium starts with.
// `estate` is a connection whose default database is that condominium. Everything is
// written in one transaction with multi-row inserts; on failure nothing stays behind and
// the error is thrown on (db::DbError).
GeneratedEstate GenerateEstate(const QSqlDatabase &estate, const GeneratorOptions &options);

// Creates the condominium database `estateDb` on a server-level connection, lists it in
// the common database `commonDb` (which must exist) under estateId and name, and fills
// it. Afterwards the connection's default database is the new condominium.
GeneratedEstate CreateGeneratedEstate(const QSqlDatabase &server, const QString &commonDb, qint64 estateId,
                                      const QString &estateDb, const QString &name, const GeneratorOptions &options);

} // namespace bench
