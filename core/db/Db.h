#pragma once

#include "core/platform/Clock.h"
#include "core/platform/InParts.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>
#include <stdexcept>
#include <type_traits>

// The one way the program talks to the database server.
namespace db {

// Raised for every failed statement; what() holds the server's message.
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, int nativeCode = 0);
    QString message() const { return QString::fromUtf8(what()); }
    int nativeCode() const { return m_nativeCode; }

private:
    int m_nativeCode;
};

extern const char *const kSessionSqlMode;

// Server error numbers the program acts on.
inline constexpr int kErrLockWaitTimeout = 1205;
inline constexpr int kErrDeadlock = 1213;
inline constexpr int kErrDuplicateEntry = 1062;

// Whether the server ended a statement on a lock conflict: a deadlock (the server rolled the
// transaction back) or a lock wait that ran out of time. The transaction can be run again as a
// whole. Such errors carry LockConflictMessage() as their text.
bool IsLockConflict(const DbError &error);

// What the user reads when a lock conflict outlasted the retries.
QString LockConflictMessage();

// Whether the connection to the server broke or could not be made: the server stopped or went
// away, the connection was killed, or the server could not be reached at all. Nothing more
// can be done on that connection.
bool IsConnectionLost(const DbError &error);

// What the user reads when the connection to the server broke.
QString ConnectionLostMessage();

struct ConnectionSettings {
    QString host = QStringLiteral("localhost");
    int port = 3311; // a server on another machine; the local one is reached through its socket
    // The local server's socket; "" is the installation's own (LocalServerSocket of
    // LocalServerBaseDir). Not used for a server on another machine.
    QString socket;
    QString user = QStringLiteral("root");
    QString password;
    QString database;          // "" for a server-level connection
    bool compress = false;
    int connectTimeoutSeconds = 10;
    int readTimeoutSeconds = 0; // 0: the client library's default
};

// Adds (or replaces) the named Qt connection with these settings, without opening it. A local
// host (IsLocalHost) is reached through the local server's socket only, never over TCP, so the
// password goes to no program but the one the owner of the server's folder started.
// No connection of the program authenticates with a method that hands the password over as
// it is (the clear-text and dialog methods): the client library is given no folder to load
// such methods from, and only its built-in ones remain.
QSqlDatabase Configure(const QString &connectionName, const ConnectionSettings &settings);

// The socket a connection with these settings uses; "" for a server on another machine.
QString LocalSocketOf(const ConnectionSettings &settings);

// Why the local server's socket must not be used: its folder is not the user's own and closed
// to others (then anyone could have put a server there). "" when it may be used.
QString LocalSocketRefusal(const QString &socket);

// Where the client library and the server's tools look for authentication methods to load:
// nowhere (a path that cannot hold files).
inline constexpr const char *kNoClientPlugins = "/dev/null";

// Opens the connection and prepares its session: one statement a text (a text holding a
// second statement is refused by the server, nothing of it runs), sql_mode, UTF-8. Returns
// false with the server's message in *error.
bool Open(QSqlDatabase &database, QString *error = nullptr);

// Opens a throw-away connection with these settings; the caller removes it with Drop.
QSqlDatabase Connect(const QString &connectionName, const ConnectionSettings &settings);
void Drop(const QString &connectionName);

// Runs one statement with bound values (? placeholders), texts folded as StorableValues writes
// them (core/db/TextFields.h); throws DbError.
QSqlQuery Exec(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {});

// Hears every statement Exec runs, with its connection and bound values, before it runs: the
// benchmarks record what an operation reads and read the same again as its reference. Set it
// while no statement runs; an empty one hears nothing.
using StatementListener = std::function<void(const QSqlDatabase &database, const QString &sql,
                                             const QVariantList &values)>;
void SetStatementListener(StatementListener listener);

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant Scalar(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {});

// Database and table names from files and the command line: letters, digits and "_" only.
bool IsSafeName(const QString &name);
// The name in back-quotes; throws DbError for an unsafe name.
QString QuoteName(const QString &name);

// Whether a database of exactly this name exists (no LIKE wildcards).
bool DatabaseExists(const QSqlDatabase &database, const QString &name);

// Text literal for SQL: the text as StorableString writes it, in single quotes, quotes and
// backslashes escaped. Throws UnstorableText for a control character or
// half of a surrogate pair.
QString QuoteText(const QString &value);

// A password as the server keeps it for its native sign-in ("*" and the upper-case hex of the
// double SHA-1 of its UTF-8 bytes). Accounts are given their passwords by this hash
// ("IDENTIFIED BY PASSWORD"), so the clear password never stands in a statement.
QString PasswordHash(const QString &password);

// Begins a transaction; rolls back on destruction unless commit() was called. The series
// locks taken while it is open are released when it ends. Opened while another transaction
// is open on the same connection it joins that one: its commit and rollback are left to the
// outer one, whose failure undoes both.
class Transaction {
public:
    explicit Transaction(QSqlDatabase database);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    void end();

