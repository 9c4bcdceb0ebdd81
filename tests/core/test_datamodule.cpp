/*
 * Tests the data module against a scratch database server. It covers counted opening and closing
 * of shared datasets and their current row, loading and renewing the installation id, and the
 * working-time counter. It also covers the connection retry policies and session settings, the
 * refusal to hand the password to a server that asks for it in clear text, and dropping exactly
 * the listed databases. The helpers build a minimal config database holding only config_param and
 * read single values back from it. FakeServerAskingForThePassword speaks just enough of the
 * database protocol to greet a client and send an auth switch request. It records every byte on a
 * listener thread, so a test can check that the password never arrived. FakeClock and
 * MessageRecorder capture the pauses taken and the message boxes shown.
 */
#include "core/db/DataModule.h"
#include "core/dump/DumpTools.h"
#include "core/platform/LocalServerPlace.h"
#include "core/platform/ParameterFile.h"
#include "core/platform/ProgramEnd.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDataModule.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A configuration database holding just its key/value table.
void CreateConfigParam(const ScratchDatabases &scratch, const QString &name, const QString &omnarId)
{
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    db::Exec(scratch.server(), QStringLiteral("CREATE TABLE %1.config_param (Id int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                                              "bucket_name varchar(50) NOT NULL DEFAULT '', bucket_value varchar(255) NULL)")
                                   .arg(db::QuoteName(name)));
    // A null omnarId leaves the table empty; an empty but non-null string still writes a row.
    if (!omnarId.isNull())
        db::Exec(scratch.server(), QStringLiteral("INSERT INTO %1.config_param (bucket_name, bucket_value) VALUES ('Omnar_id', ?)")
                                       .arg(db::QuoteName(name)),
                 {omnarId});
}

// Reads through scratch.server() rather than the data module's connection, so it shows what
// actually reached the server.
QString ConfigValue(const ScratchDatabases &scratch, const QString &db, const QString &bucket)
{
    return db::Scalar(scratch.server(),
                      QStringLiteral("SELECT bucket_value FROM %1.config_param WHERE bucket_name = ?").arg(db::QuoteName(db)),
                      {bucket})
        .toString();
}

// A program on a TCP port of an address, or on a socket (a path), that answers like a database
// server: it greets with the usual method, and answers the login by asking for another one (the
// auth switch request), here one that would hand over the password as it is. It keeps every
// byte it receives.
class FakeServerAskingForThePassword {
public:
    // The listener is set up right away. If bind or listen fails, the constructor returns with
    // listening() false and no thread started, which each test asserts before using the server.
    FakeServerAskingForThePassword(const QString &address, QByteArray method, QByteArray question)
        : m_method(std::move(method))
        , m_question(std::move(question))
    {
        // A leading slash means a Unix socket path; anything else is read as an IPv4 address.
        if (address.startsWith('/')) {
            m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un where {};
            where.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(address);
            // sun_path needs room for the terminating zero, so a path of its full size or longer
            // is refused; the zero-initialised sockaddr supplies that terminator.
            if (path.size() >= qsizetype(sizeof where.sun_path))
                return;
            std::copy(path.begin(), path.end(), where.sun_path);
            if (::bind(m_listener, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0 || ::listen(m_listener, 4) != 0)
                return;
        } else {
            m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
            // sin_port is left at zero, so bind takes a free port, which getsockname then reads
            // back.
            sockaddr_in where {};
            where.sin_family = AF_INET;
            ::inet_pton(AF_INET, address.toLatin1().constData(), &where.sin_addr);
            socklen_t length = sizeof where;
            if (::bind(m_listener, reinterpret_cast<sockaddr *>(&where), length) != 0 || ::listen(m_listener, 4) != 0
                || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&where), &length) != 0)
                return;
            // ntohs turns the port from network order into the number the tests give the client.
            m_port = ntohs(where.sin_port);
        }
        // Set just before the thread starts, so listening() is true only when a listener is bound
        // and listening.
        m_listening = true;
        // The thread captures this, so the object must outlive it; the destructor calls finish(),
        // which joins the thread.
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeServerAskingForThePassword() { finish(); }

