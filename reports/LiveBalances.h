#pragma once

#include "reports/BalanceRun.h"
#include "reports/UnitLedgers.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// The balance run over the units that are not deleted, telling a window how far it got.
namespace reports {

// What a long run tells the window between its steps.
struct RunProgress {
    std::function<void(const QString &phase)> phase;                       // the run's phase
    std::function<void(int done, int total)> rows;                         // rows of the phase done
    std::function<void(const QString &unit, int done, int total)> unit;    // the unit in work, units done
};

inline const QString kPhaseCharges = QStringLiteral("Kötelezettségek felgyűjtése...");
inline const QString kPhaseInterest = QStringLiteral("Késedelmi kamatok számítása...");
inline const QString kPhaseMerge = QStringLiteral("Adatok összefűzése...");

// The units that are not deleted (or `unitId` alone, when it is not deleted), by identifier,
// with their ledgers: those of all units read by `readAll`, the one unit's read alone.
struct LiveLedgers {
    QList<qint64> units;
    UnitLedgers ledgers;
};
LiveLedgers ReadLiveLedgers(const QSqlDatabase &estate, std::optional<qint64> unitId,
                            const std::function<UnitLedgers(const QSqlDatabase &)> &readAll);

// The balances of the units that are not deleted (or of `unitId` alone, when it is not
// deleted), by identifier, for `from` .. `to`; the ledgers are read in bulk, in full only
// for the period (ReadUnitLedgersOfPeriod).
QList<UnitBalance> RunLiveBalances(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                   const QDate &to, std::optional<qint64> unitId, const RunProgress &progress = {});

} // namespace reports
