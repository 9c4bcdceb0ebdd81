#include "tests/support/ScratchEstate.h"

#include "core/DatabaseSetup.h"
#include "core/Db.h"

#include <QUuid>

ScratchEstate::ScratchEstate()
    : m_name(m_scratch.name(QStringLiteral("estate")))
    , m_connection(QStringLiteral("estate_") + QUuid::createUuid().toString(QUuid::Id128))
{
    CreateEstateDatabase(m_scratch.server(), m_name, 100001, QStringLiteral("1.3.9.7"), QStringLiteral("1.3.9.7"), 1);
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
    return QSqlDatabase::database(m_connection, false);
}

void ScratchEstate::exec(const QString &sql, const QVariantList &values) const
{
    db::Exec(db(), sql, values);
}