    QSqlDatabase m_database;
    bool m_open = false;
    bool m_joined = false;
};

// Whether a transaction of ours is open on the connection.
bool IsInTransaction(const QSqlDatabase &database);

// How often RunTransaction tries a piece of work in all.
inline constexpr int kTransactionTries = 5;

// Runs work as one transaction and commits it. When work or the commit meets a lock conflict,
// everything is rolled back and work runs again from the start (it must read afresh what it
// decides on), up to kTransactionTries times; the last conflict is then thrown. Inside an open
// transaction work simply runs in it, and the outer transaction is the one run again.
template <typename Work>
auto RunTransaction(const QSqlDatabase &database, Work &&work) -> decltype(work())
{
    using Result = decltype(work());
    if (IsInTransaction(database))
        return work();
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(database);
            if constexpr (std::is_void_v<Result>) {
                work();
                transaction.commit();
                return;
            } else {
                Result result = work();
                transaction.commit();
                return result;
            }
        } catch (const DbError &error) {
            if (!IsLockConflict(error) || attempt >= kTransactionTries)
                throw;
        }
    }
}

// Serialises the named series (a number series, or one statement of one account) among every
// connection of the server until the transaction open on the connection ends: a second
// transaction asking for a name waits here until the first one has committed or rolled back.
// Names already held by the transaction are skipped; several names are taken in sorted order.
// Take them before the transaction reads with locks or writes rows, so that a wait for a name
// never holds row locks. Throws std::logic_error outside a transaction, and a lock conflict
// when a name is not free within a while.
void LockSeries(const QSqlDatabase &database, const QStringList &names);

// A connection of its own, made like a named one (the same server, user, database and session
// settings) in the thread that makes it, and removed when it goes. Throws DbError when it
// cannot connect, with the client library's number (IsConnectionLost tells a server that cannot
// be reached).
class OwnConnection {
public:
    explicit OwnConnection(const QString &likeConnection);
    ~OwnConnection();
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;
    const QSqlDatabase &database() const { return m_database; }

private:
    QString m_name;
    QSqlDatabase m_database;
};

// A read that goes alongside the caller's reads: read() runs on a connection of its own, in a
// thread of its own from the program's budget (core/platform/InParts.h), while the caller goes
// on. It sees what is committed; inside a transaction of ours, whose writes it must see, or
// when the budget has no thread left, it runs on `database` itself when its result is asked
// for. get() waits and gives the result, or throws what read() threw; the scope waits for the
// read before it goes.
template <typename Result>
class Alongside {
public:
    template <typename Read>
    Alongside(const QSqlDatabase &database, Read read)
    {
        if (!IsInTransaction(database)
            && m_workers.start([this, name = database.connectionName(), read] {
                   const OwnConnection aside(name);
                   m_result.emplace(read(aside.database()));
               }))
            return;
        m_deferred = [this, database, read] { m_result.emplace(read(database)); };
    }
    ~Alongside() { m_workers.join(); }
    Alongside(const Alongside &) = delete;
    Alongside &operator=(const Alongside &) = delete;

    // Waits at most `ms` milliseconds for the read: true when get() will not wait for it.
    bool readyWithin(int ms) { return m_deferred || m_workers.endedWithin(ms); }

    Result get()
    {
        if (m_deferred)
            std::exchange(m_deferred, {})();
        else
            m_workers.wait();
        return std::move(*m_result);
    }

private:
    std::optional<Result> m_result;
    std::function<void()> m_deferred;
    Workers m_workers;
};

template <typename Read>
auto ReadAlongside(const QSqlDatabase &database, Read read) -> Alongside<decltype(read(database))>
{
    return Alongside<decltype(read(database))>(database, std::move(read));
}

// How long WaitAlongside looks for the end of the work before the windows get their events,
// and how long it gives them.
inline constexpr int kAlongsideLookMs = 40;
inline constexpr int kAlongsidePauseMs = 10;

// Long work on the database (a table's rebuild) that leaves the caller's windows painted: work()
// goes alongside as ReadAlongside's read does, and the caller waits for it in the program's pause
// (core/platform/Clock.h), so its windows get their events meanwhile. Returns what work returned
// or throws what it threw. Work on a connection of its own waits for every lock the caller's
// connection holds, and the caller waits for the work: call it with no table locked on that
// connection (outside a transaction nothing stays locked once a statement has ended).
template <typename Work>
auto WaitAlongside(const QSqlDatabase &database, Work work) -> decltype(work(database))
{
    auto aside = ReadAlongside(database, std::move(work));
    while (!aside.readyWithin(kAlongsideLookMs))
        Pause(kAlongsidePauseMs);
    return aside.get();
}

} // namespace db
