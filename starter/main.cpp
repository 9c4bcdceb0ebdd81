// Omnar_start: starts the local database server, then the main program from this folder.
#include "core/IniFile.h"
#include "core/ServerDefaults.h"
#include "starter/LocalDbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

QString ServerBaseDir()
{
    const QString overridden = qEnvironmentVariable("OMNAR_DATA_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Omnar/mysql");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir programs(QCoreApplication::applicationDirPath());
    const IniFile parameters(programs.filePath(QStringLiteral("Omnar_param.ini")));
    const int port = parameters.readInteger(QStringLiteral("kozos"), QStringLiteral("Port"), server_defaults::kPort);

    LocalDbServer server(ServerBaseDir(), port, QString::fromLatin1(server_defaults::kRootPassword));
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    const QStringList handOn = app.arguments().mid(1);
    if (!QProcess::startDetached(programs.filePath(QStringLiteral("Omnar")), handOn, programs.absolutePath())) {
        std::fprintf(stderr, "Az Omnar nem indítható.\n");
        return 1;
    }
    return 0;
}
