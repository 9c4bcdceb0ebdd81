/*
 * Runs one update check for a program against at most two FTP servers, then starts the program.
 * UpdaterRun::run reads the program's recorded state from the ini file and returns at once when
 * updates are off; otherwise it calls tryServer for server 1 and then server 2, stopping at the
 * first success. tryServer downloads the version file and checks its first line. If the offered
 * version is newer, it downloads the executable, keeping the old one under a versioned name, and
 * records the new version. StartAfterUpdate then starts the program; if a fresh install does not
 * stay up, it moves the kept copy back and restores the recorded version.
 */
#include "updater/UpdaterRun.h"

#include "core/platform/IniFile.h"
#include "core/platform/MessageBoxes.h"
#include "core/upgrade/Upgrades.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

// The mode depends on the first argument alone: none gives End, exactly "admin" (case-sensitive)
// gives Admin, and any other text gives Update of that program. The second argument is handed on.
UpdaterCommand ReadUpdaterCommand(const QStringList &arguments)
{
    UpdaterCommand command;
    command.program = arguments.value(0);
    command.handOn = arguments.value(1);
    if (command.program.isEmpty())
        command.mode = UpdaterCommand::Mode::End;
    else if (command.program == QLatin1String("admin"))
        command.mode = UpdaterCommand::Mode::Admin;
    else
        command.mode = UpdaterCommand::Mode::Update;
    return command;
}

bool IsNewerVersion(const QString &installed, const QString &offered)
{
    return VersionLess(installed, offered);
}

bool IsVersionText(const QString &text)
{
    // \A and \z anchor the whole string, so a trailing line break, a sign or a blank fails. The
    // length cap of kMaxVersionLength is checked before matching.
    static const QRegularExpression version(QStringLiteral("\\A[0-9]+(\\.[0-9]+){3}\\z"));
    return text.size() <= kMaxVersionLength && version.match(text).hasMatch();
}

bool ReadOfferedVersion(const QString &path, QString *version)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The version, its line break and room for blanks around it: a longer line is no version.
    const QByteArray head = file.read(kMaxVersionLength + 8);
    const qsizetype end = head.indexOf('\n');
    // With no '\n' among the bytes read, a file that goes on is refused, while one that ends there
    // is taken whole. For example, 70 nines are read entirely and then fail IsVersionText.
    if (end < 0 && !file.atEnd())
        return false;
    // Trimming removes the "\r" of a CRLF ending and any blanks around the version.
    const QString line = QString::fromLatin1(end < 0 ? head : head.left(end)).trimmed();
    if (!IsVersionText(line))
        return false;
    *version = line;
    return true;
}

QString VersionFileName(const QString &program)
{
    return program + QStringLiteral(".ver");
}

QString ExecutableFileName(const QString &program)
{
    return program;
}

QString OldCopyFileName(const QString &program, const QString &installedVersion)
{
    // The version comes from the settings file: it must not lead out of the folder.
    QString version = installedVersion;
    // Any character other than a digit, a letter, '.', '_' or '-' becomes '_', so "../x" turns
    // into ".._x".
    version.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z._-]")), QStringLiteral("_"));
    return program + QStringLiteral("_v") + version + QStringLiteral(".exe");
}

// IncompleteServer and NotConnected fail without a box, so the next server is tried quietly.
// Failed, FileError and Refused each show one plain box.
bool DownloadReporting(FtpClient &client, const QString &remoteName, const QString &localPath, const FtpTarget &target)
{
    const FtpResult result = client.download(remoteName, localPath, target);
    switch (result.status) {
    case FtpResult::Status::Done:
        return true;
    case FtpResult::Status::IncompleteServer:
    case FtpResult::Status::NotConnected:
        return false;
    case FtpResult::Status::Failed:
        ShowPlainMessage(QStringLiteral("Connection error: ") + result.message);
        return false;
    case FtpResult::Status::FileError:
        ShowPlainMessage(QStringLiteral("Ismeretlen hiba!"));
        return false;
    case FtpResult::Status::Refused:
        ShowPlainMessage(result.message);
        return false;
    }
    return false;
}

UpdaterRun::UpdaterRun(QString localDir, QString program, UpdaterSettings settings)
    : m_localDir(std::move(localDir))
    , m_program(std::move(program))
    , m_settings(std::move(settings))
{
}

// version and previousVersion both start as the installed version. server stays 0 unless a
// tryServer call succeeds.
UpdateOutcome UpdaterRun::run()
{
    UpdateOutcome outcome;
    const IniFile ini(m_localDir + QString::fromLatin1(kUpdaterIniName));
    const ProgramUpdateState state = ReadProgramUpdateState(ini, m_program);
    outcome.version = state.installedVersion;
    outcome.previousVersion = state.installedVersion;
    if (!state.updateEnabled || !m_settings.updatesEnabled())
        return outcome;
    for (int index = 0; index < 2; ++index)
        if (tryServer(index, state.installedVersion, outcome))
            break;
    return outcome;
}

