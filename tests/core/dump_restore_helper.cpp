// Runs a replacing import of a dump file in a working folder, answering "Igen" to every
// question, as the program does when the user imports; or, given "export" first, an export of
// the installation into a file. A test kills it during the load or the dump: when
// OMNAR_TEST_STOP_AT is set, it stops for good before it sends a statement beginning so, and
// tells it by making the file OMNAR_TEST_STOPPED.
//
//   dump_restore_helper <working folder> <common database> <dump file>
//   dump_restore_helper export <working folder> <common database> <target file>
//
// With --tool it runs a program as the server's tools are run, for a test that kills it meanwhile.
//
//   dump_restore_helper --tool <program>
//
// With --check it checks a dump file as an import does, with no more than the given megabytes of
// address space beyond what it holds when it begins, and prints what the import tells.
//
//   dump_restore_helper --check <dump file> <megabytes>

#include "core/db/DataModule.h"
#include "core/dump/DatabaseDump.h"
#include "core/dump/DatabaseImport.h"
#include "core/platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

#include <sys/resource.h>

namespace {

class AnswerYes final : public MessagePresenter {
public:
    MessageReply present(const MessageRequest &) override { return MessageReply{static_cast<int>(DlgButton::Yes), {}}; }
};

// Prints what it is told.
class Printed final : public Conversation {
public:
    void tell(const Notice &notice) override { std::printf("%s\n", notice.text.toUtf8().constData()); }
    bool ask(const QString &) override { return false; }
};

qint64 AddressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--tool")) {
        db::ConnectionSettings settings;
        settings.host = QStringLiteral("db.example.org");
        settings.password = QStringLiteral("titkos");
        return RunTool(args[2], {}, settings).ok ? 0 : 1;
    }
    if (args.size() == 4 && args[1] == QLatin1String("--check")) {
        Printed printed;
        const rlimit limit{static_cast<rlim_t>(AddressSpace() + args[3].toLongLong() * 1024 * 1024),
                           static_cast<rlim_t>(AddressSpace() + args[3].toLongLong() * 1024 * 1024)};
        if (AddressSpace() < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            return 3;
        return CheckDataBase(args[2], true, printed) ? 1 : 0;
    }
    const bool exporting = args.size() == 5 && args[1] == QLatin1String("export");
    if (exporting)
        args.removeAt(1);
    if (args.size() != 4)
        return 2;
    const QString stopAt = qEnvironmentVariable("OMNAR_TEST_STOP_AT");
    const QString stopped = qEnvironmentVariable("OMNAR_TEST_STOPPED");
    if (!stopAt.isEmpty())
        db::SetStatementListener([stopAt, stopped](const QSqlDatabase &, const QString &sql, const QVariantList &) {
            if (!sql.startsWith(stopAt))
                return;
            QFile(stopped).open(QIODevice::WriteOnly);
            for (;;)
                QThread::sleep(60);
        });
    AnswerYes answers;
    SetMessagePresenter(&answers);
    TdmPartner dm(args[1], {QStringLiteral("-noupdate"), args[2]});
    dm.ConnectToCommonDatabaseOrExit();
    if (exporting)
        return ExportToFile(InstallationDumpSource(dm), args[3]).isEmpty() ? 0 : 1;
    const ImportOutcome outcome = ImportDatabase(dm, args[3], ImportOptions{true, QString()}, {}, BoxConversation());
    return outcome == ImportOutcome::Imported ? 0 : 1;
}
