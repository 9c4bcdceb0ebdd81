/*
 * Runs the program's start and close around the main window. Start-up records the start time,
 * connects to the roots, and shows a wait window while it checks the library and updater
 * downloads. It then sets up, connects, upgrades and starts the config database, then the common
 * one. Finally it records the version for the updater, may export every estate, and shows the
 * condominium chooser. A ProgramEnd shows its notices and any other std::exception shows a
 * critical error, both ending the start with false. Shutdown saves working time, closes the estate
 * database, may export for the web, then closes the common and config databases and cleans up
 * files.
 */
#include "core/ui/Sequences.h"

#include "core/platform/Clock.h"
#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "core/ui/DumpBoxes.h"
#include "core/estate/EstateManagement.h"
#include "core/text/DateText.h"
#include "core/platform/IniFile.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"
#include "core/platform/ProgramValues.h"
#include "core/ui/GuardedAction.h"
#include "core/update/UpdateDownloads.h"
#include "core/upgrade/Upgrades.h"
#include "core/webexport/WebExportRuns.h"
#include "core/ui/frmConnect.h"
#include "core/ui/frmHazValt.h"
#include "core/ui/frmMain.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace {

// The Hungarian message carries the installation id and the database version, with lines split by
// CRLF.
QString CriticalStartupText(qint64 installationId, const QString &message)
{
    return QStringLiteral("Kritikus hiba az inicializáció során: ") + message + QStringLiteral("\r\nOmnar id: ")
        + QString::number(installationId) + QStringLiteral(" Adatbázis verzió: ") + QString::fromLatin1(DbVersion)
        + QStringLiteral("\r\nA program most kilép.");
}

// The updater learns the installed version from its settings file.
void RecordVersionForUpdater(const QString &workDir)
{
    // The settings file sits in the work folder. A failed save throws, which ends the start
    // through the critical error path.
    IniFile ini(QDir(workDir).filePath(QStringLiteral("zirozaz.ini")));
    ini.writeString(QStringLiteral("Omnar"), QStringLiteral("ut_verzio"), ProgramVersion());
    if (!ini.save())
        throw std::runtime_error("A zirozaz.ini nem írható.");
}

} // namespace

bool RunStartupSequence(TfrmMain &main)
{
    const WindowContext context = main.context();
    // Without a data module nothing runs and the program must end.
    if (!context.hasDataModule())
        return false;
    TdmPartner &dm = context.dataModule();
    // Both windows are held outside the try, so the handler can close the wait window; the
    // unique_ptrs destroy them on every return.
    std::unique_ptr<TfrmConnect> wait;
    std::unique_ptr<TfrmHazValt> chooser;
    try {
        dm.StartTime = Now();
        dm.StartupDateText = DateText(dm.StartTime.date());

        dm.ConnectToConfigRootOrExit();
        dm.ConnectToCommonRootOrExit();

        wait = std::make_unique<TfrmConnect>();
        wait->show();
        // Lets the wait window paint before the slow steps that follow.
        QCoreApplication::processEvents();

        const QString libraryError = CheckLibraryUpdate();
        // A failed library update is only shown; the start goes on.
        if (!libraryError.isEmpty())
            ShowError(QStringLiteral("DLL frissítés: ") + libraryError);
        if (const auto updaterError = CheckUpdaterDownload(dm.WorkDir))
            ShowNotice(*updaterError);

        dm.SetGlobalSQLVariables();
        CheckUnfinishedImport(dm);
        dm.SetupConfigDatabase(dm.params.configDbName, ProgramVersion());
        dm.ConnectToConfigDatabaseOrExit(BoxConversation());
        UpdateConfigDatabase(dm, ProgramVersion(), BoxConversation());
        dm.StartConfigDatabase();
        dm.SetupCommonDatabase(dm.params.commonDbName, QString::fromLatin1(CommonDbVersion));

        chooser = std::make_unique<TfrmHazValt>(context, &main);
        QCoreApplication::processEvents();

        dm.ConnectToCommonDatabaseOrExit();
        try {
            TidyUnfinishedEstates(dm);
        } catch (const db::DbError &) {
            // What it could not tidy is listed nowhere; the next start tries again.
        }
        UpdateCommonDatabase(dm, ProgramVersion(), BoxConversation());
        dm.StartCommonDatabase();

        // The wait window closes before the export and the chooser.
        wait.reset();
        main.ShowEstateName(QString());
        RecordVersionForUpdater(context.workDir());

        if (!dm.webExport.skipAtStart)
            ExportAllEstates(dm, BoxConversation(), main.balanceDocuments());

        // The start-up benchmark measures the road up to the chooser and ends the program here.
        if (qEnvironmentVariableIsSet("OMNAR_BENCH_STOP_AT_CHOOSER"))
            return false;
        // Chosen only when the dialog is accepted and the chooser did not ask for the program to
        // end.
        const bool chosen = chooser->exec() == QDialog::Accepted && !chooser->programMustEnd();
        if (!chosen)
            return false;
        main.UpdateMenuAccess();
        return true;
    } catch (const ProgramEnd &end) {
        ShowNotices(end.notices);
        return false;
    } catch (const std::exception &e) {
        // The wait window is closed first, so it does not remain beside the error box.
        wait.reset();
        ShowError(CriticalStartupText(dm.InstallationId, QString::fromUtf8(e.what())));
        return false;
    }
}

void RunShutdownSequence(TfrmMain &main)
{
    const WindowContext context = main.context();
    if (!context.hasDataModule())
        return;
    TdmPartner &dm = context.dataModule();
    // A failure to save the working time is shown, but shutdown goes on.
    RunGuarded([&] {
        dm.SaveWorkingTimeInfo();
    });
    dm.CloseCurrentEstateDatabase();
    if (dm.webExport.autoExport) {
        // Any exception from the export is swallowed, so the databases below are still closed.
        try {
            dm.CloseCurrentEstateDatabase();
            AutoWebExport(dm, BoxConversation(), main.balanceDocuments());
        } catch (...) {
            // The export at closing never reports anything.
        }
    }
    // The databases close in the reverse order of start-up: common, then config.
    dm.CloseCommonDatabase();
    dm.CloseConfigDatabase();
    dm.CleanUpFiles();
}
