#pragma once

#include <QObject>

// Tells the open windows that show obligation periods that the periods have changed (an
// allocation was recorded), so they reload.
class ObligationEvents : public QObject {
    Q_OBJECT
public:
    static ObligationEvents &instance();
    static void notifyChanged() { emit instance().periodsChanged(); }

signals:
    void periodsChanged();
};
