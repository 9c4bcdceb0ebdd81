/*
 * Gives each test its own condominium database by copying a template database. The template is
 * created from the creation script at most once per process, under a named lock on the server, so
 * that parallel test processes do not create it twice. Each ScratchEstate then copies the
 * template's tables and rows under a new name and opens a connection whose name carries a fresh
 * UUID. The seed helpers insert all their rows in one multi-row statement.
 */
#include "tests/support/ScratchEstate.h"

#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/platform/ProgramValues.h"

#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

namespace {

// Made from the creation script once per server (that is, once per test run); every
// condominium of a test is a copy of it, which takes a fraction of the script's time.
const QString kTemplate = QStringLiteral("omnar_estate_template");
const QString kTemplateLock = QStringLiteral("omnar_estate_template");

void EnsureTemplate(const QSqlDatabase &server)
{
    // made holds only for this process; another process can still reach the creation, hence the
    // server lock and the existence check.
    static bool made = false;
    if (made)
        return;
    // Waits up to 600 seconds for the lock; a second process blocks here until the first has
    // finished, then finds the template in place.
    db::Exec(server, QStringLiteral("SELECT GET_LOCK(?, 600)"), {kTemplateLock});
    try {
        if (!db::DatabaseExists(server, kTemplate))
            CreateEstateDatabase(server, kTemplate, 100001, ProgramVersion(), DbVersion, 1);
    } catch (...) {
        // The lock is released on failure too, so no other process waits out the timeout; made
        // stays false, so the next estate tries again.
        db::Exec(server, QStringLiteral("SELECT RELEASE_LOCK(?)"), {kTemplateLock});
        throw;
    }
    db::Exec(server, QStringLiteral("SELECT RELEASE_LOCK(?)"), {kTemplateLock});
    made = true;
}

// A copy of the template under `name`; the server connection's default database is the copy
// afterwards, as after a creation.
void CopyTemplate(const QSqlDatabase &server, const QString &name)
{
    const QString from = db::QuoteName(kTemplate);
    const QString to = db::QuoteName(name);
    QStringList tables;
    // Only base tables are copied. CREATE TABLE LIKE takes the column definitions and indexes, and
    // INSERT … SELECT takes the seed rows.
    QSqlQuery list = db::Exec(server, QStringLiteral("SHOW FULL TABLES FROM %1 WHERE Table_type = 'BASE TABLE'").arg(from));
    while (list.next())
        tables << list.value(0).toString();
    db::Exec(server, QStringLiteral("CREATE DATABASE %1 CHARACTER SET latin2 COLLATE latin2_general_ci").arg(to));
    for (const QString &table : tables) {
        const QString quoted = db::QuoteName(table);
        db::Exec(server, QStringLiteral("CREATE TABLE %1.%2 LIKE %3.%2").arg(to, quoted, from));
        db::Exec(server, QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3.%2").arg(to, quoted, from));
    }
    // Leaves the copy as the connection's default database, as CreateEstateDatabase would.
    db::Exec(server, QStringLiteral("USE %1").arg(to));
}

} // namespace

ScratchEstate::ScratchEstate()
    : m_name(m_scratch.name(QStringLiteral("estate")))
    , m_connection(QStringLiteral("estate_") + QUuid::createUuid().toString(QUuid::Id128))
{
    EnsureTemplate(m_scratch.server());
    CopyTemplate(m_scratch.server(), m_name);
    db::ConnectionSettings settings = TestServerSettings();
    settings.database = m_name;
    db::Connect(m_connection, settings);
}

ScratchEstate::~ScratchEstate()
{
    db::Drop(m_connection);
}

QSqlDatabase ScratchEstate::db() const
{
    // false: the connection was opened in the constructor and is not opened again here.
    return QSqlDatabase::database(m_connection, false);
}

void ScratchEstate::exec(const QString &sql, const QVariantList &values) const
{
    db::Exec(db(), sql, values);
}

namespace {

void SeedNamedRows(const ScratchEstate &estate, const QString &insert, const QList<NamedRow> &rows)
{
    QStringList places;
    QVariantList values;
    for (const NamedRow &row : rows) {
        // For two rows the statement ends "VALUES (?, ?), (?, ?)", and values holds id1, name1,
        // id2, name2 in the placeholders' order.
        places << QStringLiteral("(?, ?)");
        values << row.id << row.name;
    }
    estate.exec(insert + places.join(QStringLiteral(", ")), values);
}

} // namespace

void ScratchEstate::seedPartners(const QList<NamedRow> &partners) const
{
    SeedNamedRows(*this, QStringLiteral("INSERT INTO partner (partner_id, partner_nev) VALUES "), partners);
}

void ScratchEstate::seedUnits(const QList<NamedRow> &units) const
{
    SeedNamedRows(*this, QStringLiteral("INSERT INTO albetetek (albetet_id, albetet_nev) VALUES "), units);
}
