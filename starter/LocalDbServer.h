#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// The local database server that the starter runs and the tests use: one data
// directory, one port, the configuration the program relies on. Its folder and every file
// in it are its owner's only.
class LocalDbServer {
public:
    LocalDbServer(QString baseDir, int port, QString rootPassword);
    ~LocalDbServer();
    LocalDbServer(const LocalDbServer &) = delete;
    LocalDbServer &operator=(const LocalDbServer &) = delete;

    // Folder layout under baseDir: my.cnf, data/, mysqld.pid, mysqld.sock, error.log;
    // data.new/ while a data directory is being created.
    QString configPath() const;
    QString dataDir() const;
    QString installingDir() const;
    QString pidPath() const;
    QString socketPath() const;
    QString errorLogPath() const;
    // SQL the server runs at start-up before it serves anyone (the root password), and the
    // only folder its statements may read or write files in.
    QString initFilePath() const;
    QString filesDir() const;
    int port() const { return m_port; }
    const QString &rootPassword() const { return m_rootPassword; }
    void setRootPassword(QString password) { m_rootPassword = std::move(password); }

    // Passwords root of a running server may still have (an older one of the installation):
    // start() logs in with them when the root password does not work, and changes it.
    void setFormerPasswords(QStringList passwords) { m_formerPasswords = std::move(passwords); }

    // Creates the data directory when missing, writes the configuration, starts the
    // server detached and waits until it accepts connections. Every root account has the
    // root password before the server serves its first connection. A server of ours that
    // already runs is taken and every root account given the root password; when root cannot
    // log in with it or a former one, the server is restarted, which sets it. Anything else
    // listening on the port, on IPv4 or IPv6, is refused, and no server of ours is left
    // running then. Returns false with a message in *error.
    bool start(QString *error, int waitSeconds = 60);

    // Whether our server runs: the pid file, ours, names a live process of this user that
    // is a database server started with this folder's configuration.
    bool isRunning() const;

    // Whether the data directory holds the server's system tables.
    bool isInstalled() const;

    // Creating the data directory without blocking the caller. beginInstall writes the
    // configuration and starts the installer on a folder beside the data directory;
    // pollInstall reports how it goes and, once it has finished, moves that folder into
    // place, so a data directory is either complete or absent. A data directory that is
    // already installed is never touched: beginInstall does nothing, pollInstall says Done.
    enum class InstallProgress { Pending, Done, Failed };
    bool beginInstall(QString *error);
    InstallProgress pollInstall(QString *error);

    // Stops the server and waits (bounded) until it is gone.
    bool stop(QString *error = nullptr, int waitSeconds = 60);

    // Whether anything listens on the TCP port of this machine (any address, IPv4 or IPv6).
    static bool portInUse(int port);
    // The message when another program than our server listens on the port.
    static QString portTakenMessage(int port);
    // A port that was free a moment ago.
    static int freePort();

private:
    bool writeConfig(QString *error) const;
    bool installDataDir(QString *error);
    bool moveInstalledIntoPlace(QString *error) const;
    // Waits until our server listens on the port; *foreign tells that another program does.
    bool waitForServer(QString *error, int waitSeconds, bool *foreign) const;
    bool waitForOurServer(QString *error, int waitSeconds);
    bool writeInitFile(QString *error) const;
    bool setRootPasswords(QString *error) const;
    bool checkRootPasswords(QString *error);
    bool makeFolderPrivate(QString *error) const;
    qint64 runningPid() const;
    void removeStaleFiles() const;

    QString m_baseDir;
    int m_port;
    QString m_rootPassword;
    QStringList m_formerPasswords;
    std::unique_ptr<QProcess> m_installer;
};
