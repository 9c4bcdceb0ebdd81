/*
 * Wraps every event delivery of the application so that an exception escaping a window is shown in
 * a box instead of ending the program.
 */
#include "core/ui/OmnarApplication.h"

#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"

bool DeliverCatchingErrors(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (const ProgramEnd &end) {
        ShowNotices(end.notices);
        QCoreApplication::exit(0);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("Ismeretlen hiba."));
    }
    // Reached only after a caught error, so the event counts as not handled.
    return false;
}

bool OmnarApplication::notify(QObject *receiver, QEvent *event)
{
    return DeliverCatchingErrors([&] { return QApplication::notify(receiver, event); });
}
