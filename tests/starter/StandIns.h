#pragma once

#include "starter/ServerSetup.h"
#include "starter/StarterSteps.h"

#include <QList>
#include <QStringList>

#include <functional>

// Stands in for the local database server: answers as the test sets it up and records
// the calls it gets.
class RecordingServer final : public ServerSetup {
public:
    int currentState = NotInstalled;
    bool startSucceeds = true;
    bool beginSucceeds = true;
    int pendingPolls = 0; // polls that answer Pending before the installation is done
    bool installFails = false;
    std::function<void()> onPoll; // runs at every poll (a test acting meanwhile)
    QStringList calls;
    QString password = QStringLiteral("Helyi7jelszo");

    QString rootPassword() const override { return password; }

    int state() override
    {
        calls << "state";
        return currentState;
    }
    bool start(QString *error) override
    {
        calls << "start";
        if (!startSucceeds) {
            *error = "A szerver nem indult el.";
            return false;
        }
        currentState = Running;
        return true;
    }
    bool beginInstall(QString *error) override
    {
        calls << "beginInstall";
        if (!beginSucceeds)
            *error = "A telepítő nem található.";
        return beginSucceeds;
    }
    Install pollInstall(QString *error) override
    {
        calls << "poll";
        if (onPoll)
            onPoll();
        if (pendingPolls > 0) {
            --pendingPolls;
            return Install::Pending;
        }
        if (installFails) {
            *error = "A telepítés nem sikerült.";
            return Install::Failed;
        }
        currentState = Stopped;
        return Install::Done;
    }
};

// Records the main program's starts instead of starting it.
class RecordingLauncher {
public:
    QList<QStringList> launches;

    StarterSteps::Launcher launcher()
    {
        return [this](const QStringList &arguments, QString *) {
            launches << arguments;
            return true;
        };
    }
};
