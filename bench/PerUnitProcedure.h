#pragma once

#include "core/text/Decimal.h"
#include "reports/BalanceRun.h"

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

// The balance run done the old way, as the reference of the bench: unit after unit, each
// month's charge and deadline written into temporary work tables of the connection, the
// late interest computed in double precision from a query over them, and the sums of the
// summary read back with one query each. Slow by design; the in-memory run must give the
// same figures.
namespace bench {

struct ProcedureSummary {
    Decimal opening, charges, credits, closing;
    QString owners; // the first four owners' names on the to-date, smallest share first
    bool operator==(const ProcedureSummary &) const = default;
};

// Every live unit, by identifier, for the period from..to.
QMap<qint64, ProcedureSummary> PerUnitSummaries(const QSqlDatabase &estate, const reports::BalanceSettings &settings,
                                                const QDate &from, const QDate &to);

} // namespace bench
