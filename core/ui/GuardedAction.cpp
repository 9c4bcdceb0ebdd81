/*
 * Implements the one guard behind both RunGuarded forms: ProgramEnd is passed on untouched, any
 * other std::exception is shown and turned into false.
 */
#include "core/ui/GuardedAction.h"

#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"

#include <QString>

namespace guarded {

bool Run(const std::function<void()> &action, const std::function<bool(const std::exception &)> &refusal)
{
    try {
        action();
        return true;
    } catch (const ProgramEnd &) {
        // Caught ahead of std::exception so it reaches the application.
        throw;
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        // With an empty refusal every exception goes to the error box.
        if (refusal && refusal(e))
            ShowPlainMessage(text);
        else
            ShowError(text);
        return false;
    }
}

} // namespace guarded

bool RunGuarded(const std::function<void()> &action)
{
    return guarded::Run(action, {});
}