    bool listening() const { return m_listening; }
    int port() const { return m_port; } // 0 on a socket
    // Stops listening; what it received stays.
    void finish()
    {
        // While idle, serve checks m_stop every 100 ms. The join therefore waits at most that
        // long, plus the remainder of a connection in progress.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        // Closed only after the join, so the thread never polls a closed descriptor.
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
    }
    QByteArray received() const
    {
        // The copy is taken under the mutex because the listener thread may still be appending.
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    int connections() const { return m_connections; }

private:
    // Frames a payload as a protocol packet: three length bytes, lowest first, then the sequence
    // number. For example, a 74-byte payload with sequence 2 starts with the bytes 4A 00 00 02.
    static QByteArray Packet(char sequence, const QByteArray &payload)
    {
        const int size = static_cast<int>(payload.size());
        return QByteArray(1, char(size & 0xff)) + char((size >> 8) & 0xff) + char(size >> 16) + sequence + payload;
    }

    bool wait(int descriptor, int ms) const
    {
        pollfd ready {descriptor, POLLIN, 0};
        // Polls one descriptor for readable data; a timeout or an error both return false.
        return ::poll(&ready, 1, ms) > 0;
    }

    // Keeps what arrives within ms; false when the other side closed.
    bool take(int client, int ms)
    {
        // Nothing arriving within ms counts as the peer still being there, so the caller's loop
        // goes on.
        if (!wait(client, ms))
            return true;
        char buffer[4096];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        // recv returns 0 when the peer closed and a negative value on error; both end the caller's
        // read loop.
        if (got <= 0)
            return false;
        // Only the append is locked, since received() may read from the test thread at the same
        // time.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_received.append(buffer, got);
        return true;
    }

    // Serves one client at a time: it greets, reads the login, sends the switch request, then
    // collects whatever follows before closing.
    void serve()
    {
        while (!m_stop) {
            // The 100 ms poll keeps m_stop checked often enough for finish() to return promptly.
            if (!wait(m_listener, 100))
                continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            // Counted on accept, before any byte is read, so even a client that only connects
            // counts; the local cases expect 0.
            ++m_connections;
            // A fixed 20-byte salt, sent as its first 8 bytes and then the remaining 12 in the two
            // places the greeting holds them.
            const QByteArray salt = "abcdefghijklmnopqrst";
            const quint32 capabilities = 0x1 | 0x8 | 0x200 | 0x2000 | 0x8000 | 0x10000 | 0x20000 | 0x80000 | 0x200000;
            QByteArray greeting = QByteArray(1, '\x0a') + "5.5.5-10.11.0-MariaDB" + '\0' + QByteArray("\x07\0\0\0", 4) + salt.left(8)
                + '\0' + char(capabilities & 0xff) + char((capabilities >> 8) & 0xff) + '\x21' + QByteArray("\x02\0", 2)
                + char((capabilities >> 16) & 0xff) + char(capabilities >> 24) + char(21) + QByteArray(10, '\0') + salt.mid(8)
                + '\0' + "mysql_native_password" + '\0';
            ::send(client, Packet(0, greeting).constData(), Packet(0, greeting).size(), MSG_NOSIGNAL);
            take(client, 5000); // the login with the hash of the usual method
            // Sequence 2 follows the client's login packet. The 0xFE byte starts the request to
            // switch to m_method, with m_question as the data that method sends first.
            const QByteArray ask = Packet(2, '\xfe' + m_method + '\0' + m_question);
            ::send(client, ask.constData(), ask.size(), MSG_NOSIGNAL);
            // At most 20 reads of up to 100 ms each: a closed peer ends the loop early, and with
            // nothing arriving it ends after about 2 s.
            for (int i = 0; i < 20 && take(client, 100);)
                ++i;
            ::close(client);
        }
    }

    QByteArray m_method;
    QByteArray m_question;
    int m_listener = -1;
    int m_port = 0;
    bool m_listening = false;
    std::thread m_thread;
    // Set by finish() on the test thread and read by serve(), hence atomic.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    // Guards m_received, which the listener thread appends to while the test thread may read it.
    mutable std::mutex m_mutex;
    QByteArray m_received;
};

} // namespace

