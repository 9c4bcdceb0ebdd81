#pragma once

#include "reports/BalanceRun.h"
#include "reports/UnitLedgers.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <vector>

// The balance run over the units that are not deleted, telling a window how far it got.
namespace reports {

// What a long run tells the window between its steps, and how the window stops it.
struct RunProgress {
    std::function<void(const QString &phase)> phase;                       // the phase starting
    std::function<void(int done, int total)> rows;                         // rows of the phase done
    std::function<void(const QString &unit, int done, int total)> unit;    // the unit in work, units done
    std::function<bool()> stopRequested;                                   // asked before every unit
};

// Thrown before a unit when the window asked the run to stop.
struct RunStopped {};

inline const QString kPhaseCharges = QStringLiteral("Kötelezettségek felgyűjtése...");
inline const QString kPhaseInterest = QStringLiteral("Késedelmi kamatok számítása...");
inline const QString kPhaseMerge = QStringLiteral("Adatok összefűzése...");

// Tells the window the unit in work; throws RunStopped when it asked the run to stop.
void StartUnit(const RunProgress &progress, const QString &unit, int done, int total);
// Tells the window that a phase starts.
void StartPhase(const RunProgress &progress, const QString &phase);
// Tells the window the rows the phase made.
void PhaseRows(const RunProgress &progress, qsizetype rows);

// The first phases of a unit's run: its months charged up to `to`, then (with late interest)
// the interest booked, each phase told to the window with its rows.
struct UnitCharges {
    QList<ChargedMonth> months;
    QList<BookedInterest> interest;
};
UnitCharges ChargeUnit(const UnitLedger &ledger, const BalanceSettings &settings, const QDate &to,
                       const RunProgress &progress);

// The units that are not deleted (or `unitId` alone, when it is not deleted), by identifier,
// with their ledgers: those of all units read by `readAll` (their `deleted` tells which units
// take part), the one unit's read alone.
struct LiveLedgers {
    QList<qint64> units;
    UnitLedgers ledgers;
};
LiveLedgers ReadLiveLedgers(const QSqlDatabase &estate, std::optional<qint64> unitId,
                            const std::function<UnitLedgers(const QSqlDatabase &)> &readAll);

// Computes the results of `count` units (a balance, a summary) in threads of their own, taking
// the units in order, while the caller tells the window of each unit and takes the results in
// order. A unit not yet started when the run is given up is never computed; given up, the run
// waits for the units in work before it goes.
template <typename Result>
class UnitsAhead {
public:
    UnitsAhead(int count, std::function<Result(int)> compute)
        : m_compute(std::move(compute)), m_results(size_t(count))
    {
        constexpr int kUnitsAPart = 16;
        constexpr int kMostThreads = 4;
        const int threads =
            std::clamp(std::min(count / kUnitsAPart, QThread::idealThreadCount()), count > 0 ? 1 : 0, kMostThreads);
        try {
            for (int t = 0; t < threads; ++t)
                m_threads.push_back(std::async(std::launch::async, [this] { Work(); }));
        } catch (...) {
            GiveUp();
            throw;
        }
    }
    ~UnitsAhead() { GiveUp(); }
    UnitsAhead(const UnitsAhead &) = delete;
    UnitsAhead &operator=(const UnitsAhead &) = delete;

    // Waits for unit `i`'s result; throws what its computing threw.
    Result Take(int i) { return m_results[size_t(i)].get_future().get(); }

private:
    void Work()
    {
        for (;;) {
            const int i = m_next.fetch_add(1);
            if (i >= int(m_results.size()) || m_givenUp.load())
                return;
            try {
                m_results[size_t(i)].set_value(m_compute(i));
            } catch (...) {
                m_results[size_t(i)].set_exception(std::current_exception());
            }
        }
    }
    void GiveUp()
    {
        m_givenUp.store(true);
        for (std::future<void> &thread : m_threads)
            thread.wait();
    }

    std::function<Result(int)> m_compute;
    std::vector<std::promise<Result>> m_results;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_givenUp{false};
    std::vector<std::future<void>> m_threads;
};

// The balances of the units that are not deleted (or of `unitId` alone, when it is not
// deleted), by identifier, for `from` .. `to`; the ledgers are read in bulk, in full only
// for the period (ReadUnitLedgersOfPeriod).
QList<UnitBalance> RunLiveBalances(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                   const QDate &to, std::optional<qint64> unitId, const RunProgress &progress = {});

} // namespace reports
