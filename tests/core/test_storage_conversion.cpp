#include "core/db/Db.h"
#include "core/db/StorageConversion.h"
#include "core/platform/Clock.h"
#include "tests/support/SqlRows.h"
#include "tests/support/TestServer.h"
#include "tests/support/ThreadBudget.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Another user of the book holding a table: reading it in an open transaction, or holding it
// with table locks as a dump does. A rebuild of that table waits until the hold ends, at
// release() or after a minute at most.
class TableHolder {
public:
    struct Hold {
        const char *name;
        QStringList statements; // "%1" is the table
        QString release;
    };
    static Hold openRead() { return {"a long open read", {"START TRANSACTION", "SELECT COUNT(*) FROM %1"}, "COMMIT"}; }
    static Hold tableLock() { return {"table locks", {"LOCK TABLES %1 READ"}, "UNLOCK TABLES"}; }
    // Keeps the table's definition as it is while letting everyone lock, read and write it: a
    // rebuild runs until it would put its result in place, and waits there.
    static Hold backupLock() { return {"a backup lock", {"BACKUP LOCK %1"}, "BACKUP UNLOCK"}; }

    TableHolder(const QString &database, const QString &table, const Hold &hold = openRead())
    {
        db::ConnectionSettings settings = TestServerSettings();
        settings.database = database;
        m_thread = std::thread([this, settings, table, hold] {
            const QString name = QStringLiteral("holder_") + QUuid::createUuid().toString(QUuid::Id128);
            {
                const QSqlDatabase connection = db::Connect(name, settings);
                for (const QString &statement : hold.statements)
                    db::Exec(connection, statement.arg(db::QuoteName(table)));
                std::unique_lock<std::mutex> lock(m_lock);
                m_holding = true;
                m_changed.notify_all();
                m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
                db::Exec(connection, hold.release);
            }
            db::Drop(name);
        });
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_holding; });
    }
    ~TableHolder()
    {
        release();
        m_thread.join();
    }
    void release()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
    std::thread m_thread;
};

// A pause that returns at once and, each time it is called, notes the table locks and rebuilds
// the server is running in the database and on which connection.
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
                                       "WHERE DB = ? AND (INFO LIKE 'LOCK TABLES%' OR INFO LIKE 'ALTER TABLE%')"),
                        {m_database});
        if (whenSeen && !seen.isEmpty())
            std::exchange(whenSeen, {})();
    }

    int pauses = 0;
    QStringList seen; // "<connection> LOCK TABLES `pforg"
    std::function<void()> whenSeen;

private:
    QSqlDatabase m_observer;
    QString m_database;
};

// A pause that returns at once and, once it sees a rebuild of the table waiting for a lock in the
// database, kills that rebuild's connection.
class RebuildKiller final : public TimeSource {
public:
    RebuildKiller(QSqlDatabase observer, QString database, const QString &table)
        : m_observer(std::move(observer)), m_database(std::move(database)), m_statement("ALTER TABLE " + db::QuoteName(table) + '%')
    {
        SetTimeSource(this);
    }
    ~RebuildKiller() override { SetTimeSource(nullptr); }

    QDateTime now() override { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); }
    void pause(int) override
    {
        if (killed)
            return;
        const QStringList waiting = SqlRows(m_observer,
                                            QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = ? AND INFO LIKE ? "
                                                           "AND STATE = 'Waiting for table metadata lock'"),
                                            {m_database, m_statement});
        if (waiting.isEmpty())
            return;
        db::Exec(m_observer, QStringLiteral("KILL CONNECTION %1").arg(waiting.first().toLongLong()));
        killed = true;
    }

    bool killed = false;

private:
    QSqlDatabase m_observer;
    QString m_database;
    QString m_statement;
};

