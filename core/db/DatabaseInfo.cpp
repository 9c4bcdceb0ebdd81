/*
 * Builds the database information box as one text whose lines are separated by "\r". The values
 * come from four places: the open condominium's values, rows of its estate_param table, server
 * variables read on the condominium's connection, and the connection settings in memory. Every
 * query runs on that connection, so it must be open; a failing query throws from db::Exec and no
 * text is returned.
 */
#include "core/db/DatabaseInfo.h"
#include "core/db/RowReader.h"

#include "core/platform/ProgramValues.h"

#include <QDir>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

// Returns bucket_value of the first estate_param row named `name`, or an empty text when there is
// none. `found` tells an absent row from a row whose value is empty.
QString EstateParam(const QSqlDatabase &estate, const char *name, bool *found = nullptr)
{
    // The name is bound as a value rather than pasted into the statement.
    db::RowReader row(db::Exec(estate, QStringLiteral("SELECT bucket_value FROM estate_param WHERE bucket_name = ?"),
                               {QString::fromLatin1(name)}));
    const bool has = row.next();
    if (found)
        *found = has;
    return has ? row.text("bucket_value") : QString();
}

// The variable name is pasted into "SELECT @@name", so only the literal names written in this file
// are passed. A variable the server does not know makes the query fail and throw.
QString ServerVariable(const QSqlDatabase &database, const char *name)
{
    return db::Scalar(database, QStringLiteral("SELECT @@%1").arg(QString::fromLatin1(name))).toString();
}

} // namespace

QString DatabaseInfoText(const QSqlDatabase &estate, const db::ConnectionSettings &s,
                         const CurrentEstateValues &current, qint64 installationId, const QString &workDir)
{
    QString text = QStringLiteral("Adatbázis adatok:\rOmnar ID: ") + QString::number(installationId);
    text += QStringLiteral("\rHáz neve: ") + current.name;
    text += QStringLiteral("\rAdatbázis neve: ") + estate.databaseName();
    text += QStringLiteral("\rHáz Adatbázis ID: ") + QString::number(current.id);
    text += QStringLiteral("\rAdatbázis verziószáma: ") + EstateParam(estate, "Omnar_database_version");
    text += QStringLiteral("\rAdatbázis létrehozva: ") + EstateParam(estate, "Omnar_database_created");
    text += QStringLiteral("\rUtolsó webexport: ")
        + (current.lastExport.isValid() ? current.lastExport.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                 : QStringLiteral("Nem volt webexport"));
    bool hasOwner = false;
    // The found flag matters here: an owner row with an empty value prints as empty, while a
    // missing row prints "Nincs adat".
    const QString owner = EstateParam(estate, "Omnar_id", &hasOwner);
    text += QStringLiteral("\rTulajdonos Omnar ID: ") + (hasOwner ? owner : QStringLiteral("Nincs adat"));

    // Reads the numeric ID of the connection's current collation from information_schema. This is
    // the number shown as the character set.
    const QString charsetNumber = db::Scalar(estate, QStringLiteral("SELECT ID FROM information_schema.COLLATIONS "
                                                                    "WHERE COLLATION_NAME = @@collation_connection"))
                                      .toString();
    text += QStringLiteral("\rKarakterkészlet: ") + charsetNumber;
    text += QStringLiteral("\rHost: ") + s.host + QStringLiteral("\rPort: ") + QString::number(s.port)
        + QStringLiteral("\rUsername: ") + s.user;
    text += QStringLiteral("\rClient info: Qt ") + QString::fromLatin1(qVersion()) + QStringLiteral(" ") + estate.driverName();
    text += QStringLiteral("\rServer info: ") + ServerVariable(estate, "version");
    // The choice between socket and TCP follows the settings through db::LocalSocketOf, not the
    // live connection. A local host with a socket reports the socket line; any other host reports
    // the connection's host name.
    text += QStringLiteral("\rHost info: ")
        + (db::LocalSocketOf(s).isEmpty() ? estate.hostName() + QStringLiteral(" via TCP/IP") : QStringLiteral("Localhost via UNIX socket"));

    text += QStringLiteral("\r\rProgram adatbázis verzió: ") + QString::fromLatin1(DbVersion);
    text += QStringLiteral("\rOmnar Config file: ") + workDir + QStringLiteral("Omnar_param.ini");
    text += QStringLiteral("\rMYSQL könyvtár: ") + ServerVariable(estate, "basedir");
    text += QStringLiteral("\r");
    // findExecutable searches the PATH. The warning is appended directly after the preceding "\r",
    // without a label.
    if (QStandardPaths::findExecutable(QStringLiteral("mariadb-dump")).isEmpty())
        text += QStringLiteral("mariadb-dump nem található! Adatbázis export nem lehetséges.");
    // The server's own settings stand where the server's ini file was read.
    text += QStringLiteral("\rMYSQL Config file információ: \r");
    text += QStringLiteral("MYSQL client character set: ") + ServerVariable(estate, "character_set_client");
    text += QStringLiteral("\rMYSQL server character set: ") + ServerVariable(estate, "character_set_server");
    text += QStringLiteral("\rMYSQL server port: ") + ServerVariable(estate, "port");
    return text;
}
