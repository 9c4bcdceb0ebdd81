/*
 * Names the folder and socket of the installation's own database server, and tells whether a host
 * name or a folder fits it.
 */
#include "core/platform/LocalServerPlace.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

QString LocalServerBaseDir()
{
    const QString overridden = qEnvironmentVariable("OMNAR_DATA_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Omnar/mysql");
}

QString LocalServerSocket(const QString &baseDir)
{
    return baseDir + QStringLiteral("/mysqld.sock");
}

bool IsLocalHost(const QString &host)
{
    const QString name = host.trimmed();
    // Only these three spellings count; "::1" and other names for this machine do not.
    return name.isEmpty() || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || name == QLatin1String("127.0.0.1");
}

bool IsOwnerOnlyFolder(const QString &path)
{
    struct stat status {};
    // lstat does not follow a link, so a link fails the directory test. The 077 mask covers every
    // group and other permission bit.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}
