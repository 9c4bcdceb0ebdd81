/*
 * Drives one updater run. It reads the command line and loads the settings file into the settings
 * window, which holds the settings from then on. "admin" only shows that window. A program name
 * runs one update check under the progress window and then starts the program.
 */
#include "updater/ui/UpdaterProgram.h"

#include "core/platform/IniFile.h"
#include "updater/UpdaterRun.h"
#include "updater/ui/frmAdmin.h"
#include "updater/ui/frmMain.h"

#include <QCoreApplication>
#include <QDir>

int RunUpdaterProgram(const QStringList &arguments, const QString &localDir)
{
    const UpdaterCommand command = ReadUpdaterCommand(arguments);
    if (command.mode == UpdaterCommand::Mode::End)
        return 0;

    // The folder always ends with '/', so file names can be appended directly; for example
    // "/opt/app" becomes "/opt/app/".
    QString folder = QDir(localDir).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    // The settings window holds the settings, also while hidden.
    updater::TfrmAdmin admin(folder);
    admin.setSettings(ReadUpdaterSettings(IniFile(folder + QString::fromLatin1(kUpdaterIniName))));
    if (command.mode == UpdaterCommand::Mode::Admin) {
        admin.exec();
        return 0;
    }

    UpdateOutcome outcome;
    {
        updater::TfrmMain window;
        window.show();
        // Paints the window once before run() blocks; later repaints come from the progress
        // callback.
        QCoreApplication::processEvents();
        // The run uses the settings as the hidden admin window's controls hold them.
        UpdaterRun run(folder, command.program, admin.settings());
        run.setProgress([&window](qint64 done, qint64 total) { window.sFTPProgress(done, total); });
        outcome = run.run();
    }
    StartAfterUpdate(folder, command.program, command.handOn, outcome);
    return 0;
}
