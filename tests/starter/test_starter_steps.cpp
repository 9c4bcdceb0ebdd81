// The wizard's steps: the server on this machine by its state, the installation watch,
// the connection test and the finish for a server on another machine.
#include "core/platform/IniFile.h"
#include "core/platform/ServerDefaults.h"
#include "core/platform/pswcrypt.h"
#include "starter/LaunchParams.h"
#include "starter/ParamIni.h"
#include "starter/StarterSteps.h"

#include "tests/starter/StandIns.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds the wizard's fields from the test server's settings, with the port as decimal text. Cases
// can then change only the password or the port.
ConnectionFields TestServerFields(const QString &password)
{
    const db::ConnectionSettings server = TestServerSettings();
    return ConnectionFields{server.host, QString::number(server.port), server.user, password};
}

// The good-password cases below expect this default root password to log in to the test server.
QString RootPassword()
{
    return QString::fromLatin1(server_defaults::kRootPassword);
}

} // namespace

// Each case sets the state the server reports and whether its start succeeds. It then checks
// useLocalServer's outcome, the server calls in order, the message texts and kinds, and whether
// the file was written and the program launched.
TEST(StarterSteps, ServerOnThisMachineByItsState)
{
    struct Case {
        const char *name;
        int state;
        bool startSucceeds;
        StarterSteps::LocalOutcome outcome;
        QStringList calls;
        QStringList messages;
    };
    using Outcome = StarterSteps::LocalOutcome;
    // Per the table, a Running or Stopped server is always asked to start, and only a successful
    // start launches. A failed start leads to Install when Stopped and to Stay when Running.
    // NotInstalled goes to Install with no start call and no message. An unknown state such as 2
    // stays and shows its code.
    const Case cases[] = {
        {"running", ServerSetup::Running, true, Outcome::Launched, {"state", "start"}, {}},
        {"running, not taken", ServerSetup::Running, false, Outcome::Stay, {"state", "start"}, {"A szerver nem indult el."}},
        {"stopped, starts", ServerSetup::Stopped, true, Outcome::Launched, {"state", "start"}, {}},
        {"stopped, fails", ServerSetup::Stopped, false, Outcome::Install, {"state", "start"},
         {kServiceStartFailedText}},
        {"not installed", ServerSetup::NotInstalled, true, Outcome::Install, {"state"}, {}},
        {"other state", 2, true, Outcome::Stay, {"state"}, {"Hiba az SQL szerver telepítésekor, hibakód: 2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        MessageRecorder boxes;
        RecordingServer server;
        server.currentState = c.state;
        server.startSucceeds = c.startSucceeds;
        RecordingLauncher launcher;
        StarterSteps steps(dir.path(), {"a", "b", "c"}, server, launcher.launcher());

        EXPECT_EQ(steps.useLocalServer(), c.outcome);
        EXPECT_EQ(server.calls, c.calls);
        EXPECT_EQ(boxes.texts(), c.messages);
        // Messages are errors for the Running state and information for every other state that
        // shows one.
        for (const MessageRequest &box : boxes.shown())
            EXPECT_EQ(box.kind, c.state == ServerSetup::Running ? mkError : mkInformation);

        const bool launched = c.outcome == Outcome::Launched;
        // On launch, the three constructor arguments are passed on unchanged, exactly once.
        const QList<QStringList> expectedLaunches = launched ? QList<QStringList>{{"a", "b", "c"}} : QList<QStringList>{};
        EXPECT_EQ(launcher.launches, expectedLaunches);
        // The parameter file exists exactly when the program was launched, so every other outcome
        // writes nothing.
        EXPECT_EQ(QFile::exists(steps.parameterFilePath()), launched);
        if (launched) {
            const IniFile ini(steps.parameterFilePath());
            // For the local server, each section points at localhost port 3311 as root, with
            // RecordingServer's password stored scrambled.
            for (const char *section : {"kozos", "estate", "config"}) {
                EXPECT_EQ(ini.readString(section, "Host"), "localhost");
                EXPECT_EQ(ini.readInteger(section, "Port", 0), 3311);
                EXPECT_EQ(ini.readString(section, "UserName"), "root");
                EXPECT_EQ(pswcrypt::Unscramble(ini.readString(section, "Password").toLatin1()), server.password);
            }
        }
    }
}

// Three blocks share one launcher: a successful install, a watch stopped by its caller, and a
// failed install followed by a missing installer. None of them may launch anything.
TEST(StarterSteps, InstallationWatchPollsUntilDoneFailedOrStopped)
{
    QTemporaryDir dir;
    MessageRecorder boxes;
    RecordingLauncher launcher;
    {
        FakeClock clock;
        RecordingServer server;
        // With three pending polls, the fourth poll reports Done. Each poll comes with one tick
        // and one kInstallPollMs pause on the fake clock, which gives 4 ticks and 4 pauses.
        server.pendingPolls = 3;
        StarterSteps steps(dir.path(), {}, server, launcher.launcher());
        ASSERT_TRUE(steps.beginInstall());
        int ticks = 0;
        EXPECT_EQ(steps.watchInstall([&] { ++ticks; }, [] { return false; }), ServerSetup::Install::Done);
        EXPECT_EQ(ticks, 4);
        EXPECT_EQ(clock.pauses(), QList<int>(4, StarterSteps::kInstallPollMs));
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    {
        FakeClock clock;
        RecordingServer server;
        // This pending count is never reached. The stop predicate turns true once ticks reaches 5,
        // after five polls, and the watch then returns Pending.
        server.pendingPolls = 1000000;
        StarterSteps steps(dir.path(), {}, server, launcher.launcher());
        int ticks = 0;
        EXPECT_EQ(steps.watchInstall([&] { ++ticks; }, [&] { return ticks == 5; }), ServerSetup::Install::Pending);
        EXPECT_EQ(server.calls.count("poll"), 5);
    }
    {
        FakeClock clock;
        RecordingServer server;
        // A failing install makes watchInstall return Failed with one message; beginInstall was
        // not called first.
        server.installFails = true;
        StarterSteps steps(dir.path(), {}, server, launcher.launcher());
        EXPECT_EQ(steps.watchInstall([] {}, [] { return false; }), ServerSetup::Install::Failed);
        EXPECT_EQ(boxes.texts(), QStringList({"A telepítés nem sikerült."}));

        boxes.clear();
        // When the server refuses to begin, beginInstall returns false and reports the missing
        // installer.
        server.beginSucceeds = false;
        EXPECT_FALSE(steps.beginInstall());
        EXPECT_EQ(boxes.texts(), QStringList({"A telepítő nem található."}));
    }
    EXPECT_TRUE(launcher.launches.isEmpty());
}

TEST(StarterSteps, ServerThatDoesNotStartAfterInstallingWritesAndLaunchesNothing)
{
    QTemporaryDir dir;
    MessageRecorder boxes;
    RecordingServer server;
    server.currentState = ServerSetup::Stopped;
    server.startSucceeds = false;
    RecordingLauncher launcher;
    StarterSteps steps(dir.path(), {}, server, launcher.launcher());
    QList<int> progress;
    // When the server does not start, finishLocal reports progress 6 then 0 and returns false. It
    // shows one message and writes no file.
    EXPECT_FALSE(steps.finishLocal([&](int step) { progress << step; }));
    EXPECT_EQ(progress, QList<int>({6, 0}));
    EXPECT_EQ(boxes.texts(), QStringList({"A szerver nem indult el."}));
    EXPECT_FALSE(QFile::exists(steps.parameterFilePath()));
    EXPECT_TRUE(launcher.launches.isEmpty());
}

TEST(StarterSteps, MissingMainProgramIsReportedAfterTheParameterFileIsWritten)
{
    QTemporaryDir dir;
    MessageRecorder boxes;
    RecordingServer server;
    server.currentState = ServerSetup::Running;
    const QString exeDir = dir.path();
    // The real LaunchMainProgram runs on an empty temporary folder, where the main program is
    // missing.
    StarterSteps steps(exeDir, {}, server, [&exeDir](const QStringList &arguments, QString *error) {
        return LaunchMainProgram(exeDir, arguments, error);
    });
    // The outcome is still Launched and the file is already written. The failure shows up only as
    // one error message with the fixed prefix.
    EXPECT_EQ(steps.useLocalServer(), StarterSteps::LocalOutcome::Launched);
    EXPECT_TRUE(QFile::exists(steps.parameterFilePath()));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("A főprogram nem indítható: ")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(boxes.shown()[0].kind, mkError);
}

// Runs against the real test server. Each testConnection shows exactly one plain message: the OK
// text for a good login, or the failure text plus the specific cause.
TEST(StarterSteps, ConnectionTestAgainstTheServer)
{
    const QString failed = kConnectionTestFailedText;
    struct Case {
        const char *name;
        ConnectionFields fields;
        QString expectedStart;
        QString expectedPart;
    };
    ConnectionFields wrongPassword = TestServerFields("rossz-jelszo");
    ConnectionFields letters = TestServerFields(RootPassword());
    letters.port = "abc";
    ConnectionFields tooLarge = TestServerFields(RootPassword());
    // 70000 lies above the largest port number, 65535, and so gets its own text, apart from the
    // non-numeric "abc".
    tooLarge.port = "70000";
    const Case cases[] = {
        {"good password", TestServerFields(RootPassword()), kConnectionTestOkText, kConnectionTestOkText},
        {"bad password", wrongPassword, failed, "Access denied"},
        {"port abc", letters, failed, "'abc' is not a valid integer value"},
        {"port 70000", tooLarge, failed, "'70000' is not a valid port number"},
    };
    RecordingServer server;
    RecordingLauncher launcher;
    QTemporaryDir dir;
    StarterSteps steps(dir.path(), {}, server, launcher.launcher());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder boxes;
        steps.testConnection(c.fields);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].style, MessageRequest::Style::Plain);
        const QString text = boxes.texts()[0];
        EXPECT_TRUE(text.startsWith(c.expectedStart)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.expectedPart)) << text.toStdString();
    }
    // Testing a connection never writes the parameter file and never calls the local server.
    EXPECT_FALSE(QFile::exists(steps.parameterFilePath()));
    EXPECT_TRUE(server.calls.isEmpty());
}

