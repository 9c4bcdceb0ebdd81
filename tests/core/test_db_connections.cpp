#include "core/db/Db.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

// A text holds one statement on every connection the program opens: a second statement in it
// is refused with the first, and nothing of the text runs.
TEST(DbConnections, ATextHoldsOneStatement)
{
    ScratchDatabases scratch;
    const QString name = scratch.name("one");
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    QString connection;
    {
        QSqlDatabase database = ConnectTestServer(name);
        connection = database.connectionName();
        db::Exec(database, "CREATE TABLE victim (n INT NOT NULL) ENGINE=InnoDB");
        db::Exec(database, "INSERT INTO victim (n) VALUES (1);"); // a closing ";" ends the one statement

        const auto tableKept = [&] {
            return db::Scalar(database, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = 'victim'",
                              {name}).toInt() == 1;
        };
        const db::OwnConnection aside(connection); // a connection made like the first one
        const struct {
            const char *how;
            std::function<bool()> run; // whether the text was taken
        } ways[] = {
            {"through Exec",
             [&] {
                 try {
                     db::Exec(database, "SELECT 1; DROP TABLE victim");
                     return true;
                 } catch (const db::DbError &) {
                     return false;
                 }
             }},
            {"as the driver's own query", [&] { return QSqlQuery(database).exec("INSERT INTO victim VALUES (2); DROP TABLE victim"); }},
            {"on a connection of its own", [&] { return QSqlQuery(aside.database()).exec("SELECT 1; DROP TABLE victim"); }},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(way.how);
            EXPECT_FALSE(way.run());
            EXPECT_TRUE(tableKept());
            EXPECT_EQ(db::Scalar(database, "SELECT COUNT(*) FROM victim").toInt(), 1);
        }
    }
    db::Drop(connection);
}

// A connection made alongside to a server that cannot be reached (stopped, its socket gone)
// fails as a lost connection, which the caller tells from the server's refusal of a statement.
TEST(DbConnections, AServerThatCannotBeReachedIsALostConnection)
{
    const QTemporaryDir folder; // the user's own, with no server's socket in it
    ASSERT_TRUE(folder.isValid());
    db::ConnectionSettings settings = TestServerSettings();
    settings.socket = folder.filePath(QStringLiteral("mysqld.sock"));
    const QString name = QStringLiteral("gone_") + QUuid::createUuid().toString(QUuid::Id128);
    db::Configure(name, settings);
    try {
        const db::OwnConnection aside(name);
        ADD_FAILURE() << "connected";
    } catch (const db::DbError &error) {
        EXPECT_TRUE(db::IsConnectionLost(error)) << error.nativeCode() << " " << error.message().toStdString();
    }
    db::Drop(name);

    ScratchDatabases scratch;
    try {
        db::Exec(scratch.server(), QStringLiteral("SELECT * FROM %1.no_such_table").arg(db::QuoteName(scratch.name("none"))));
        ADD_FAILURE() << "read";
    } catch (const db::DbError &error) {
        EXPECT_FALSE(db::IsConnectionLost(error)) << error.nativeCode();
    }
}

TEST(DbNames, OnlyLettersDigitsAndUnderscore)
{
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {"omnar_haz_12", true}, {"ABC", true},       {"", false},       {"abc\n", false},  {"\nabc", false},
        {"abc\r\n", false},     {"ab c", false},     {"a-b", false},    {"a`b", false},    {"árvíz", false},
        {"a.b", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(db::IsSafeName(c.name), c.safe);
        if (c.safe) {
            EXPECT_EQ(db::QuoteName(c.name), '`' + c.name + '`');
        } else {
            EXPECT_THROW(db::QuoteName(c.name), db::DbError);
        }
    }
}
