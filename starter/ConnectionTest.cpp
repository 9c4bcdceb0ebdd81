/*
 * Checks the starter's server settings by parsing the port into the 1 to 65535 range and by
 * opening and closing a throwaway connection, registered under a unique name, to see whether the
 * server accepts them.
 */
#include "starter/ConnectionTest.h"

#include "core/db/Db.h"

#include <QUuid>

bool ParsePort(const QString &text, int *port, QString *error)
{
    bool ok = false;
    // Surrounding whitespace is trimmed first, so " 80 " passes, while an empty field or "8o"
    // fails the conversion.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("'%1' is not a valid integer value").arg(text);
        return false;
    }
    // The client library would cut a larger number to 16 bits and reach another port.
    if (value < 1 || value > 65535) {
        *error = QStringLiteral("'%1' is not a valid port number").arg(text);
        return false;
    }
    *port = value;
    return true;
}

bool TryConnect(const ServerParams &values, QString *error)
{
    db::ConnectionSettings settings;
    settings.host = values.host;
    settings.port = values.port;
    settings.user = values.user;
    settings.password = values.password;
    settings.compress = true;
    settings.connectTimeoutSeconds = 5;
    // Each call gets its own connection name, so the test never shares an already registered
    // connection.
    const QString name = QStringLiteral("starter_test_") + QUuid::createUuid().toString(QUuid::Id128);
    bool connected = false;
    {
        QSqlDatabase database = db::Configure(name, settings);
        connected = db::Open(database, error);
        database.close();
    }
    db::Drop(name);
    return connected;
}
