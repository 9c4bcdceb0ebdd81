#pragma once

#include "core/platform/Notices.h"
#include "core/webexport/ExportTarget.h"
#include "core/webexport/WebExportJson.h"

#include <QString>
#include <QStringList>

class TdmPartner;

// The data module's side of the web export: one exporter per program, opened by every
// run, and the hand-over of the documents. What the export tells on its way (the service's
// answers, the debug mode's checks) goes to the conversation its caller hands in.

// Makes the exporter when there is none, copies the switches into it, aims it at the web
// service's base address + "/import" (no target when the address is empty) and opens it.
// The account of the documents is the installation itself, set at the first run.
// The exporter tells through `conversation` until the next run begins, so the conversation
// must outlive the run. Throws WebExportError from TWebExporter::Open.
void BeginWebExport(TdmPartner &dm, Conversation &conversation);

// Queues a document on the exporter (see TWebExporter::AddDocument); throws "Belső hiba:
// 348867!" when no run has begun.
void AddWebExportDocument(TdmPartner &dm, QStringList lines, const QString &name, bool itemsValid = false);

// Sends what is queued (first telling the plain notice "dmPartner.WebExportSend()" in debug
// mode).
void WebExportSend(TdmPartner &dm, Conversation &conversation);

// At the end of one condominium's documents: sends in packet mode 1 when more than 10 wait.
void FlushWebExport(TdmPartner &dm);

// Builds the document `name` (array `arrayName`, these items) under a fresh account
// object and queues it. In debug mode the document is first saved as name + ".json" in
// the dump folder and, unless debugMessage is empty, checked: an invalid one is told with
// debugMessage in an error notice.
void QueueWebExportDocument(TdmPartner &dm, Conversation &conversation, const QString &name, const QString &arrayName,
                            JsonItems items, const QString &debugMessage);

// The open condominium's connections, identifier and start-up day, with this exporter's
// queue (QueueWebExportDocument, telling through `conversation`, which must outlive the
// target), for the documents to be built from.
ExportTarget ExportTargetOf(TdmPartner &dm, Conversation &conversation);
