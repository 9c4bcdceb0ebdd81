#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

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

struct ConnectionSettings {
    QString host = QStringLiteral("localhost");
    int port = 3311;
    QString user = QStringLiteral("root");
    QString password;
    QString database;          // "" for a server-level connection
    bool compress = false;
    int connectTimeoutSeconds = 10;
    int readTimeoutSeconds = 0; // 0: the client library's default
};

// Adds (or replaces) the named Qt connection with these settings, without opening it.
// "localhost" becomes 127.0.0.1 so that the port is used.
QSqlDatabase Configure(const QString &connectionName, const ConnectionSettings &settings);

// Opens the connection and prepares its session (sql_mode, UTF-8). Returns false
// with the server's message in *error.
bool Open(QSqlDatabase &database, QString *error = nullptr);

// Opens a throw-away connection with these settings; the caller removes it with Drop.
QSqlDatabase Connect(const QString &connectionName, const ConnectionSettings &settings);
void Drop(const QString &connectionName);

// Runs one statement with bound values (? placeholders); throws DbError.
QSqlQuery Exec(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {});

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant Scalar(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {});

// Database and table names from files and the command line: letters, digits and "_" only.
bool IsSafeName(const QString &name);
// The name in back-quotes; throws DbError for an unsafe name.
QString QuoteName(const QString &name);

// Whether a database of exactly this name exists (no LIKE wildcards).
bool DatabaseExists(const QSqlDatabase &database, const QString &name);

// Text literal for SQL: single quotes around the value, quotes and backslashes escaped.
QString QuoteText(const QString &value);

// Begins a transaction; rolls back on destruction unless commit() was called.
class Transaction {
public:
    explicit Transaction(QSqlDatabase database);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QSqlDatabase m_database;
    bool m_open = false;
};

} // namespace db
