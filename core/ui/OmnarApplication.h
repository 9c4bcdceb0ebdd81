#pragma once

#include <QApplication>

#include <functional>

// Runs one delivery of an event; an error it raises goes to the error box (the program
// ends for ProgramEnd) and the delivery counts as not handled.
bool DeliverCatchingErrors(const std::function<bool()> &deliver);

// The program's application object. An error that a window does not catch ends up in the
// default error box instead of ending the program.
class OmnarApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};
