/*
 * Makes, grants and later drops a one-off server account that a dump is loaded as. The constructor
 * opens its own connection without a database. Only when that connection may create users and
 * grant rights does it drop any leftover account of the installation, create a new one for the
 * host the server sees, and grant it rights on the target databases and the list table. It then
 * swaps that account into the settings the load uses. dropAccount, run by the destructor or after
 * a failed construction, drops the account and then the connection.
 */
#include "core/dump/LoadAccount.h"
#include "core/db/RowReader.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QUuid>

namespace {

const char *const kLoadRights = "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, LOCK TABLES, REFERENCES";

// Draws 32 characters one by one from the system generator, each uniformly from the alphabet,
// which leaves out letters and digits that look alike.
QString RandomPassword()
{
    static const QLatin1String letters("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 32; ++i)
        password += letters[static_cast<int>(QRandomGenerator::system()->bounded(static_cast<quint32>(letters.size())))];
    return password;
}

// `name` for a grant: "_" and "%" would otherwise match any character there.
QString GrantDatabase(const QString &name)
{
    QString escaped = db::QuoteName(name);
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped;
}

QString Account(const QString &user, const QString &host)
{
    return db::QuoteText(user) + QLatin1Char('@') + db::QuoteText(host);
}

// May this connection make accounts and hand on rights?
bool HoldsRoot(const QSqlDatabase &root)
{
    // CURRENT_USER() gives the account the server matched, as user@host. Splitting at the last '@'
    // keeps an '@' inside the user name, and root@localhost becomes 'root'@'localhost', the form
    // GRANTEE holds.
    const QString current = db::Scalar(root, QStringLiteral("SELECT CURRENT_USER()")).toString();
    const qsizetype at = current.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    const QString grantee = QStringLiteral("'%1'@'%2'").arg(current.left(at), current.mid(at + 1));
    return db::Scalar(root,
                      QStringLiteral("SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES WHERE GRANTEE = ? "
                                     "AND PRIVILEGE_TYPE = 'CREATE USER' AND IS_GRANTABLE = 'YES'"),
                      {grantee})
               .toInt()
        > 0;
}

} // namespace

QString LoadAccount::AccountName(const QString &commonDbName)
{
    // Lower-cased so that names differing only in letter case give one account; 16 hex digits of
    // the SHA-1 make a name of 27 characters.
    const QByteArray hash = QCryptographicHash::hash(commonDbName.toLower().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("omnar_load_") + QString::fromLatin1(hash.left(16));
}

void LoadAccount::DropLeftover(const QSqlDatabase &root, const QString &commonDbName)
{
    if (!HoldsRoot(root))
        return;
    // All hosts are read before any DROP, so the query's rows are taken before other statements
    // run on the same connection.
    QStringList hosts;
    db::RowReader rows(db::Exec(root, QStringLiteral("SELECT Host FROM mysql.user WHERE User = ?"), {AccountName(commonDbName)}));
    while (rows.next())
        hosts << rows.text("Host");
    for (const QString &host : hosts)
        db::Exec(root, QStringLiteral("DROP USER IF EXISTS ") + Account(AccountName(commonDbName), host));
}

LoadAccount::LoadAccount(const db::ConnectionSettings &server, const QString &commonDbName, const LoadTargets &targets)
    : m_connection(QStringLiteral("load_account_") + QUuid::createUuid().toString(QUuid::Id128))
    , m_settings(server)
{
    // Without a database the connection works at server level, and the load names its databases
    // itself.
    m_settings.database.clear();
    try {
        const QSqlDatabase root = db::Connect(m_connection, m_settings);
        // Without those rights nothing is made: m_user stays empty and the settings keep the
        // connection's own account.
        if (!HoldsRoot(root))
            return;
        DropLeftover(root, commonDbName);
        // The host the server sees this program come from; the tool comes the same way.
        const QString seen = db::Scalar(root, QStringLiteral("SELECT USER()")).toString();
        const QString host = seen.mid(seen.lastIndexOf(QLatin1Char('@')) + 1);
        const QString user = AccountName(commonDbName);
        const QString password = RandomPassword();
        db::Exec(root, QStringLiteral("CREATE USER %1 IDENTIFIED BY PASSWORD %2").arg(Account(user, host), db::QuoteText(db::PasswordHash(password))));
        // Set right after CREATE USER, so that a failing GRANT below reaches dropAccount with an
        // account to drop.
        m_user = user;
        m_host = host;
        for (const QString &database : targets.databases)
            db::Exec(root, QStringLiteral("GRANT %1 ON %2.* TO %3")
                               .arg(QLatin1String(kLoadRights), GrantDatabase(database), Account(user, host)));
        // The list database gets LOCK TABLES as a whole and row rights on the hazak table only,
        // not the right to drop or make it.
        if (!targets.listDatabase.isEmpty()) {
            db::Exec(root, QStringLiteral("GRANT LOCK TABLES ON %1.* TO %2").arg(GrantDatabase(targets.listDatabase), Account(user, host)));
            db::Exec(root, QStringLiteral("GRANT SELECT, INSERT, DELETE ON %1.`hazak` TO %2")
                               .arg(db::QuoteName(targets.listDatabase), Account(user, host)));
        }
        // The settings switch to the new account only after every grant has succeeded.
        m_settings.user = user;
        m_settings.password = password;
    } catch (...) {
        // A throwing constructor runs no destructor, so the account and the connection are dropped
        // here before rethrowing.
        dropAccount();
        throw;
    }
}

LoadAccount::~LoadAccount()
{
    dropAccount();
}

void LoadAccount::dropAccount()
{
    if (!m_user.isEmpty()) {
        try {
            // database(m_connection, false) fetches the connection without opening it again.
            db::Exec(QSqlDatabase::database(m_connection, false), QStringLiteral("DROP USER IF EXISTS ") + Account(m_user, m_host));
        } catch (const db::DbError &) {
            // Left for the next start, which drops it.
        }
        m_user.clear();
    }
    // The connection is removed even when no account was made.
    db::Drop(m_connection);
}
