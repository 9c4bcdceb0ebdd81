#include "core/Db.h"
#include "core/ServerDefaults.h"
#include "starter/LocalDbServer.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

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
    EXPECT_TRUE(server.stop(&error));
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