// Each OpenTables call on a dataset raises its use count (tagOf); each close lowers it, and only
// the close that brings it to 0 shuts the dataset.
TEST(DataModule, SharedDatasetsCountTheirUsers)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    CreateConfigParam(scratch, work.configDbName(), "42");
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());

    // Names are comma-separated and trimmed of surrounding spaces, so both datasets open.
    dm->OpenTables(" tblConfigParam ,qryConfig");
    dm->OpenTables("tblConfigParam");
    EXPECT_EQ(dm->tagOf("tblConfigParam"), 2);
    // One row: the Omnar_id row that CreateConfigParam wrote.
    EXPECT_EQ(dm->datasets().dataset("tblConfigParam").model->rowCount(), 1);
    dm->CloseTables("tblConfigParam");
    EXPECT_TRUE(dm->isOpen("tblConfigParam"));
    EXPECT_EQ(dm->tagOf("tblConfigParam"), 1);
    dm->CloseTables("tblConfigParam");
    EXPECT_FALSE(dm->isOpen("tblConfigParam"));
    EXPECT_EQ(dm->tagOf("tblConfigParam"), 0);

    dm->OpenTables("qryConfig");
    dm->CloseTablesEx("qryConfig", true);
    EXPECT_FALSE(dm->isOpen("qryConfig"));
    EXPECT_EQ(dm->tagOf("qryConfig"), 0);

    // A dataset whose table does not exist yet cannot open.
    EXPECT_THROW(dm->OpenTables("tblUsers"), db::DbError);
    // An unknown dataset name throws the same db::DbError as a missing table.
    EXPECT_THROW(dm->OpenTables("tblNoSuch"), db::DbError);
}

TEST(DataModule, SharedDatasetsKeepACurrentRow)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    CreateConfigParam(scratch, work.configDbName(), "42");
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    // Two rows are added after the Omnar_id one, so bucket_value 2 sits on the third row, at index
    // 2.
    db::Exec(dm->connection(TdmPartner::dbConfig), "INSERT INTO config_param (bucket_name, bucket_value) VALUES ('a', '1'), ('b', '2')");
    SharedDatasets &sets = dm->datasets();

    EXPECT_FALSE(sets.currentValue("tblConfigParam", "bucket_name").isValid()); // closed
    dm->OpenTables("tblConfigParam");
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "Omnar_id"); // the first row
    // The integer 2 matches the stored text '2'; locate returns that row's index, 2, and makes it
    // the current row.
    EXPECT_EQ(sets.locate("tblConfigParam", "bucket_value", 2), 2);
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "b");
    EXPECT_EQ(sets.locate("tblConfigParam", "bucket_value", "9"), -1); // not found: stays
    EXPECT_EQ(sets.locate("tblConfigParam", "no_such_field", "9"), -1);
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "b");
    EXPECT_FALSE(sets.currentValue("tblConfigParam", "no_such_field").isValid());

    // Another user's use keeps the choice; reopening starts at the first row again.
    dm->OpenTables("tblConfigParam");
    dm->CloseTables("tblConfigParam");
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "b");
    // refresh reloads the rows and puts the current row back at the first one.
    sets.refresh("tblConfigParam");
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "Omnar_id");
    dm->CloseTables("tblConfigParam");
    // -1 is the current row of a closed dataset.
    EXPECT_EQ(sets.dataset("tblConfigParam").current, -1);
}

TEST(DataModule, InstallationIdIsLoadedRenewedOrMissing)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock(QDateTime(QDate(2015, 8, 2), QTime(0, 0, 1, 250)));
    // One day and one second after the epoch, rounded to whole seconds, times 100, plus the milliseconds.
    EXPECT_EQ(TdmPartner::NewInstallationId(clock.now()), 8640100 + 250);
    // 0.7 s rounds up to 1 s, giving 1 × 100 + 700 = 800, while the first call rounds 86401.25 s
    // down to 86401.
    EXPECT_EQ(TdmPartner::NewInstallationId(QDateTime(QDate(2015, 8, 1), QTime(0, 0, 0, 700))), 100 + 700);

    // An id that is not a number counts as missing, so StartConfigDatabase makes a new one from
    // the clock.
    CreateConfigParam(scratch, work.configDbName(), "not a number");
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    dm->StartConfigDatabase();
    // 8640350 is 8640100 + 250 from the clock's time, and this new id replaces the bad value in
    // config_param.
    EXPECT_EQ(dm->InstallationId, 8640350);
    EXPECT_EQ(ConfigValue(scratch, work.configDbName(), "Omnar_id"), "8640350");
    // StartConfigDatabase leaves tblConfigParam closed after using it.
    EXPECT_EQ(dm->tagOf("tblConfigParam"), 0);

    db::Exec(scratch.server(), QStringLiteral("UPDATE %1.config_param SET bucket_value='123456789012'").arg(db::QuoteName(work.configDbName())));
    // LoadInstallationId rereads the stored value without making a new one.
    dm->LoadInstallationId();
    EXPECT_EQ(dm->InstallationId, 123456789012);
    dm->CloseConfigDatabase();
    // -1 means no installation id is loaded.
    EXPECT_EQ(dm->InstallationId, -1);

    db::Exec(scratch.server(), QStringLiteral("DELETE FROM %1.config_param").arg(db::QuoteName(work.configDbName())));
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    MessageRecorder boxes;
    // With no Omnar_id row at all, loading ends the program after one message box rather than
    // making a new id.
    EXPECT_THROW(ShowingWhyProgramEnds([&] { dm->LoadInstallationId(); }), ProgramEnd);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Kritikus hiba az inicializáció során: Nem lehet betölteni a Omnar azonosítóját a "
                                     "configurációs adatbázisból.\r\nA program most kilép.");
}

