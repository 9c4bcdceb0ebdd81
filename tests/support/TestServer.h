#pragma once

#include "core/db/Db.h"

#include <QString>
#include <QStringList>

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
