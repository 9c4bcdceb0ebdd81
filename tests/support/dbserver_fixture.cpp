// Starts (start INFO) or stops (stop INFO) the private database server of a test run.
// INFO is a file that receives the server's folder and port for the tests to read.
#include "core/platform/ServerDefaults.h"
#include "starter/LocalDbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("start") && args[1] != QLatin1String("stop"))) {
        std::fprintf(stderr, "usage: dbserver_fixture start|stop INFO\n");
        return 2;
    }
    QFile info(args[2]);
    if (args[1] == QLatin1String("stop")) {
        if (!info.open(QIODevice::ReadOnly))
            return 0;
        const QStringList lines = QString::fromUtf8(info.readAll()).split('\n');
        info.close();
        if (lines.size() < 2)
            return 0;
        LocalDbServer server(lines[0], lines[1].toInt(), QString::fromLatin1(server_defaults::kRootPassword));
        QString error;
        const bool stopped = server.stop(&error);
        if (stopped)
            QDir(lines[0]).removeRecursively();
        QFile::remove(args[2]);
        if (!stopped)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return stopped ? 0 : 1;
    }

    // A short path: the server's socket lives in it.
    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/omnar-testdb-XXXXXX"));
    base.setAutoRemove(false);
    QString error;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = LocalDbServer::freePort();
        LocalDbServer server(base.path(), port, QString::fromLatin1(server_defaults::kRootPassword));
        if (server.start(&error)) {
            if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                server.stop();
                std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
                return 1;
            }
            QTextStream(&info) << base.path() << '\n' << port << '\n';
            std::printf("database server on port %d in %s\n", port, qPrintable(base.path()));
            return 0;
        }
        server.stop();
    }
    std::fprintf(stderr, "%s\n", qPrintable(error));
    QDir(base.path()).removeRecursively();
    return 1;
}
