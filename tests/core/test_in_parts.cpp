#include "core/db/Db.h"
#include "core/platform/InParts.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/ThreadBudget.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The budget's rules, written out here so that a change of the code's constants shows: the
// program runs at most 8 threads at once, and one piece of work at most 4, the calling thread's
// included each time.
constexpr int kProgramThreads = 8;
constexpr int kWorkThreads = 4;

// The threads the program runs at once on this machine: its cores, at most kProgramThreads.
int MachineThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, kProgramThreads);
}

// Counts the threads in work at once. A thread that comes in holds until `expected` threads are
// in and no other has come for a moment, so that every thread the work started is in at the same
// time, and one too many is counted; from then on every run goes through. Should fewer come than
// expected, those that came go on after a long while; most() tells how many there were.
class ThreadsAtOnce {
public:
    explicit ThreadsAtOnce(int expected) : m_expected(expected) {}

    // In work while it lives.
    class In {
    public:
        explicit In(ThreadsAtOnce &threads) : m_threads(threads) { m_threads.in(); }
        ~In() { m_threads.out(); }
        In(const In &) = delete;
        In &operator=(const In &) = delete;

    private:
        ThreadsAtOnce &m_threads;
    };

    int most() const
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_most;
    }

private:
    void in()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_most = std::max(m_most, ++m_now);
        ++m_came;
        m_changed.notify_all();
        while (!m_open) {
            const int came = m_came;
            const auto wait = m_now >= m_expected ? kMoment : kLongWhile;
            if (!m_changed.wait_for(hold, wait, [&] { return m_open || m_came != came; })) {
                m_open = true;
                m_changed.notify_all();
            }
        }
    }

    void out()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        --m_now;
    }

    // Every thread of a piece of work is started before its caller begins its own share, so a
    // thread too many comes within a moment of the expected ones; and when fewer come than
    // expected, which no sound budget does, they go on after a long while so that the test ends.
    static constexpr std::chrono::milliseconds kMoment{100}, kLongWhile{20000};

    const int m_expected;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int m_now = 0, m_most = 0, m_came = 0;
    bool m_open = false;
};

// Holds a thread of a piece of work until a run or item of another thread has failed and that
// thread is back in the budget. A thread goes back only once its work has ended, its failure
// kept, so a run or item that ends after this cannot end before the work knows of the failure,
// however slow the failed thread is. For work on kWorkThreads threads, all in, with the budget
// at kProgramThreads - 1 and the failure on a thread the work started; should the failed thread
// never come back, which no sound work does, it goes on after a long while so that the test ends.
void HoldUntilTheFailureIsIn(const std::atomic<bool> &failed)
{
    constexpr int kFreeWhileAllWork = kProgramThreads - kWorkThreads;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!failed || parts::FreeThreads().load() <= kFreeWhileAllWork) && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

} // namespace

// Every item is worked exactly once, in runs that follow each other without a gap, on as many
// threads at once as the items ask for (one for every `least` items), never more than one piece
// of work's share, though the budget holds more.
TEST(InParts, WorksEveryItemOnceInRunsThatFollowEachOther)
{
    const struct {
        qsizetype count, least;
        int threads;
    } cases[] = {{0, 16, 1},    {1, 16, 1},       {31, 16, 1}, {32, 16, 2},
                 {1000, 16, 4}, {70001, 2048, 4}, {5, 0, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, runs of at least " << c.least);
        const Budget budget(kProgramThreads - 1);
        ThreadsAtOnce seen(c.threads);
        std::vector<std::atomic<int>> worked(static_cast<size_t>(c.count));
        std::mutex lock;
        std::vector<std::pair<qsizetype, qsizetype>> runs;
        InParts(c.count, [&](qsizetype first, qsizetype last) {
            const ThreadsAtOnce::In in(seen);
            for (qsizetype i = first; i < last; ++i)
                ++worked[size_t(i)];
            const std::lock_guard<std::mutex> hold(lock);
            runs.emplace_back(first, last);
        }, c.least);
        for (qsizetype i = 0; i < c.count; ++i)
            ASSERT_EQ(worked[size_t(i)].load(), 1) << "item " << i;
        std::sort(runs.begin(), runs.end());
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().first, 0);
        EXPECT_EQ(runs.back().second, c.count);
        for (size_t r = 1; r < runs.size(); ++r)
            EXPECT_EQ(runs[r].first, runs[r - 1].second);
        if (runs.size() > 1) {
            for (const auto &[first, last] : runs)
                EXPECT_GE(last - first, std::max<qsizetype>(c.least, 1));
        }
        EXPECT_EQ(seen.most(), c.threads) << "threads in work at once";
    }
}

