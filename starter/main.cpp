// Omnar_start: the program the user starts. With a parameter file beside it (and no
// "-config") it makes sure the local database server runs and starts the main program at
// once; otherwise its wizard sets up the server, writes the parameter file and then
// starts the main program. It never waits for the main program.
#include "core/platform/MessageBoxes.h"
#include "core/platform/ServerDefaults.h"
#include "core/ui/QtMessagePresenter.h"
#include "core/ui/QtTranslations.h"
#include "core/ui/WindowStyle.h"
#include "starter/LaunchParams.h"
#include "starter/LocalServerSetup.h"
#include "starter/ParamIni.h"
#include "starter/StarterSteps.h"
#include "starter/ui/frmMain.h"

#include <QApplication>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    // The server's folder, the parameter file with the root password and what the server and
    // the programs started from here write are their owner's only.
    ::umask(077);

    QApplication app(argc, argv);
    InstallQtHungarian(app);
    InstallWindowStyle();
    QtMessagePresenter presenter;
    SetMessagePresenter(&presenter);

    const QString exeDir = QCoreApplication::applicationDirPath();
    const QStringList arguments = app.arguments().mid(1);
    const QString serverDir = LocalServerBaseDir();
    int result = 0;

    const StarterSteps::Launcher launcher = [&exeDir](const QStringList &handOn, QString *error) {
        return LaunchMainProgram(exeDir, handOn, error);
    };
    if (!WizardNeeded(exeDir, arguments)) {
        if (!LaunchWithParameterFile(exeDir, arguments, serverDir, launcher))
            result = 1;
    } else {
        LocalServerSetup server(serverDir, server_defaults::kPort, ParameterFilePath(exeDir));
        StarterSteps steps(exeDir, arguments, server, launcher);
        starter::TfrmMain window(steps);
        window.show();
        result = app.exec();
    }

    SetMessagePresenter(nullptr);
    return result;
}
