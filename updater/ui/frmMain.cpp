/*
 * Shows a frameless progress window centred on the primary screen. sFTPProgress scales byte counts
 * into the bar's int range and processes events, so the window repaints while the download blocks.
 */
#include "updater/ui/frmMain.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <limits>

namespace updater {

TfrmMain::TfrmMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Postrel program frissítés"));

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Programfrissítés..."), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    pb1 = new QProgressBar(panel);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->setTextVisible(false);
    // Starts at 0 of 100; the first progress call replaces the range with the transfer's total.
    pb1->setRange(0, 100);
    pb1->setValue(0);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(Label1);
    panelLayout->addWidget(pb1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    // The size is set before centring, so rect() already gives the final size.
    resize(320, 90);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmMain::sFTPProgress(qint64 done, qint64 total)
{
    // The bar counts in int: large sizes are scaled down alike.
    qint64 scale = 1;
    // Example: a total of 3 GiB (3221225472) is above INT_MAX, so scale becomes 1024 and the range
    // becomes 3145728. A total of 0 gives the range 0 to 0, which QProgressBar shows as busy.
    while (total / scale > std::numeric_limits<int>::max())
        scale *= 1024;
    pb1->setRange(0, static_cast<int>(total / scale));
    // done is capped at total, so the value never goes past the maximum.
    pb1->setValue(static_cast<int>(std::min(done, total) / scale));
    QCoreApplication::processEvents();
}

} // namespace updater
