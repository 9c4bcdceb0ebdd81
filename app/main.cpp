#include "bank/ui/BankForms.h"
#include "core/db/DataModule.h"
#include "core/platform/FileUtils.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"
#include "core/ui/ConnectWaitIndicator.h"
#include "core/ui/CoreMenuActions.h"
#include "core/ui/MainMenu.h"
#include "core/ui/OmnarApplication.h"
#include "core/ui/QtMessagePresenter.h"
#include "core/ui/QtTranslations.h"
#include "core/ui/WindowStyle.h"
#include "core/ui/frmMain.h"
#include "register/ui/RegisterForms.h"
#include "reports/BalanceDocuments.h"
#include "reports/ui/ReportForms.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <memory>

#include <sys/stat.h>

namespace {

// The executable's own path, read before any application object exists.
QString ExecutablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

int main(int argc, char *argv[])
{
    // What the program and the tools it starts write holds the books of an office or its
    // passwords: every file and folder they make is their owner's only, also where no writer
    // of ours sets it (a print to file, a tool's output).
    ::umask(077);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // One copy at a time for each user: a lock named after the executable in the user's own
    // runtime folder. A second copy ends silently.
    const QFileInfo executable(ExecutablePath());
    const QString runtimeDir = UserRuntimeDir();
    QLockFile lock(QDir(runtimeDir).filePath(executable.fileName() + QStringLiteral(".lock")));
    lock.setStaleLockTime(0);
    if (!runtimeDir.isEmpty() && !lock.tryLock(100))
        return 0;

    // Hand-over to the updater beside the executable, unless "-noupdate" is given.
    const QString first = arguments.value(0);
    const QString second = arguments.value(1);
    const bool noUpdate = first == QLatin1String("-noupdate") || second == QLatin1String("-noupdate");
    QString handOver = first == QLatin1String("-noupdate") ? QString() : first;
    if (!second.isEmpty() && second != QLatin1String("-noupdate"))
        handOver = second;
    const QString updater = executable.dir().filePath(QStringLiteral("zirozaz"));
    if (!noUpdate && QFileInfo(updater).isFile()) {
        lock.unlock();
        QStringList updaterArguments{QStringLiteral("Omnar")};
        if (!handOver.isEmpty())
            updaterArguments << handOver;
        QProcess::startDetached(updater, updaterArguments);
        return 0;
    }

    OmnarApplication app(argc, argv);
    InstallQtHungarian(app);
    InstallWindowStyle();
    QtMessagePresenter presenter;
    SetMessagePresenter(&presenter);
    ConnectWaitIndicator waitWindow;
    SetWaitIndicator(&waitWindow);

    RegisterCoreMenuActions();
    RegisterRegisterForms();
    RegisterBankForms();
    RegisterReportForms();

    int result = 0;
    {
        // The web export's balance documents come from the balance run, which the core does not know.
        TfrmMain main([](const ExportTarget &target, const EstateSettings &settings, const QList<MoneyItem> &items) {
            reports::ExportBalanceDocuments(target, settings, items);
        });
        BuildMainMenu(main);
        std::unique_ptr<TdmPartner> dataModule;
        try {
            dataModule = std::make_unique<TdmPartner>(QDir::currentPath(), arguments);
            ShowNotices(dataModule->startNotices);
            dataModule->estateWindows = &main;
            main.show();
            result = app.exec();
        } catch (const ProgramEnd &end) {
            ShowNotices(end.notices);
            result = 0;
        }
    }
    SetWaitIndicator(nullptr);
    SetMessagePresenter(nullptr);
    lock.unlock();
    return result;
}
