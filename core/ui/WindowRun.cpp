/*
 * Holds back the closing of a window while one or more runs on it are in progress, and closes it
 * once the last of them ends. Each WindowRun finds the window's CloseHold child by its object
 * name, or creates one, and raises its depth. The hold filters the window's events: it swallows
 * close events, and Escape presses in a dialog, and records that a close was asked. The last run
 * to end deletes the hold, which removes the filter, and only then calls close(), so that close
 * passes unfiltered.
 */
#include "core/ui/WindowRun.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

namespace {

const char *const kHoldName = "windowRunCloseHold";

} // namespace

// Held by the window while runs go on: refuses its close events and remembers them.
class WindowRun::CloseHold : public QObject {
public:
    explicit CloseHold(QWidget *window)
        : QObject(window)
    {
        setObjectName(QString::fromLatin1(kHoldName));
        window->installEventFilter(this);
    }

    int depth = 0;
    bool closeAsked = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        if (event->type() == QEvent::Close) {
            event->ignore();
            closeAsked = true;
            return true;
        }
        // A dialog closes itself on Escape without a close event.
        if (event->type() == QEvent::KeyPress && qobject_cast<QDialog *>(parent())
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            closeAsked = true;
            return true;
        }
        return false;
    }
};

WindowRun::WindowRun(QWidget *window)
    : m_window(window)
{
    if (!window)
        return;
    auto *hold = dynamic_cast<CloseHold *>(
        window->findChild<QObject *>(QString::fromLatin1(kHoldName), Qt::FindDirectChildrenOnly));
    m_hold = hold ? hold : new CloseHold(window);
    ++m_hold->depth;
}

WindowRun::~WindowRun()
{
    // The QPointer members turn null if the window or the hold was destroyed during the run, and
    // then nothing is touched.
    if (!m_window || !m_hold || --m_hold->depth > 0)
        return;
    const bool closeAsked = m_hold->closeAsked;
    delete m_hold.data();
    if (closeAsked)
        m_window->close();
}

bool WindowRun::stopRequested() const
{
    return m_hold && m_hold->closeAsked;
}
