#pragma once

#include "core/platform/Notices.h"
#include "core/update/UpdateServers.h"

#include <QString>

#include <optional>

// Downloads at start-up from the update servers named in WorkDir + "zirozaz.ini".

// The updater's file, beside the program and on the update servers.
inline constexpr const char *kUpdaterFileName = "zirozaz";
// An updater of this size or smaller is fetched again.
inline constexpr qint64 kUpdaterMinimumSize = 1000000;

// Downloads the updater into the program's working folder workDir (ending with "/");
// returns the error to show, and never stops the caller.
std::optional<Notice> DownloadUpdater(const QString &workDir);

// Downloads the updater when it is missing in workDir or not larger than 1,000,000 bytes;
// returns the error to show.
std::optional<Notice> CheckUpdaterDownload(const QString &workDir);

// Brings the transfer libraries up to date; returns an error text, or "" when all is well.
// On Linux TLS comes from the system's libcurl: there is nothing to download.
QString CheckLibraryUpdate();

// The parts, on a given working folder (ending with "/").

// The update servers of workDir + "zirozaz.ini"; error becomes "" or the reason.
UpdateServers ReadUpdateSettings(const QString &workDir, QString &error);

// Downloads remoteName from server into workDir + localName; returns "" or the error text.
QString DownloadUpdateFile(const QString &workDir, const FtpServer &server, const QString &remoteName,
                           const QString &localName, const FtpTarget &target = {});

// Downloads the updater from server 1, else from server 2; returns the text of the
// error box, or "" when the updater arrived.
QString DownloadUpdaterInto(const QString &workDir);

// The updater in workDir is missing or not larger than kUpdaterMinimumSize.
bool UpdaterNeedsDownload(const QString &workDir);