// A connection to a database of the test while it lives.
class Connection {
public:
    explicit Connection(const QString &database)
        : m_name(ConnectTestServer(database).connectionName())
    {
    }
    explicit Connection(const db::ConnectionSettings &settings)
        : m_name(db::Connect(QStringLiteral("book_") + QUuid::createUuid().toString(QUuid::Id128), settings).connectionName())
    {
    }
    ~Connection() { db::Drop(m_name); }
    QSqlDatabase get() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// An account that may change the tables of a database of the test but not lock them, while it
// lives.
class NoLockAccount {
public:
    NoLockAccount(const ScratchDatabases &scratch, const QString &database)
        : m_server(scratch.server())
        , m_user(QStringLiteral("conv_") + QUuid::createUuid().toString(QUuid::Id128).left(12))
    {
        const QString password = QStringLiteral("Konv3rzio!");
        db::Exec(m_server, QStringLiteral("CREATE USER %1@'localhost' IDENTIFIED BY %2").arg(db::QuoteText(m_user), db::QuoteText(password)));
        db::Exec(m_server, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX ON %1.* TO %2@'localhost'")
                               .arg(db::QuoteName(database), db::QuoteText(m_user)));
        m_settings = TestServerSettings();
        m_settings.database = database;
        m_settings.user = m_user;
        m_settings.password = password;
    }
    ~NoLockAccount()
    {
        try {
            db::Exec(m_server, QStringLiteral("DROP USER %1@'localhost'").arg(db::QuoteText(m_user)));
        } catch (const db::DbError &error) {
            ADD_FAILURE() << error.what();
        }
    }
    NoLockAccount(const NoLockAccount &) = delete;
    NoLockAccount &operator=(const NoLockAccount &) = delete;
    const db::ConnectionSettings &settings() const { return m_settings; }

private:
    QSqlDatabase m_server;
    QString m_user;
    db::ConnectionSettings m_settings;
};

const QString kOlderTable = QStringLiteral(
    "CREATE TABLE pforgtet (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, pforgtet_osszeg float(12,2) NOT NULL DEFAULT 0.00) "
    "ENGINE=MyISAM");

// Each amount column of the book as "<table> <engine> <type>", in the order of the tables.
const QString kAmountStorage = "SELECT CONCAT(TABLE_NAME, ' ', ENGINE, ' ', COLUMN_TYPE) FROM information_schema.COLUMNS "
                               "JOIN information_schema.TABLES USING (TABLE_SCHEMA, TABLE_NAME) "
                               "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME LIKE '%osszeg' ORDER BY 1";

// An office's own table with an amount of the float type, converted first, then an older table of ours.
void CreateOfficeTableAndOurs(const QSqlDatabase &book, const QString &floatType)
{
    for (const QString &sql : QStringList{
             "CREATE TABLE munka_adat (id int NOT NULL PRIMARY KEY, osszeg " + floatType + ") ENGINE=MyISAM",
             "INSERT INTO munka_adat VALUES (1, 10.5)",
             kOlderTable,
             "INSERT INTO pforgtet (pforgtet_osszeg) VALUES (1048576.13)",
         })
        db::Exec(book, sql);
}

} // namespace

// A table's rebuild runs on a connection of its own while the caller waits in the program's
// pause: here its lock on the table waits for another user's read, and the pauses go on
// meanwhile. With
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
        db::Exec(book, "CREATE TABLE munka (id int NOT NULL PRIMARY KEY) ENGINE=InnoDB");
        const qint64 caller = db::Scalar(book, "SELECT CONNECTION_ID()").toLongLong();
        {
            const Budget budget(c.freeThreads);
            std::optional<TableHolder> reader;
            if (c.aside)
                reader.emplace(name, QStringLiteral("pforgtet"));
            RebuildWatch watch(observer.get(), name);
            watch.whenSeen = [&reader] {
                if (reader)
                    reader->release();
            };
            EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 1);
            if (c.aside) {
                ASSERT_FALSE(watch.seen.isEmpty()) << "no pause while the rebuild waited";
                EXPECT_FALSE(watch.seen.first().startsWith(QString::number(caller) + ' ')) << watch.seen.first().toStdString();
                EXPECT_TRUE(watch.seen.first().endsWith("LOCK TABLES `pforg")) << watch.seen.first().toStdString();
            } else {
                EXPECT_EQ(watch.pauses, 0);
            }
        }
        EXPECT_EQ(SqlRows(book, "SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"),
                  QStringList({"InnoDB", "InnoDB"}));
        EXPECT_EQ(SqlRows(book, "SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                "AND COLUMN_NAME = 'pforgtet_osszeg'"),
                  QStringList({"decimal(12,2)"}));
        // The caller's connection holds no table for itself afterwards.
        EXPECT_EQ(SqlRows(book, "SELECT COUNT(*) FROM munka"), QStringList({"0"}));
        EXPECT_EQ(SqlRows(book, "SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"),
                  QStringList({"1048576.12", "131072.02", "20000000.00", "-0.10"}));
        EXPECT_FALSE(QSqlDatabase::connectionNames().join(',').contains("-own-"));
    }
}

