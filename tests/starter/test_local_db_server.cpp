#include "core/db/Db.h"
#include "core/platform/ServerDefaults.h"
#include "core/platform/Clock.h"
#include "starter/LocalDbServer.h"
#include "starter/LocalServerSetup.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

namespace {

QString Password()
{
    return QString::fromLatin1(server_defaults::kRootPassword);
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

    // A running server whose root password cannot be set is stopped, not left open.
    LocalDbServer other(dir.path(), port, QStringLiteral("Masik123"));
    EXPECT_FALSE(other.start(&error));
    EXPECT_TRUE(error.startsWith("Nem lehet a helyi adatbázis-kiszolgálóhoz kapcsolódni")) << error.toStdString();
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
    LocalServerSetup setup(dir.path(), port, Password());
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
    settings.password = Password();
    {
        QSqlDatabase database = db::Connect("lss", settings);
        EXPECT_EQ(db::Scalar(database, "SELECT @@character_set_server").toString(), "latin2");
    }
    db::Drop("lss");
    EXPECT_TRUE(server.stop(&error)) << error.toStdString();
    EXPECT_EQ(setup.state(), ServerSetup::Stopped);
}

// With a parameter file present, our server is started only for this machine and only
// when nothing answers on the port yet.
TEST(LocalServerSetup, PreparingForLaunchLeavesOtherServersAlone)
{
    QTemporaryDir dir(QDir::tempPath() + "/omnar-lds-XXXXXX");
    const QString base = dir.path() + "/server";
    const QString parameters = dir.path() + "/Omnar_param.ini";
    QString error;

    ASSERT_TRUE(WriteFile(parameters, "[kozos]\nHost=db.example.org\nPort=3311\n"));
    EXPECT_TRUE(PrepareServerForLaunch(parameters, base, &error)) << error.toStdString();

    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(WriteFile(parameters, QStringLiteral("[kozos]\nHost=LOCALHOST\nPort=%1\n").arg(other.serverPort()).toLatin1()));
    EXPECT_TRUE(PrepareServerForLaunch(parameters, base, &error)) << error.toStdString();

    EXPECT_FALSE(QFile::exists(base));
}
