#include "tests/support/LocalFtpServer.h"

#include "core/platform/FtpDownload.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>

namespace {

// Binds port 0 itself and prints the port it got, so no other process can take it between.
const char *const kServerScript = R"PY(
import logging, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
folder, user, password, sizes = sys.argv[1:5]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, folder, perm="elr")
class Handler(FTPHandler):
    def ftp_SIZE(self, path):
        if sizes == "refused" and "." not in os.path.basename(path):
            self.respond("502 Command not implemented.")
        elif sizes == "larger" and os.path.isfile(path):
            self.respond("213 %d" % (os.path.getsize(path) + 1000))
        else:
            FTPHandler.ftp_SIZE(self, path)
handler = Handler
handler.authorizer = authorizer
handler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";

} // namespace

LocalFtpServer::LocalFtpServer(SizeReply sizes)
    : LocalFtpServer(QStringLiteral("frissito"), QStringLiteral("Titok42"), sizes)
{
}

LocalFtpServer::LocalFtpServer(QString user, QString password, SizeReply sizes)
    : m_user(std::move(user))
    , m_password(std::move(password))
{
    // SizeReply::True maps to "true", which the script treats as neither "refused" nor "larger",
    // so SIZE answers normally.
    const char *sizeMode = sizes == SizeReply::Refused ? "refused" : sizes == SizeReply::Larger ? "larger" : "true";
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // The system's interpreter: python3-pyftpdlib installs for it, not for another python3 on the PATH.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    m_process.start(python,
                    {QStringLiteral("-c"), QString::fromUtf8(kServerScript), m_folder.path(), m_user, m_password,
                     QString::fromLatin1(sizeMode)});
    // If the process never starts, m_port stays 0 and isRunning reports false.
    if (!m_process.waitForStarted(10000))
        return;
    // Waits in steps of up to ten seconds for the script's port line. The loop also stops if the
    // process exits first.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(10000);
    // If nothing readable arrived, toUInt yields 0, which again means not running.
    m_port = static_cast<quint16>(m_process.readLine().trimmed().toUInt());
}

LocalFtpServer::~LocalFtpServer()
{
    // serve_forever does not return on its own, so a running server must be killed and then
    // reaped.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

void LocalFtpServer::put(const QString &name, const QByteArray &bytes) const
{
    WriteFile(QDir(m_folder.path()).filePath(name), bytes);
}

QString LocalFtpServer::routeFrom(const QString &host) const
{
    return QStringLiteral("%1:21:127.0.0.1:%2").arg(host).arg(m_port);
}

FtpRoutes::FtpRoutes(const QStringList &routes)
{
    SetFtpConnectTo(routes);
}

FtpRoutes::~FtpRoutes()
{
    // An empty list clears the routes, so they apply only while this object lives.
    SetFtpConnectTo({});
}

quint16 ClosedLocalPort()
{
    // Port 0 lets the system pick a free port. The probe closes when it goes out of scope, leaving
    // that port with no listener. If listen fails, serverPort returns 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
