/*
 * Carries out the wizard's steps and the launch without the wizard. Each step asks the ServerSetup
 * for the server's state, start or installation, then writes the parameter file through
 * writeParameters, and only after that hands the arguments on to the main program through the
 * stored launcher. Failures end in a message box shown here, so callers learn only whether to move
 * on. The message texts are defined here and declared in the header for other code to use.
 */
#include "starter/StarterSteps.h"

#include "core/platform/Clock.h"
#include "core/platform/MessageBoxes.h"
#include "starter/ConnectionTest.h"
#include "starter/LaunchParams.h"
#include "starter/LocalServerSetup.h"
#include "starter/ParamIni.h"

const char *const kServiceStartFailedText =
    "Nem sikerült elinditani a \"Omnar_mysql\" szolgáltatást! Megpróbáljuk az újratelepítést!";
const char *const kServerInstallErrorText = "Hiba az SQL szerver telepítésekor, hibakód: ";
const char *const kConnectionTestOkText = "Az adatbáziskapcsolat tesztelése sikeres!";
const char *const kConnectionTestFailedText =
    "Az adatbázishoz nem lehet kapcsolódni, kérem vegye fel a kapcsolatot a rendszergazdával! Hibaüzenet: ";
const char *const kConnectionFailedText =
    "Az adatbázishoz nem lehet kapcsolódni, kérem vegye fel a kapcsolatot a rendszergazdával !";

namespace {

// Host, user and password are copied as typed. Only the port text can fail; ParsePort leaves its
// message in *error, and the callers show it.
bool ReadFields(const ConnectionFields &fields, ServerParams *values, QString *error)
{
    values->host = fields.host;
    values->user = fields.user;
    values->password = fields.password;
    return ParsePort(fields.port, &values->port, error);
}

} // namespace

// The && keeps the launcher from running when the server could not be prepared. Either failure
// leaves its message in the same error string, which is shown once.
bool LaunchWithParameterFile(const QString &exeDir, const QStringList &arguments, const QString &serverDir,
                             const StarterSteps::Launcher &launcher)
{
    QString error;
    if (PrepareServerForLaunch(ParameterFilePath(exeDir), serverDir, &error) && launcher(HandOnArguments(arguments), &error))
        return true;
    ShowError(error);
    return false;
}

void ShowStarterMessage(const QString &text)
{
    MessageRequest request;
    request.style = MessageRequest::Style::Dialog;
    request.text = text;
    request.kind = mkInformation;
    request.caption = QStringLiteral("Információ");
    request.buttons = {DlgButton::OK};
    request.buttonTexts = {QStringLiteral("OK")};
    CurrentMessagePresenter()->present(request);
}

StarterSteps::StarterSteps(QString exeDir, QStringList arguments, ServerSetup &server, Launcher launcher)
    : m_exeDir(std::move(exeDir))
    , m_arguments(std::move(arguments))
    , m_server(server)
    , m_launcher(std::move(launcher))
{
}

QString StarterSteps::parameterFilePath() const
{
    return ParameterFilePath(m_exeDir);
}

// The state decides the outcome. NotInstalled goes straight to installing. A stopped server that
// will not start shows the service-start text and also falls back to installing. A running one
// that cannot be taken shows the server's own error and stays. Any other state, for example 2,
// shows the install error text followed by that number.
StarterSteps::LocalOutcome StarterSteps::useLocalServer()
{
    const int state = m_server.state();
    switch (state) {
    case ServerSetup::NotInstalled:
        return LocalOutcome::Install;
    case ServerSetup::Stopped: {
        QString error;
        if (!m_server.start(&error)) {
            ShowStarterMessage(QString::fromUtf8(kServiceStartFailedText));
            return LocalOutcome::Install;
        }
        break;
    }
    case ServerSetup::Running: {
        // Taken only with the installation's root password set.
        QString error;
        if (!m_server.start(&error)) {
            ShowError(error);
            return LocalOutcome::Stay;
        }
        break;
    }
    default:
        ShowStarterMessage(QString::fromUtf8(kServerInstallErrorText) + QString::number(state));
        return LocalOutcome::Stay;
    }
    // Reached only after start() succeeded, so rootPassword() is the one the server now has. The
    // file is written before the launch, and a failed write keeps the wizard where it is without
    // starting anything.
    if (!writeParameters(LocalConnection(m_server.rootPassword())))
        return LocalOutcome::Stay;
    launch();
    return LocalOutcome::Launched;
}

bool StarterSteps::beginInstall()
{
    QString error;
    if (m_server.beginInstall(&error))
        return true;
    ShowError(error);
    return false;
}

// stop() is checked before and after each pause, so a close during the wait returns Pending
// without another poll. Only Failed shows an error box. Done and Failed both end the loop, while
// Pending waits another kInstallPollMs.
ServerSetup::Install StarterSteps::watchInstall(const std::function<void()> &tick, const std::function<bool()> &stop)
{
    while (!stop()) {
        Pause(kInstallPollMs);
        if (stop())
            break;
        tick();
        QString error;
        const ServerSetup::Install result = m_server.pollInstall(&error);
        if (result == ServerSetup::Install::Failed)
            ShowError(error);
        if (result != ServerSetup::Install::Pending)
            return result;
    }
    return ServerSetup::Install::Pending;
}

bool StarterSteps::finishLocal(const std::function<void(int)> &progress)
{
    // The bar jumps to half (6 of 12) before the start and falls back to 0 if the start fails. It
    // is set full only after the parameter file is written, so a failed write leaves it at half.
    progress(kStartSteps / 2);
    QString error;
    if (!m_server.start(&error)) {
        progress(0);
        ShowError(error);
        return false;
    }
    if (!writeParameters(LocalConnection(m_server.rootPassword())))
        return false;
    progress(kStartSteps);
    launch();
    return true;
}

// The result is reported either way, in a plain box. A bad port fails before any connection is
// tried, and its parse message is appended to the failure text.
void StarterSteps::testConnection(const ConnectionFields &fields)
{
    ServerParams values;
    QString error;
    if (ReadFields(fields, &values, &error) && TryConnect(values, &error))
        ShowPlainMessage(QString::fromUtf8(kConnectionTestOkText));
    else
        ShowPlainMessage(QString::fromUtf8(kConnectionTestFailedText) + error);
}

// Unlike testConnection, the failure box leaves out the error detail. The values are written only
// after a connection has succeeded.
bool StarterSteps::finishRemote(const ConnectionFields &fields)
{
    ServerParams values;
    QString error;
    if (!ReadFields(fields, &values, &error) || !TryConnect(values, &error)) {
        ShowPlainMessage(QString::fromUtf8(kConnectionFailedText));
        return false;
    }
    if (!writeParameters(values))
        return false;
    launch();
    return true;
}

// The box names the file's path, and any reason WriteParamIni gave in refused follows on a new
// line.
bool StarterSteps::writeParameters(const ServerParams &values)
{
    QString refused;
    if (WriteParamIni(parameterFilePath(), values, &refused))
        return true;
    ShowError(QStringLiteral("A paraméterfájl nem írható: %1").arg(parameterFilePath())
              + (refused.isEmpty() ? QString() : QStringLiteral("\r\n") + refused));
    return false;
}

// Nothing is reported back. The callers count the step as done, and the window closes whether or
// not the main program started.
void StarterSteps::launch()
{
    QString error;
    if (!m_launcher(HandOnArguments(m_arguments), &error))
        ShowError(error);
}
