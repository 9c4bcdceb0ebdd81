#pragma once

#include "core/platform/LocalServerPlace.h"
#include "starter/LocalDbServer.h"
#include "starter/ServerSetup.h"

// The wizard's server: our own MariaDB server with its data under baseDir, its root password
// the installation's own, kept in the parameter file.
class LocalServerSetup final : public ServerSetup {
public:
    LocalServerSetup(const QString &baseDir, int port, QString parameterFile);

    int state() override;
    // Starts the server or takes ours that runs, with the installation's root password (made
    // or changed here, see RootPassword.h); an existing parameter file gets it.
    bool start(QString *error) override;
    QString rootPassword() const override { return m_server.rootPassword(); }
    bool beginInstall(QString *error) override;
    Install pollInstall(QString *error) override;

    LocalDbServer &server() { return m_server; }

private:
    LocalDbServer m_server;
    QString m_parameterFile;
};

// Before the main program starts on an existing parameter file: when its [kozos] section
// names this machine, our server is started there (its data directory created when missing)
// or, when it runs, taken; either way with the installation's root password. Anything else
// listening on that port is refused. Returns false with a message in *error.
bool PrepareServerForLaunch(const QString &parameterFile, const QString &baseDir, QString *error);
