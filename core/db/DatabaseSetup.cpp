/*
 * Creates the configuration, common and condominium databases from SQL scripts kept as Qt
 * resources. Each public Create function fills the script's placeholders through CreateKind and
 * hands it to CreateFromScript. That function takes the server-wide creation lock and refuses a
 * name that already exists. It then creates the database carrying the unfinished mark as its
 * comment, runs the script, and counts tables until the expected number appears. Last, it clears
 * the mark; on any failure it drops the database and rethrows. DropIfUnfinished uses the same mark
 * and lock to tell a leftover of a killed program from a database another connection is still
 * making.
 */
#include "core/db/DatabaseSetup.h"

#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/db/EstateIndexes.h"
#include "core/db/RowReader.h"
#include "core/db/SqlScript.h"

#include <QFile>
#include <QSqlQuery>

// The scripts live in a resource of this static library; registering it here makes
// the linker keep it in every program that creates databases.
static void InitSchemaResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper stands outside
    // dbsetup.
    Q_INIT_RESOURCE(schemas);
}

namespace dbsetup {

namespace {

constexpr int kTableCountConfig = 3;
constexpr int kTableCountCommon = 8;
constexpr int kTableCountEstate = 31;
// With kPollPauseMs this allows about 30 seconds for all tables to appear.
constexpr int kMaxPolls = 30;
constexpr int kCreationLockWaitSeconds = 30;
constexpr int kPollPauseMs = 1000;

// Counts the rows of SHOW TABLES. QuoteName throws on a name that fails db::IsSafeName.
int TableCount(const QSqlDatabase &server, const QString &name)
{
    QSqlQuery tables = db::Exec(server, QStringLiteral("SHOW TABLES FROM %1").arg(db::QuoteName(name)));
    int count = 0;
    while (tables.next())
        ++count;
    return count;
}

// The drop error is swallowed so that the exception being handled by the caller is the one
// rethrown.
void DropQuietly(const QSqlDatabase &server, const QString &name)
{
    try {
        db::Exec(server, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db::QuoteName(name)));
    } catch (const db::DbError &) {
        // The original error is the one worth reporting.
    }
}

// `values` is taken by copy, so inserting the name placeholder leaves the caller's map unchanged.
// An empty keepMark makes CreateFromScript clear the mark at the end.
bool CreateKind(const QSqlDatabase &server, const QString &name, const QString &resource,
                const QString &namePlaceholder, QMap<QString, QString> values, int tableCount,
                const QString &keepMark = {})
{
    // The returned text is discarded; the call is made only for its throw, which comes before the
    // script is even loaded.
    db::QuoteName(name); // refuses an unsafe name before anything happens
    values.insert(namePlaceholder, name);
    const QString script = sqlscript::FillPlaceholders(LoadScript(resource), values);
    return CreateFromScript(server, name, script, tableCount, kMaxPolls, keepMark);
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
    // The function-local static makes resource registration run once, on the first call, and
    // thread-safely.
    static const bool registered = (InitSchemaResources(), true);
    Q_UNUSED(registered);
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Hiányzó adatbázis-létrehozó szkript: %1").arg(resource));
    return QString::fromUtf8(file.readAll());
}

// For example, with commonDb "common1" the mark is "omnar:keszul:common1"; with none it is
// "omnar:keszul".
QString UnfinishedMark(const QString &commonDb)
{
    const QString mark = QStringLiteral("omnar:keszul");
    return commonDb.isEmpty() ? mark : mark + ':' + commonDb;
}

QString CreationLockName(const QString &name)
{
    return QStringLiteral("omnar:keszul:") + name;
}

// GET_LOCK gives 1 when taken, 0 on timeout and NULL on error; both of the last two read as false
// here.
bool TakeCreationLock(const QSqlDatabase &server, const QString &name, int waitSeconds)
{
    return db::Scalar(server, QStringLiteral("SELECT GET_LOCK(?, ?)"), {CreationLockName(name), waitSeconds}).toInt() == 1;
}

void ReleaseCreationLock(const QSqlDatabase &server, const QString &name)
{
    db::Exec(server, QStringLiteral("DO RELEASE_LOCK(?)"), {CreationLockName(name)});
}

CreationLock::CreationLock(const QSqlDatabase &server, const QString &name, int waitSeconds)
    : m_server(server)
    , m_name(name)
    , m_held(TakeCreationLock(server, name, waitSeconds))
{
}

CreationLock::~CreationLock()
{
    if (!m_held)
        return;
    // Errors are swallowed because this runs in a destructor, possibly while another exception is
    // unwinding.
    try {
        ReleaseCreationLock(m_server, m_name);
    } catch (const db::DbError &) {
        // The server frees it with the connection.
    }
}

void CreationLock::require() const
{
    if (!m_held)
        throw db::DbError(QStringLiteral("A(z) %1 adatbázist egy másik program hozza létre éppen.").arg(m_name));
}

QString DatabaseComment(const QSqlDatabase &server, const QString &name)
{
    // A missing database gives no row, so Scalar returns a null QVariant, which converts to "".
    return db::Scalar(server, QStringLiteral("SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
                      {name})
        .toString();
}

QStringList DatabasesMarked(const QSqlDatabase &server, const QString &mark)
{
    // BINARY makes the comparison exact, including letter case, whatever the collation of
    // information_schema. The names come back sorted.
    db::RowReader rows(db::Exec(server, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA "
                                                       "WHERE BINARY SCHEMA_COMMENT = ? ORDER BY SCHEMA_NAME"),
                                {mark}));
    QStringList names;
    while (rows.next())
        names << rows.text("SCHEMA_NAME");
    return names;
}

void ClearUnfinishedMark(const QSqlDatabase &server, const QString &name)
{
    db::Exec(server, QStringLiteral("ALTER DATABASE %1 COMMENT ''").arg(db::QuoteName(name)));
}

// Only the plain mark matches, so a condominium marked for a common database is never dropped
// here. The mark is read twice. The first read skips the lock when there is nothing to drop. The
// second runs under the lock, taken with no wait, because the creator may have finished and
// cleared the mark between the two steps. The lock is released by its destructor after the drop.
bool DropIfUnfinished(const QSqlDatabase &server, const QString &name)
{
    if (DatabaseComment(server, name) != UnfinishedMark())
        return false;
    const CreationLock lock(server, name, 0);
    if (!lock.held())
        return false; // still being made
    if (DatabaseComment(server, name) != UnfinishedMark())
        return false; // finished meanwhile
    db::Exec(server, QStringLiteral("DROP DATABASE %1").arg(db::QuoteName(name)));
    return true;
}

bool CreateFromScript(const QSqlDatabase &server, const QString &name, const QString &script, int tableCount,
                      int maxPolls, const QString &keepMark)
{
    // Quoting first makes an unsafe name throw before the lock is requested.
    const QString quoted = db::QuoteName(name);
    const CreationLock lock(server, name, kCreationLockWaitSeconds);
    lock.require();
    // Checked while holding the lock, so two programs using the lock cannot both pass this point
    // for the same name.
    if (db::DatabaseExists(server, name))
        return false;
    // Fails on its own when another program created the name meanwhile; that
    // database is not ours to drop.
    db::Exec(server, QStringLiteral("CREATE DATABASE %1 CHARACTER SET latin2 COLLATE latin2_general_ci COMMENT %2")
                         .arg(quoted, db::QuoteText(keepMark.isEmpty() ? UnfinishedMark() : keepMark)));
    try {
        sqlscript::Run(server, script);
        int found = TableCount(server, name);
        // Tracing maxPolls 30: the count after the script is check 1. Each loop turn with a
        // mismatch pauses and counts again, giving checks 2 to 30 after 29 pauses. At poll 30 a
        // remaining mismatch throws. With maxPolls 1, a wrong first count throws at once.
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
        if (keepMark.isEmpty())
            ClearUnfinishedMark(server, name);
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
                          const QString &programVersion, const QString &dbVersion, qint64 installationId,
                          const QString &commonDb)
{
    // The condominium script gets the same version values plus its estate identifier.
    QMap<QString, QString> values = dbsetup::VersionValues(programVersion, dbVersion, installationId);
    values.insert(QStringLiteral("##ESTATE_ID"), QString::number(estateId));
    // The indexes are part of a whole database: the mark stays until they are made.
    const QString mark = dbsetup::UnfinishedMark(commonDb);
    // The lock is taken here as well as inside CreateFromScript. Locks taken on one connection
    // nest, so it stays held through the index creation below. The existence check and the refusal
    // when another program holds the lock happen before CreateKind runs.
    const dbsetup::CreationLock lock(server, name, dbsetup::kCreationLockWaitSeconds);
    lock.require();
    // Passing the mark as keepMark makes CreateFromScript leave it in place. It is cleared below
    // only when no common database is to list the condominium.
    if (!dbsetup::CreateKind(server, name, QStringLiteral(":/sql/estate.sql"), QStringLiteral("##ESTATE_DB_NAME"),
                             values, dbsetup::kTableCountEstate, mark))
        return false;
    try {
        EnsureEstateIndexes(server); // the new database is the connection's default one now
        if (commonDb.isEmpty())
            dbsetup::ClearUnfinishedMark(server, name);
    } catch (...) {
        // Index failures drop the database too, so the rule that a creation leaves nothing behind
        // covers the indexes as well.
        dbsetup::DropQuietly(server, name);
        throw;
    }
    return true;
}
