#pragma once

#include <QPointer>
#include <QWidget>

// A long run of a window that lets the window system work meanwhile (progress bars, waits
// for a tool). While it lasts, closing the window (its close button, the title bar, Escape
// in a dialog) is held back, so nothing frees the window under its run: the close is
// remembered, stopRequested() tells the run it may stop at its next step, and the window
// closes when the run is over. Runs of one window may nest; the outermost closes it.
class WindowRun {
public:
    explicit WindowRun(QWidget *window);
    ~WindowRun();
    WindowRun(const WindowRun &) = delete;
    WindowRun &operator=(const WindowRun &) = delete;

    // A close of the window was asked for during the run.
    bool stopRequested() const;

private:
    class CloseHold;
    QPointer<QWidget> m_window;
    QPointer<CloseHold> m_hold;
};
