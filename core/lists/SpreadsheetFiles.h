#pragma once

#include <QString>

// Where exported spreadsheets are kept: `chosen` when given, else the folder "Omnar" in
// the user's documents, which outlives a restart. Missing folders are created for the owner
// only, and the "Omnar" folder is kept so.
QString SpreadsheetFolder(const QString &chosen = {});

// A new file name in `folder`: stem + "_" + the clock's time + ".xlsx", with "_2", "_3", ...
// added while a file of that name exists.
QString NewSpreadsheetFile(const QString &folder, const QString &stem);

// The box shown when the desktop has no program for a written spreadsheet: the missing
// program's message, then where the file is.
QString SpreadsheetNotOpenedMessage(const QString &fileName);
