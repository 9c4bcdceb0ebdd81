// The updater as a program: its command line, its settings window and the restart.
#include "updater/UpdaterSettings.h"
#include "updater/ui/UpdaterProgram.h"
#include "updater/ui/frmAdmin.h"
#include "updater/ui/frmMain.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WhenModal.h"
#include "tests/updater/UpdaterFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

// A folder with a copy of the built updater beside the stand-in programs.
class UpdaterCopy : public UpdaterFolder {
public:
    // Copies the built updater from the running test binary's directory into this folder, so that
    // run starts it from here. A failed copy is reported with the source path but does not end the
    // test.
    UpdaterCopy()
    {
        const QString built = QDir(QCoreApplication::applicationDirPath()).filePath("zirozaz");
        EXPECT_TRUE(QFile::copy(built, file("zirozaz"))) << built.toStdString();
    }

    // Starts the copied updater as its own process, using Qt's offscreen platform and this folder
    // as the working directory, and returns its exit code. A result of -1 covers both a crash and
    // a process still running after 60 seconds; the hung process is killed and reaped before
    // returning.
    int run(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(path());
        process.start(file("zirozaz"), arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

// Looks only at top-level widgets of the test process itself, so it can observe RunUpdaterProgram
// run in-process but not a process started through UpdaterCopy::run.
bool IsShown(const char *objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == QLatin1String(objectName))
            return true;
    return false;
}

} // namespace

// Only FTP_szerver is set, so the protocol reads as its default and updates are off. No server is
// asked, and the program named by the first argument is started directly.
TEST(UpdaterProgram, RestartsTheProgramWithNoUpdateWhenUpdatesAreOff)
{
    const struct {
        QStringList arguments;
        // nullptr also means that no "-args" record may appear at all.
        const char *started; // the stand-in that records, nullptr: none
        // One argument per line: "-noupdate" always first, then the handed-on second argument if
        // there is one.
        const char *recorded;
    } cases[] = {
        {{"Omnar", "thkozos2"}, "Omnar", "-noupdate\nthkozos2\n"},
        {{"Omnar"}, "Omnar", "-noupdate\n"},
        {{"Admin"}, "Admin", "-noupdate\n"}, // only "admin" exactly opens the settings
        {{}, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // A fresh folder for each case, so a record left by one case cannot satisfy the next.
        UpdaterCopy folder;
        folder.addRecordingProgram("Omnar");
        folder.addRecordingProgram("Admin");
        folder.setIni({{"upgrade", "FTP_szerver", "upd1.example.test"}});
        EXPECT_EQ(folder.run(c.arguments), 0);
        if (c.started) {
            // The started program outlives the updater's exit, so its record may appear only
            // later; waitForFile waits for it.
            ASSERT_TRUE(folder.waitForFile(QString::fromLatin1(c.started) + "-args"));
            EXPECT_EQ(folder.read(QString::fromLatin1(c.started) + "-args"), c.recorded);
        }
        // Exactly the expected program left a record, and no other program was started.
        const QStringList records = folder.entries().filter("-args");
        EXPECT_EQ(records, c.started ? QStringList{QString::fromLatin1(c.started) + "-args"} : QStringList());
    }
}

// The updater runs in-process with "admin". The lambda is handed the shown TfrmAdmin and stores
// what it sees in locals, because the checks run only after RunUpdaterProgram returns.
TEST(UpdaterProgram, AdminShowsOnlyTheSettingsWindowAndSavesIt)
{
    UpdaterFolder folder;
    folder.addRecordingProgram("Omnar");
    UpdaterSettings stored;
    stored.protocol = "FTP";
    stored.servers[0] = {"upd1.example.test", "omnarftp", "Tomb4429"};
    ASSERT_TRUE(SaveUpdaterSettings(folder.iniPath(), stored));
    MessageRecorder boxes;

    // Each flag starts at the opposite of its expected value, so a lambda that never runs fails
    // every check.
    bool mainShown = true, ftpPanel = false, ftpPanelForHttp = true, proxyPanel = true, proxyButton = true,
         proxyPanelRestored = false;
    QString user;
    WhenModal<updater::TfrmAdmin>([&](updater::TfrmAdmin &admin) {
        mainShown = IsShown("frmMain");
        // First look, before any change: protocol FTP shows the FTP panel, no proxy hides the
        // proxy panel and disables its button, and the user field holds the unscrambled stored
        // user.
        ftpPanel = admin.pnlFTP->isVisible();
        proxyPanel = admin.pnlProxy->isVisible();
        proxyButton = admin.btnProxyBeallit->isEnabled();
        user = admin.txtFTPusername->text();
        // Minimised and restored, the window keeps the proxy panel the user opened.
        admin.cbxVanProxy->setChecked(true);
        admin.btnProxyBeallit->click();
        admin.showMinimized();
        QApplication::processEvents();
        admin.showNormal();
        QApplication::processEvents();
        proxyPanelRestored = admin.pnlProxy->isVisible();
        admin.btnProxyOK->click();
        // Proxy switched back off, then the protocol set to HTTP and back to FTP, to see the FTP
        // panel follow the protocol choice.
        admin.cbxVanProxy->setChecked(false);
        admin.cbxPrototkoll->setCurrentText("HTTP");
        ftpPanelForHttp = admin.pnlFTP->isVisible();
        admin.cbxPrototkoll->setCurrentText("FTP");
        // A value that would break its line is refused with the reason, and the window stays.
        admin.txtFTPserver2->setText("upd2.example.test\n[Omnar]");
        // This save is refused and produces the one message box checked below; the dialog stays
        // open for the second save.
        admin.btnRogzit->click();
        admin.txtFTPserver2->setText("upd2.example.test");
        admin.txtFTPUserName2->setText("tukor");
        admin.txtFTPJelszo2->setText("Masodik");
        // The corrected second save is the one whose file contents are read back after the run.
        admin.btnRogzit->click();
    });
    EXPECT_EQ(RunUpdaterProgram({"admin"}, folder.path()), 0);

    EXPECT_FALSE(mainShown);
    EXPECT_TRUE(ftpPanel);
    EXPECT_FALSE(ftpPanelForHttp);
    EXPECT_FALSE(proxyPanel);
    EXPECT_FALSE(proxyButton);
    EXPECT_TRUE(proxyPanelRestored);
    EXPECT_EQ(user, "omnarftp");
    const UpdaterSettings saved = ReadUpdaterSettings(IniFile(folder.iniPath()));
    // The password of server 1 was never touched in the dialog, yet it survives the save
    // unchanged.
    EXPECT_EQ(saved.servers[0].password, "Tomb4429");
    EXPECT_EQ(saved.servers[1].host, "upd2.example.test");
    EXPECT_EQ(saved.servers[1].user, "tukor");
    EXPECT_EQ(saved.servers[1].password, "Masodik");
    // Only the refused save shows a box; the successful save shows none.
    EXPECT_EQ(boxes.texts(), QStringList({"A zirozaz.ini nem írható.\r\nAz ini fájlba írt érték nem tartalmazhat sortörést: [upgrade] FTP_szerver2"}));
    // Admin mode starts no program.
    EXPECT_FALSE(folder.entries().contains("Omnar-args")); // nothing is started
}

// FtpRoutes points upd1.example.test at the local server. Button3 tests server 1 and Button4
// server 2, each producing one box with the elapsed time.
TEST(UpdaterProgram, TheSettingsWindowTestsEachServer)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.isRunning());
    server.put("Omnar", "program");
    FtpRoutes routes({server.routeFrom("upd1.example.test")});
    UpdaterFolder folder;
    UpdaterSettings stored;
    stored.protocol = "FTP";
    stored.servers[0] = {"upd1.example.test", server.user(), server.password()};
    ASSERT_TRUE(SaveUpdaterSettings(folder.iniPath(), stored));
    MessageRecorder boxes;

