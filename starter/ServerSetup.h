#pragma once

#include <QString>

// What the starter's wizard asks of the database server on this machine. The program uses
// LocalServerSetup; tests put a stand-in in its place.
class ServerSetup {
public:
    // The server's state in the numbering the wizard reports in its error box.
    enum State : int { NotInstalled = 0, Stopped = 1, Running = 4 };
    enum class Install { Pending, Done, Failed };

    virtual ~ServerSetup() = default;

    virtual int state() = 0;
    // Starts the installed server, or takes the running one, and waits until it answers with
    // the root password set.
    virtual bool start(QString *error) = 0;
    // The root password the server has after start().
    virtual QString rootPassword() const = 0;
    // Begins creating the server's data directory; the caller polls with pollInstall.
    virtual bool beginInstall(QString *error) = 0;
    virtual Install pollInstall(QString *error) = 0;
};
