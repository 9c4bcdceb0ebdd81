#pragma once

#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

// Runs work(first, last) over the items 0 .. count-1 split into runs that follow each other,
// side by side in up to four threads, the caller's among them; no run holds fewer than
// `leastPart` items. There are a few runs a thread, and each thread takes the next run not yet
// taken, so that a thread that gets less of the processor than the others does less of the work,
// and one that starts only after every run was taken does none. Returns when every run has
// ended, without waiting for such a thread; after a run failed no further run is worked, and
// what the first failed run threw is thrown.
template <typename Work>
void InParts(qsizetype count, Work work, qsizetype leastPart = 16)
{
    constexpr qsizetype kMostThreads = 4;
    constexpr qsizetype kRunsAThread = 4;
    const qsizetype least = std::max<qsizetype>(leastPart, 1);
    const qsizetype threads =
        std::clamp<qsizetype>(std::min<qsizetype>(count / least, QThread::idealThreadCount()), 1, kMostThreads);
    const qsizetype runs = threads == 1 ? 1 : std::clamp<qsizetype>(count / least, threads, threads * kRunsAThread);
    // What the threads share outlives the call: a thread that starts late finds every run taken
    // and touches nothing else.
    struct Shared {
        std::atomic<qsizetype> next{0};
        std::atomic<bool> failing{false};
        std::mutex lock;
        std::condition_variable ended;
        qsizetype endedRuns = 0;
        std::exception_ptr failed;
    };
    const auto shared = std::make_shared<Shared>();
    auto takeRuns = [shared, runs, count, &work] {
        for (;;) {
            const qsizetype run = shared->next.fetch_add(1);
            if (run >= runs)
                return;
            if (!shared->failing.load()) {
                try {
                    work(count * run / runs, count * (run + 1) / runs);
                } catch (...) {
                    const std::lock_guard<std::mutex> hold(shared->lock);
                    if (!shared->failed)
                        shared->failed = std::current_exception();
                    shared->failing.store(true);
                }
            }
            const std::lock_guard<std::mutex> hold(shared->lock);
            if (++shared->endedRuns == runs)
                shared->ended.notify_all();
        }
    };
    for (qsizetype t = 1; t < threads; ++t) {
        try {
            std::thread(takeRuns).detach();
        } catch (...) {
            // A thread that could not be started leaves its runs to the others.
        }
    }
    takeRuns();
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->ended.wait(hold, [&] { return shared->endedRuns == runs; });
    if (shared->failed)
        std::rethrow_exception(shared->failed);
}

