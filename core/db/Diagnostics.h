#pragma once

#include "core/db/SharedDatasets.h"

#include <QList>
#include <QPair>
#include <QString>

// Texts of the hidden diagnostic overlay of the main window.

// "Total:" + count + "\r", then "name(tag)\r" per form.
QString FormsOverlayText(const QList<QPair<QString, int>> &forms);

// connection + ":\r", then "name(tag)\r" per open dataset of that connection.
QString DatasetsOverlayText(SharedDatasets &datasets, const QString &connection);
