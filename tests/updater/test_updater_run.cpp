// The updater's check and installation against local FTP servers.
#include "updater/UpdaterRun.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/updater/UpdaterFolder.h"

#include <gtest/gtest.h>

namespace {

// Both names are routed to local servers through FtpRoutes, and the settings list them as server 1
// and server 2.
const char *const kHost1 = "upd1.example.test";
const char *const kHost2 = "upd2.example.test";

// A program folder with the old program and settings that name the two servers;
// protocol nullptr leaves "protokoll" out.
void Prepare(const UpdaterFolder &folder, const LocalFtpServer &server, const QString &installed, const char *protocol = "FTP")
{
    // This content lets a test tell whether the program was replaced and whether it was kept as
    // the old copy.
    WriteFile(folder.file("Omnar"), "old program");
    IniFile ini(folder.iniPath());
    // Both entries share one account, so a single local server can answer for either host.
    WriteUpdateServers(ini, {FtpServer{kHost1, server.user(), server.password()},
                             FtpServer{kHost2, server.user(), server.password()}});
    // Leaving the key out lets the protocol fall back to its default.
    if (protocol)
        ini.writeString("upgrade", "protokoll", protocol);
    ini.writeString("Omnar", "ut_verzio", installed);
    ini.save();
}

// Reads the settings as the updater does and runs one update of "Omnar" in the folder.
// outcome.server is 1 or 2 for the server that succeeded, and 0 for none.
UpdateOutcome RunUpdate(const UpdaterFolder &folder)
{
    return UpdaterRun(folder.path(), "Omnar", ReadUpdaterSettings(IniFile(folder.iniPath()))).run();
}

} // namespace

TEST(UpdaterRun, VersionsCompareAsTexts)
{
    EXPECT_TRUE(IsNewerVersion("1.3.9.6", "1.3.9.7"));
    EXPECT_TRUE(IsNewerVersion("0", "1.3.9.7"));
    EXPECT_FALSE(IsNewerVersion("1.3.9.7", "1.3.9.7"));
    EXPECT_FALSE(IsNewerVersion("1.3.9.7", "1.3.10.0"));
    EXPECT_EQ(OldCopyFileName("Omnar", "1.3.9.6"), "Omnar_v1.3.9.6.exe");
    // The "/" becomes "_" while the dots stay, so "../x" gives "Omnar_v.._x.exe".
    EXPECT_EQ(OldCopyFileName("Omnar", "../x"), "Omnar_v.._x.exe");
}

TEST(UpdaterRun, AVersionIsFourNumbersOfAtMost64Characters)
{
    // "1.2.3." is 6 characters plus 58 nines, which makes 64, the longest allowed; one more nine
    // gives 65 and fails.
    const QString longest = "1.2.3." + QString(58, '9');
    const struct {
        QString text;
        bool version;
    } cases[] = {
        {"1.3.9.7", true}, {"10.0.0.12", true}, {longest, true},  {longest + "9", false}, {"1.3.9", false},
        {"1.3.9.7.1", false}, {"v1.3.9.7", false}, {"1.3.9.7 x", false}, {"1..9.7", false}, {"", false},
        {"1.3.9.7\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(IsVersionText(c.text), c.version);
    }
}

TEST(UpdaterRun, InstallsOnlyANewerVersion)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.isRunning());
    const QByteArray newProgram = StandInProgram();
    server.put("Omnar", newProgram);
    FtpRoutes routes({server.routeFrom(kHost1)});

    const struct {
        const char *installed;
        const char *offered;
        bool installs;
    } cases[] = {
        {"1.3.9.6", "1.3.9.7", true},
        {"1.3.9.7", "1.3.9.7", false},
        {"1.3.9.7", "1.3.10.0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.installed, c.offered).toStdString());
        // Only the first line counts; trimming removes the "\r", and the remark on the second line
        // is never read.
        server.put("Omnar.ver", QByteArray(c.offered) + "\r\nmegjegyzes\r\n");
        UpdaterFolder folder;
        Prepare(folder, server, c.installed);
        MessageRecorder boxes;

        const UpdateOutcome outcome = RunUpdate(folder);
        // The server is 1 even when nothing is installed: a readable version already counts as
        // success, so server 2 is not asked.
        EXPECT_EQ(outcome.server, 1);
        EXPECT_EQ(outcome.installed, c.installs);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join('|').toStdString();
        const QString oldCopy = QStringLiteral("Omnar_v%1.exe").arg(c.installed);
        if (c.installs) {
            EXPECT_EQ(ReadFile(folder.file("Omnar")), newProgram);
            // The replaced program gets its executable bit, since tryServer asks for
            // target.executable.
            EXPECT_TRUE(QFile::permissions(folder.file("Omnar")) & QFileDevice::ExeOwner);
            EXPECT_EQ(folder.read(oldCopy), "old program");
            EXPECT_EQ(folder.ini("Omnar", "ut_verzio"), c.offered);
            // The downloaded Omnar.ver is removed after it is read.
            EXPECT_EQ(folder.entries(), QStringList({"Omnar", oldCopy, "zirozaz.ini"}));
        } else {
            EXPECT_EQ(folder.read("Omnar"), "old program");
            EXPECT_EQ(folder.ini("Omnar", "ut_verzio"), c.installed);
            EXPECT_EQ(folder.entries(), QStringList({"Omnar", "zirozaz.ini"}));
        }
    }
}

