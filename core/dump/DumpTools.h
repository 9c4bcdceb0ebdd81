#pragma once

#include "core/db/Db.h"

#include <QString>
#include <QStringList>

#include <functional>

// The database server's command-line tool that writes dumps, started without a shell. The connection's password never stands on their command line nor in a file of
// any folder: each run hands the tool an anonymous memory file (mode 0600) through an
// inherited descriptor. A tool is killed when the program ends, however it ends.

inline constexpr const char *kDumpTool = "mariadb-dump";

// Called now and then while a tool runs, so the window can show progress.
using ProgressDot = std::function<void()>;

// The tool's full path as found on PATH, or "" when it is not installed.
QString FindTool(const QString &name);

// The option file that gives a tool the connection: section [client] with user, password and,
// for the local server, its socket (see db::Configure), else host, port and TCP as the protocol;
// no folder to load authentication methods from. Values are quoted and escaped as the client
// library reads them back.
QString ClientOptionText(const db::ConnectionSettings &settings);

struct ToolRun {
    bool ok = false;
    int exitCode = -1;
    QString error;   // "Hibakód: " + the exit code or why it did not start, then the tool's messages
    QString command; // the program and its arguments, for traces (no password in it)
};

// Runs program with the connection's option file and the arguments, its standard input read
// from inputFile when one is given, and waits for its end through the program's pause,
// calling dot about every 3 seconds. A start failure or an exit code other than 0 fails, and
// so does a local server whose socket may not be used (db::LocalSocketRefusal).
ToolRun RunTool(const QString &program, const QStringList &arguments, const db::ConnectionSettings &settings,
                const QString &inputFile = {}, const ProgressDot &dot = {});