TEST(DataModule, WorkingTimeAddsTheWholeSecondsRun)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    CreateConfigParam(scratch, work.configDbName(), "1");
    FakeClock clock;
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());

    const struct {
        const char *stored; // nullptr: no row
        qint64 runMs;
        const char *expected;
    } cases[] = {
        {"123", 65000, "188"},
        {nullptr, 5999, "5"},
        {"00:00", 65000, "65"}, // an older writer's value counts as 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case starts with no working_time row, so the cases do not add up across iterations.
        db::Exec(scratch.server(), QStringLiteral("DELETE FROM %1.config_param WHERE bucket_name='working_time'").arg(db::QuoteName(work.configDbName())));
        if (c.stored)
            db::Exec(scratch.server(), QStringLiteral("INSERT INTO %1.config_param (bucket_name, bucket_value) VALUES ('working_time', ?)")
                                           .arg(db::QuoteName(work.configDbName())),
                     {QString::fromLatin1(c.stored)});
        // The run length is the clock's advance between StartTime and the save.
        dm->StartTime = clock.now();
        clock.set(clock.now().addMSecs(c.runMs));
        dm->SaveWorkingTimeInfo();
        EXPECT_EQ(ConfigValue(scratch, work.configDbName(), "working_time"), c.expected);
    }
}

TEST(DataModule, ConnectionRetryPolicies)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    // No local server runs, and nothing listens on port 1: every attempt fails at once.
    const NoLocalServer noServer;
    ProgramParameters unreachable = LoadParameterFile(work.path());
    // Port 1 for all three servers, so every connection attempt fails at once.
    unreachable.kozos.port = unreachable.estate.port = unreachable.config.port = 1;
    WriteParameterFile(QDir(work.path()).filePath("Omnar_param.ini"), unreachable);
    auto dm = work.dataModule();

    {
        FakeClock clock;
        MessageRecorder boxes;
        // The config connection shows a box after each failure, 15 in all, with 1 s pauses between
        // attempts (14 pauses).
        EXPECT_THROW(dm->ConnectToConfigDatabaseOrExit(BoxConversation()), ProgramEnd);
        EXPECT_EQ(boxes.shown().size(), 15); // a box after every failed attempt
        EXPECT_EQ(clock.pauses(), QList<int>(14, 1000));
        EXPECT_TRUE(boxes.shown()[0].text.startsWith("Nem lehet a konfigurációs adatbázishoz kapcsolódni!\rHost: localhost\rPort: 1\rusername: root\rdatabase: "
                                                     + work.configDbName() + "\rhibaüzenet: "));
    }
    {
        FakeClock clock;
        MessageRecorder boxes;
        // The common connection uses a different policy: 90 pauses of 8 s, and a single box
        // instead of one box per failure.
        EXPECT_THROW(ShowingWhyProgramEnds([&] { dm->ConnectToCommonDatabaseOrExit(); }), ProgramEnd);
        EXPECT_EQ(boxes.shown().size(), 1); // only after the 90th failure
        EXPECT_EQ(clock.pauses(), QList<int>(90, 8000));
        EXPECT_TRUE(boxes.shown()[0].text.startsWith("Nem lehet a közös adatbázishoz kapcsolódni!\rHost: localhost\rPort: 1\rusername: root\rdatabase: "
                                                     + work.commonDbName() + "\rhibaüzenet: "));
    }
    // Root connections name no database, so their messages leave out the database line.
    for (const bool config : {true, false}) {
        MessageRecorder boxes;
        EXPECT_THROW(ShowingWhyProgramEnds([&] { config ? dm->ConnectToConfigRootOrExit() : dm->ConnectToCommonRootOrExit(); }),
                     ProgramEnd);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(config ? "Nem lehet a fő konfigurációs adatbázishoz kapcsolódni!\rHost: "
                                                            : "Nem lehet a fő közös adatbázishoz kapcsolódni!\rHost: "));
        EXPECT_FALSE(boxes.shown()[0].text.contains("database: "));
    }
}

