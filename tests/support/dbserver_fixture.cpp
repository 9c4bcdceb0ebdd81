// Starts (start INFO) or stops (stop INFO) the private database server of a test run.
// INFO is a file that receives the server's folder and port for the tests to read.
//
// INFO names the server from before it starts until it has stopped, so that no server runs
// unnamed, wherever a run was cut short. A start first stops the server INFO names (CTest runs
// the start again for every repetition of --repeat, and a run cut short leaves its server
// behind), so one server runs per INFO however often it is started; a stop stops the server
// INFO names, removes its folder and then INFO. A server that will not stop stays named.
#include "core/platform/ServerDefaults.h"
#include "starter/LocalDbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The folders this program makes, and the only ones it removes.
const QString kFolderPrefix = QStringLiteral("omnar-testdb-");

QString Password()
{
    return QString::fromLatin1(server_defaults::kRootPassword);
}

bool WriteInfo(const QString &infoPath, const QString &folder, int port)
{
    QSaveFile info(infoPath);
    return info.open(QIODevice::WriteOnly) && info.write((folder + '\n' + QString::number(port) + '\n').toUtf8()) >= 0
        && info.commit();
}

// Stops the server INFO names, removes its folder and then INFO. False, with INFO kept, when
// the server does not stop.
bool StopNamed(const QString &infoPath, QString *error)
{
    QFile info(infoPath);
    if (!info.exists())
        return true;
    if (!info.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(infoPath);
        return false;
    }
    const QStringList lines = QString::fromUtf8(info.readAll()).split('\n');
    info.close();
    const QString folder = lines.value(0).trimmed();
    if (!folder.isEmpty()) {
        LocalDbServer server(folder, lines.value(1).toInt(), Password());
        if (!server.stop(error))
            return false;
        if (QFileInfo(folder).fileName().startsWith(kFolderPrefix))
            QDir(folder).removeRecursively();
    }
    QFile::remove(infoPath);
    return true;
}

int Fail(const QString &error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("start") && args[1] != QLatin1String("stop"))) {
        std::fprintf(stderr, "usage: dbserver_fixture start|stop INFO\n");
        return 2;
    }
    const QString infoPath = args[2];
    QString error;
    if (!StopNamed(infoPath, &error))
        return Fail(error);
    if (args[1] == QLatin1String("stop"))
        return 0;

    // A short path: the server's socket lives in it.
    QTemporaryDir base(QDir::tempPath() + '/' + kFolderPrefix + QStringLiteral("XXXXXX"));
    if (!base.isValid())
        return Fail(QStringLiteral("cannot make a folder in %1").arg(QDir::tempPath()));
    base.setAutoRemove(false);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = LocalDbServer::freePort();
        if (!WriteInfo(infoPath, base.path(), port)) {
            QDir(base.path()).removeRecursively();
            return Fail(QStringLiteral("cannot write %1").arg(infoPath));
        }
        LocalDbServer server(base.path(), port, Password());
        if (server.start(&error)) {
            std::printf("database server on port %d in %s\n", port, qPrintable(base.path()));
            return 0;
        }
        server.stop();
    }
    QString stopError;
    if (!StopNamed(infoPath, &stopError))
        error += '\n' + stopError;
    return Fail(error);
}
