#pragma once

#include "core/db/Db.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The private database server that the CTest fixture started for this run.
db::ConnectionSettings TestServerSettings();

// Opens a server-level connection to the test server under a fresh name.
QSqlDatabase ConnectTestServer(const QString &database = {});

// Databases of one test: their names share a prefix unique to the test and the
// process, and they are dropped when the object goes.
class ScratchDatabases {
public:
    ScratchDatabases();
    ~ScratchDatabases();

    // A database name of this test ("<prefix><suffix>"), safe as an identifier.
    QString name(const QString &suffix) const;
    const QString &prefix() const { return m_prefix; }

    // The server-level connection the object uses.
    QSqlDatabase server() const;

    // Drops every database of this test.
    void dropAll() const;

private:
    QString m_prefix;
    QString m_connection;
};

// While it lives, the installation's own server is looked for in an empty folder of the
// user's own: every connection to "localhost" fails at once, as on a machine whose server
// does not run.
class NoLocalServer {
public:
    NoLocalServer();
    ~NoLocalServer();
    NoLocalServer(const NoLocalServer &) = delete;
    NoLocalServer &operator=(const NoLocalServer &) = delete;
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QByteArray m_before;
};
