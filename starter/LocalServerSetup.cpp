/*
 * Connects LocalDbServer to the wizard's ServerSetup interface and prepares a launch. The root
 * password is planned from the parameter file before the server starts and committed to it only
 * after a successful start, so a failed start leaves the file's password sections as they were.
 * PrepareServerForLaunch builds a temporary setup only when the file's kozos section names this
 * machine.
 */
#include "starter/LocalServerSetup.h"

#include "core/platform/IniFile.h"
#include "core/platform/ServerDefaults.h"
#include "starter/RootPassword.h"


LocalServerSetup::LocalServerSetup(const QString &baseDir, int port, QString parameterFile)
    : m_server(baseDir, port, QString())
    , m_parameterFile(std::move(parameterFile))
{
}

int LocalServerSetup::state()
{
    // An install check comes first, so a running server without system tables in its data
    // directory is reported as NotInstalled.
    if (!m_server.isInstalled())
        return NotInstalled;
    return m_server.isRunning() ? Running : Stopped;
}

bool LocalServerSetup::start(QString *error)
{
    RootPasswordPlan plan;
    if (!PlanRootPassword(m_parameterFile, m_server.port(), &plan, error))
        return false;
    m_server.setRootPassword(plan.password);
    m_server.setFormerPasswords(plan.former);
    return m_server.start(error) && CommitRootPassword(m_parameterFile, m_server.port(), plan.password, error);
}

bool LocalServerSetup::beginInstall(QString *error)
{
    return m_server.beginInstall(error);
}

ServerSetup::Install LocalServerSetup::pollInstall(QString *error)
{
    switch (m_server.pollInstall(error)) {
    case LocalDbServer::InstallProgress::Pending:
        return Install::Pending;
    case LocalDbServer::InstallProgress::Done:
        return Install::Done;
    case LocalDbServer::InstallProgress::Failed:
        break;
    }
    return Install::Failed;
}

bool PrepareServerForLaunch(const QString &parameterFile, const QString &baseDir, QString *error)
{
    const IniFile parameters(parameterFile);
    const QString section = QStringLiteral("kozos");
    // A remote host needs nothing started here, which counts as success.
    if (!IsLocalHost(parameters.readString(section, QStringLiteral("Host"), QString::fromLatin1(server_defaults::kHost))))
        return true;
    const int port = parameters.readInteger(section, QStringLiteral("Port"), server_defaults::kPort);
    LocalServerSetup server(baseDir, port, parameterFile);
    return server.start(error);
}