TEST(DataModule, ConnectionsUseTheirSettingsAndSessionMode)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    CreateConfigParam(scratch, work.configDbName(), "1");
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    dm->ConnectToCommonRootOrExit();
    const QSqlDatabase config = dm->connection(TdmPartner::dbConfig);
    EXPECT_EQ(db::Scalar(config, "SELECT DATABASE()").toString(), work.configDbName());
    // Strict mode makes a value the column cannot hold an error instead of a warning, which the
    // refused insert below relies on.
    EXPECT_EQ(db::Scalar(config, "SELECT @@SESSION.sql_mode").toString(), "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION");
    // The client sends utf8mb4, so characters latin2 lacks reach the server intact and are refused
    // there, rather than turned into '?' on the way.
    EXPECT_EQ(db::Scalar(config, "SELECT @@SESSION.character_set_client").toString(), "utf8mb4");
    dm->SetGlobalSQLVariables();
    // 67108864 bytes is 64 MiB.
    EXPECT_EQ(db::Scalar(dm->connection(TdmPartner::dbCommonRoot), "SELECT @@GLOBAL.max_allowed_packet").toLongLong(), 67108864);

    // A text latin2 cannot hold is refused, never stored as "?".
    EXPECT_THROW(db::Exec(config, "INSERT INTO config_param (bucket_name, bucket_value) VALUES ('x', ?)", {QString::fromUtf8("€ 😀")}),
                 db::DbError);
    // Accented letters that latin2 holds, ő and ű among them, are stored and read back unchanged.
    db::Exec(config, "INSERT INTO config_param (bucket_name, bucket_value) VALUES ('y', ?)", {QString::fromUtf8("árvíztűrő tükörfúrógép")});
    EXPECT_EQ(ConfigValue(scratch, work.configDbName(), "y"), QString::fromUtf8("árvíztűrő tükörfúrógép"));
}

