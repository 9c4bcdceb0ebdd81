/*
 * Starts the server's command-line tools and hands them the connection through an option file that
 * lives only in memory. ClientOptionText builds that file's text, quoting each value through
 * OptionValue. RunTool writes the text into an anonymous memory descriptor, lets only the child
 * keep it open, and puts its /proc path first among the arguments. It then polls the process until
 * it ends, calling the progress callback as it waits. FindTool only looks the program up on PATH.
 */
#include "core/dump/DumpTools.h"

#include "core/platform/AsideFiles.h"
#include "core/platform/Clock.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps the value in double quotes and backslash-escapes backslash, quote, newline, carriage
// return and tab, so a password such as a"b\c is written as "a\"b\\c" and read back unchanged.
QString OptionValue(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': escaped += QStringLiteral("\\\\"); break;
        case '"': escaped += QStringLiteral("\\\""); break;
        case '\n': escaped += QStringLiteral("\\n"); break;
        case '\r': escaped += QStringLiteral("\\r"); break;
        case '\t': escaped += QStringLiteral("\\t"); break;
        default: escaped += c; break;
        }
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QString FindTool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

QString ClientOptionText(const db::ConnectionSettings &settings)
{
    QString text = QStringLiteral("[client]\nuser=%1\npassword=%2\n").arg(OptionValue(settings.user), OptionValue(settings.password));
    const QString socket = db::LocalSocketOf(settings);
    // An empty socket means the server is reached over TCP at host and port; otherwise the local
    // socket is named and the host is fixed to localhost.
    if (socket.isEmpty())
        text += QStringLiteral("host=%1\nport=%2\nprotocol=TCP\n").arg(OptionValue(settings.host), QString::number(settings.port));
    else
        text += QStringLiteral("host=localhost\nsocket=%1\nprotocol=SOCKET\n").arg(OptionValue(socket));
    return text + QStringLiteral("plugin-dir=%1\n").arg(QLatin1String(db::kNoClientPlugins));
}

ToolRun RunTool(const QString &program, const QStringList &arguments, const db::ConnectionSettings &settings,
                const QString &inputFile, const ProgressDot &dot)
{
    ToolRun run;
    // The socket is checked before anything is written, so a refused socket fails the run with no
    // memory file made and no process started.
    if (const QString socket = db::LocalSocketOf(settings); !socket.isEmpty()) {
        run.error = db::LocalSocketRefusal(socket);
        if (!run.error.isEmpty())
            return run;
    }
    // The options live in an anonymous memory file: it has no name in any folder, so a killed
    // program leaves no password behind. The tool alone inherits it and reads it through its
    // own descriptor.
    const int options = ::memfd_create("omnar-client", MFD_CLOEXEC);
    const QByteArray text = ClientOptionText(settings).toUtf8();
    // Any of the three steps can fail, and errno then holds the cause of the first that did; the
    // descriptor is closed by hand here because the scope guard is only made below.
    if (options < 0 || ::fchmod(options, 0600) != 0 || ::write(options, text.constData(), text.size()) != text.size()) {
        run.error = QStringLiteral("Hibakód: a kapcsolat adatai nem adhatók át: ") + FileErrnoText(errno);
        if (options >= 0)
            ::close(options);
        return run;
    }
    const auto closeOptions = qScopeGuard([options] { ::close(options); });

    // The option file must be the first argument; it is the only one the tool reads.
    const QStringList all = QStringList{QStringLiteral("--defaults-file=/proc/self/fd/%1").arg(options)} + arguments;
    run.command = program + QLatin1Char(' ') + all.join(QLatin1Char(' '));
    QProcess process;
    process.setProgram(program);
    process.setArguments(all);
    // The tool ends with the program, however the program ends.
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec. The parent-death signal kills the tool when the
    // program ends, and the getppid check catches a program that ended before that signal was set.
    // Clearing close-on-exec lets the tool keep the descriptor that /proc/self/fd names.
    process.setChildProcessModifier([parent, options] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::fcntl(options, F_SETFD, 0);
    });
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start();
    if (!process.waitForStarted(30000)) {
        run.error = QStringLiteral("Hibakód: a(z) %1 nem indítható el!").arg(program);
        return run;
    }
    int sinceDot = 0;
    // Each round waits up to 50 ms for the end and then pauses 50 ms, counted together as 100;
    // after 30 rounds the count reaches 3000, so dot is called about every 3 seconds.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(50)) {
        Pause(50);
        sinceDot += 100;
        if (sinceDot >= 3000) {
            sinceDot = 0;
            if (dot)
                dot();
        }
    }
    // A crashed or killed tool counts as exit code -1, so it fails like a non-zero exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QString messages = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // Of the tool's standard error, at most 2000 characters are added after the exit code.
    if (run.exitCode != 0) {
        run.error = QStringLiteral("Hibakód: ") + QString::number(run.exitCode);
        if (!messages.isEmpty())
            run.error += QStringLiteral("\r\n") + messages.left(2000);
        return run;
    }
    run.ok = true;
    return run;
}