// A table of ours that the server refuses ends the conversion with a message in Hungarian that
// names the table and gives the server's reason, alongside or not; the table stays as it was.
TEST(StorageConversion, ARefusedTableOfOursReachesTheCallerNamedWithTheServersReason)
{
    ScratchDatabases scratch;
    for (const int freeThreads : {3, 0}) {
        SCOPED_TRACE(freeThreads);
        const QString name = scratch.name(QString::number(freeThreads));
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        const Connection bookConnection(name);
        const QSqlDatabase book = bookConnection.get();
        // The older engine numbers rows within a group; the new one refuses such a key.
        db::Exec(book, "CREATE TABLE pforgtet (pforgtet_pforgfej_id int NOT NULL, id int NOT NULL AUTO_INCREMENT, "
                       "pforgtet_osszeg float(12,2) NOT NULL DEFAULT 0.00, PRIMARY KEY (pforgtet_pforgfej_id, id)) ENGINE=MyISAM");
        db::Exec(book, "INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_osszeg) VALUES (1, 10.5), (1, 1048576.13), (2, 30)");
        {
            const Budget budget(freeThreads);
            try {
                storage::ConvertToOwnStorage(book, storage::BookKind::Estate);
                ADD_FAILURE() << "converted";
            } catch (const db::DbError &error) {
                EXPECT_EQ(error.nativeCode(), 1075);
                EXPECT_EQ(error.message(), "A(z) \"pforgtet\" tábla nem alakítható át, adatai változatlanul megmaradtak. "
                                           "A kiszolgáló válasza: Incorrect table definition; there can be only one auto column "
                                           "and it must be defined as a key");
            }
        }
        EXPECT_EQ(SqlRows(book, "SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"),
                  QStringList({"MyISAM"}));
        EXPECT_EQ(SqlRows(book, "SELECT pforgtet_pforgfej_id, id, pforgtet_osszeg FROM pforgtet ORDER BY 1, 2"),
                  QStringList({"1|1|10.50", "1|2|1048576.12", "2|1|30.00"}));
        EXPECT_EQ(SqlRows(book, "SELECT COLUMN_TYPE, TABLE_COMMENT FROM information_schema.COLUMNS "
                                "JOIN information_schema.TABLES USING (TABLE_SCHEMA, TABLE_NAME) "
                                "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'pforgtet_osszeg'"),
                  QStringList({"float(12,2)|"}));
    }
}

// What the program does not own and cannot convert stays as it is, with its rows, and keeps no
// book from opening: a table InnoDB refuses (a key numbering rows within a group, a row wider
// than InnoDB takes), tables whose names the program does not write, a column whose values no
// DECIMAL holds. Our tables get our storage meanwhile, and a later opening passes what stays
// over with its one look at the catalogue, showing no wait.
TEST(StorageConversion, WhatTheProgramDoesNotOwnAndCannotConvertStaysAsItIs)
{
    ScratchDatabases scratch;
    const QString name = scratch.name(QStringLiteral("own"));
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    const Connection bookConnection(name);
    const QSqlDatabase book = bookConnection.get();
    QStringList wide;
    for (int i = 0; i < 40; ++i)
        wide << QStringLiteral("c%1 char(255)").arg(i);
    for (const QString &sql : QStringList{
             kOlderTable,
             "INSERT INTO pforgtet (pforgtet_osszeg) VALUES (1048576.13), (-0.1)",
             "CREATE TABLE csoport (csoport int NOT NULL, sor int NOT NULL AUTO_INCREMENT, osszeg float(12,2), "
             "PRIMARY KEY (csoport, sor)) ENGINE=MyISAM COMMENT 'sorszám csoportonként'",
             "INSERT INTO csoport (csoport, osszeg) VALUES (1, 10.5), (1, 20.25), (2, 30)",
             "CREATE TABLE szeles (id int NOT NULL PRIMARY KEY, " + wide.join(", ") + ", osszeg float(12,2)) ENGINE=MyISAM",
             "INSERT INTO szeles (id, c0, osszeg) VALUES (1, 'első', 1048576.13)",
             "CREATE TABLE `régi_adat` (id int NOT NULL PRIMARY KEY, x float) ENGINE=MyISAM",
             "INSERT INTO `régi_adat` VALUES (1, 1234567)",
             "CREATE TABLE `regi-adat` (id int NOT NULL PRIMARY KEY, nev varchar(20)) ENGINE=MyISAM",
             "INSERT INTO `regi-adat` VALUES (1, 'első')",
             "CREATE TABLE apro (id int NOT NULL PRIMARY KEY, x double, y float(12,2)) ENGINE=MyISAM",
             "INSERT INTO apro VALUES (1, 1e-39, 1048576.13), (2, 0.5, 0)",
             // A table of the office's own in an engine of its own: the rows are a file another program reads.
             "CREATE TABLE kivonat (id int NOT NULL, osszeg float(12,2) NOT NULL) ENGINE=CSV",
             "INSERT INTO kivonat VALUES (1, 10.5)",
         })
        db::Exec(book, sql);

    QStringList told;
    const auto progress = [&told](int done, int total, const QString &table) { told << storage::ConversionLine(done, total, table); };
    EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate, progress), 1);
    EXPECT_EQ(told, QStringList({"apro (1/4)", "csoport (2/4)", "pforgtet (3/4)", "szeles (4/4)"}));

    EXPECT_EQ(SqlRows(book, "SELECT TABLE_NAME, ENGINE, TABLE_COMMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                            "ORDER BY 1"),
              QStringList({"apro|InnoDB|omnar: left as it is", "csoport|MyISAM|sorszám csoportonként omnar: left as it is",
                           "kivonat|CSV|", "pforgtet|InnoDB|", "regi-adat|MyISAM|", "régi_adat|MyISAM|", "szeles|MyISAM|omnar: left as it is"}));
    EXPECT_EQ(SqlRows(book, "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS "
                            "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME IN ('x', 'y', 'osszeg', 'pforgtet_osszeg') ORDER BY 1, 2"),
              QStringList({"apro|x|double", "apro|y|decimal(12,2)", "csoport|osszeg|float(12,2)", "kivonat|osszeg|float(12,2)",
                           "pforgtet|pforgtet_osszeg|decimal(12,2)",
                           "régi_adat|x|float", "szeles|osszeg|float(12,2)"}));
    EXPECT_EQ(SqlRows(book, "SELECT x, y FROM apro ORDER BY id"), QStringList({"1e-39|1048576.12", "0.5|0.00"}));
    EXPECT_EQ(SqlRows(book, "SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"), QStringList({"1048576.12", "-0.10"}));
    EXPECT_EQ(SqlRows(book, "SELECT csoport, sor, osszeg FROM csoport ORDER BY 1, 2"), QStringList({"1|1|10.50", "1|2|20.25", "2|1|30.00"}));
    EXPECT_EQ(SqlRows(book, "SELECT id, c0, osszeg FROM szeles"), QStringList({"1|első|1048576.12"}));
    EXPECT_EQ(SqlRows(book, "SELECT id, x FROM `régi_adat`"), QStringList({"1|1234570"}));
    EXPECT_EQ(SqlRows(book, "SELECT id, nev FROM `regi-adat`"), QStringList({"1|első"}));

    told.clear();
    int statements = 0;
    db::SetStatementListener([&statements](const QSqlDatabase &, const QString &, const QVariantList &) { ++statements; });
    EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate, progress), 0);
    db::SetStatementListener({});
    EXPECT_EQ(statements, 1);
    EXPECT_EQ(told, QStringList());
}

