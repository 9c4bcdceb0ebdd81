// Runs a replacing import of a dump file in a working folder, answering "Igen" to every
// question, as the program does when the user imports. A test kills it during the load: when
// OMNAR_TEST_STOP_AT is set, it stops for good before it sends a statement beginning so, and
// tells it by making the file OMNAR_TEST_STOPPED.
//
//   dump_restore_helper <working folder> <common database> <dump file>
//
// With --tool it runs a program as the server's tools are run, for a test that kills it meanwhile.
//
//   dump_restore_helper --tool <program>

#include "core/db/DataModule.h"
#include "core/dump/DatabaseImport.h"
#include "core/platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace {

class AnswerYes final : public MessagePresenter {
public:
    MessageReply present(const MessageRequest &) override { return MessageReply{static_cast<int>(DlgButton::Yes), {}}; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--tool")) {
        db::ConnectionSettings settings;
        settings.host = QStringLiteral("db.example.org");
        settings.password = QStringLiteral("titkos");
        return RunTool(args[2], {}, settings).ok ? 0 : 1;
    }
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
    const ImportOutcome outcome = ImportDatabase(dm, args[3], ImportOptions{true, QString()}, {}, BoxConversation());
    return outcome == ImportOutcome::Imported ? 0 : 1;
}
