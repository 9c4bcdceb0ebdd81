#include "core/db/Db.h"
#include "core/db/StorageConversion.h"
#include "core/platform/Clock.h"
#include "tests/support/SqlRows.h"
#include "tests/support/TestServer.h"
#include "tests/support/ThreadBudget.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Another user of the book reading a table in an open transaction: a rebuild of that table waits
// until the transaction ends, at release(). Should a rebuild wait for it on the connection
// `caller`, which then never pauses to release it, the reader lets go by itself, so that the
// test ends and tells.
class TableReader {
public:
    TableReader(const QString &database, const QString &table, qint64 caller)
    {
        db::ConnectionSettings settings = TestServerSettings();
        settings.database = database;
        m_thread = std::thread([this, settings, table, caller] {
            const QString name = QStringLiteral("reader_") + QUuid::createUuid().toString(QUuid::Id128);
            {
                const QSqlDatabase connection = db::Connect(name, settings);
                db::Exec(connection, QStringLiteral("START TRANSACTION"));
                db::Exec(connection, QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::QuoteName(table)));
                std::unique_lock<std::mutex> hold(m_lock);
                m_reading = true;
                m_changed.notify_all();
                while (!m_changed.wait_for(hold, std::chrono::milliseconds(50), [this] { return m_released; })) {
                    hold.unlock();
                    const bool callerWaits =
                        db::Scalar(connection,
                                   QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                  "WHERE ID = ? AND INFO LIKE 'ALTER TABLE%'"),
                                   {caller})
                            .toInt()
                        > 0;
                    hold.lock();
                    if (callerWaits)
                        break;
                }
                hold.unlock();
                db::Exec(connection, QStringLiteral("COMMIT"));
            }
            db::Drop(name);
        });
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_reading; });
    }
    ~TableReader()
    {
        release();
        m_thread.join();
    }
    void release()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_reading = false;
    bool m_released = false;
    std::thread m_thread;
};

// A pause that returns at once and, each time it is called, notes the rebuilds the server is
// running in the database and on which connection.
class RebuildWatch final : public TimeSource {
public:
    RebuildWatch(QSqlDatabase observer, QString database)
        : m_observer(std::move(observer)), m_database(std::move(database))
    {
        SetTimeSource(this);
    }
    ~RebuildWatch() override { SetTimeSource(nullptr); }

    QDateTime now() override { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); }
    void pause(int) override
    {
        ++pauses;
        seen << SqlRows(m_observer,
                        QStringLiteral("SELECT CONCAT(ID, ' ', LEFT(INFO, 18)) FROM information_schema.PROCESSLIST "
                                       "WHERE DB = ? AND INFO LIKE 'ALTER TABLE%'"),
                        {m_database});
        if (whenSeen && !seen.isEmpty())
            std::exchange(whenSeen, {})();
    }

    int pauses = 0;
    QStringList seen; // "<connection> ALTER TABLE `pforg"
    std::function<void()> whenSeen;

private:
    QSqlDatabase m_observer;
    QString m_database;
};

// A connection to a database of the test while it lives.
class Connection {
public:
    explicit Connection(const QString &database)
        : m_name(ConnectTestServer(database).connectionName())
    {
    }
    ~Connection() { db::Drop(m_name); }
    QSqlDatabase get() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

const QString kOlderTable = QStringLiteral(
    "CREATE TABLE pforgtet (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, pforgtet_osszeg float(12,2) NOT NULL DEFAULT 0.00) "
    "ENGINE=MyISAM");

} // namespace

// A table's rebuild runs on a connection of its own while the caller waits in the program's
// pause: here the rebuild waits for another user's read, and the pauses go on meanwhile. With
// no thread left in the budget it runs on the caller's connection; the book comes out the same.
TEST(StorageConversion, ARebuildRunsAlongsideWhileTheCallerPauses)
{
    struct Case {
        const char *name;
        int freeThreads;
        bool aside;
    };
    const Case cases[] = {{"a thread free", 3, true}, {"no thread left", 0, false}};
    ScratchDatabases scratch;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = scratch.name(QString::number(c.freeThreads));
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        const Connection bookConnection(name);
        const Connection observer(name);
        const QSqlDatabase book = bookConnection.get();
        db::Exec(book, kOlderTable);
        db::Exec(book, "INSERT INTO pforgtet (pforgtet_osszeg) VALUES (1048576.13), (131072.01), (20000001), (-0.1)");
        const qint64 caller = db::Scalar(book, "SELECT CONNECTION_ID()").toLongLong();
        {
            const Budget budget(c.freeThreads);
            std::optional<TableReader> reader;
            if (c.aside)
                reader.emplace(name, QStringLiteral("pforgtet"), caller);
            RebuildWatch watch(observer.get(), name);
            watch.whenSeen = [&reader] {
                if (reader)
                    reader->release();
            };
            EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 1);
            if (c.aside) {
                ASSERT_FALSE(watch.seen.isEmpty()) << "no pause while the rebuild waited";
                EXPECT_FALSE(watch.seen.first().startsWith(QString::number(caller) + ' ')) << watch.seen.first().toStdString();
                EXPECT_TRUE(watch.seen.first().endsWith("ALTER TABLE `pforg")) << watch.seen.first().toStdString();
            } else {
                EXPECT_EQ(watch.pauses, 0);
            }
        }
        EXPECT_EQ(SqlRows(book, "SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"),
                  QStringList({"InnoDB"}));
        EXPECT_EQ(SqlRows(book, "SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                "AND COLUMN_NAME = 'pforgtet_osszeg'"),
                  QStringList({"decimal(12,2)"}));
        EXPECT_EQ(SqlRows(book, "SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"),
                  QStringList({"1048576.12", "131072.02", "20000000.00", "-0.10"}));
        EXPECT_FALSE(QSqlDatabase::connectionNames().join(',').contains("-own-"));
    }
}

// A rebuild the server refuses reaches the caller as the server's error, alongside or not, and
// leaves the table as it was.
TEST(StorageConversion, ARefusedRebuildReachesTheCallerAsTheServersError)
{
    ScratchDatabases scratch;
    QStringList errors;
    for (const int freeThreads : {3, 0}) {
        SCOPED_TRACE(freeThreads);
        const QString name = scratch.name(QString::number(freeThreads));
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        const Connection bookConnection(name);
        const QSqlDatabase book = bookConnection.get();
        // The older engine numbers rows within a group; the new one refuses such a key.
        db::Exec(book, "CREATE TABLE csoport (csoport int NOT NULL, sor int NOT NULL AUTO_INCREMENT, osszeg float(12,2), "
                       "PRIMARY KEY (csoport, sor)) ENGINE=MyISAM");
        db::Exec(book, "INSERT INTO csoport (csoport, osszeg) VALUES (1, 10.5), (1, 20.25), (2, 30)");
        {
            const Budget budget(freeThreads);
            try {
                storage::ConvertToOwnStorage(book, storage::BookKind::Estate);
                ADD_FAILURE() << "converted";
            } catch (const db::DbError &error) {
                EXPECT_EQ(error.nativeCode(), 1075);
                EXPECT_TRUE(error.message().contains("there can be only one auto column")) << error.what();
                errors << error.message();
            }
        }
        EXPECT_EQ(SqlRows(book, "SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"),
                  QStringList({"MyISAM"}));
        EXPECT_EQ(SqlRows(book, "SELECT csoport, sor, osszeg FROM csoport ORDER BY 1, 2"),
                  QStringList({"1|1|10.50", "1|2|20.25", "2|1|30.00"}));
    }
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], errors[1]);
}