// A float without a width keeps the value it holds, as the shortest text that reads back as the
// same float, where the server shows six digits (1234570 for 1234567); its column is as wide as
// those texts need.
TEST(StorageConversion, AFloatWithoutAWidthKeepsTheValueItHolds)
{
    ScratchDatabases scratch;
    const QString name = scratch.name(QStringLiteral("float"));
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    const Connection bookConnection(name);
    const QSqlDatabase book = bookConnection.get();
    struct Case {
        const char *typed;
        const char *kept; // the DECIMAL's text without trailing zeros
    };
    const Case cases[] = {
        {"1234567", "1234567"},
        {"999999.5", "999999.5"},
        {"0.1", "0.1"},
        {"-98765.43", "-98765.43"},
        {"16777217", "16777216"},   // a float keeps 24 bits
        {"123456789", "123456790"}, // the float 123456792 reads back from eight digits
        {"10.0000305", "10.0000305"}, // a float that needs nine
        {"1e-7", "0.0000001"},
        {"3.4e38", "340000000000000000000000000000000000000"},
        {"0", "0"},
        {"NULL", "NULL"},
    };
    db::Exec(book, "CREATE TABLE regi_adat (id int NOT NULL PRIMARY KEY, x float) ENGINE=MyISAM");
    for (int i = 0; i < int(std::size(cases)); ++i)
        db::Exec(book, QStringLiteral("INSERT INTO regi_adat VALUES (%1, %2)").arg(i).arg(QLatin1String(cases[i].typed)));

    EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 1);

    const QStringList kept = SqlRows(book, "SELECT x FROM regi_adat ORDER BY id");
    ASSERT_EQ(kept.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].typed);
        QString text = kept[i];
        if (text.contains('.'))
            text.remove(QRegularExpression("\\.?0+$"));
        EXPECT_EQ(text, cases[i].kept);
    }
    EXPECT_EQ(SqlRows(book, "SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'x'"),
              QStringList({"decimal(46,7)"}));
}

