#include "core/db/Db.h"
#include "core/platform/Clock.h"
#include "core/platform/IniFile.h"
#include "core/platform/ParameterFile.h"
#include "core/platform/ServerDefaults.h"
#include "core/platform/pswcrypt.h"
#include "starter/LocalDbServer.h"
#include "starter/LocalServerSetup.h"
#include "starter/ParamIni.h"
#include "starter/StarterSteps.h"

#include "tests/starter/StandIns.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

#include <optional>

namespace {

QString Password()
{
    return QString::fromLatin1(server_defaults::kRootPassword);
}

// Whether root logs in with the password through the server's socket, or over TCP to
// 127.0.0.1 when no socket is given.
bool LogsIn(int port, const QString &password, const QString &socket = {})
{
    const QString name = QStringLiteral("login_") + QUuid::createUuid().toString(QUuid::Id128);
    bool opened = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        database.setUserName(QStringLiteral("root"));
        database.setPassword(password);
        if (socket.isEmpty()) {
            database.setHostName(QStringLiteral("127.0.0.1"));
            database.setPort(port);
        } else {
            database.setHostName(QStringLiteral("localhost"));
            database.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
        }
        opened = database.open();
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

// Paths under the folder that its group or others may use, the socket aside.
QStringList NotOwnerOnly(const QString &folder)
{
    QStringList open;
    if (FileMode(folder) != 0700)
        open << folder;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (!path.endsWith(".sock") && (FileMode(path) & 077) != 0)
            open << path + QStringLiteral(" %1").arg(FileMode(path), 0, 8);
    }
    return open;
}

// The password of the configuration section, which reaches the local server as another user
// ("Root": user names differ in letter case).
const QString kOtherUserPassword = QStringLiteral("Masik-felhasznalo-1");

void WriteLocalParameters(const QString &path, int port, const QString &password, const QString &aside = {})
{
    ServerParams local = LocalConnection(password);
    local.port = port;
    ASSERT_TRUE(WriteParamIni(path, local));
    IniFile ini(path);
    ini.writeString("localserver", "PendingPassword", aside.isEmpty() ? QString() : pswcrypt::ScrambleString(aside));
    ini.writeString("config", "UserName", "Root");
    ini.writeString("config", "Password", pswcrypt::ScrambleString(kOtherUserPassword));
    ASSERT_TRUE(ini.save());
}

} // namespace

// Its own server next to the fixture's: created, started, used over TCP, restarted, stopped.
TEST(LocalDbServer, StartsWithTheConfigurationAndPasswordAndSurvivesStaleFiles)
{
    QTemporaryDir dir(QDir::tempPath() + "/omnar-lds-XXXXXX");
    const int port = LocalDbServer::freePort();
    LocalDbServer server(dir.path(), port, Password());
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    EXPECT_TRUE(server.isRunning());

    db::ConnectionSettings settings;
    settings.port = port;
    settings.socket = server.socketPath();
    settings.password = Password();
    {
        QSqlDatabase database = db::Connect("lds", settings);
        EXPECT_EQ(db::Scalar(database, "SELECT @@character_set_server").toString(), "latin2");
        EXPECT_EQ(db::Scalar(database, "SELECT @@collation_server").toString(), "latin2_general_ci");
        EXPECT_EQ(db::Scalar(database, "SELECT @@lower_case_table_names").toInt(), 1);
        EXPECT_EQ(db::Scalar(database, "SELECT @@GLOBAL.sql_mode").toString(), "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION");
        EXPECT_EQ(db::Scalar(database, "SELECT @@bind_address").toString(), "127.0.0.1");
        EXPECT_EQ(db::Scalar(database, "SELECT COUNT(*) FROM mysql.user WHERE User='root' AND Password=''").toInt(), 0);
    }
    db::Drop("lds");

    // Starting again while it runs is harmless.
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    ASSERT_TRUE(server.stop(&error)) << error.toStdString();
    EXPECT_FALSE(server.isRunning());

    // A stale pid file (a pid that is no server) and a leftover socket do not stop a start.
    WriteFile(server.pidPath(), "999999\n");
    WriteFile(server.socketPath(), "");
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    {
        QSqlDatabase database = db::Connect("lds2", settings);
        EXPECT_EQ(db::Scalar(database, "SELECT 1").toInt(), 1);
    }
    db::Drop("lds2");
    // The start-up file holds the password's hash, not the password.
    EXPECT_FALSE(ReadFile(server.initFilePath()).contains(Password().toLatin1()));
    EXPECT_EQ(FileMode(server.initFilePath()), 0600);

    // A running server whose root password is not known is restarted, which sets it.
    LocalDbServer other(dir.path(), port, QStringLiteral("Masik123"));
    ASSERT_TRUE(other.start(&error)) << error.toStdString();
    EXPECT_TRUE(LogsIn(port, "Masik123"));
    EXPECT_FALSE(LogsIn(port, Password()));
    EXPECT_TRUE(other.stop(&error)) << error.toStdString();
    EXPECT_FALSE(server.isRunning());
}

