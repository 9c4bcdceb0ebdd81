/*
 * Builds a frameless, fixed-width wait window with white text on dark blue. It holds a wrapped
 * waiting message and an empty second label that its users fill. It is sized 258 by 90 pixels and
 * centred on the primary screen's available area when it is made.
 */
#include "core/ui/frmConnect.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TfrmConnect::TfrmConnect(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmConnect"));
    setWindowTitle(QStringLiteral("Kapcsolódás"));
    setFixedWidth(258);
    // Without auto-fill, the palette's Window colour would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    Panel1 = new QLabel(QStringLiteral("Türelem, kapcsolódás az adatbázishoz..."), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    lbMessage = new QLabel(this);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(lbMessage);
    resize(258, 90);
    // rect() is taken after resize, so the window's centre lands on the area's centre. Without a
    // primary screen the window stays wherever the system puts it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