// Another session holding a table (a dump taken with table locks, a long report) keeps the
// conversion waiting a few seconds at most: the book opens with that table and the ones after
// it as they were, and the next opening, the hold released, converts them.
TEST(StorageConversion, ATableAnotherSessionHoldsIsLeftForTheNextOpening)
{
    struct Case {
        TableHolder::Hold hold;
        int freeThreads;
    };
    const Case cases[] = {{TableHolder::tableLock(), 3}, {TableHolder::openRead(), 0}};
    ScratchDatabases scratch;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hold.name);
        const QString name = scratch.name(QString::number(c.freeThreads));
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        const Connection bookConnection(name);
        const QSqlDatabase book = bookConnection.get();
        for (const QString &sql : QStringList{
                 "CREATE TABLE kamat (KamatID tinyint unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, Kamat decimal(5,2)) ENGINE=MyISAM",
                 "INSERT INTO kamat (Kamat) VALUES (11.5)",
                 kOlderTable,
                 "INSERT INTO pforgtet (pforgtet_osszeg) VALUES (1048576.13), (131072.01)",
                 "CREATE TABLE tulajkktg_tetel (id int NOT NULL PRIMARY KEY, osszeg float(12,2) NOT NULL DEFAULT 0.00) ENGINE=MyISAM",
                 "INSERT INTO tulajkktg_tetel VALUES (1, 20000001)",
             })
            db::Exec(book, sql);
        const QString storage = "SELECT CONCAT(TABLE_NAME, ' ', ENGINE) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                "UNION ALL SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE) FROM information_schema.COLUMNS "
                                "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME LIKE '%osszeg' ORDER BY 1";
        const Budget budget(c.freeThreads);
        {
            const TableHolder holder(name, "pforgtet", c.hold);
            EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 1);
            EXPECT_EQ(SqlRows(book, storage),
                      QStringList({"kamat InnoDB", "pforgtet MyISAM", "pforgtet.pforgtet_osszeg float(12,2)", "tulajkktg_tetel MyISAM",
                                   "tulajkktg_tetel.osszeg float(12,2)"}));
        }
        EXPECT_EQ(SqlRows(book, "SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"), QStringList({"1048576.12", "131072.02"}));

        EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 2);
        EXPECT_EQ(SqlRows(book, storage),
                  QStringList({"kamat InnoDB", "pforgtet InnoDB", "pforgtet.pforgtet_osszeg decimal(12,2)", "tulajkktg_tetel InnoDB",
                               "tulajkktg_tetel.osszeg decimal(12,2)"}));
        EXPECT_EQ(SqlRows(book, "SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"), QStringList({"1048576.12", "131072.02"}));
        EXPECT_EQ(SqlRows(book, "SELECT osszeg FROM tulajkktg_tetel"), QStringList({"20000000.00"}));
    }
}

// An account that may change the book's tables but not lock them converts the book all the
// same; a table another session holds is still waited for a few seconds at most, and the
// connection keeps its own limits afterwards.
TEST(StorageConversion, AnAccountThatMayNotLockTablesConvertsAllTheSame)
{
    ScratchDatabases scratch;
    const QString name = scratch.name(QStringLiteral("nolock"));
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    const NoLockAccount account(scratch, name);
    {
        const Connection bookConnection(account.settings());
        const QSqlDatabase book = bookConnection.get();
        for (const QString &sql : QStringList{
                 kOlderTable,
                 "INSERT INTO pforgtet (pforgtet_osszeg) VALUES (1048576.13), (131072.01)",
                 "CREATE TABLE tulajkktg_tetel (id int NOT NULL PRIMARY KEY, osszeg float(12,2) NOT NULL DEFAULT 0.00) ENGINE=MyISAM",
                 "INSERT INTO tulajkktg_tetel VALUES (1, 20000001)",
             })
            db::Exec(book, sql);
        EXPECT_THROW(db::Exec(book, "LOCK TABLES pforgtet WRITE"), db::DbError);
        const QString limits = "SELECT CONCAT(@@SESSION.lock_wait_timeout, ' ', @@SESSION.innodb_lock_wait_timeout)";
        const QStringList ownLimits = SqlRows(book, limits);
        const QString storage = "SELECT CONCAT(TABLE_NAME, ' ', ENGINE) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                "UNION ALL SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE) FROM information_schema.COLUMNS "
                                "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME LIKE '%osszeg' ORDER BY 1";
        {
            const Budget budget(0);
            const TableHolder holder(name, "pforgtet");
            EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 0);
            EXPECT_EQ(SqlRows(book, storage), QStringList({"pforgtet MyISAM", "pforgtet.pforgtet_osszeg float(12,2)", "tulajkktg_tetel MyISAM",
                                                           "tulajkktg_tetel.osszeg float(12,2)"}));
            EXPECT_EQ(SqlRows(book, limits), ownLimits);
        }
        EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 2);
        EXPECT_EQ(SqlRows(book, storage), QStringList({"pforgtet InnoDB", "pforgtet.pforgtet_osszeg decimal(12,2)", "tulajkktg_tetel InnoDB",
                                                       "tulajkktg_tetel.osszeg decimal(12,2)"}));
        EXPECT_EQ(SqlRows(book, "SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"), QStringList({"1048576.12", "131072.02"}));
        EXPECT_EQ(SqlRows(book, limits), ownLimits);
    }
}

