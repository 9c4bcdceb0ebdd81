// Runs a replacing import of a dump file in a working folder, answering "Igen" to every
// question, as the program does when the user imports; or, given "export" first, an export of
// the installation into a file. A test kills it during the load or the dump.
//
//   dump_restore_helper <working folder> <common database> <dump file>
//   dump_restore_helper export <working folder> <common database> <target file>

#include "core/db/DataModule.h"
#include "core/dump/DatabaseDump.h"
#include "core/dump/DatabaseImport.h"
#include "core/platform/MessageBoxes.h"

#include <QCoreApplication>

namespace {

class AnswerYes final : public MessagePresenter {
public:
    MessageReply present(const MessageRequest &) override { return MessageReply{static_cast<int>(DlgButton::Yes), {}}; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool exporting = args.size() == 5 && args[1] == QLatin1String("export");
    if (exporting)
        args.removeAt(1);
    if (args.size() != 4)
        return 2;
    AnswerYes answers;
    SetMessagePresenter(&answers);
    TdmPartner dm(args[1], {QStringLiteral("-noupdate"), args[2]});
    dm.ConnectToCommonDatabaseOrExit();
    if (exporting)
        return ExportToFile(InstallationDumpSource(dm), args[3]).isEmpty() ? 0 : 1;
    const ImportOutcome outcome = ImportDatabase(dm, args[3], ImportOptions{true, QString()}, {}, BoxConversation());
    return outcome == ImportOutcome::Imported ? 0 : 1;
}
