#pragma once

#include <QString>

// The wait window of long runs: shown with a caption, given progress lines, closed.
// The program installs one on the window "Kapcsolódás"; without one nothing is shown.
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void begin(const QString &caption) = 0;
    virtual void progress(const QString &line) = 0;
    virtual void end() = 0;
};

void SetWaitIndicator(WaitIndicator *indicator);
WaitIndicator &CurrentWaitIndicator();

// Shows the wait window while it lives.
class WaitScope {
public:
    explicit WaitScope(const QString &caption) { CurrentWaitIndicator().begin(caption); }
    ~WaitScope() { CurrentWaitIndicator().end(); }
    void progress(const QString &line) { CurrentWaitIndicator().progress(line); }
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
};