// A table of ours between its rebuilds holds its amounts as text. When another session holds it
// there (a read that came between the rebuilds of an account without the right to lock tables,
// or a table an earlier opening left between them), the book does not open: the user is told
// that the table is in use and its data kept, and the next opening, the hold released,
// finishes it. The table is not counted before it is finished, and the tables after it stay.
TEST(StorageConversion, ATableOfOursHeldBetweenItsRebuildsKeepsTheBookFromOpeningUntilItIsFinished)
{
    struct Case {
        const char *name;
        bool mayLock;     // the account may lock tables
        bool leftBetween; // an earlier opening was cut short before the table's last rebuild
        int freeThreads;
    };
    const Case cases[] = {
        {"no lock right, a read begun before the last rebuild", false, false, 3},
        {"no lock right, a read of a table left between", false, true, 0},
        {"table locks, a read of a table left between", true, true, 3},
    };
    const QString lastRebuild = QStringLiteral("ALTER TABLE `penzeszkozok` MODIFY `penzeszkoz_nyito` decimal(");
    const QString storage = "SELECT CONCAT(TABLE_NAME, ' ', ENGINE) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                            "UNION ALL SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE) FROM information_schema.COLUMNS "
                            "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME IN ('penzeszkoz_nyito', 'pforgtet_osszeg') ORDER BY 1";
    ScratchDatabases scratch;
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = scratch.name(QString::number(++index));
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        std::optional<NoLockAccount> account;
        db::ConnectionSettings settings = TestServerSettings();
        settings.database = name;
        if (!c.mayLock) {
            account.emplace(scratch, name);
            settings = account->settings();
        }
        const Connection bookConnection(settings);
        const QSqlDatabase book = bookConnection.get();
        for (const QString &sql : QStringList{
                 "CREATE TABLE kamat (KamatID tinyint unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, Kamat decimal(5,2)) ENGINE=MyISAM",
                 // An opening balance the older program widened to a double.
                 "CREATE TABLE penzeszkozok (penzeszkoz_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                 "penzeszkoz_nyito float(12,2) NOT NULL DEFAULT 0.00) ENGINE=MyISAM",
                 "INSERT INTO penzeszkozok (penzeszkoz_nyito) VALUES (1234.56), (0.10)",
                 "ALTER TABLE penzeszkozok MODIFY penzeszkoz_nyito DOUBLE",
                 kOlderTable,
                 "INSERT INTO pforgtet (pforgtet_osszeg) VALUES (1048576.13)",
             })
            db::Exec(book, sql);
        const Budget budget(c.freeThreads);
        std::optional<TableHolder> holder;
        if (c.leftBetween) {
            db::SetStatementListener([&](const QSqlDatabase &, const QString &sql, const QVariantList &) {
                if (sql.startsWith(lastRebuild))
                    throw db::DbError(QStringLiteral("cut short"));
            });
            try {
                storage::ConvertToOwnStorage(book, storage::BookKind::Estate);
                ADD_FAILURE() << "not cut short";
            } catch (const db::DbError &error) {
                EXPECT_EQ(error.message(), "A(z) \"penzeszkozok\" tábla átalakítása félbemaradt, ezért az adatbázis nem nyitható meg. "
                                           "Adatai megmaradtak, az átalakítást a következő megnyitás folytatja. "
                                           "A kiszolgáló válasza: cut short");
            }
            db::SetStatementListener({});
            holder.emplace(name, QStringLiteral("penzeszkozok"));
        } else {
            // The reader comes after the table's first rebuild, just before its last one.
            std::atomic<bool> held{false};
            db::SetStatementListener([&](const QSqlDatabase &, const QString &sql, const QVariantList &) {
                if (sql.startsWith(lastRebuild) && !held.exchange(true))
                    holder.emplace(name, QStringLiteral("penzeszkozok"));
            });
        }
        try {
            storage::ConvertToOwnStorage(book, storage::BookKind::Estate);
            ADD_FAILURE() << "opened";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.message(), "A(z) \"penzeszkozok\" táblát egy másik felhasználó is használja, ezért átalakítása félbemaradt, "
                                       "és az adatbázis most nem nyitható meg. Adatai megmaradtak; ha a másik felhasználó befejezte "
                                       "a munkáját, a következő megnyitás befejezi az átalakítást.");
        }
        db::SetStatementListener({});
        ASSERT_TRUE(holder);
        EXPECT_EQ(SqlRows(book, storage), QStringList({"kamat InnoDB", "penzeszkozok InnoDB", "penzeszkozok.penzeszkoz_nyito varchar(350)",
                                                       "pforgtet MyISAM", "pforgtet.pforgtet_osszeg float(12,2)"}));
        EXPECT_EQ(SqlRows(book, "SELECT penzeszkoz_nyito FROM penzeszkozok ORDER BY penzeszkoz_id"),
                  QStringList({"1234.56005859375", "0.10000000149011612"}));

        holder.reset();
        EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 2);
        EXPECT_EQ(SqlRows(book, storage), QStringList({"kamat InnoDB", "penzeszkozok InnoDB", "penzeszkozok.penzeszkoz_nyito decimal(15,2)",
                                                       "pforgtet InnoDB", "pforgtet.pforgtet_osszeg decimal(12,2)"}));
        EXPECT_EQ(SqlRows(book, "SELECT penzeszkoz_nyito FROM penzeszkozok ORDER BY penzeszkoz_id"), QStringList({"1234.56", "0.10"}));
        EXPECT_EQ(SqlRows(book, "SELECT pforgtet_osszeg FROM pforgtet"), QStringList({"1048576.12"}));
    }
}