// What the failed run threw reaches the caller, after every run in work has ended, and the
// thread it failed on is back in the budget: the run fails on a thread the work started, once
// every thread is in.
TEST(InParts, AFailedRunIsThrownOnceTheRunsInWorkHaveEnded)
{
    const Budget budget(kProgramThreads - 1);
    ThreadsAtOnce seen(kWorkThreads);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> thrown{false};
    std::atomic<int> inWork{0};
    std::atomic<qsizetype> failed{-1};
    try {
        InParts(16 * 64, [&](qsizetype first, qsizetype) {
            const ThreadsAtOnce::In in(seen);
            ++inWork;
            if (std::this_thread::get_id() != caller && !thrown.exchange(true)) {
                failed = first;
                --inWork;
                throw std::runtime_error("run from " + std::to_string(first));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --inWork;
        }, 64);
        FAIL() << "the failure was lost";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(e.what(), "run from " + std::to_string(failed.load()));
    }
    EXPECT_EQ(inWork.load(), 0);
    EXPECT_EQ(seen.most(), kWorkThreads);
}

// A run that fails leaves every run not yet begun unworked: the others end the run they are in
// and take no more. The run fails on a thread the work started, once every thread is in; the
// others' runs end only once the failure is in.
TEST(InParts, RunsNotYetBegunAreNotWorkedAfterAFailure)
{
    const Budget budget(kProgramThreads - 1);
    constexpr qsizetype kRuns = 16; // 4 threads of 4 runs
    ThreadsAtOnce seen(kWorkThreads);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> thrown{false};
    std::atomic<int> begun{0};
    EXPECT_THROW(InParts(kRuns * 64, [&](qsizetype, qsizetype) {
        ++begun;
        const ThreadsAtOnce::In in(seen);
        if (std::this_thread::get_id() != caller && !thrown.exchange(true))
            throw std::runtime_error("failed");
        HoldUntilTheFailureIsIn(thrown);
    }, 64), std::runtime_error);
    EXPECT_EQ(begun.load(), kWorkThreads);
    EXPECT_EQ(seen.most(), kWorkThreads);
}

// The map gives every result in the items' order, whatever order they end in, and tells every
// item once as it ends, the count of those told before it running up to the total. It works on
// one thread for every 16 items, at most one piece of work's share.
TEST(MapInOrder, GivesTheResultsInOrderAndTellsEveryItemOnce)
{
    const struct {
        qsizetype count;
        int threads;
    } cases[] = {{0, 0}, {1, 1}, {40, 2}, {1000, 4}};
    for (const auto &c : cases) {
        const qsizetype count = c.count;
        SCOPED_TRACE(testing::Message() << count << " items");
        const Budget budget(kProgramThreads - 1);
        ThreadsAtOnce seen(c.threads);
        std::vector<int> toldItems(size_t(count), 0);
        std::vector<qsizetype> dones;
        const std::thread::id caller = std::this_thread::get_id();
        const QList<qsizetype> results = MapInOrder(
            count,
            [&](qsizetype i) {
                const ThreadsAtOnce::In in(seen);
                if (i % 7 == 0) // some items take longer, so that they end out of order
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                return i * i;
            },
            [&](qsizetype i, const qsizetype &result, qsizetype done) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                EXPECT_EQ(result, i * i);
                ++toldItems[size_t(i)];
                dones.push_back(done);
            });
        ASSERT_EQ(results.size(), count);
        for (qsizetype i = 0; i < count; ++i)
            ASSERT_EQ(results[i], i * i) << "item " << i;
        EXPECT_TRUE(std::all_of(toldItems.begin(), toldItems.end(), [](int told) { return told == 1; }));
        ASSERT_EQ(qsizetype(dones.size()), count);
        for (qsizetype k = 0; k < count; ++k)
            EXPECT_EQ(dones[size_t(k)], k);
        EXPECT_EQ(seen.most(), c.threads) << "threads in work at once";
    }
}

// What an item throws reaches the caller once every thread has ended, and the thread it failed
// on is back in the budget; the items not yet begun are never computed. The item fails on a
// thread the map started, once every thread is in.
TEST(MapInOrder, ThrowsTheFirstFailureOnceEveryThreadHasEnded)
{
    constexpr qsizetype kCount = 400;
    const Budget budget(kProgramThreads - 1);
    ThreadsAtOnce seen(kWorkThreads);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> thrown{false};
    std::atomic<int> inWork{0}, begun{0};
    std::atomic<qsizetype> failed{-1};
    try {
        MapInOrder(kCount, [&](qsizetype i) {
            const ThreadsAtOnce::In in(seen);
            ++begun;
            ++inWork;
            if (std::this_thread::get_id() != caller && !thrown.exchange(true)) {
                failed = i;
                --inWork;
                throw std::runtime_error("item " + std::to_string(i));
            }
            HoldUntilTheFailureIsIn(thrown);
            --inWork;
            return i;
        });
        FAIL() << "the failure was lost";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(e.what(), "item " + std::to_string(failed.load()));
    }
    EXPECT_EQ(inWork.load(), 0);
    EXPECT_EQ(begun.load(), kWorkThreads);
    EXPECT_EQ(seen.most(), kWorkThreads);
}

