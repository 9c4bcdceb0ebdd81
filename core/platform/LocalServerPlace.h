#pragma once

#include <QString>

// Where the installation's own database server lives. The starter keeps it in a folder that
// only its owner may enter, and the programs reach it through the socket in that folder, never
// over TCP: whatever answers there was started by the folder's owner.

// The server's folder: $OMNAR_DATA_DIR, or Omnar/mysql in the user's data folder
// ($XDG_DATA_HOME, by default ~/.local/share).
QString LocalServerBaseDir();

// The socket of the server kept in baseDir.
QString LocalServerSocket(const QString &baseDir);

// Whether a host name means the installation's own server on this machine: "localhost",
// 127.0.0.1 or nothing.
bool IsLocalHost(const QString &host);

// Whether the folder is the effective user's own, not a link, and closed to everyone else.
bool IsOwnerOnlyFolder(const QString &path);
