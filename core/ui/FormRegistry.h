#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/ui/WindowContext.h"

#include <functional>

// Creators of the program's windows by class name ("TfrmAlbetetek"). Each subsystem
// registers the windows it provides; the main menu creates them through here.
namespace FormRegistry {

// A window made with the context it works in.
using Creator = std::function<QWidget *(QWidget *parent, const WindowContext &context)>;

void Register(const QString &className, Creator creator);
bool Has(const QString &className);
// The class names of every registered window.
QStringList ClassNames();
// A new window of that class in the running program's context, or nullptr when none is
// registered.
QWidget *Create(const QString &className, QWidget *parent);

// The component name of a window class: "TfrmAlbetetek" gives "frmAlbetetek".
QString ComponentName(const QString &className);

} // namespace FormRegistry
