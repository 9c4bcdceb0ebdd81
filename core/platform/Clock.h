#pragma once

#include <QDateTime>

// The one clock and the one pause of the program. Every wait and every reading of
// "now" goes through here, so tests can fix the time and make waits instant.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual QDateTime now() = 0;
    // Blocks for ms milliseconds while keeping the windows painted.
    virtual void pause(int ms) = 0;
};

// Installs a time source (tests); nullptr restores the real one.
void SetTimeSource(TimeSource *source);

QDateTime Now();
void Pause(int ms);
