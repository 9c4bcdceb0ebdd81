/*
 * Runs the units window modally as a picker. While exec runs, it records the last unit reported
 * through unitPicked and returns it only when the window closes with kResultOK.
 */
#include "register/ui/UnitPicker.h"

#include "core/ui/WindowContext.h"
#include "core/ui/frmMain.h"
#include "register/ui/frmAlbetetek.h"

#include <QPointer>
#include <QPushButton>

std::optional<PickedUnit> ShowUnitPicker(const WindowContext &context, QWidget *caller)
{
    // Only a units window that exists but is hidden is reused; a visible one is left alone and a
    // fresh window owned by the caller is made instead.
    auto *window = qobject_cast<TfrmAlbetetek *>(TfrmMain::FindForm(QStringLiteral("frmAlbetetek")));
    if (!window || window->isVisible())
        window = new TfrmAlbetetek(context, caller);
    window->btnKeresOK->setVisible(true);
    window->btnKeresCancel->setVisible(true);
    std::optional<PickedUnit> choice;
    const QMetaObject::Connection report =
        QObject::connect(window, &TfrmAlbetetek::unitPicked, window, [&choice](const PickedUnit &unit) { choice = unit; });
    // The window can be freed while exec runs, so the connection is only dropped if the object
    // still exists.
    const QPointer<TfrmAlbetetek> guard = window;
    const int result = window->exec();
    if (guard)
        QObject::disconnect(report);
    return result == TfrmAlbetetek::kResultOK ? choice : std::nullopt;
}
