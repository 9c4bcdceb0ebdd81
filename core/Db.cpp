/*
 * Wraps Qt's QMYSQL driver for the rest of the program. Configure registers or reuses a named
 * connection and sets host, credentials and client options without opening it. Open opens it and
 * fixes the session's character set and sql_mode, and Connect combines the two and throws on
 * failure. Exec and Scalar run statements, binding values when some are given, and turn every
 * driver error into DbError through ErrorOf. QuoteName, IsSafeName and QuoteText build identifiers
 * and literals for text that is not bound, and Transaction ties BEGIN and ROLLBACK to an object's
 * lifetime.
 */
#include "core/Db.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

namespace db {

// Strict mode makes an invalid or out-of-range value in a transactional table an error instead of
// a warning. NO_ENGINE_SUBSTITUTION makes a missing storage engine an error. Open sets this mode
// on every session it opens.
const char *const kSessionSqlMode = "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION";

DbError::DbError(const QString &message, int nativeCode)
    : std::runtime_error(message.toStdString())
    , m_nativeCode(nativeCode)
{
}

namespace {

// Prefers the server's own text and falls back to Qt's combined text; a native code that is not a
// number becomes 0.
DbError ErrorOf(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return DbError(text, error.nativeErrorCode().toInt());
}

} // namespace

QSqlDatabase Configure(const QString &connectionName, const ConnectionSettings &settings)
{
    // An existing connection of this name is fetched unopened and reconfigured, so calling
    // Configure twice with one name keeps a single Qt connection.
    QSqlDatabase database = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    // New settings take effect only at the next open, so an open connection is closed first.
    if (database.isOpen())
        database.close();
    const bool local = settings.host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    database.setHostName(local ? QStringLiteral("127.0.0.1") : settings.host);
    database.setPort(settings.port);
    database.setUserName(settings.user);
    database.setPassword(settings.password);
    database.setDatabaseName(settings.database);
    QStringList options;
    if (settings.compress)
        options << QStringLiteral("CLIENT_COMPRESS");
    if (settings.connectTimeoutSeconds > 0)
        options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(settings.connectTimeoutSeconds);
    // The one read time-out also bounds writes; 0 or less leaves both to the client library.
    if (settings.readTimeoutSeconds > 0) {
        options << QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(settings.readTimeoutSeconds);
        options << QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(settings.readTimeoutSeconds);
    }
    // The driver takes the options as one semicolon-separated string, for example
    // "CLIENT_COMPRESS;MYSQL_OPT_CONNECT_TIMEOUT=10".
    database.setConnectOptions(options.join(';'));
    return database;
}

bool Open(QSqlDatabase &database, QString *error)
{
    if (database.isOpen())
        database.close();
    if (!database.open()) {
        if (error) {
            *error = database.lastError().databaseText();
            if (error->isEmpty())
                *error = database.lastError().text();
        }
        return false;
    }
    QSqlQuery query(database);
    // Each session gets utf8mb4 and the strict sql_mode. If either statement fails the connection
    // is closed again, so a false return never leaves an open connection behind.
    if (!query.exec(QStringLiteral("SET NAMES utf8mb4"))
        || !query.exec(QStringLiteral("SET SESSION sql_mode='%1'").arg(QLatin1String(kSessionSqlMode)))) {
        if (error)
            *error = query.lastError().databaseText();
        database.close();
        return false;
    }
    return true;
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
        // The handle lives in its own block so that it is destroyed before removeDatabase, which
        // Qt warns about while any QSqlDatabase copy of the connection is still alive.
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlQuery Exec(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database);
    // HighPrecision makes the driver return numeric columns as text, so DECIMAL values keep all
    // their digits instead of passing through double.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Without values the statement is sent as it is. With values it is prepared, and each value is
    // bound to the next ? in list order.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            throw ErrorOf(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        throw ErrorOf(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw ErrorOf(query.lastError());
    return query;
}

QVariant Scalar(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = Exec(database, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

bool IsSafeName(const QString &name)
{
    // The pattern is compiled once. An empty name does not match, because at least one character
    // is required.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+$"));
    return pattern.match(name).hasMatch();
}

QString QuoteName(const QString &name)
{
    if (!IsSafeName(name))
        throw DbError(QStringLiteral("Érvénytelen adatbázisnév: %1").arg(name));
    // A name that passed IsSafeName holds no back-quote, so it needs no escaping inside the
    // quotes.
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
    // Example: O'Brien\x gives 'O''Brien\\x'. Each backslash is doubled, each single quote is
    // doubled, and the result is wrapped in single quotes.
    QString escaped = value;
    escaped.replace('\\', QLatin1String("\\\\"));
    escaped.replace('\'', QLatin1String("''"));
    return '\'' + escaped + '\'';
}

Transaction::Transaction(QSqlDatabase database)
    : m_database(std::move(database))
{
    // If BEGIN fails, the constructor throws and no destructor runs, so nothing is rolled back.
    if (!m_database.transaction())
        throw ErrorOf(m_database.lastError());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_database.rollback();
}

void Transaction::commit()
{
    // A failed commit throws with m_open still true, so the destructor then rolls the transaction
    // back.
    if (!m_database.commit())
        throw ErrorOf(m_database.lastError());
    m_open = false;
}

} // namespace db
