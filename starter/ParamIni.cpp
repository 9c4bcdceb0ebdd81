/*
 * Places the parameter file beside the starter and writes the same connection values into all
 * three sections with fixed database names, leaving the file format and the scrambling to
 * WriteParameterFile.
 */
#include "starter/ParamIni.h"

#include "core/platform/ServerDefaults.h"

#include <QDir>

QString ParameterFilePath(const QString &exeDir)
{
    return QDir(exeDir).filePath(QString::fromLatin1(kParameterFileName));
}

ServerParams LocalConnection(const QString &rootPassword)
{
    return ServerParams{QString::fromLatin1(server_defaults::kHost), server_defaults::kPort,
                        QString::fromLatin1(server_defaults::kUser), rootPassword};
}

bool WriteParamIni(const QString &path, const ServerParams &values, QString *error)
{
    ProgramParameters parameters;
    // All three sections get the same host, port, user and password.
    parameters.kozos = parameters.estate = parameters.config = values;
    parameters.commonDbName = QStringLiteral("thkozos");
    parameters.estateDbPrefix = QStringLiteral("_haz_");
    parameters.configDbName = QStringLiteral("config_omnar");
    return WriteParameterFile(path, parameters, error);
}
