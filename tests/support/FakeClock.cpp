/*
 * Records every requested pause and moves fake time forward by it, serving as the time source
 * while it lives.
 */
#include "tests/support/FakeClock.h"

FakeClock::FakeClock(QDateTime start)
    : m_now(std::move(start))
{
    SetTimeSource(this);
}

FakeClock::~FakeClock()
{
    SetTimeSource(nullptr);
}

void FakeClock::pause(int ms)
{
    m_pauses.append(ms);
    m_now = m_now.addMSecs(ms);
}
