#pragma once

#include "core/platform/ParameterFile.h"

#include <QString>

// The port field read as a whole number of a TCP port (1 to 65535). Returns false with
// the conversion's message in *error.
bool ParsePort(const QString &text, int *port, QString *error);

// Connects to the server (no database, compressed, 5-second connect time-out) and
// disconnects. Returns false with the server's message in *error.
bool TryConnect(const ServerParams &values, QString *error);
