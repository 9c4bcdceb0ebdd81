/*
 * Prepares a working folder like an installed program's. Its parameter file points the common,
 * estate and config servers all at the test server, with scratch names for the common and config
 * databases. A placeholder updater file sits next to it. Data modules are then opened on this
 * folder.
 */
#include "tests/support/TestDataModule.h"

#include "core/platform/ParameterFile.h"
#include "core/update/UpdateDownloads.h"

#include <QDir>
#include <QFile>

TestWorkDir::TestWorkDir(const ScratchDatabases &scratch)
    : m_configDb(scratch.name(QStringLiteral("config")))
    , m_commonDb(scratch.name(QStringLiteral("common")))
{
    const db::ConnectionSettings server = TestServerSettings();
    ProgramParameters parameters;
    parameters.kozos = ServerParams{server.host, server.port, server.user, server.password};
    parameters.estate = parameters.kozos;
    parameters.config = parameters.kozos;
    parameters.commonDbName = m_commonDb;
    parameters.estateDbPrefix = QStringLiteral("_haz_");
    parameters.configDbName = m_configDb;
    WriteParameterFile(QDir(m_dir.path()).filePath(QString::fromLatin1(kParameterFileName)), parameters);
    // An installed updater, so that the start-up does not fetch it from the update servers.
    QFile updater(QDir(m_dir.path()).filePath(QString::fromLatin1(kUpdaterFileName)));
    if (updater.open(QIODevice::WriteOnly))
        updater.resize(kUpdaterMinimumSize + 1);
}

std::unique_ptr<TdmPartner> TestWorkDir::dataModule(QStringList arguments) const
{
    // Without arguments the data module starts with updates off and the scratch common database
    // named.
    if (arguments.isEmpty())
        arguments = {QStringLiteral("-noupdate"), m_commonDb};
    return std::make_unique<TdmPartner>(m_dir.path(), arguments);
}

std::unique_ptr<TdmPartner> TestWorkDir::dataModuleOn(const QString &estateDb) const
{
    auto dm = dataModule();
    dm->currentEstate.db = estateDb;
    QString error;
    // A failed connection becomes a DbError carrying the connection's message, so the test stops
    // at setup.
    if (!dm->connect(TdmPartner::dbEstate, &error))
        throw db::DbError(error);
    return dm;
}