    WhenModal<updater::TfrmAdmin>([](updater::TfrmAdmin &admin) {
        admin.Button3->click();
        admin.Button4->click(); // server 2 has no entries
        admin.reject();
    });
    RunUpdaterProgram({"admin"}, folder.path());

    ASSERT_EQ(boxes.shown().size(), 2);
    // FtpTestMessage prints the seconds with four decimals, followed by " sec".
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Secure FTP kapcsolat: sikeres\r\nElapsed time: ")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(" sec"));
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("Secure FTP kapcsolat: sikertelen\r\nElapsed time: "));
    // TestServerDownload deletes its ".test" download only after a success; server 2 never
    // downloaded anything, so only the ini is left.
    EXPECT_EQ(folder.entries(), QStringList({"zirozaz.ini"})); // the test download is gone
}

TEST(UpdaterProgram, AnUpdateInstallsTheNewProgramAndStartsIt)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.isRunning());
    server.put("Omnar.ver", "1.3.9.7\r\n");
    const QByteArray newProgram = StandInProgram("STAND-IN:STAY");
    server.put("Omnar", newProgram);
    FtpRoutes routes({server.routeFrom("upd1.example.test")});
    UpdaterFolder folder;
    // The installed program fails at once, but it is replaced before anything is started, so it
    // ends up only as the kept old copy.
    WriteFile(folder.file("Omnar"), "#!/bin/sh\nexit 1\n");
    UpdaterSettings stored;
    stored.protocol = "FTP";
    stored.servers[0] = {"upd1.example.test", server.user(), server.password()};
    ASSERT_TRUE(SaveUpdaterSettings(folder.iniPath(), stored));
    folder.setIni({{"Omnar", "ut_verzio", "1.3.9.6"}});
    MessageRecorder boxes;

    EXPECT_EQ(RunUpdaterProgram({"Omnar", "thkozos2"}, folder.path()), 0);
    ASSERT_TRUE(folder.waitForFile("Omnar-args"));
    EXPECT_EQ(folder.read("Omnar-args"), "-noupdate\nthkozos2\n");
    EXPECT_EQ(ReadFile(folder.file("Omnar")), newProgram);
    EXPECT_EQ(folder.read("Omnar_v1.3.9.6.exe"), "#!/bin/sh\nexit 1\n");
    EXPECT_EQ(folder.ini("Omnar", "ut_verzio"), "1.3.9.7");
    // A successful update shows no boxes and never opens the main window.
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(IsShown("frmMain"));
}

