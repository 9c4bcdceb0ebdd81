/*
 * Decides from the command line and the parameter file whether the starter's wizard is shown,
 * picks the arguments handed on, and starts the main program detached.
 */
#include "starter/LaunchParams.h"

#include "starter/ParamIni.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

bool ForcesWizard(const QStringList &arguments)
{
    return arguments.value(0) == QLatin1String("-config");
}

QStringList HandOnArguments(const QStringList &arguments)
{
    // With "-config" first, "-config a b c" gives "a b"; without it, "a b c d" gives "a b c".
    const QStringList taken = ForcesWizard(arguments) ? arguments.mid(1, 2) : arguments.mid(0, 3);
    QStringList handOn;
    for (const QString &argument : taken)
        if (!argument.isEmpty())
            handOn << argument;
    return handOn;
}

bool WizardNeeded(const QString &exeDir, const QStringList &arguments)
{
    return ForcesWizard(arguments) || !QFileInfo::exists(ParameterFilePath(exeDir));
}

bool LaunchMainProgram(const QString &exeDir, const QStringList &arguments, QString *error)
{
    const QString program = QDir(exeDir).filePath(QStringLiteral("Omnar"));
    if (QProcess::startDetached(program, arguments, exeDir))
        return true;
    *error = QStringLiteral("A főprogram nem indítható: %1").arg(program);
    return false;
}