// Work nested in a map takes its threads from the same budget, so that together they run on
// no more threads at once than the budget holds beside the caller's: with none left, the caller
// does the work and the work nested in it, none waiting for a thread; with the budget of the
// machine, as many as its cores, at most kProgramThreads, though the map and its works would take
// four times four.
TEST(MapInOrder, NestedWorkRunsOnNoMoreThreadsThanTheBudgetHolds)
{
    const struct {
        int free, threads;
    } cases[] = {{0, 1}, {parts::ThreadsBesideTheCaller(), MachineThreads()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.free << " threads free");
        const Budget budget(c.free);
        ThreadsAtOnce seen(c.threads);
        const QList<qsizetype> sums = MapInOrder(200, [&](qsizetype i) {
            std::atomic<qsizetype> sum{0};
            InParts(100, [&](qsizetype first, qsizetype last) {
                const ThreadsAtOnce::In in(seen);
                for (qsizetype k = first; k < last; ++k)
                    sum += k;
            }, 1);
            return i + sum.load();
        });
        ASSERT_EQ(sums.size(), 200);
        for (qsizetype i = 0; i < sums.size(); ++i)
            ASSERT_EQ(sums[i], i + 4950) << "item " << i;
        EXPECT_EQ(seen.most(), c.threads) << "threads in work at once";
    }
}

// A stop asked as an item is told (what `finished` throws) begins no further item: the items
// in work end, and no thread takes another.
TEST(MapInOrder, AStopBeginsNoFurtherItem)
{
    struct Stop {};
    constexpr qsizetype kCount = 400, kStopAt = 20;
    const Budget budget(kProgramThreads - 1);
    std::atomic<bool> asked{false};
    std::atomic<int> begun{0}, begunAfterAsking{0};
    EXPECT_THROW(MapInOrder(
                     kCount,
                     [&](qsizetype i) {
                         ++begun;
                         if (asked)
                             ++begunAfterAsking;
                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                         return i;
                     },
                     [&](qsizetype, const qsizetype &, qsizetype done) {
                         if (done == kStopAt) {
                             asked = true;
                             throw Stop();
                         }
                     }),
                 Stop);
    EXPECT_GT(begun.load(), kStopAt);
    EXPECT_LT(begun.load(), kCount);
    // Only a thread that ended its item while the stop was on its way could begin one more.
    EXPECT_LE(begunAfterAsking.load(), kWorkThreads - 1);
}

// A read alongside goes on a connection of its own, in a thread from the budget, which it gives
// back after a failure too; inside a transaction, or with no thread left, it reads on the
// connection itself.
TEST(ReadAlongside, UsesAConnectionOfItsOwnOutsideATransaction)
{
    const Budget budget(kProgramThreads - 1);
    ScratchEstate estate;
    const QSqlDatabase db = estate.db();
    const qint64 own = db::Scalar(db, "SELECT CONNECTION_ID()").toLongLong();
    auto read = [](const QSqlDatabase &c) {
        return QStringList{db::Scalar(c, "SELECT CONNECTION_ID()").toString(), db::Scalar(c, "SELECT @@SESSION.sql_mode").toString(),
                           db::Scalar(c, "SELECT COUNT(*) FROM estate_param WHERE bucket_name LIKE 'aside%'").toString()};
    };

    // Alongside: another connection with the program's session settings, seeing what is committed.
    db::Exec(db, "INSERT INTO estate_param (bucket_name, bucket_value) VALUES ('aside', 'x')");
    const QStringList aside = db::ReadAlongside(db, read).get();
    EXPECT_NE(aside[0].toLongLong(), own);
    EXPECT_EQ(aside[1], db::kSessionSqlMode);
    EXPECT_EQ(aside[2], "1");

    // Inside a transaction it reads on the connection itself, so it sees the uncommitted row.
    db::RunTransaction(db, [&] {
        db::Exec(db, "INSERT INTO estate_param (bucket_name, bucket_value) VALUES ('aside2', 'y')");
        const QStringList inside = db::ReadAlongside(db, read).get();
        EXPECT_EQ(inside[0].toLongLong(), own);
        EXPECT_EQ(inside[2], "2");
    });

    // With no thread left in the budget, it reads on the connection itself when asked.
    {
        const Budget none(0);
        EXPECT_EQ(db::ReadAlongside(db, read).get()[0].toLongLong(), own);
    }

    // A failed read reaches the caller at get(); the connection it made is gone.
    auto failing = db::ReadAlongside(db, [](const QSqlDatabase &c) { return db::Scalar(c, "SELECT * FROM no_such_table"); });
    EXPECT_THROW(failing.get(), db::DbError);
    EXPECT_FALSE(QSqlDatabase::connectionNames().join(',').contains("-own-"));
}
