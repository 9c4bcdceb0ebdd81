#pragma once

#include <QString>

#include <optional>

class QWidget;
class WindowContext;

// The unit chosen in the picker.
struct PickedUnit {
    qint64 id = 0;
    QString name;
};

// The units window as the modal unit picker of other windows.
//
// The picker reuses a units window that is open but not on screen, or makes one owned by
// the caller (also when the units list is on screen, which then stays as it is), shows it
// with its "OK" and "Mégse" buttons and returns the unit chosen with "OK"; nothing after
// "Mégse" or closing. The window takes its own use of the shared qryAlbetetek while
// shown; the caller holds none. The window is freed when it closes.
std::optional<PickedUnit> ShowUnitPicker(const WindowContext &context, QWidget *caller);
// The same in the running program's context, for the windows that do not have one of their own.
std::optional<PickedUnit> ShowUnitPicker(QWidget *caller);
