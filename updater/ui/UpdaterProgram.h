#pragma once

#include <QString>
#include <QStringList>

// The updater's whole run on its command line (without the program's own name) for the
// updater in localDir: "admin" shows only the settings window; a program name checks the
// update servers, installs a newer version and starts the program again with "-noupdate".
// Returns the exit code.
int RunUpdaterProgram(const QStringList &arguments, const QString &localDir);
