#pragma once

#include "core/db/Db.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The account a dump is loaded as. When the program's connection holds the server's root (it
// may make accounts and grant rights), the load runs as an account made for it alone: a random
// password, rights on the databases the load makes and nothing else (no SUPER, FILE, SHUTDOWN,
// CREATE USER, EVENT, TRIGGER, no other database), dropped when the object goes, also after a
// failed load. Otherwise the load runs as the connection's own account.

// What the loaded text may touch: whole databases it drops and makes, and (when adding
// condominiums) the list of condominiums of the common database.
struct LoadTargets {
    QStringList databases;
    QString listDatabase; // "" when the list is not updated on its own
};

class LoadAccount {
public:
    // server: the program's server-level settings; commonDbName names the installation (the
    // account's name is made of it). Works on a connection of its own. Throws db::DbError when
    // the server cannot be reached or the account cannot be made.
    LoadAccount(const db::ConnectionSettings &server, const QString &commonDbName, const LoadTargets &targets);
    ~LoadAccount();
    LoadAccount(const LoadAccount &) = delete;
    LoadAccount &operator=(const LoadAccount &) = delete;

    // What the load connects with.
    const db::ConnectionSettings &settings() const { return m_settings; }
    bool madeForTheLoad() const { return !m_user.isEmpty(); }

    // The name of an installation's load account.
    static QString AccountName(const QString &commonDbName);
    // Drops the installation's load account that a killed program left behind (any host);
    // nothing when the connection may not make accounts.
    static void DropLeftover(const QSqlDatabase &root, const QString &commonDbName);

private:
    void dropAccount();

    QString m_connection;
    db::ConnectionSettings m_settings;
    QString m_user;
    QString m_host;
};
