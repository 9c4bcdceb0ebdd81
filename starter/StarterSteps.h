#pragma once

#include "core/platform/ParameterFile.h"
#include "starter/ServerSetup.h"

#include <QString>
#include <QStringList>

#include <functional>

// The texts of the fields on the wizard's page for a server on another machine.
struct ConnectionFields {
    QString host;
    QString port;
    QString user;
    QString password;
};

// What the starter's wizard does behind its buttons: find, install or start the server,
// test a connection, write the parameter file and start the main program. The window
// only switches pages and moves its progress bars.
class StarterSteps {
public:
    // Starts the main program with these arguments; false with a message in *error.
    using Launcher = std::function<bool(const QStringList &arguments, QString *error)>;

    StarterSteps(QString exeDir, QStringList arguments, ServerSetup &server, Launcher launcher);

    enum class LocalOutcome {
        Launched, // the parameter file is written and the main program started
        Install,  // the server has to be installed first
        Stay,     // an error box was shown; the wizard stays where it is
    };
    // "Ezen a gépen fut": a running server is used, a stopped one started.
    LocalOutcome useLocalServer();

    // Begins the installation; false (after an error box) when it cannot begin.
    bool beginInstall();
    // Polls the installation once a period until it is done or failed, or stop() asks to
    // give up (then Pending). tick() is called before every poll.
    ServerSetup::Install watchInstall(const std::function<void()> &tick, const std::function<bool()> &stop);

    // After the installation: starts the server, writes the parameter file and starts the
    // main program. progress() gets the position of a bar of kStartSteps steps.
    bool finishLocal(const std::function<void(int)> &progress);

    // "Kapcsolat tesztelése" and "Befejezés" of the page for another machine.
    void testConnection(const ConnectionFields &fields);
    bool finishRemote(const ConnectionFields &fields);

    QString parameterFilePath() const;

    static constexpr int kInstallPollMs = 1000;
    static constexpr int kInstallSteps = 14;
    static constexpr int kStartSteps = 12;

private:
    bool writeParameters(const ServerParams &values);
    void launch();

    QString m_exeDir;
    QStringList m_arguments;
    ServerSetup &m_server;
    Launcher m_launcher;
};

// The road without the wizard: the server for the parameter file beside the starter is made
// ready (see PrepareServerForLaunch), then the main program started. An error box tells why
// not, and false is returned.
bool LaunchWithParameterFile(const QString &exeDir, const QStringList &arguments, const QString &serverDir,
                             const StarterSteps::Launcher &launcher);

// The wizard's own message box: caption "Információ", information icon, one "OK".
void ShowStarterMessage(const QString &text);

extern const char *const kServiceStartFailedText;
extern const char *const kServerInstallErrorText;
extern const char *const kConnectionTestOkText;
extern const char *const kConnectionTestFailedText;
extern const char *const kConnectionFailedText;
