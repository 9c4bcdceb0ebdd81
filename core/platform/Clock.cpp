/*
 * Now() and Pause() go through one replaceable TimeSource pointer, which starts at the built-in
 * real-time source; SetTimeSource swaps it, and nullptr puts the real one back.
 */
#include "core/platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

class RealTime final : public TimeSource {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }

    void pause(int ms) override
    {
        QElapsedTimer timer;
        timer.start();
        // Event handling and sleeping each take at most 20 ms a round, so with quick event
        // handling a 50 ms pause sleeps 20, 20 and then 10 ms.
        while (timer.elapsed() < ms) {
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const qint64 left = ms - timer.elapsed();
            if (left > 0)
                QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 20)));
        }
    }
};

RealTime realTime;
TimeSource *current = &realTime;

} // namespace

void SetTimeSource(TimeSource *source)
{
    current = source ? source : &realTime;
}

QDateTime Now()
{
    return current->now();
}

void Pause(int ms)
{
    current->pause(ms);
}
