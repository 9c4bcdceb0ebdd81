#include "core/ui/GuardedAction.h"

#include "core/platform/MessageBoxes.h"

#include <QString>

#include <exception>

bool RunGuarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}
