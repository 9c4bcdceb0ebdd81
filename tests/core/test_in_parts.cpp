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
}