// An amount of ours that no DECIMAL holds (65 digits, 2 of them decimals) is refused in
// Hungarian naming the table and the column, before anything of the table is changed; one
// that fills the widest DECIMAL is converted.
TEST(StorageConversion, AnAmountOfOursThatNoDecimalHoldsIsRefusedBeforeTheTableChanges)
{
    struct Case {
        const char *typed;
        QString refusal; // "" when the amount is converted
    };
    const QString refused = QStringLiteral("A(z) pforgtet.pforgtet_osszeg oszlop egyik értéke nem fér el pontos számként (%1 egész és 2 "
                                           "tizedes jegy).");
    const Case cases[] = {
        {"1e300", refused.arg(301)},
        {"-1e300", refused.arg(301)},
        {"1.7976931348623157e308", refused.arg(309)},
        {"1e63", refused.arg(64)},
        {"-1e62", ""},
    };
    ScratchDatabases scratch;
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString name = scratch.name(QString::number(++index));
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        const Connection bookConnection(name);
        const QSqlDatabase book = bookConnection.get();
        db::Exec(book, "CREATE TABLE pforgtet (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, pforgtet_osszeg double NOT NULL DEFAULT 0) "
                       "ENGINE=MyISAM");
        db::Exec(book, QStringLiteral("INSERT INTO pforgtet (pforgtet_osszeg) VALUES (10.5), (%1)").arg(QLatin1String(c.typed)));
        const QString storage = "SELECT CONCAT(ENGINE, ' ', COLUMN_TYPE) FROM information_schema.COLUMNS "
                                "JOIN information_schema.TABLES USING (TABLE_SCHEMA, TABLE_NAME) "
                                "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'pforgtet_osszeg'";
        const QString values = "SELECT CAST(pforgtet_osszeg AS CHAR) FROM pforgtet ORDER BY id";
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 1);
            EXPECT_EQ(SqlRows(book, storage), QStringList({"InnoDB decimal(65,2)"}));
            EXPECT_EQ(SqlRows(book, values), QStringList({"10.50", "-1" + QString(62, '0') + ".00"}));
            continue;
        }
        try {
            storage::ConvertToOwnStorage(book, storage::BookKind::Estate);
            ADD_FAILURE() << "converted";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.message(), c.refusal);
        }
        EXPECT_EQ(SqlRows(book, storage), QStringList({"MyISAM double"}));
        EXPECT_EQ(SqlRows(book, values), QStringList({"10.5", c.typed}));
    }
}

// An office's own float becomes a DECIMAL as long as one holds its values, up to the widest
// (38 decimals, 65 digits in all); a column beyond stays as it is, and so marks its table.
TEST(StorageConversion, AnOfficesFloatBecomesADecimalUpToTheWidestOne)
{
    struct Case {
        const char *column;
        const char *type;
        const char *typed;
        QString kept; // "<type>|<value>"
    };
    const Case cases[] = {
        {"a", "double", "1e-38", "decimal(51,38)|0." + QString(37, '0') + "1"},
        {"b", "double", "1e-39", "double|1e-39"},
        {"c", "float", "1e-38", "decimal(51,38)|0." + QString(37, '0') + "1"},
        {"d", "double", "1e62", "decimal(65,2)|1" + QString(62, '0') + ".00"},
        {"e", "double", "1e63", "double|1e63"},
    };
    ScratchDatabases scratch;
    const QString name = scratch.name(QStringLiteral("widest"));
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    const Connection bookConnection(name);
    const QSqlDatabase book = bookConnection.get();
    QStringList columns;
    QStringList typed;
    for (const Case &c : cases) {
        columns << QStringLiteral("%1 %2").arg(QLatin1String(c.column), QLatin1String(c.type));
        typed << QLatin1String(c.typed);
    }
    db::Exec(book, QStringLiteral("CREATE TABLE hatar (id int NOT NULL PRIMARY KEY, %1) ENGINE=MyISAM").arg(columns.join(", ")));
    db::Exec(book, QStringLiteral("INSERT INTO hatar VALUES (1, %1)").arg(typed.join(", ")));

    EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 0);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(SqlRows(book, QStringLiteral("SELECT CONCAT(COLUMN_TYPE, '|', (SELECT CAST(%1 AS CHAR) FROM hatar)) "
                                               "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                               "AND TABLE_NAME = 'hatar' AND COLUMN_NAME = ?")
                                    .arg(QLatin1String(c.column)),
                          {QLatin1String(c.column)}),
                  QStringList({c.kept}));
    }
    EXPECT_EQ(SqlRows(book, "SELECT CONCAT(ENGINE, '|', TABLE_COMMENT) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"),
              QStringList({"InnoDB|omnar: left as it is"}));
}

