#include "core/dump/DumpTools.h"

#include "core/platform/Clock.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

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
    const QString host = settings.host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("127.0.0.1")
        : settings.host;
    return QStringLiteral("[client]\nuser=%1\npassword=%2\nhost=%3\nport=%4\nprotocol=TCP\n")
        .arg(OptionValue(settings.user), OptionValue(settings.password), OptionValue(host), QString::number(settings.port));
}

ToolRun RunTool(const QString &program, const QStringList &arguments, const db::ConnectionSettings &settings,
                const QString &inputFile, const ProgressDot &dot)
{
    ToolRun run;
    QTemporaryFile options(QDir::tempPath() + QStringLiteral("/omnar-client-XXXXXX.cnf"));
    if (!options.open()) {
        run.error = QStringLiteral("Hibakód: ") + options.errorString();
        return run;
    }
    options.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text = ClientOptionText(settings).toUtf8();
    if (options.write(text) != text.size() || !options.flush()) {
        run.error = QStringLiteral("Hibakód: ") + options.errorString();
        return run;
    }
    options.close();

    // The option file must be the first argument; it is the only one the tool reads.
    const QStringList all = QStringList{QStringLiteral("--defaults-file=") + options.fileName()} + arguments;
    run.command = program + QLatin1Char(' ') + all.join(QLatin1Char(' '));
    QProcess process;
    process.setProgram(program);
    process.setArguments(all);
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start();
    if (!process.waitForStarted(30000)) {
        run.error = QStringLiteral("Hibakód: ") + process.errorString();
        return run;
    }
    int sinceDot = 0;
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(50)) {
        Pause(50);
        sinceDot += 100;
        if (sinceDot >= 3000) {
            sinceDot = 0;
            if (dot)
                dot();
        }
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QString messages = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (run.exitCode != 0) {
        run.error = QStringLiteral("Hibakód: ") + QString::number(run.exitCode);
        if (!messages.isEmpty())
            run.error += QStringLiteral("\r\n") + messages.left(2000);
        return run;
    }
    run.ok = true;
    return run;
}
