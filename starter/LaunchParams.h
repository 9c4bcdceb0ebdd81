#pragma once

#include <QString>
#include <QStringList>

// The starter's command line (without its own name).

// "-config" as the first parameter shows the wizard even when the parameter file exists.
bool ForcesWizard(const QStringList &arguments);

// What the main program is given: the first three parameters, or the second and third
// after "-config". Empty ones drop out; each parameter stays one argument.
QStringList HandOnArguments(const QStringList &arguments);

// The wizard is shown when no parameter file lies beside the starter, or for "-config".
bool WizardNeeded(const QString &exeDir, const QStringList &arguments);

// Starts the main program beside the starter, in that folder so that it reads the same
// parameter file, without waiting for it. Returns false with a message in *error.
bool LaunchMainProgram(const QString &exeDir, const QStringList &arguments, QString *error);