// The connection to the server lost while an office's own table is converted ends the
// conversion there, told as a lost connection; the tables after it stay as they are, and the
// next opening converts them all.
TEST(StorageConversion, ALostConnectionIsToldAsOneAndEndsTheConversion)
{
    ScratchDatabases scratch;
    for (const int freeThreads : {3, 0}) {
        SCOPED_TRACE(freeThreads);
        const QString name = scratch.name(QString::number(freeThreads));
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        const QString &storage = kAmountStorage;
        {
            const Connection bookConnection(name);
            const QSqlDatabase book = bookConnection.get();
            CreateOfficeTableAndOurs(book, "float(12,2)");
            // The server ends the connection that converts, as when it stops.
            std::atomic<bool> ended{false};
            db::SetStatementListener([&](const QSqlDatabase &connection, const QString &sql, const QVariantList &) {
                if (!sql.startsWith(QLatin1String("ALTER TABLE `munka_adat`")) || ended.exchange(true))
                    return;
                QSqlQuery id(connection);
                ASSERT_TRUE(id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next());
                const QString killer = QStringLiteral("killer_") + QUuid::createUuid().toString(QUuid::Id128);
                {
                    const QSqlDatabase server = db::Connect(killer, TestServerSettings());
                    QSqlQuery(server).exec(QStringLiteral("KILL CONNECTION %1").arg(id.value(0).toLongLong()));
                }
                db::Drop(killer);
            });
            const Budget budget(freeThreads);
            try {
                storage::ConvertToOwnStorage(book, storage::BookKind::Estate);
                ADD_FAILURE() << "converted";
            } catch (const db::DbError &error) {
                EXPECT_TRUE(db::IsConnectionLost(error)) << error.nativeCode();
                EXPECT_TRUE(error.message().startsWith("Megszakadt a kapcsolat az adatbázis-kiszolgálóval. A(z) \"munka_adat\" tábla "
                                                       "átalakítása félbemaradt; adatai megmaradtak, az átalakítást a következő "
                                                       "megnyitás folytatja. A kiszolgáló válasza: "))
                    << error.message().toStdString();
            }
            db::SetStatementListener({});
        }
        const Connection bookConnection(name);
        const QSqlDatabase book = bookConnection.get();
        EXPECT_EQ(SqlRows(book, storage), QStringList({"munka_adat MyISAM float(12,2)", "pforgtet MyISAM float(12,2)"}));
        EXPECT_EQ(storage::ConvertToOwnStorage(book, storage::BookKind::Estate), 2);
        EXPECT_EQ(SqlRows(book, storage), QStringList({"munka_adat InnoDB decimal(12,2)", "pforgtet InnoDB decimal(12,2)"}));
        EXPECT_EQ(SqlRows(book, "SELECT osszeg FROM munka_adat"), QStringList({"10.50"}));
    }
}

// The server ends the conversion's connection while a table's rebuild runs: it kills the
// connection while the rebuild waits for a lock (the client is told of a connection lost during
// the statement, as when the server stops then), or answers that it is shutting down (as a server
// that is stopping answers a rebuild's connection made meanwhile; given here by a trigger of the
// table when its values are rewritten). The conversion ends at that table, told as a lost
// connection that names it, and the tables after it are not touched.
TEST(StorageConversion, AConnectionLostDuringARebuildEndsTheConversionAtItsTable)
{
    ScratchDatabases scratch;
    const Budget budget(3);
    for (const int code : {2013, 1053}) {
        SCOPED_TRACE(code);
        const QString name = scratch.name(QString::number(code));
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        const Connection bookConnection(name);
        const QSqlDatabase book = bookConnection.get();
        CreateOfficeTableAndOurs(book, "float");
        std::optional<TableHolder> holder;
        std::optional<RebuildKiller> killer;
        if (code == 2013) {
            holder.emplace(name, QStringLiteral("munka_adat"), TableHolder::backupLock());
            killer.emplace(scratch.server(), name, QStringLiteral("munka_adat"));
        } else {
            db::Exec(book, "CREATE TRIGGER munka_adat_leall BEFORE UPDATE ON munka_adat FOR EACH ROW "
                           "SIGNAL SQLSTATE '08S01' SET MYSQL_ERRNO = 1053, MESSAGE_TEXT = 'Server shutdown in progress'");
        }
        try {
            storage::ConvertToOwnStorage(book, storage::BookKind::Estate);
            ADD_FAILURE() << "converted";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.nativeCode(), code) << error.message().toStdString();
            EXPECT_TRUE(db::IsConnectionLost(error));
            EXPECT_TRUE(error.message().startsWith("Megszakadt a kapcsolat az adatbázis-kiszolgálóval. A(z) \"munka_adat\" tábla "
                                                   "átalakítása félbemaradt; adatai megmaradtak, az átalakítást a következő "
                                                   "megnyitás folytatja. A kiszolgáló válasza: "))
                << error.message().toStdString();
        }
        if (killer)
            EXPECT_TRUE(killer->killed);
        // Killed, the rebuild left the table as it was; the rewrite refused, the table stands
        // between its rebuilds for the next opening.
        EXPECT_EQ(SqlRows(book, kAmountStorage),
                  QStringList({code == 2013 ? "munka_adat MyISAM float" : "munka_adat InnoDB double", "pforgtet MyISAM float(12,2)"}));
    }
}
