#pragma once

#include "starter/LocalDbServer.h"
#include "starter/ServerSetup.h"

// The wizard's server: our own MariaDB server with its data under baseDir.
class LocalServerSetup final : public ServerSetup {
public:
    LocalServerSetup(const QString &baseDir, int port, const QString &rootPassword);

    int state() override;
    bool start(QString *error) override;
    bool beginInstall(QString *error) override;
    Install pollInstall(QString *error) override;

    LocalDbServer &server() { return m_server; }

private:
    LocalDbServer m_server;
};

// Where the local server keeps its data: $OMNAR_DATA_DIR, or Omnar/mysql in the user's
// data folder ($XDG_DATA_HOME, by default ~/.local/share).
QString DefaultServerBaseDir();

// Whether a host name means this machine.
bool IsLocalHost(const QString &host);

// Before the main program starts on an existing parameter file: when its [kozos] section
// names this machine and nothing answers on that port yet, our server is started there
// (its data directory created when missing). A server of another program on the port is
// left alone. Returns false with a message in *error.
bool PrepareServerForLaunch(const QString &parameterFile, const QString &baseDir, QString *error);
