#pragma once

#include "core/platform/Clock.h"

#include <QList>

// A fixed "now" that moves only when the code pauses or the test advances it;
// pauses return at once. Installs itself while it lives.
class FakeClock final : public TimeSource {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    ~FakeClock() override;

    QDateTime now() override { return m_now; }
    void pause(int ms) override;

    void set(const QDateTime &now) { m_now = now; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

    // The pauses asked for, in milliseconds.
    const QList<int> &pauses() const { return m_pauses; }

private:
    QDateTime m_now;
    QList<int> m_pauses;
};
