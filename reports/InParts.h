#pragma once

#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <mutex>
#include <vector>

namespace reports {

// Runs work(first, last) over the items 0 .. count-1 split into runs that follow each other,
// side by side in up to four threads, the caller's among them; no run holds fewer than
// `leastPart` items. There are a few runs a thread, and each thread takes the next run not yet
// taken, so that a thread that gets less of the processor than the others does less of the work.
// Returns when every run taken has ended; after a run failed no further run is taken, and what
// the first failed run threw is thrown.
template <typename Work>
void InParts(qsizetype count, Work work, qsizetype leastPart = 16)
{
    constexpr qsizetype kMostThreads = 4;
    constexpr qsizetype kRunsAThread = 4;
    const qsizetype least = std::max<qsizetype>(leastPart, 1);
    const qsizetype threads =
        std::clamp<qsizetype>(std::min<qsizetype>(count / least, QThread::idealThreadCount()), 1, kMostThreads);
    const qsizetype runs = threads == 1 ? 1 : std::clamp<qsizetype>(count / least, threads, threads * kRunsAThread);
    std::atomic<qsizetype> next{0};
    std::atomic<bool> failing{false};
    std::exception_ptr failed;
    std::mutex failedLock;
    auto takeRuns = [&] {
        for (;;) {
            const qsizetype run = next.fetch_add(1);
            if (run >= runs || failing.load())
                return;
            try {
                work(count * run / runs, count * (run + 1) / runs);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failedLock);
                if (!failed)
                    failed = std::current_exception();
                failing.store(true);
            }
        }
    };
    std::vector<std::future<void>> others;
    try {
        for (qsizetype t = 1; t < threads; ++t)
            others.push_back(std::async(std::launch::async, takeRuns));
    } catch (...) {
        // A thread that could not be started leaves its runs to the others.
    }
    takeRuns();
    for (std::future<void> &other : others)
        other.wait();
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace reports