namespace {

// A program folder whose installed program (version 1.3.9.6) records its start, with settings
// that name the server.
void PrepareInstalled(const UpdaterFolder &folder, const LocalFtpServer &server)
{
    folder.addRecordingProgram("Omnar");
    UpdaterSettings stored;
    stored.protocol = "FTP";
    stored.servers[0] = {"upd1.example.test", server.user(), server.password()};
    ASSERT_TRUE(SaveUpdaterSettings(folder.iniPath(), stored));
    folder.setIni({{"Omnar", "ut_verzio", "1.3.9.6"}});
}

} // namespace

// A download that is not a whole program of this platform installs nothing: the old program
// stays, its version stays recorded, and it is started. A new program that does not stay up
// is taken back the same way, and the user is told; one that ends at once has not started,
// whatever its exit code.
TEST(UpdaterProgram, OnlyAWholeProgramThatStaysUpIsKept)
{
    using Size = LocalFtpServer::SizeReply;
    // The recording program from PrepareInstalled is what must end up installed and started in
    // every case.
    const QByteArray program = StandInProgram();
    const QString takenBack = "Az új programverzió (1.3.9.7) nem indult el, a korábbi verzió (1.3.9.6) visszaállt.";
    const struct {
        const char *what;
        Size sizes;
        QByteArray offered;
        QString box;
        bool errorBox;
    } cases[] = {
        {"cut short, no size announced", Size::Refused, program.left(program.size() / 2),
         "A szerver nem közölte a(z) Omnar file méretét, a letöltés nem ellenőrizhető.", false},
        {"a web page", Size::True, "<html><head><title>Hiba</title></head><body>Nincs ilyen file</body></html>\n",
         "A letöltött Omnar file nem futtatható program.", false},
        {"an empty file", Size::True, "", "A letöltött Omnar file nem futtatható program.", false},
        {"ends with an error", Size::True, StandInProgram("STAND-IN:FAIL"), takenBack, true},
        {"ends at once with exit code 0", Size::True, program, takenBack, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Size::Refused makes the server decline to announce file sizes, so the download cannot be
        // checked against one.
        LocalFtpServer server(c.sizes);
        ASSERT_TRUE(server.isRunning());
        server.put("Omnar.ver", "1.3.9.7\r\n");
        server.put("Omnar", c.offered);
        FtpRoutes routes({server.routeFrom("upd1.example.test")});
        UpdaterFolder folder;
        PrepareInstalled(folder, server);
        MessageRecorder boxes;

        EXPECT_EQ(RunUpdaterProgram({"Omnar", "thkozos2"}, folder.path()), 0);
        ASSERT_TRUE(folder.waitForFile("Omnar-args"));
        EXPECT_EQ(folder.read("Omnar-args"), "-noupdate\nthkozos2\n");
        // In every case the recording program is back in place: either the download was refused
        // before installing, or the kept copy was renamed back.
        EXPECT_EQ(ReadFile(folder.file("Omnar")), UpdaterFolder::RecordingScript("Omnar"));
        EXPECT_EQ(folder.ini("Omnar", "ut_verzio"), "1.3.9.6");
        // No Omnar_v1.3.9.6.exe remains: a roll-back moves it back over the program, and a refused
        // download leaves none.
        EXPECT_EQ(folder.entries(), QStringList({"Omnar", "Omnar-args", "zirozaz.ini"}));
        ASSERT_EQ(boxes.texts(), QStringList({c.box}));
        // Only the roll-back messages come from ShowError; download refusals go through
        // ShowPlainMessage.
        EXPECT_EQ(boxes.shown()[0].kind == mkError, c.errorBox);
    }
}
