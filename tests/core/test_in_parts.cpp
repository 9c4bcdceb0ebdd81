#include "core/platform/InParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

// Every item is worked exactly once, in runs that follow each other without a gap.
TEST(InParts, WorksEveryItemOnceInRunsThatFollowEachOther)
{
    const std::vector<std::pair<qsizetype, qsizetype>> cases = {{0, 16}, {1, 16}, {31, 16}, {32, 16},
                                                                 {1000, 16}, {70001, 2048}, {5, 0}};
    for (const auto &[count, least] : cases) {
        SCOPED_TRACE(testing::Message() << count << " items, runs of at least " << least);
        std::vector<std::atomic<int>> worked(static_cast<size_t>(count));
        std::mutex lock;
        std::vector<std::pair<qsizetype, qsizetype>> runs;
        InParts(count, [&](qsizetype first, qsizetype last) {
            for (qsizetype i = first; i < last; ++i)
                ++worked[size_t(i)];
            const std::lock_guard<std::mutex> hold(lock);
            runs.emplace_back(first, last);
        }, least);
        for (qsizetype i = 0; i < count; ++i)
            ASSERT_EQ(worked[size_t(i)].load(), 1) << "item " << i;
        std::sort(runs.begin(), runs.end());
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().first, 0);
        EXPECT_EQ(runs.back().second, count);
        for (size_t r = 1; r < runs.size(); ++r)
            EXPECT_EQ(runs[r].first, runs[r - 1].second);
        if (runs.size() > 1) {
            for (const auto &[first, last] : runs)
                EXPECT_GE(last - first, std::max<qsizetype>(least, 1));
        }
    }
}

// What the failed run threw reaches the caller, after every run in work has ended.
TEST(InParts, AFailedRunIsThrownOnceTheRunsInWorkHaveEnded)
{
    const int freeBefore = parts::FreeThreads().load();
    std::atomic<int> inWork{0};
    try {
        InParts(16 * 64, [&](qsizetype first, qsizetype) {
            ++inWork;
            if (first == 0) {
                --inWork;
                throw std::runtime_error("run 0");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --inWork;
        }, 64);
        FAIL() << "the failure was lost";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "run 0");
    }
    EXPECT_EQ(inWork.load(), 0);
    EXPECT_EQ(parts::FreeThreads().load(), freeBefore) << "a thread was not given back to the budget";
}

// A run that fails first leaves every run not yet begun unworked: the others end the run they
// are in and take no more.
TEST(InParts, RunsNotYetBegunAreNotWorkedAfterAFailure)
{
    constexpr qsizetype kRuns = 16; // 4 threads of 4 runs
    std::atomic<bool> thrown{false};
    std::atomic<int> begun{0};
    EXPECT_THROW(InParts(kRuns * 64, [&](qsizetype first, qsizetype) {
        ++begun;
        if (first == 0) {
            thrown = true;
            throw std::runtime_error("run 0");
        }
        // The others are in work until the failure is in.
        while (!thrown)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }, 64), std::runtime_error);
    EXPECT_LE(begun.load(), parts::kThreadsAWork);
}

// The map gives every result in the items' order, whatever order they end in, and tells every
// item once as it ends, the count of those told before it running up to the total.
TEST(MapInOrder, GivesTheResultsInOrderAndTellsEveryItemOnce)
{
    for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(1000)}) {
        SCOPED_TRACE(testing::Message() << count << " items");
        std::vector<int> toldItems(size_t(count), 0);
        std::vector<qsizetype> dones;
        const std::thread::id caller = std::this_thread::get_id();
        const QList<qsizetype> results = MapInOrder(
            count,
            [](qsizetype i) {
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
    }
}

// What an item throws reaches the caller once every thread has ended; the items not yet begun
// are never computed.
TEST(MapInOrder, ThrowsTheFirstFailureOnceEveryThreadHasEnded)
{
    constexpr qsizetype kCount = 400;
    const int freeBefore = parts::FreeThreads().load();
    std::atomic<int> inWork{0}, begun{0};
    try {
        MapInOrder(kCount, [&](qsizetype i) {
            ++begun;
            ++inWork;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --inWork;
            if (i == 30)
                throw std::runtime_error("item 30");
            return i;
        });
        FAIL() << "the failure was lost";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "item 30");
    }
    EXPECT_EQ(inWork.load(), 0);
    EXPECT_LT(begun.load(), kCount);
    EXPECT_EQ(parts::FreeThreads().load(), freeBefore) << "a thread was not given back to the budget";
}

// With no thread left in the budget, work and the work nested in it run on the calling thread
// and end, none waiting for a thread.
TEST(MapInOrder, WithNoThreadLeftTheCallerDoesTheWorkNestedWorkToo)
{
    const int freeBefore = parts::FreeThreads().exchange(0);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    const QList<qsizetype> sums = MapInOrder(200, [&](qsizetype i) {
        std::atomic<qsizetype> sum{0};
        InParts(100, [&](qsizetype first, qsizetype last) {
            if (std::this_thread::get_id() != caller)
                ++elsewhere;
            for (qsizetype k = first; k < last; ++k)
                sum += k;
        }, 1);
        return i + sum.load();
    });
    parts::FreeThreads().store(freeBefore);
    ASSERT_EQ(sums.size(), 200);
    for (qsizetype i = 0; i < sums.size(); ++i)
        ASSERT_EQ(sums[i], i + 4950) << "item " << i;
    EXPECT_EQ(elsewhere.load(), 0);
}

// A stop asked as an item is told (what `finished` throws) begins no further item: the items
// in work end, and no thread takes another.
TEST(MapInOrder, AStopBeginsNoFurtherItem)
{
    struct Stop {};
    constexpr qsizetype kCount = 400, kStopAt = 20;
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
    EXPECT_LE(begunAfterAsking.load(), parts::kThreadsAWork - 1);
}
