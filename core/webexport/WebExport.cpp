/*
 * Connects the data module to its single web exporter, which is kept in dm.WebExporter across
 * runs. BeginWebExport makes the exporter or re-aims an existing one at the current run. The
 * document writers reach the data module only through the ExportTarget that ExportTargetOf builds,
 * whose queue callback ends in QueueWebExportDocument and AddWebExportDocument. WebExportSend and
 * FlushWebExport then push out what waits. BeginWebExport must come before any document is added,
 * or AddWebExportDocument throws.
 */
#include "core/webexport/WebExport.h"

#include "core/db/DataModule.h"
#include "core/webexport/WebExportJson.h"
#include "core/webexport/WebExporter.h"

void BeginWebExport(TdmPartner &dm, Conversation &conversation)
{
    // The exporter is made only once; later runs reuse it with the conversation swapped below.
    if (!dm.WebExporter)
        dm.WebExporter = std::make_unique<TWebExporter>(dm.webExport, conversation);
    // The credentials are set only while the handler reports not Initialized.
    if (!dm.JsonHandler.Initialized)
        dm.JsonHandler.SetCredentials(QString(), QString(), dm.InstallationId);
    TWebExporter &exporter = *dm.WebExporter;
    // Needed even for a reused exporter, which otherwise would still tell through the previous
    // run's conversation.
    exporter.talkTo(conversation);
    // The switches are copied on every run, so changes made between runs take effect.
    exporter.Enabled = dm.webExport.enabled;
    exporter.Simulation = dm.webExport.simulation;
    exporter.ShowAnswers = dm.webExport.showAnswers;
    exporter.PacketMode = dm.webExport.packetMode;
    exporter.TransferKind = dm.webExport.transferKind;
    const QString base = dm.params.karvoServerName.trimmed();
    // Trimming first means a blank setting gives no target rather than "/import" alone; "srv "
    // gives "srv/import".
    exporter.Url = base.isEmpty() ? QString() : base + QStringLiteral("/import");
    exporter.Open();
}

void AddWebExportDocument(TdmPartner &dm, QStringList lines, const QString &name, bool itemsValid)
{
    if (!dm.WebExporter)
        throw WebExportError(QStringLiteral("Belső hiba: 348867!"));
    dm.WebExporter->AddDocument(std::move(lines), name, itemsValid);
}

void WebExportSend(TdmPartner &dm, Conversation &conversation)
{
    if (dm.webExport.debug)
        conversation.tell(PlainNotice(QStringLiteral("dmPartner.WebExportSend()")));
    if (dm.WebExporter)
        dm.WebExporter->Flush();
}

void FlushWebExport(TdmPartner &dm)
{
    if (dm.WebExporter)
        dm.WebExporter->FlushIfFull();
}

void QueueWebExportDocument(TdmPartner &dm, Conversation &conversation, const QString &name, const QString &arrayName,
                            JsonItems items, const QString &debugMessage)
{
    // Read before the move below, after which items is no longer usable.
    const bool itemsValid = items.valid();
    QStringList lines = DocumentLinesOf(dm.JsonHandler.ProfileJsonBody(), arrayName, std::move(items));
    if (dm.webExport.debug) {
        SaveWebExportDump(dm.webExport.dumpDir, name + QStringLiteral(".json"), JoinLines(lines));
        // The check only tells; the document is queued whether or not it is valid.
        if (!debugMessage.isEmpty() && !IsValidJsonObject(lines))
            conversation.tell(ErrorNotice(debugMessage));
    }
    AddWebExportDocument(dm, std::move(lines), name, itemsValid);
}

ExportTarget ExportTargetOf(TdmPartner &dm, Conversation &conversation)
{
    ExportTarget target;
    target.estate = dm.connection(TdmPartner::dbEstate);
    target.common = dm.connection(TdmPartner::dbCommon);
    target.estateId = dm.currentEstate.id;
    target.estateDb = dm.currentEstate.db;
    // An empty or unparsable start-up text falls back to the date of StartTime.
    const QDate startup = QDate::fromString(dm.StartupDateText, QStringLiteral("yyyy.MM.dd."));
    target.startupDate = startup.isValid() ? startup : dm.StartTime.date();
    // dm and conversation are captured by reference, so the target must not be used after either
    // is gone.
    target.queue = [&dm, &conversation](const QString &name, const QString &arrayName, JsonItems items,
                                        const QString &debugMessage) {
        QueueWebExportDocument(dm, conversation, name, arrayName, std::move(items), debugMessage);
    };
    return target;
}
