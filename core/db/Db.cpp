/*
 * Wraps Qt's MySQL/MariaDB driver for the program. Configure and Open set up a named connection:
 * options, socket folder check, one-statement mode, utf8mb4 and sql_mode. Connect and
 * OwnConnection build on them, and Drop undoes them. Exec and Scalar run parameterised statements
 * and report each one to an optional listener. Transaction and LockSeries share a mutex-guarded
 * table keyed by connection name. That table records how deeply transactions are nested on each
 * connection and which server locks they hold. The locks are released when the outermost
 * transaction ends. Name and text quoting, the error classifiers and the password hash are
 * standalone helpers.
 */
#include "core/db/Db.h"

#include "core/platform/LocalServerPlace.h"
#include "core/db/TextFields.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>

#include <mysql.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace db {

const char *const kSessionSqlMode = "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION";

// nativeCode keeps the server or client error number so callers can classify the error with
// IsLockConflict and IsConnectionLost.
DbError::DbError(const QString &message, int nativeCode)
    : std::runtime_error(message.toStdString())
    , m_nativeCode(nativeCode)
{
}

namespace {

bool IsLockConflictCode(int code)
{
    return code == kErrDeadlock || code == kErrLockWaitTimeout;
}

// The transactions open on each connection (by connection name) and the series locks they hold.
struct OpenTransaction {
    // Counts the nested Transaction objects on one connection; only the first of them began a real
    // server transaction.
    int depth = 0;
    QStringList locks; // server-side lock names
};
QMutex openMutex;
QHash<QString, OpenTransaction> openTransactions;

// Seconds a transaction waits for a series another one holds.
constexpr int kSeriesLockWaitSeconds = 30;
// The server's limit on the length of a lock name.
constexpr int kMaxLockNameLength = 64;

// The server-wide name of a series of the connection's database.
QString ServerLockName(const QSqlDatabase &database, const QString &name)
{
    // Example: database "estate1" and series "invoice" give "omnar:estate1:invoice". A name longer
    // than 64 UTF-8 bytes becomes "omnar:" plus 40 hex digits of its SHA-1, which is 46
    // characters.
    const QString full = QStringLiteral("omnar:") + database.databaseName() + ':' + name;
    if (full.toUtf8().size() <= kMaxLockNameLength)
        return full;
    return QStringLiteral("omnar:")
        + QString::fromLatin1(QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void ReleaseLocks(const QSqlDatabase &database, const QStringList &locks)
{
    for (const QString &lock : locks) {
        // Errors are ignored: the results of RELEASE_LOCK and exec are not checked.
        QSqlQuery query(database);
        query.prepare(QStringLiteral("SELECT RELEASE_LOCK(?)"));
        query.addBindValue(lock);
        query.exec(); // a lost connection has released it already
    }
}

} // namespace

bool IsLockConflict(const DbError &error)
{
    // The code LockSeries puts on its own timeout, kErrLockWaitTimeout, also counts as a conflict
    // here.
    return IsLockConflictCode(error.nativeCode());
}

QString LockConflictMessage()
{
    return QStringLiteral("Az adatokat egyszerre több felhasználó módosítja, ezért a művelet most nem sikerült; "
                          "semmi sem lett rögzítve. Kérem próbálja meg újra!");
}

bool IsConnectionLost(const DbError &error)
{
    // The server's own: shutting down, the connection killed; the client library's: no server
    // at the socket or the address, the server gone away, the connection lost during a statement.
    static const QSet<int> lost = {1053, 1927, 2002, 2003, 2006, 2013, 2055};
    return lost.contains(error.nativeCode());
}

QString ConnectionLostMessage()
{
    return QStringLiteral("Megszakadt a kapcsolat az adatbázis-kiszolgálóval.");
}

namespace {

const QLatin1String kSocketOption("UNIX_SOCKET=");

// The client library loads authentication methods other than its built-in ones from this
// folder, when the server asks for one. It is set before the library is first used.
void KeepClientToBuiltInAuthentication()
{
    // call_once sets the variable only once per process. Configure and Open both call this, so it
    // runs before any connection is opened.
    static std::once_flag once;
    std::call_once(once, [] { qputenv("MARIADB_PLUGIN_DIR", kNoClientPlugins); });
}

QString SocketOption(const QSqlDatabase &database)
{
    // Finds the UNIX_SOCKET= entry among the ';'-separated connect options and returns its value
    // trimmed, or "" when there is none.
    for (const QString &option : database.connectOptions().split(';', Qt::SkipEmptyParts))
        if (option.trimmed().startsWith(kSocketOption))
            return option.trimmed().mid(kSocketOption.size());
    return {};
}

// Qt's driver asks for several statements in one text on every connection it opens (for stored
// procedures, which the program has none of); the server is told to take one statement a text,
// so a text that a quoting fault let through can never run a second statement.
bool OneStatementEachText(const QSqlDatabase &database)
{
    const QVariant handle = database.driver()->handle();
    // A handle of another driver type or a null client gives false, which makes Open refuse the
    // connection.
    if (handle.metaType() != QMetaType::fromType<MYSQL *>())
        return false;
    MYSQL *const client = *static_cast<MYSQL *const *>(handle.constData());
    return client && mysql_set_server_option(client, MYSQL_OPTION_MULTI_STATEMENTS_OFF) == 0;
}

} // namespace

QString LocalSocketOf(const ConnectionSettings &settings)
{
    // Only a local host uses a socket: the configured one, or else the default one under the local
    // server's folder.
    if (!IsLocalHost(settings.host))
        return {};
    return settings.socket.isEmpty() ? LocalServerSocket(LocalServerBaseDir()) : settings.socket;
}

QString LocalSocketRefusal(const QString &socket)
{
    // The check is on the folder holding the socket, not on the socket file itself.
    const QString folder = QFileInfo(socket).absolutePath();
    if (IsOwnerOnlyFolder(folder))
        return {};
    return QStringLiteral("A helyi adatbázis-kiszolgáló mappája (%1) nem csak a felhasználóé, ezért a program nem "
                          "kapcsolódik hozzá.")
        .arg(folder);
}

QSqlDatabase Configure(const QString &connectionName, const ConnectionSettings &settings)
{
    KeepClientToBuiltInAuthentication();
    // An existing connection of this name is reused and closed first, so the new settings take
    // effect at the next Open.
    QSqlDatabase database = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    if (database.isOpen())
        database.close();
    const QString socket = LocalSocketOf(settings);
    // The client library takes "localhost" with a socket for the socket alone.
    database.setHostName(socket.isEmpty() ? settings.host : QStringLiteral("localhost"));
    database.setPort(settings.port);
    database.setUserName(settings.user);
    database.setPassword(settings.password);
    database.setDatabaseName(settings.database);
    QStringList options;
    if (!socket.isEmpty())
        options << kSocketOption + socket;
    if (settings.compress)
        options << QStringLiteral("CLIENT_COMPRESS");
    // Zero or a negative value leaves the client library's default; the read timeout also sets the
    // write timeout.
    if (settings.connectTimeoutSeconds > 0)
        options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(settings.connectTimeoutSeconds);
    if (settings.readTimeoutSeconds > 0) {
        options << QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(settings.readTimeoutSeconds);
        options << QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(settings.readTimeoutSeconds);
    }
    database.setConnectOptions(options.join(';'));
    return database;
}

bool Open(QSqlDatabase &database, QString *error)
{
    if (database.isOpen())
        database.close();
    KeepClientToBuiltInAuthentication();
    if (const QString socket = SocketOption(database); !socket.isEmpty()) {
        if (const QString refusal = LocalSocketRefusal(socket); !refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return false;
        }
    }
    // The server's own text is preferred, with the full Qt error text as a fallback when the
    // server gave none.
    if (!database.open()) {
        if (error) {
            *error = database.lastError().databaseText();
            if (error->isEmpty())
                *error = database.lastError().text();
        }
        return false;
    }
    // On each failure after open() the connection is closed, so a caller never gets an open
    // connection without one-statement mode, utf8mb4 and the session sql_mode.
    if (!OneStatementEachText(database)) {
        if (error)
            *error = QStringLiteral("A kapcsolat nem állítható egy utasításos módba.");
        database.close();
        return false;
    }
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("SET NAMES utf8mb4"))
        || !query.exec(QStringLiteral("SET SESSION sql_mode='%1'").arg(QLatin1String(kSessionSqlMode)))) {
        if (error)
            *error = query.lastError().databaseText();
        database.close();
        return false;
    }
    return true;
}

