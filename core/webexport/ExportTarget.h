#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "core/webexport/WebExportJson.h"

#include <functional>

// What a web-export document of the open condominium reads and where it goes. The run
// fills it from the data module (ExportTargetOf in WebExport.h); tests may fill it alone.
struct ExportTarget {
    QSqlDatabase estate; // the open condominium
    QSqlDatabase common; // the common database
    qint64 estateId = -1;
    QString estateDb;
    QDate startupDate; // the day the program started, the last day of the naplo document
    // Queues a built document: its name, array name, items and the debug mode's message
    // (see QueueWebExportDocument).
    std::function<void(const QString &name, const QString &arrayName, JsonItems items, const QString &debugMessage)>
        queue;
};