// finishRemote tests the connection first. A wrong password or a non-numeric port returns false
// with one message, and nothing is written or launched.
TEST(StarterSteps, FinishOnAnotherMachineWritesOnlyAfterAConnection)
{
    QTemporaryDir dir;
    RecordingServer server;
    RecordingLauncher launcher;
    // The leading "-config" is dropped, so the launch receives only {"demo"}.
    StarterSteps steps(dir.path(), {"-config", "demo"}, server, launcher.launcher());

    ConnectionFields letters = TestServerFields(RootPassword());
    letters.port = "abc";
    for (const ConnectionFields &bad : {TestServerFields("rossz-jelszo"), letters}) {
        MessageRecorder boxes;
        EXPECT_FALSE(steps.finishRemote(bad));
        EXPECT_EQ(boxes.texts(), QStringList({kConnectionFailedText}));
        EXPECT_FALSE(QFile::exists(steps.parameterFilePath()));
        EXPECT_TRUE(launcher.launches.isEmpty());
    }

    MessageRecorder boxes;
    // On success no message is shown. All three sections get the test server's host, port and
    // scrambled password, and the program is launched once without any local server call.
    EXPECT_TRUE(steps.finishRemote(TestServerFields(RootPassword())));
    EXPECT_TRUE(boxes.texts().isEmpty());
    const db::ConnectionSettings testServer = TestServerSettings();
    const IniFile ini(steps.parameterFilePath());
    for (const char *section : {"kozos", "estate", "config"}) {
        EXPECT_EQ(ini.readInteger(section, "Port", 0), testServer.port);
        EXPECT_EQ(ini.readString(section, "Host"), testServer.host);
        EXPECT_EQ(pswcrypt::Unscramble(ini.readString(section, "Password").toLatin1()), RootPassword());
    }
    EXPECT_EQ(launcher.launches, QList<QStringList>({{"demo"}}));
    EXPECT_TRUE(server.calls.isEmpty());
}
