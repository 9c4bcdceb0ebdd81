#include "core/db/DatabaseSetup.h"

#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/db/EstateIndexes.h"
#include "core/db/SqlScript.h"

#include <QFile>
#include <QSqlQuery>

// The scripts live in a resource of this static library; registering it here makes
// the linker keep it in every program that creates databases.
static void InitSchemaResources()
{
    Q_INIT_RESOURCE(schemas);
}

namespace dbsetup {

namespace {

constexpr int kTableCountConfig = 3;
constexpr int kTableCountCommon = 8;
constexpr int kTableCountEstate = 31;
constexpr int kMaxPolls = 30;
constexpr int kPollPauseMs = 1000;

int TableCount(const QSqlDatabase &server, const QString &name)
{
    QSqlQuery tables = db::Exec(server, QStringLiteral("SHOW TABLES FROM %1").arg(db::QuoteName(name)));
    int count = 0;
    while (tables.next())
        ++count;
    return count;
}

void DropQuietly(const QSqlDatabase &server, const QString &name)
{
    try {
        db::Exec(server, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db::QuoteName(name)));
    } catch (const db::DbError &) {
        // The original error is the one worth reporting.
    }
}

bool CreateKind(const QSqlDatabase &server, const QString &name, const QString &resource,
                const QString &namePlaceholder, QMap<QString, QString> values, int tableCount)
{
    db::QuoteName(name); // refuses an unsafe name before anything happens
    values.insert(namePlaceholder, name);
    const QString script = sqlscript::FillPlaceholders(LoadScript(resource), values);
    return CreateFromScript(server, name, script, tableCount, kMaxPolls);
}

QMap<QString, QString> VersionValues(const QString &programVersion, const QString &dbVersion, qint64 installationId)
{
    return {
        {QStringLiteral("##CURRENT_Omnar_VERSION"), programVersion},
        {QStringLiteral("##CURRENT_DB_VERSION"), dbVersion},
        {QStringLiteral("##CURRENT_Omnar_ID"), QString::number(installationId)},
    };
}

} // namespace

QString LoadScript(const QString &resource)
{
    static const bool registered = (InitSchemaResources(), true);
    Q_UNUSED(registered);
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Hiányzó adatbázis-létrehozó szkript: %1").arg(resource));
    return QString::fromUtf8(file.readAll());
}

bool CreateFromScript(const QSqlDatabase &server, const QString &name, const QString &script, int tableCount,
                      int maxPolls)
{
    const QString quoted = db::QuoteName(name);
    if (db::DatabaseExists(server, name))
        return false;
    // Fails on its own when another program created the name meanwhile; that
    // database is not ours to drop.
    db::Exec(server, QStringLiteral("CREATE DATABASE %1 CHARACTER SET latin2 COLLATE latin2_general_ci").arg(quoted));
    try {
        sqlscript::Run(server, script);
        int found = TableCount(server, name);
        for (int poll = 1; found != tableCount; ++poll) {
            if (poll >= maxPolls)
                throw db::DbError(QStringLiteral("Nem sikerült létrehozni a(z) %1 adatbázist: %2 tábla helyett %3 "
                                                 "készült el %4 ellenőrzés alatt.")
                                      .arg(name)
                                      .arg(tableCount)
                                      .arg(found)
                                      .arg(maxPolls));
            Pause(kPollPauseMs);
            found = TableCount(server, name);
        }
    } catch (...) {
        DropQuietly(server, name);
        throw;
    }
    return true;
}

} // namespace dbsetup

bool CreateConfigDatabase(const QSqlDatabase &server, const QString &name, const QString &programVersion,
                          const QString &dbVersion, qint64 installationId)
{
    return dbsetup::CreateKind(server, name, QStringLiteral(":/sql/config.sql"), QStringLiteral("##CONFIG_DB_NAME"),
                               dbsetup::VersionValues(programVersion, dbVersion, installationId),
                               dbsetup::kTableCountConfig);
}

bool CreateCommonDatabase(const QSqlDatabase &server, const QString &name, const QString &programVersion,
                          const QString &dbVersion, qint64 installationId)
{
    return dbsetup::CreateKind(server, name, QStringLiteral(":/sql/common.sql"), QStringLiteral("##COMMON_DB_NAME"),
                               dbsetup::VersionValues(programVersion, dbVersion, installationId),
                               dbsetup::kTableCountCommon);
}

bool CreateEstateDatabase(const QSqlDatabase &server, const QString &name, qint64 estateId,
                          const QString &programVersion, const QString &dbVersion, qint64 installationId)
{
    QMap<QString, QString> values = dbsetup::VersionValues(programVersion, dbVersion, installationId);
    values.insert(QStringLiteral("##ESTATE_ID"), QString::number(estateId));
    if (!dbsetup::CreateKind(server, name, QStringLiteral(":/sql/estate.sql"), QStringLiteral("##ESTATE_DB_NAME"),
                             values, dbsetup::kTableCountEstate))
        return false;
    try {
        EnsureEstateIndexes(server); // the new database is the connection's default one now
    } catch (...) {
        dbsetup::DropQuietly(server, name);
        throw;
    }
    return true;
}
