/*
 * Asks a window found open by name to reload by invoking its refresh method by name; windows that
 * are not open are skipped.
 */
#include "register/ui/ObligationWindows.h"

#include "core/ui/frmMain.h"

#include <QMetaObject>

namespace obligation_windows {

void RefreshOpenForm(const QString &name)
{
    if (QWidget *form = TfrmMain::FindForm(name))
        QMetaObject::invokeMethod(form, kRefreshMethod);
}

} // namespace obligation_windows
