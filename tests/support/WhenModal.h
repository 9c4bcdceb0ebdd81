#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Acts on the next modal window of type T once it is shown (tests of windows that
// open modal dialogs themselves).
template <typename T>
void WhenModal(std::function<void(T &)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*window);
        }
    });
    timer->start();
}