// Server 1 is either routed to a closed local port, which fails silently, or lacks the program,
// which shows one "Connection error" box. In both cases server 2 installs its version.
TEST(UpdaterRun, ServerTwoStandsInForAnUnreachableOrIncompleteServerOne)
{
    LocalFtpServer second;
    ASSERT_TRUE(second.isRunning());
    second.put("Omnar.ver", "1.3.9.7\n");
    const QByteArray newProgram = StandInProgram();
    second.put("Omnar", newProgram);
    LocalFtpServer first; // offers a newer version but lacks the program
    ASSERT_TRUE(first.isRunning());
    first.put("Omnar.ver", "1.3.9.8\n");

    const struct {
        const char *what;
        QString firstRoute;
        int boxes;
    } cases[] = {
        {"unreachable", QStringLiteral("%1:21:127.0.0.1:%2").arg(kHost1).arg(ClosedLocalPort()), 0},
        {"without the program", first.routeFrom(kHost1), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FtpRoutes routes({c.firstRoute, second.routeFrom(kHost2)});
        UpdaterFolder folder;
        Prepare(folder, second, "1.3.9.6"); // both servers take the same account
        MessageRecorder boxes;

        const UpdateOutcome outcome = RunUpdate(folder);
        EXPECT_EQ(outcome.server, 2);
        EXPECT_TRUE(outcome.installed);
        EXPECT_EQ(ReadFile(folder.file("Omnar")), newProgram);
        EXPECT_EQ(folder.ini("Omnar", "ut_verzio"), "1.3.9.7");
        ASSERT_EQ(boxes.shown().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes.shown()[0].style, MessageRequest::Style::Plain);
            EXPECT_TRUE(boxes.shown()[0].text.startsWith("Connection error: ")) << boxes.shown()[0].text.toStdString();
        }
    }
}

// Without a version on the first line of a version file of bounded size, or without the
// program, nothing is installed on any server: the old program and its version stay, and each
// server's refusal is told.
TEST(UpdaterRun, NothingIsInstalledWithoutAVersionAndTheProgram)
{
    // Both host names route to the same server, so every case fails twice and shows two boxes.
    const QString noVersion = "A(z) Omnar.ver file első sora nem programverzió.";
    const struct {
        const char *what;
        QByteArray versionFile;
        bool program;
        QString box; // how each server's box begins
    } cases[] = {
        {"the program missing", "1.3.9.7\n", false, "Connection error: "},
        {"an overlong line", "1.3.9." + QByteArray(300, '9') + "\r\n", true, noVersion},
        {"an overlong line without a line break", QByteArray(70, '9'), true, noVersion},
        {"a version whose line runs on past the read window", "1.3.9.7" + QByteArray(100, ' ') + "javitott\r\n", true, noVersion},
        {"three numbers", "1.3.10\r\n", true, noVersion},
        {"text after the version", "1.3.9.7 javitott\n", true, noVersion},
        {"an empty file", "", true, noVersion},
        {"a file over the limit", QByteArray(kMaxVersionFileBytes + 1, '9'), true,
         QStringLiteral("A(z) Omnar.ver file nagyobb a megengedett %1 bájtnál.").arg(kMaxVersionFileBytes)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LocalFtpServer server;
        ASSERT_TRUE(server.isRunning());
        server.put("Omnar.ver", c.versionFile);
        if (c.program)
            server.put("Omnar", StandInProgram());
        FtpRoutes routes({server.routeFrom(kHost1), server.routeFrom(kHost2)});
        UpdaterFolder folder;
        Prepare(folder, server, "1.3.9.6");
        MessageRecorder boxes;

        const UpdateOutcome outcome = RunUpdate(folder);
        EXPECT_EQ(outcome.server, 0);
        EXPECT_FALSE(outcome.installed);
        ASSERT_EQ(boxes.texts().size(), 2);
        for (const QString &text : boxes.texts())
            EXPECT_TRUE(text.startsWith(c.box)) << text.toStdString();
        EXPECT_EQ(folder.read("Omnar"), "old program");
        EXPECT_EQ(folder.ini("Omnar", "ut_verzio"), "1.3.9.6");
        EXPECT_EQ(folder.entries(), QStringList({"Omnar", "zirozaz.ini"}));
    }
}

// The server offers a newer version and the program, so only the settings can explain why nothing
// is installed. run returns before trying any server.
TEST(UpdaterRun, NoServerIsAskedWithoutFtpOrWithUpdatesSwitchedOff)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.isRunning());
    server.put("Omnar.ver", "1.3.9.7\n");
    server.put("Omnar", StandInProgram());
    FtpRoutes routes({server.routeFrom(kHost1)});

    const struct {
        const char *what;
        const char *protocol; // nullptr: no key
        const char *enabled;  // nullptr: no key
    } cases[] = {
        {"HTTP", "HTTP", nullptr},
        {"no protocol", nullptr, nullptr},
        {"kellfrissit 0", "FTP", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UpdaterFolder folder;
        Prepare(folder, server, "1.3.9.6", c.protocol);
        if (c.enabled)
            folder.setIni({{"Omnar", "kellfrissit", c.enabled}});

        const UpdateOutcome outcome = RunUpdate(folder);
        EXPECT_EQ(outcome.server, 0);
        EXPECT_FALSE(outcome.installed);
        EXPECT_EQ(folder.read("Omnar"), "old program");
    }
}
