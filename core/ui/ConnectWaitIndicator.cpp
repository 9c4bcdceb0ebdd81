#include "core/ui/ConnectWaitIndicator.h"

#include "core/ui/WindowRun.h"
#include "core/ui/frmConnect.h"

#include <QCoreApplication>

ConnectWaitIndicator::ConnectWaitIndicator() = default;
ConnectWaitIndicator::~ConnectWaitIndicator() = default;

void ConnectWaitIndicator::begin(const QString &caption)
{
    // Nested runs share the window that the outer one opened.
    if (m_depth++ > 0)
        return;
    m_window = std::make_unique<TfrmConnect>();
    // The run behind the window lets events through (its pauses, its progress lines): a click
    // or a key meant for another window would start a second run or close a window in use.
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->Panel1->setText(caption);
    m_run = std::make_unique<WindowRun>(m_window.get());
    m_window->show();
    QCoreApplication::processEvents();
}

void ConnectWaitIndicator::progress(const QString &line)
{
    if (!m_window)
        return;
    m_window->lbMessage->setText(line);
    QCoreApplication::processEvents();
}

void ConnectWaitIndicator::end()
{
    if (m_depth > 0 && --m_depth == 0) {
        m_run.reset();
        m_window.reset();
    }
}
