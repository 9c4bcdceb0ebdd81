// zirozaz: started by the main program with the program's name and its other parameter;
// updates the program from the update servers and starts it again with "-noupdate".
#include "core/ui/QtMessagePresenter.h"
#include "core/ui/QtTranslations.h"
#include "core/ui/WindowStyle.h"
#include "updater/ui/UpdaterProgram.h"

#include <QApplication>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    // The settings file with the download accounts, the downloads and the programs started
    // from here write files of their owner's only.
    ::umask(077);

    // Without parameters the updater ends at once, before any window.
    if (argc < 2 || argv[1][0] == '\0')
        return 0;

    QApplication app(argc, argv);
    InstallQtHungarian(app);
    InstallWindowStyle();
    QtMessagePresenter presenter;
    SetMessagePresenter(&presenter);
    const int result = RunUpdaterProgram(app.arguments().mid(1), QCoreApplication::applicationDirPath());
    SetMessagePresenter(nullptr);
    return result;
}