OwnConnection::OwnConnection(const QString &likeConnection)
{
    // The atomic counter gives each clone a distinct name, such as "dbEstate-own-3", even when
    // connections are made from several threads.
    static std::atomic<quint64> made{0};
    m_name = likeConnection + QStringLiteral("-own-") + QString::number(++made);
    m_database = QSqlDatabase::cloneDatabase(likeConnection, m_name);
    QString error;
    if (!Open(m_database, &error)) {
        // The client library's number tells a server that cannot be reached from other faults.
        const int code = m_database.lastError().nativeErrorCode().toInt();
        // The handle is emptied before removeDatabase because Qt warns about, and leaves dangling,
        // a connection removed while a QSqlDatabase still refers to it.
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(error, code);
    }
}

OwnConnection::~OwnConnection()
{
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connect(const QString &connectionName, const ConnectionSettings &settings)
{
    QSqlDatabase database = Configure(connectionName, settings);
    QString error;
    if (!Open(database, &error))
        throw DbError(error);
    return database;
}

void Drop(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // The inner block destroys this handle before removeDatabase, for the same reason as in
        // OwnConnection.
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

namespace {

StatementListener &Listener()
{
    static StatementListener listener;
    return listener;
}

} // namespace

void SetStatementListener(StatementListener listener)
{
    Listener() = std::move(listener);
}

QSqlQuery Exec(const QSqlDatabase &database, const QString &sql, const QVariantList &given)
{
    // The values are converted by StorableValues before the listener sees them, so the listener
    // gets exactly what is bound.
    const QVariantList values = StorableValues(given);
    if (const StatementListener &listener = Listener())
        listener(database, sql, values);
    QSqlQuery query(database);
    // HighPrecision makes numeric columns come back as exact text rather than doubles.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Without values the text runs directly; with values it is prepared and each value is bound by
    // position in the order given.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            ThrowStatementError(query.lastError(), sql, values);
        return query;
    }
    if (!query.prepare(sql))
        ThrowStatementError(query.lastError(), sql, values);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        ThrowStatementError(query.lastError(), sql, values);
    return query;
}

QVariant Scalar(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = Exec(database, sql, values);
    // No row gives a null QVariant, which reads as 0 or "" after conversion.
    return query.next() ? query.value(0) : QVariant();
}

bool IsSafeName(const QString &name)
{
    // \z, not $: a $ also matches before a line feed that ends the text.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    // Only a non-empty run of ASCII letters, digits and underscores passes.
    return pattern.match(name).hasMatch();
}

QString QuoteName(const QString &name)
{
    if (!IsSafeName(name))
        throw DbError(QStringLiteral("Érvénytelen adatbázisnév: %1").arg(name));
    return '`' + name + '`';
}

bool DatabaseExists(const QSqlDatabase &database, const QString &name)
{
    return Scalar(database,
                  QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
                  {name})
               .toInt()
        > 0;
}

QString QuoteText(const QString &value)
{
    QString escaped = StorableString(value);
    // Backslashes are doubled and single quotes are doubled. For example, a'b\c becomes 'a''b\\c'.
    escaped.replace('\\', QLatin1String("\\\\"));
    escaped.replace('\'', QLatin1String("''"));
    return '\'' + escaped + '\'';
}

QString PasswordHash(const QString &password)
{
    // SHA-1 is applied twice, upper-case hex, prefixed with '*': the form of the server's native
    // password hash.
    const QByteArray stage = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    return QLatin1Char('*') + QString::fromLatin1(QCryptographicHash::hash(stage, QCryptographicHash::Sha1).toHex().toUpper());
}

Transaction::Transaction(QSqlDatabase database)
    : m_database(std::move(database))
{
    // The depth is raised under the mutex, but the server transaction is begun outside it. A
    // joined object never calls the server; it only counts.
    const QString connection = m_database.connectionName();
    {
        QMutexLocker locker(&openMutex);
        OpenTransaction &open = openTransactions[connection];
        if (open.depth > 0) {
            ++open.depth;
            m_joined = true;
            m_open = true;
            return;
        }
        open.depth = 1;
    }
    // When begin fails, the entry is removed so the connection does not look like it is inside a
    // transaction.
    if (!m_database.transaction()) {
        const DbError error = ErrorOf(m_database.lastError());
        QMutexLocker locker(&openMutex);
        openTransactions.remove(connection);
        throw error;
    }
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    // Only the outermost object rolls back. A joined inner object destroyed without commit just
    // lowers the depth, leaving the outer transaction open.
    if (!m_joined)
        m_database.rollback();
    end();
}

// A joined commit sends nothing to the server; the outermost commit decides. After end() the
// destructor does nothing.
void Transaction::commit()
{
    if (!m_joined && !m_database.commit())
        throw ErrorOf(m_database.lastError());
    end();
}

void Transaction::end()
{
    m_open = false;
    QStringList locks;
    {
        QMutexLocker locker(&openMutex);
        auto open = openTransactions.find(m_database.connectionName());
        if (open == openTransactions.end())
            return;
        // Locks are released only when the depth reaches zero, so those taken inside nested
        // objects last to the end of the outermost one.
        if (--open->depth > 0)
            return;
        locks = open->locks;
        openTransactions.erase(open);
    }
    ReleaseLocks(m_database, locks);
}

bool IsInTransaction(const QSqlDatabase &database)
{
    QMutexLocker locker(&openMutex);
    const auto open = openTransactions.constFind(database.connectionName());
    return open != openTransactions.cend() && open->depth > 0;
}

void LockSeries(const QSqlDatabase &database, const QStringList &names)
{
    QStringList wanted;
    for (const QString &name : names)
        wanted << ServerLockName(database, name);
    // Sorting puts every connection's lock requests for overlapping series in one order, so they
    // queue rather than each holding one the other waits for.
    std::sort(wanted.begin(), wanted.end());
    wanted.removeDuplicates();
    {
        QMutexLocker locker(&openMutex);
        const auto open = openTransactions.constFind(database.connectionName());
        if (open == openTransactions.cend() || open->depth == 0)
            throw std::logic_error("series locks belong to a transaction");
        // Locks this transaction already holds are skipped, so asking for a series twice does not
        // wait on itself.
        wanted.removeIf([&](const QString &lock) { return open->locks.contains(lock); });
    }
    for (const QString &lock : wanted) {
        // GET_LOCK waits up to 30 seconds. NULL means the server could not grant the lock; 0 means
        // the wait ran out, reported as a lock conflict.
        const QVariant taken = Scalar(database, QStringLiteral("SELECT GET_LOCK(?, ?)"), {lock, kSeriesLockWaitSeconds});
        if (taken.isNull())
            throw DbError(QStringLiteral("A(z) %1 zár nem kérhető le.").arg(lock));
        if (taken.toInt() != 1)
            throw DbError(LockConflictMessage(), kErrLockWaitTimeout);
        QMutexLocker locker(&openMutex);
        // Each lock is recorded as soon as it is taken, so the locks taken before a later failure
        // are still released when the transaction ends.
        openTransactions[database.connectionName()].locks << lock;
    }
}

} // namespace db
