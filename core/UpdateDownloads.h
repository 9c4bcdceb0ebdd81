#pragma once

#include <QString>

// Downloads at start-up from the update servers named in WorkDir + "zirozaz.ini".

// Downloads the updater; reports its own errors and never stops the caller.
void DownloadUpdater();

// Downloads the updater when it is missing beside the program or not larger than
// 1,000,000 bytes; reports its own errors.
void CheckUpdaterDownload();

// Brings the transfer libraries up to date; returns an error text, or "" when all is well.
QString CheckLibraryUpdate();
