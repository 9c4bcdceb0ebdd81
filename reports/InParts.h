#pragma once

#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <future>
#include <vector>

namespace reports {

// Runs work(first, last) over the items 0 .. count-1 split into runs that follow each other,
// side by side: the first run in the caller's thread, each other one in a thread of its own,
// no more than four runs and none of fewer than `leastPart` items. Returns when every run has
// ended; then throws what the first run that failed threw.
template <typename Work>
void InParts(qsizetype count, Work work, qsizetype leastPart = 16)
{
    constexpr qsizetype kMostParts = 4;
    const qsizetype parts = std::clamp<qsizetype>(
        std::min<qsizetype>(count / std::max<qsizetype>(leastPart, 1), QThread::idealThreadCount()), 1, kMostParts);
    std::vector<std::future<void>> others;
    std::exception_ptr failed;
    try {
        for (qsizetype part = 1; part < parts; ++part)
            others.push_back(std::async(std::launch::async, [&work, count, part, parts] {
                work(count * part / parts, count * (part + 1) / parts);
            }));
        work(qsizetype(0), count / parts);
    } catch (...) {
        failed = std::current_exception();
    }
    for (std::future<void> &other : others) {
        try {
            other.get();
        } catch (...) {
            if (!failed)
                failed = std::current_exception();
        }
    }
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace reports
