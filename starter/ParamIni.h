#pragma once

#include "core/platform/ParameterFile.h"

#include <QString>

// The parameter file beside the starter: the main program reads it from the same folder.
QString ParameterFilePath(const QString &exeDir);

// The values the wizard writes for a server on this machine: localhost, the local server's
// port, root and the installation's root password.
ServerParams LocalConnection(const QString &rootPassword);

// Writes the [kozos], [estate] and [config] sections with these values and the fixed
// database names, each password scrambled anew; every other key of the file stays.
// False when the file cannot be written; error then receives why a value was refused, if one was.
bool WriteParamIni(const QString &path, const ServerParams &values, QString *error = nullptr);
