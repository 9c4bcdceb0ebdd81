/*
 * Finds the condominium's hazak row in the common database by its database name, switches the data
 * module to that database, brings it up to the program's database version and then starts it. It
 * also builds the text of the critical error shown when that choice fails.
 */
#include "core/estate/EstateChoice.h"

#include "core/db/DataModule.h"
#include "core/db/RowReader.h"
#include "core/platform/ProgramValues.h"
#include "core/upgrade/Upgrades.h"

#include <QSqlQuery>

void ChooseEstate(TdmPartner &dm, const QString &sectionName)
{
    db::RowReader row(db::Exec(dm.connection(TdmPartner::dbCommon),
                               QStringLiteral("SELECT haz_id, haz_nev, haz_section_nev FROM hazak WHERE haz_section_nev = ?"),
                               {sectionName}));
    // The throw comes before any switch, so a name that is not listed leaves the data module as it
    // was.
    if (!row.next())
        throw db::DbError(QStringLiteral("A ház nem található: %1").arg(sectionName));
    dm.SwitchToEstateDatabase(row.text("haz_id"), row.text("haz_nev"), row.text("haz_section_nev"));
    UpdateCurrentEstateDatabase(dm, QString::fromLatin1(DbVersion));
    dm.StartCurrentEstateDatabase();
}

QString EstateChoiceErrorText(const db::ConnectionSettings &s, const QString &estateDb, const QString &message)
{
    // The lines of the box are separated by a carriage return alone.
    return QStringLiteral("Kritikus hiba az adatbázis kiválasztása során!\rHost: ") + s.host + QStringLiteral("\rPort: ")
        + QString::number(s.port) + QStringLiteral("\rusername: ") + s.user + QStringLiteral("\rdatabase: ") + estateDb
        + QStringLiteral("\rhibaüzenet: ") + message;
}
