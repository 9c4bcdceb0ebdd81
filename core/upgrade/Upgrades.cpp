/*
 * Holds the version rules and helpers shared by the database upgrades. StepRuns picks the steps.
 * RunSteps runs them in list order and calls RecordVersion after each action; RecordVersion
 * updates the kind's two version rows and pauses. EndIfNewer and EndUnreadable end the program by
 * throwing ProgramEnd with the kind's texts.
 */
#include "core/upgrade/Upgrades.h"

#include "core/platform/Clock.h"
#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/platform/ProgramEnd.h"
#include "core/platform/ProgramValues.h"
#include "core/upgrade/UpgradeSteps.h"


bool VersionLess(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

bool StepRuns(const QString &stored, const QString &step, const QString &target)
{
    return VersionLess(stored, step) && !VersionLess(target, step);
}

EstateUpgradeContext EstateUpgradeContextOf(TdmPartner &dm)
{
    // current and settings bind to dm's members, so the context is usable only while dm lives.
    return {dm.connection(TdmPartner::dbEstate),
            dm.connection(TdmPartner::dbCommon),
            dm.connection(TdmPartner::dbConfig),
            dm.settingsOf(TdmPartner::dbEstate),
            dm.InstallationId,
            dm.currentEstate,
            dm.estateSettings};
}

void UpdateCurrentEstateDatabase(TdmPartner &dm, const QString &target)
{
    UpgradeEstateDatabase(EstateUpgradeContextOf(dm), target);
}

namespace upgrade {

DatabaseKind ConfigKind()
{
    return {TdmPartner::dbConfig, QStringLiteral("config_param"),
            QStringLiteral("Nem lehet a konfigurációs adatbázis verziószámát lekérdezni!"),
            QStringLiteral("A konfigurációs adatbázis a Omnar egy újabb verziójával (")};
}

DatabaseKind CommonKind()
{
    return {TdmPartner::dbCommon, QStringLiteral("common_param"),
            QStringLiteral("Nem lehet a közös adatbázis verziószámát lekérdezni!"),
            QStringLiteral("A közös adatbázis a Omnar egy újabb verziójával (")};
}

DatabaseKind EstateKind()
{
    return {TdmPartner::dbEstate, QStringLiteral("estate_param"),
            QStringLiteral("Nem lehet a ház-adatbázis verziószámát lekérdezni!"),
            QStringLiteral("A ház adatbázis a Omnar egy újabb verziójával (")};
}

bool TableExists(const QSqlDatabase &database, const QString &table)
{
    // DATABASE() limits the count to the connection's current schema.
    return db::Scalar(database,
                      QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                      {table})
               .toInt()
        > 0;
}

std::optional<QString> ReadStoredVersion(const QSqlDatabase &database, const QString &table)
{
    db::RowReader row(db::Exec(database,
                               QStringLiteral("SELECT bucket_value FROM %1 WHERE bucket_name = 'Omnar_database_version'")
                                   .arg(db::QuoteName(table))));
    if (!row.next())
        return std::nullopt;
    return row.text("bucket_value");
}

void EndUnreadable(const db::ConnectionSettings &s, const DatabaseKind &kind)
{
    throw ProgramEnd({ErrorNotice(kind.unreadableLine + QStringLiteral("\rHost: ") + s.host + QStringLiteral("\rPort: ")
                                  + QString::number(s.port) + QStringLiteral("\rusername: ") + s.user
                                  + QStringLiteral("\rdatabase: ") + s.database)});
}

void EndIfNewer(const QString &stored, const DatabaseKind &kind)
{
    // Equal versions pass; only a stored version sorting after the program's ends the run.
    if (!VersionLess(ProgramVersion(), stored))
        return;
    throw ProgramEnd({ErrorNotice(kind.newerTextStart + stored + QStringLiteral(") készült. Kérem frissítse a programot!"))});
}

void RecordVersion(const QSqlDatabase &database, const QString &table, const QString &version)
{
    // A plain UPDATE by name: if either row is absent, that value is not stored.
    const QString sql = QStringLiteral("UPDATE %1 SET bucket_value = ? WHERE bucket_name = ?").arg(db::QuoteName(table));
    db::Exec(database, sql, {version, QStringLiteral("Omnar_database_version")});
    db::Exec(database, sql, {ProgramVersion(), QStringLiteral("Omnar_version")});
    Pause(1000);
}

void RunSteps(const QSqlDatabase &database, const QString &table, const QString &stored, const QString &target,
              const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        const QString version = QString::fromLatin1(step.version);
        // Steps are taken in list order and not sorted, so the list must already be ascending.
        if (!StepRuns(stored, version, target))
            continue;
        step.action();
        // Recorded only after the action returns. A throwing action leaves the previous step
        // recorded, so the next run starts again at this step.
        RecordVersion(database, table, version);
        if (step.pauseAfterRecordMs > 0)
            Pause(step.pauseAfterRecordMs);
    }
}

} // namespace upgrade
