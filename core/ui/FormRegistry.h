#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Creators of the program's windows by class name ("TfrmAlbetetek"). Each subsystem
// registers the windows it provides; the main menu creates them through here.
namespace FormRegistry {

using Creator = std::function<QWidget *(QWidget *parent)>;

void Register(const QString &className, Creator creator);
bool Has(const QString &className);
// The class names of every registered window.
QStringList ClassNames();
// A new window of that class, or nullptr when none is registered.
QWidget *Create(const QString &className, QWidget *parent);

// The component name of a window class: "TfrmAlbetetek" gives "frmAlbetetek".
QString ComponentName(const QString &className);

} // namespace FormRegistry
