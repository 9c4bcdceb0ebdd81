#pragma once

#include <QList>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// Work side by side. The program has two ways of doing it: InParts and MapInOrder here (work
// shared out among threads) and db::ReadAlongside (a read on a connection of its own, which
// db::WaitAlongside waits for in the program's pause). Each keeps its threads in a Workers
// scope, which joins them before it goes, whatever happened, and throws the first failure when
// asked to wait. Every thread beyond the callers' comes from one budget for the whole program,
// nested work and reads alongside included: the machine's cores, at most kMostThreads, the
// calling thread among them. One piece of work shares itself out among at most kThreadsAWork
// threads, so that a read alongside still finds one.
namespace parts {

// The most threads that run at once, the calling thread's included.
inline constexpr int kMostThreads = 8;
// The most threads one InParts or MapInOrder works in, the calling thread's included.
inline constexpr int kThreadsAWork = 4;

// The threads the program may start beside the calling thread: the machine's cores, at most
// kMostThreads, less the calling thread, which helps in every piece of work.
inline int ThreadsBesideTheCaller()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMostThreads) - 1;
}

// The threads that may still be started.
inline std::atomic<int> &FreeThreads()
{
    static std::atomic<int> free{ThreadsBesideTheCaller()};
    return free;
}

// Takes a thread from the budget; false when none is left.
inline bool TakeThread()
{
    int free = FreeThreads().load();
    while (free > 0)
        if (FreeThreads().compare_exchange_weak(free, free - 1))
            return true;
    return false;
}

inline void GiveThreadBack()
{
    ++FreeThreads();
}

} // namespace parts

// The threads of one piece of work. start() runs work in a thread of its own when the budget
// has one left; run() runs it in the calling thread. The first failure of either is kept, and
// failing() tells the others to take no more work. wait() joins the threads and throws the
// first failure; endedWithin() looks whether they have ended without waiting long for them;
// the scope joins them in any case before it goes.
class Workers {
public:
    Workers() = default;
    ~Workers() { join(); }
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    // False when no thread could be had: the work is then the caller's.
    template <typename Work>
    bool start(Work work)
    {
        if (!parts::TakeThread())
            return false;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            ++m_running;
        }
        try {
            m_threads.emplace_back([this, work = std::move(work)]() mutable {
                run(work);
                {
                    const std::lock_guard<std::mutex> hold(m_lock);
                    --m_running;
                }
                m_ended.notify_all();
                parts::GiveThreadBack();
            });
        } catch (...) {
            {
                const std::lock_guard<std::mutex> hold(m_lock);
                --m_running;
            }
            parts::GiveThreadBack();
            return false;
        }
        return true;
    }

    template <typename Work>
    void run(Work &work) noexcept
    {
        try {
            work();
        } catch (...) {
            fail(std::current_exception());
        }
    }

    void fail(std::exception_ptr failure) noexcept
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (!m_failed)
            m_failed = std::move(failure);
        m_failing.store(true);
    }

    bool failing() const { return m_failing.load(); }

    // Waits at most `ms` milliseconds for the work of the threads started to end; true when it
    // has ended (wait() then returns at once).
    bool endedWithin(int ms)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_ended.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_running == 0; });
    }

    void wait()
    {
        join();
        if (m_failed)
            std::rethrow_exception(m_failed);
    }

    // Joins the threads without a word of their failures.
    void join() noexcept
    {
        for (std::thread &thread : m_threads)
            if (thread.joinable())
                thread.join();
    }

private:

    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_ended;
    int m_running = 0; // threads whose work has not ended
    std::exception_ptr m_failed;
    std::atomic<bool> m_failing{false};
};

// Runs work(first, last) over the items 0 .. count-1 split into runs that follow each other,
// side by side in the calling thread and up to kThreadsAWork - 1 more; no run holds fewer than
// `leastPart` items. There are a few runs a thread, and each thread takes the next run not yet
// taken, so that a thread that gets less of the processor than the others does less of the work.
// Returns when every thread has ended; after a run failed no further run is begun, and what the
// first failed run threw is thrown.
template <typename Work>
void InParts(qsizetype count, Work work, qsizetype leastPart = 16)
{
    constexpr qsizetype kRunsAThread = 4;
    const qsizetype least = std::max<qsizetype>(leastPart, 1);
    const qsizetype threads = std::clamp<qsizetype>(count / least, 1, parts::kThreadsAWork);
    const qsizetype runs = threads == 1 ? 1 : std::clamp<qsizetype>(count / least, threads, threads * kRunsAThread);
    std::atomic<qsizetype> next{0};
    Workers workers;
    auto takeRuns = [&] {
        for (qsizetype run; !workers.failing() && (run = next.fetch_add(1)) < runs;)
            work(count * run / runs, count * (run + 1) / runs);
    };
    for (qsizetype t = 1; t < threads && workers.start(takeRuns); ++t) {
    }
    workers.run(takeRuns);
    workers.wait();
}

// Computes compute(i) for the items i = 0 .. count-1 side by side, in the calling thread and up to
// kThreadsAWork - 1 more (one for every `leastPart` items), each thread taking the next item not
// yet taken, and returns the results in the items' order. As items end, the calling thread calls
// finished(i, result, done) for each, in the order they ended (`done`: the items told before
// it), between the items it computes itself and once the others have ended. What compute or
// finished throws stops the map: no item is begun after it, the items in work end, and once
// every thread has ended the first failure is thrown.
template <typename Compute, typename Finished>
auto MapInOrder(qsizetype count, Compute compute, Finished finished, qsizetype leastPart = 16)
    -> QList<std::decay_t<decltype(compute(qsizetype()))>>
{
    using Result = std::decay_t<decltype(compute(qsizetype()))>;
    QList<Result> results(count);
    Result *const out = results.data();
    std::atomic<qsizetype> next{0};
    std::mutex lock;
    std::vector<qsizetype> ended; // items ended and not yet told
    Workers workers;
    auto computeOne = [&]() {
        const qsizetype i = workers.failing() ? count : next.fetch_add(1);
        if (i >= count)
            return false;
        out[i] = compute(i);
        const std::lock_guard<std::mutex> hold(lock);
        ended.push_back(i);
        return true;
    };
    const qsizetype threads =
        std::clamp<qsizetype>(count / std::max<qsizetype>(leastPart, 1), 1, parts::kThreadsAWork);
    for (qsizetype t = 1; t < threads && workers.start([computeOne] {
             while (computeOne()) {
             }
         });
         ++t) {
    }
    qsizetype told = 0;
    std::vector<qsizetype> telling;
    auto tellEnded = [&] {
        {
            const std::lock_guard<std::mutex> hold(lock);
            telling.swap(ended);
        }
        for (const qsizetype i : telling)
            finished(i, std::as_const(out[i]), told++);
        telling.clear();
    };
    auto work = [&] {
        do
            tellEnded();
        while (!workers.failing() && computeOne());
    };
    workers.run(work);
    workers.wait();
    tellEnded();
    return results;
}

// The same, telling nothing as the items end.
template <typename Compute>
auto MapInOrder(qsizetype count, Compute compute)
{
    return MapInOrder(count, std::move(compute), [](qsizetype, const auto &, qsizetype) {});
}