// The password goes to no program that asks for it as it is: not over TCP to something on the
// local server's port, whichever way the local server is named (it is reached through its
// socket alone), not through a socket in a folder others may enter (anyone could have put a
// server there), and not to a server on another machine that asks for the clear-text or the
// dialog method, from the program or from the server's tools.
TEST(DataModule, ThePasswordIsNotHandedToAProgramAskingForItAsItIs)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    const QString password = "Titkos-jelszo-42";
    const char *const kOpenFolder = "socket"; // the local server's socket, in a folder others may enter
    const struct {
        const char *what;
        const char *host;    // the server the program is told of
        const char *address; // where the fake server listens: 127.0.0.1 on the local server's port, or kOpenFolder
        QByteArray method;
        QByteArray question;
        bool tool; // the server's dump tool connects, not the program
    } cases[] = {
        {"on the local server's port, no local server running", "localhost", "127.0.0.1", "mysql_clear_password", "", false},
        {"127.0.0.1 on the local server's port", "127.0.0.1", "127.0.0.1", "mysql_clear_password", "", false},
        {"the local server's socket in a folder others may enter", "localhost", kOpenFolder, "mysql_clear_password", "", false},
        {"another machine asking for the clear-text method", "127.0.0.2", "127.0.0.2", "mysql_clear_password", "", false},
        {"another machine asking through the dialog method", "127.0.0.2", "127.0.0.2", "dialog", "\x05Password: ", false},
        {"the dump tool, the local server's port", "localhost", "127.0.0.1", "mysql_clear_password", "", true},
        {"the dump tool, 127.0.0.1 on the local server's port", "127.0.0.1", "127.0.0.1", "mysql_clear_password", "", true},
        {"the dump tool, the local server's socket in a folder others may enter", "localhost", kOpenFolder,
         "mysql_clear_password", "", true},
        {"the dump tool, another machine asking for the clear-text method", "127.0.0.2", "127.0.0.2", "mysql_clear_password", "",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Set up anew for each case, so no local server runs and a fresh socket folder is used.
        const NoLocalServer noServer;
        const bool openFolder = QByteArray(c.address) == kOpenFolder;
        if (openFolder) {
            // 0755 lets other users enter the folder, which is the situation the open-folder cases
            // check.
            ASSERT_EQ(::chmod(QFile::encodeName(noServer.folder()).constData(), 0755), 0);
        }
        // The fake listens either on the local server's socket path in that folder or on the given
        // TCP address.
        FakeServerAskingForThePassword fake(openFolder ? LocalServerSocket(noServer.folder()) : QString::fromLatin1(c.address),
                                            c.method, c.question);
        ASSERT_TRUE(fake.listening());
        const bool local = QByteArray(c.address) != "127.0.0.2";
        if (c.tool) {
            db::ConnectionSettings settings;
            settings.host = QString::fromLatin1(c.host);
            // On a socket port() is 0.
            settings.port = fake.port();
            settings.password = password;
            // The tool run must fail; what matters is what the fake received.
            EXPECT_FALSE(RunTool(FindTool(kDumpTool), {"--no-data", "mysql"}, settings).ok);
        } else {
            ProgramParameters parameters = LoadParameterFile(work.path());
            // All three server entries point at the fake, so whichever connection the module opens
            // meets it.
            for (ServerParams *server : {&parameters.kozos, &parameters.estate, &parameters.config}) {
                server->host = QString::fromLatin1(c.host);
                server->port = fake.port();
                server->password = password;
            }
            WriteParameterFile(QDir(work.path()).filePath("Omnar_param.ini"), parameters);
            auto dm = work.dataModule();
            MessageRecorder boxes;
            EXPECT_THROW(dm->ConnectToConfigRootOrExit(), ProgramEnd);
        }
        // Joined before reading, so every byte the client sent has been recorded.
        fake.finish();
        EXPECT_FALSE(fake.received().contains(password.toUtf8())) << fake.received().toStdString();
        // In local cases the client must not even connect. Remotely it does connect and sends a
        // login holding the user name root, but never the password.
        if (local)
            EXPECT_EQ(fake.connections(), 0);
        else
            EXPECT_TRUE(fake.received().contains("root")); // it was asked, and refused
    }
}

TEST(DataModule, DropAllDatabasesDropsExactlyTheListedOnes)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    const QString common = work.commonDbName();
    const QString estate1 = scratch.name("common_haz_1");
    const QString lookalike = scratch.name("commonXhaz_1"); // what LIKE would take for estate1
    for (const QString &name : {common, estate1, lookalike})
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    db::Exec(scratch.server(), QStringLiteral("CREATE TABLE %1.hazak (haz_id bigint PRIMARY KEY, haz_nev varchar(80), "
                                              "haz_section_nev varchar(80))")
                                   .arg(db::QuoteName(common)));
    // Row 1 names estate1 as its section database; row 2 names a database that does not exist.
    db::Exec(scratch.server(), QStringLiteral("INSERT INTO %1.hazak VALUES (1, 'B ház', ?), (2, 'A ház', 'gone_already')")
                                   .arg(db::QuoteName(common)),
             {estate1});

    FakeClock clock;
    auto dm = work.dataModule();
    dm->ConnectToCommonDatabaseOrExit();
    // The section databases come from hazak, including the missing one, and the common database
    // comes last.
    EXPECT_EQ(dm->ListDatabaseNames(), QStringList({"gone_already", estate1, common}));
    // A listed database that does not exist does not make the call fail.
    EXPECT_TRUE(dm->DropAllDatabases());
    EXPECT_FALSE(db::DatabaseExists(scratch.server(), common));
    EXPECT_FALSE(db::DatabaseExists(scratch.server(), estate1));
    // Names are matched exactly, so the lookalike, which an underscore wildcard would match,
    // survives.
    EXPECT_TRUE(db::DatabaseExists(scratch.server(), lookalike));
    // Dropping the common database also closes the module's connection to it.
    EXPECT_FALSE(dm->isConnected(TdmPartner::dbCommon));
}
