#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A local FTP server (python3-pyftpdlib) on 127.0.0.1 and a free port, with one user who
// reads a temporary folder of its own. It stops when the object goes.
class LocalFtpServer {
public:
    // How the server answers SIZE: with the file's size; refused for files without an
    // extension, the programs (their size stays unknown); or with a size larger than the file
    // (a transfer that breaks off).
    enum class SizeReply { True, Refused, Larger };

    explicit LocalFtpServer(SizeReply sizes);
    LocalFtpServer(QString user = QStringLiteral("frissito"), QString password = QStringLiteral("Titok42"),
                   SizeReply sizes = SizeReply::True);
    ~LocalFtpServer();

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }

    // Puts a file into the login folder.
    void put(const QString &name, const QByteArray &bytes) const;

    // The FTP client's route from "host:21" to this server.
    QString routeFrom(const QString &host) const;

private:
    QString m_user;
    QString m_password;
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};

// Routes the FTP client's connections for the host names to the servers while it lives.
class FtpRoutes {
public:
    explicit FtpRoutes(const QStringList &routes);
    ~FtpRoutes();
};

// A port on 127.0.0.1 where nothing listens.
quint16 ClosedLocalPort();
