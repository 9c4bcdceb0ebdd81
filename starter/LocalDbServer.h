#pragma once

#include <QString>

// The local database server that the starter runs and the tests use: one data
// directory, one port, the configuration the program relies on.
class LocalDbServer {
public:
    LocalDbServer(QString baseDir, int port, QString rootPassword);

    // Folder layout under baseDir: my.cnf, data/, mysqld.pid, mysqld.sock, error.log.
    QString configPath() const;
    QString dataDir() const;
    QString pidPath() const;
    QString socketPath() const;
    QString errorLogPath() const;
    int port() const { return m_port; }

    // Creates the data directory when missing, writes the configuration, starts the
    // server detached, waits until it accepts connections and sets the root password
    // on every root account. Returns false with a message in *error.
    bool start(QString *error, int waitSeconds = 60);

    // Whether our server (its pid file names a live process) is running.
    bool isRunning() const;

    // Stops the server and waits (bounded) until it is gone.
    bool stop(QString *error = nullptr, int waitSeconds = 60);

    // Whether something accepts TCP connections on 127.0.0.1:port.
    static bool portInUse(int port);
    // A port that was free a moment ago.
    static int freePort();

private:
    bool writeConfig(QString *error) const;
    bool installDataDir(QString *error) const;
    bool waitForServer(QString *error, int waitSeconds) const;
    bool setRootPasswords(QString *error) const;
    qint64 runningPid() const;
    void removeStaleFiles() const;

    QString m_baseDir;
    int m_port;
    QString m_rootPassword;
};