bool UpdaterRun::tryServer(int index, const QString &installed, UpdateOutcome &outcome)
{
    // Files on the server and in the folder use settings.programName, while the ini section uses
    // m_program.
    const QString name = m_settings.programName;
    FtpOptions options;
    options.passive = m_settings.passive;
    options.progress = m_progress;
    FtpClient client(m_settings.servers[index], options);

    const QString versionFile = m_localDir + VersionFileName(name);
    FtpTarget versionTarget;
    // A version file over kMaxVersionFileBytes makes the download fail with a refusal message.
    versionTarget.maxBytes = kMaxVersionFileBytes;
    if (!DownloadReporting(client, VersionFileName(name), versionFile, versionTarget))
        return false;

    bool success = false;
    QString offered;
    // A bad first line shows a box and leaves success false, so the caller moves on to the next
    // server.
    if (!ReadOfferedVersion(versionFile, &offered)) {
        ShowPlainMessage(QStringLiteral("A(z) %1 file első sora nem programverzió.").arg(VersionFileName(name)));
    } else {
        // A valid version that is not newer still counts as success: the next server is not asked,
        // and outcome.server names this one.
        success = true;
        if (IsNewerVersion(installed, offered)) {
            // The old executable stays in place until the new one is complete.
            FtpTarget target;
            // StartAfterUpdate looks for the kept copy under this same name, built from the
            // previously installed version.
            target.keepOldAs = m_localDir + OldCopyFileName(name, installed);
            target.executable = true;
            success = DownloadReporting(client, ExecutableFileName(name), m_localDir + ExecutableFileName(name), target);
            if (success) {
                outcome.installed = true;
                outcome.version = offered;
                // The new version is recorded only after the download succeeds; the result of the
                // save is not checked.
                SaveInstalledVersion(m_localDir + QString::fromLatin1(kUpdaterIniName), m_program, offered);
            }
        }
    }
    // The version file is removed once read, whatever the check found.
    QFile::remove(versionFile);
    client.close();
    if (success)
        outcome.server = index + 1;
    return success;
}

bool StartProgram(const QString &localDir, const QString &program, const QString &handOn)
{
    // Rejecting '/', "." and ".." keeps the path a file directly inside localDir.
    if (program.isEmpty() || program.contains(QLatin1Char('/')) || program == QLatin1String(".")
        || program == QLatin1String(".."))
        return false;
    QStringList arguments{QStringLiteral("-noupdate")};
    if (!handOn.isEmpty())
        arguments << handOn;
    // Watched for a moment, then left running on its own: the object is not deleted, so the
    // program is not stopped with it, and it holds no pipe of ours.
    auto *process = new QProcess;
    process->setProgram(localDir + ExecutableFileName(program));
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    // A program that fails to start within kStartWatchMs is deleted and reported as not started.
    if (!process->waitForStarted(kStartWatchMs)) {
        delete process;
        return false;
    }
    // Still running after the watch period counts as started; the object is then left alive, as
    // the comment above explains.
    if (!process->waitForFinished(kStartWatchMs))
        return process->state() == QProcess::Running;
    // A program that ends at once did not start, even with exit code 0.
    delete process;
    return false;
}

bool StartAfterUpdate(const QString &localDir, const QString &program, const QString &handOn, const UpdateOutcome &outcome)
{
    if (StartProgram(localDir, program, handOn))
        return true;
    if (!outcome.installed)
        return false;
    // The kept copy goes back over the new program in one step.
    const QString oldCopy = localDir + OldCopyFileName(program, outcome.previousVersion);
    const QString executable = localDir + ExecutableFileName(program);
    // std::rename replaces an existing target, whereas QFile::rename refuses one.
    if (!QFile::exists(oldCopy)
        || std::rename(QFile::encodeName(oldCopy).constData(), QFile::encodeName(executable).constData()) != 0) {
        ShowError(QStringLiteral("Az új programverzió (%1) nem indult el, és a korábbi verzió nem állítható vissza!")
                      .arg(outcome.version));
        return false;
    }
    SaveInstalledVersion(localDir + QString::fromLatin1(kUpdaterIniName), program, outcome.previousVersion);
    ShowError(QStringLiteral("Az új programverzió (%1) nem indult el, a korábbi verzió (%2) visszaállt.")
                  .arg(outcome.version, outcome.previousVersion));
    return StartProgram(localDir, program, handOn);
}

// The stopwatch covers connecting as well as downloading the program as "<program>.test"; that
// file is deleted only after a success.
FtpTestOutcome TestServerDownload(const UpdaterSettings &settings, int server, bool tls, const QString &localDir)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    FtpOptions options;
    options.passive = settings.passive;
    options.tls = tls;
    FtpClient client(settings.servers[server], options);
    const QString testFile = localDir + settings.programName + QStringLiteral(".test");
    FtpTestOutcome outcome;
    outcome.ok = DownloadReporting(client, ExecutableFileName(settings.programName), testFile);
    client.close();
    // Nanoseconds divided by 1e9 give fractional seconds, for example 0.0123.
    outcome.seconds = stopwatch.nsecsElapsed() / 1e9;
    outcome.secure = outcome.ok && tls;
    if (outcome.ok)
        QFile::remove(testFile);
    return outcome;
}

QString FtpTestMessage(const FtpTestOutcome &outcome)
{
    // The seconds are printed with four decimals; lines are joined with "\r\n".
    return (outcome.ok ? QStringLiteral("Secure FTP kapcsolat: sikeres") : QStringLiteral("Secure FTP kapcsolat: sikertelen"))
        + QStringLiteral("\r\nElapsed time: ") + QString::number(outcome.seconds, 'f', 4) + QStringLiteral(" sec");
}