// The test server runs with the local server's configuration: no statement reads or writes
// files outside the server's own folder, not even root's.
TEST(LocalDbServer, StatementsReachNoFiles)
{
    QSqlDatabase database = ConnectTestServer();
    EXPECT_TRUE(db::Scalar(database, "SELECT LOAD_FILE('/etc/passwd')").isNull());
    const QString target = QDir::tempPath() + "/omnar-outfile-" + QUuid::createUuid().toString(QUuid::Id128);
    EXPECT_THROW(db::Exec(database, "SELECT 'x' INTO OUTFILE '" + target + "'"), db::DbError);
    EXPECT_FALSE(QFile::exists(target));
}

TEST(LocalDbServer, PortTakenByAnotherProgramIsAClearError)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir dir(QDir::tempPath() + "/omnar-lds-XXXXXX");
    LocalDbServer server(dir.path(), other.serverPort(), Password());
    QString error;
    EXPECT_FALSE(server.start(&error));
    EXPECT_TRUE(error.contains(QString::number(other.serverPort()))) << error.toStdString();
    EXPECT_TRUE(error.contains("port")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(server.dataDir()));
}

// The wizard's road on the real server: not installed, installed aside and moved into place
// (an old data folder without system tables is kept), stopped, running, stopped again.
TEST(LocalServerSetup, InstallsWithoutBlockingThenStartsAndReportsItsStates)
{
    QTemporaryDir dir(QDir::tempPath() + "/omnar-lds-XXXXXX");
    const int port = LocalDbServer::freePort();
    LocalServerSetup setup(dir.path(), port, dir.path() + "/Omnar_param.ini");
    LocalDbServer &server = setup.server();
    EXPECT_EQ(setup.state(), ServerSetup::NotInstalled);

    ASSERT_TRUE(QDir().mkpath(server.dataDir()));
    ASSERT_TRUE(WriteFile(server.dataDir() + "/kept.txt", "x"));
    ASSERT_TRUE(QDir().mkpath(server.installingDir()));
    ASSERT_TRUE(WriteFile(server.installingDir() + "/leftover.txt", "x"));

    QString error;
    ASSERT_TRUE(setup.beginInstall(&error)) << error.toStdString();
    ServerSetup::Install progress = ServerSetup::Install::Pending;
    for (int i = 0; i < 3000 && progress == ServerSetup::Install::Pending; ++i) {
        Pause(100);
        progress = setup.pollInstall(&error);
    }
    ASSERT_EQ(progress, ServerSetup::Install::Done) << error.toStdString();
    EXPECT_EQ(setup.state(), ServerSetup::Stopped);
    EXPECT_FALSE(QFile::exists(server.installingDir()));
    EXPECT_FALSE(QFile::exists(server.dataDir() + "/kept.txt"));
    const QStringList aside = QDir(dir.path()).entryList({"data.old-*"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFile::exists(dir.path() + "/" + aside[0] + "/kept.txt"));

    // Installed is installed: nothing runs again.
    EXPECT_TRUE(setup.beginInstall(&error));
    EXPECT_EQ(setup.pollInstall(&error), ServerSetup::Install::Done);

    ASSERT_TRUE(setup.start(&error)) << error.toStdString();
    EXPECT_EQ(setup.state(), ServerSetup::Running);
    db::ConnectionSettings settings;
    settings.port = port;
    settings.socket = server.socketPath();
    settings.password = setup.rootPassword();
    {
        QSqlDatabase database = db::Connect("lss", settings);
        EXPECT_EQ(db::Scalar(database, "SELECT @@character_set_server").toString(), "latin2");
    }
    db::Drop("lss");
    EXPECT_TRUE(server.stop(&error)) << error.toStdString();
    EXPECT_EQ(setup.state(), ServerSetup::Stopped);
}

// A server set up by the starter has a root password of the installation's own, kept in the
// parameter file only, and keeps its folder and files from other users.
TEST(LocalServerSetup, AServerSetUpHasAPasswordOfItsOwnAndPrivateFiles)
{
    QTemporaryDir dir(QDir::tempPath() + "/omnar-lds-XXXXXX");
    const QString base = dir.path() + "/server";
    const QString parameters = dir.path() + "/Omnar_param.ini";
    const int port = LocalDbServer::freePort();
    LocalServerSetup setup(base, port, parameters);
    QString error;
    ASSERT_TRUE(setup.start(&error)) << error.toStdString();

    const QString password = setup.rootPassword();
    EXPECT_GE(password.size(), 20);
    EXPECT_NE(password, Password());
    EXPECT_NE(password, LocalServerSetup(base, port, parameters).rootPassword());
    EXPECT_TRUE(LogsIn(port, password));
    EXPECT_FALSE(LogsIn(port, Password()));
    EXPECT_FALSE(LogsIn(port, ""));
    EXPECT_TRUE(LogsIn(port, password, setup.server().socketPath()));
    EXPECT_FALSE(LogsIn(port, Password(), setup.server().socketPath()));
    EXPECT_FALSE(ReadFile(setup.server().initFilePath()).contains(password.toLatin1()));
    EXPECT_FALSE(QFile::exists(parameters)); // the wizard writes it after the start
    EXPECT_EQ(NotOwnerOnly(base), QStringList());

    // Files an older installation left open are closed at the next start.
    ASSERT_TRUE(setup.server().stop(&error)) << error.toStdString();
    ASSERT_TRUE(QFile::setPermissions(base, QFile::permissions(base) | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString table = setup.server().dataDir() + "/mysql/db.frm";
    ASSERT_TRUE(QFile::setPermissions(table, QFile::permissions(table) | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(setup.start(&error)) << error.toStdString();
    EXPECT_EQ(NotOwnerOnly(base), QStringList());
    EXPECT_TRUE(LogsIn(port, setup.rootPassword()));
    EXPECT_TRUE(setup.server().stop(&error)) << error.toStdString();
}

// An installation whose server has the password once built into the program gets one of its
// own at its next start, running or stopped; a start cut short while the password changes
// finds the old or the new one the next time. The main program reads the new one.
TEST(LocalServerSetup, TheBuiltInPasswordIsReplacedOnTheNextStart)
{
    QTemporaryDir dir(QDir::tempPath() + "/omnar-lds-XXXXXX");
    const QString base = dir.path() + "/server";
    const int port = LocalDbServer::freePort();
    LocalDbServer older(base, port, Password());
    QString error;
    ASSERT_TRUE(older.start(&error)) << error.toStdString();
    ASSERT_TRUE(LogsIn(port, Password()));

    const QString parameters = dir.path() + "/Omnar_param.ini";
    QString serverHas = Password();
    const struct {
        const char *what;
        bool stopped;
        QString stored; // the parameter file's password; "" keeps the one the server has
        QString aside;  // a new password set aside before a kill
    } cases[] = {
        {"running with the built-in password", false, {}, {}},
        {"killed after setting a new one aside", false, {}, "Felretett1"},
        {"killed after the server got the new one", false, "Regi7jelszo", "Felretett2"},
        {"a new one with a dash and a no-break space", false, {}, "Félretett – 3\u00A0„x”…"},
        {"stopped with the built-in password", true, Password(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stopped)
            ASSERT_TRUE(older.stop(&error)) << error.toStdString();
        if (!c.aside.isEmpty() && c.stored.isEmpty())
            WriteLocalParameters(parameters, port, serverHas, c.aside);
        else if (!c.aside.isEmpty()) {
            // The server already has the one set aside; the file still names the old one.
            LocalDbServer changed(base, port, c.aside);
            changed.setFormerPasswords({serverHas});
            ASSERT_TRUE(changed.start(&error)) << error.toStdString();
            WriteLocalParameters(parameters, port, c.stored, c.aside);
        } else
            WriteLocalParameters(parameters, port, c.stored.isEmpty() ? serverHas : c.stored);

        ASSERT_TRUE(PrepareServerForLaunch(parameters, base, &error)) << error.toStdString();
        const ProgramParameters read = LoadParameterFile(dir.path());
        const QString now = read.kozos.password;
        EXPECT_NE(now, Password());
        if (!c.aside.isEmpty())
            EXPECT_EQ(now, c.aside);
        EXPECT_EQ(read.estate.password, now);
        EXPECT_EQ(read.config.user, "Root");
        EXPECT_EQ(read.config.password, kOtherUserPassword); // not root's: kept
        EXPECT_TRUE(IniFile(parameters).readString("localserver", "PendingPassword").isEmpty());
        EXPECT_TRUE(LogsIn(port, now));
        EXPECT_FALSE(LogsIn(port, Password()));
        EXPECT_FALSE(LogsIn(port, serverHas));
        serverHas = now;

        // Every account that can log in is root with it.
        db::ConnectionSettings settings;
        settings.port = port;
        settings.socket = older.socketPath();
        settings.password = now;
        {
            QSqlDatabase database = db::Connect("lsp", settings);
            EXPECT_EQ(db::Scalar(database, "SELECT COUNT(*) FROM mysql.global_priv WHERE User = 'root'").toInt(), 4);
            EXPECT_EQ(db::Scalar(database, "SELECT COUNT(*) FROM mysql.global_priv WHERE IFNULL(JSON_EXTRACT(Priv, '$.account_locked'), "
                                           "'false') <> 'true' AND (User <> 'root' OR JSON_VALUE(Priv, '$.authentication_string') <> "
                                           + db::QuoteText(db::PasswordHash(now)) + ")").toInt(), 0);
        }
        db::Drop("lsp");

        // Started again, nothing changes.
        ASSERT_TRUE(PrepareServerForLaunch(parameters, base, &error)) << error.toStdString();
        EXPECT_EQ(LoadParameterFile(dir.path()).kozos.password, now);
    }

    // A server of another data folder on the port is not ours, even when our pid file names it.
    QTemporaryDir other(QDir::tempPath() + "/omnar-lds-XXXXXX");
    const QString otherBase = other.path() + "/server";
    ASSERT_TRUE(QDir().mkpath(otherBase));
    ASSERT_TRUE(QFile::copy(older.pidPath(), otherBase + "/mysqld.pid"));
    const QString otherParameters = other.path() + "/Omnar_param.ini";
    WriteLocalParameters(otherParameters, port, Password());
    EXPECT_FALSE(LocalDbServer(otherBase, port, Password()).isRunning());
    EXPECT_FALSE(PrepareServerForLaunch(otherParameters, otherBase, &error));
    EXPECT_EQ(error, LocalDbServer::portTakenMessage(port));
    EXPECT_TRUE(LogsIn(port, serverHas));
    EXPECT_TRUE(older.isRunning());
    EXPECT_TRUE(older.stop(&error)) << error.toStdString();
}

// The starter uses only its own server: anything else listening on the port, on IPv4 or on
// IPv6 only, also with a pid file that names a live process of the user or with our own server
// already up, is refused at once with a box naming the port; the main program is not started
// and no server of ours is left running.
TEST(LocalServerSetup, TheStarterRefusesAnotherProgramOnItsPort)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    const struct {
        const char *what;
        QByteArray pidFile; // nullptr: none
        bool ipv6Only;      // the other program listens on ::1 alone
        bool ourServerUp;   // our server runs on the port already
    } cases[] = {
        {"no pid file", {}, false, false},
        {"a pid file naming this test", QByteArray::number(QCoreApplication::applicationPid()) + "\n", false, false},
        {"a pid file naming a process of nobody", "1\n", false, false},
        {"the port held on IPv6 only", {}, true, false},
        {"our own server up, the port held on IPv6", {}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir(QDir::tempPath() + "/omnar-lds-XXXXXX");
        const QString base = dir.path() + "/server";
        QTcpServer ipv6;
        int port = other.serverPort();
        if (c.ipv6Only) {
            port = LocalDbServer::freePort();
            if (c.ourServerUp) {
                QString error;
                ASSERT_TRUE(LocalDbServer(base, port, Password()).start(&error)) << error.toStdString();
            }
            ASSERT_TRUE(ipv6.listen(QHostAddress::LocalHostIPv6, static_cast<quint16>(port)));
        }
        if (!c.pidFile.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(base));
            ASSERT_TRUE(WriteFile(base + "/mysqld.pid", c.pidFile));
        }
        WriteLocalParameters(dir.path() + "/Omnar_param.ini", port, Password());
        MessageRecorder boxes;
        RecordingLauncher launcher;

        // At once: with the program's clock fixed, the refusal makes no pause, such as the wait
        // for a server. Our own server's stop waits for it to end on the real clock; a wait for
        // it to come up would end in another message.
        std::optional<FakeClock> clock;
        if (!c.ourServerUp)
            clock.emplace();
        EXPECT_FALSE(LaunchWithParameterFile(dir.path(), {"a"}, base, launcher.launcher()));
        if (clock) {
            EXPECT_EQ(clock->pauses(), QList<int>()) << "a pause before the refusal";
        }
        clock.reset();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].kind, mkError);
        EXPECT_EQ(boxes.shown()[0].text, LocalDbServer::portTakenMessage(port));
        EXPECT_TRUE(boxes.shown()[0].text.contains(QString::number(port)));
        EXPECT_TRUE(launcher.launches.isEmpty());
        EXPECT_EQ(QFile::exists(base + "/data"), c.ourServerUp);
        LocalDbServer ours(base, port, Password());
        EXPECT_FALSE(ours.isRunning());
        ours.stop();
        EXPECT_TRUE(c.ipv6Only ? ipv6.isListening() : other.isListening());
    }
}

// A parameter file that names another machine starts no server here.
TEST(LocalServerSetup, PreparingForAnotherMachineStartsNothing)
{
    QTemporaryDir dir(QDir::tempPath() + "/omnar-lds-XXXXXX");
    const QString base = dir.path() + "/server";
    const QString parameters = dir.path() + "/Omnar_param.ini";
    QString error;
    ASSERT_TRUE(WriteFile(parameters, "[kozos]\nHost=db.example.org\nPort=3311\n"));
    EXPECT_TRUE(PrepareServerForLaunch(parameters, base, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(base));
}

namespace {

// Runs the program that starts (start INFO) and stops (stop INFO) a test run's database server,
// as CTest's fixture does; its exit code, -1 when it did not end.
int RunTestServerFixture(const QString &command, const QString &info)
{
    QProcess fixture;
    fixture.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fixture.start(QDir(QCoreApplication::applicationDirPath()).filePath("dbserver_fixture"), {command, info});
    if (!fixture.waitForFinished(300000)) {
        fixture.kill();
        fixture.waitForFinished();
        return -1;
    }
    return fixture.exitStatus() == QProcess::NormalExit ? fixture.exitCode() : -1;
}

// The processes of this machine that are database servers of the folder's configuration.
QList<qint64> ServersOf(const QString &folder)
{
    const QByteArray wanted = QFile::encodeName("--defaults-file=" + folder + "/my.cnf");
    QList<qint64> pids;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && ReadFile("/proc/" + entry + "/cmdline").split('\0').contains(wanted))
            pids << pid;
    }
    return pids;
}

} // namespace

// CTest runs the fixture's start again for every repetition of --repeat, and a run cut short
// leaves its server behind for the next run's start: a start stops the server that the info
// file names before it starts its own, so that one server runs however often it starts, and the
// stop leaves none running, nor its folder, nor the info file.
TEST(TestServerFixture, OneServerRunsHoweverOftenItStartsAndNoneAfterTheStop)
{
    QTemporaryDir dir;
    const QString info = dir.filePath("testdb.info");
    QStringList folders;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start + 1);
        ASSERT_EQ(RunTestServerFixture("start", info), 0);
        const QList<QByteArray> named = ReadFile(info).split('\n');
        ASSERT_GE(named.size(), 2);
        const QString folder = QString::fromUtf8(named[0]);
        EXPECT_GT(named[1].toInt(), 0);
        EXPECT_EQ(ServersOf(folder).size(), 1);
        EXPECT_FALSE(folders.contains(folder));
        folders << folder;
        for (const QString &earlier : folders.mid(0, folders.size() - 1)) {
            EXPECT_EQ(ServersOf(earlier), QList<qint64>()) << "the server of an earlier start runs on";
            EXPECT_FALSE(QFile::exists(earlier)) << earlier.toStdString();
        }
    }
    for (int stop = 0; stop < 2; ++stop) {
        SCOPED_TRACE(testing::Message() << "stop " << stop + 1);
        EXPECT_EQ(RunTestServerFixture("stop", info), 0);
        EXPECT_EQ(ServersOf(folders.last()), QList<qint64>());
        EXPECT_FALSE(QFile::exists(folders.last()));
        EXPECT_FALSE(QFile::exists(info));
    }
}
