/*
 * Fetches the updater at start-up. ReadUpdateSettings turns the ini in the working folder into two
 * servers. DownloadUpdaterInto tries them in order through DownloadUpdateFile and collects their
 * error texts. DownloadUpdater and CheckUpdaterDownload wrap that result into an optional notice
 * for the caller to show.
 */
#include "core/update/UpdateDownloads.h"

#include "core/platform/Clock.h"
#include "core/platform/FileUtils.h"
#include "core/platform/IniFile.h"

#include <QFileInfo>

UpdateServers ReadUpdateSettings(const QString &workDir, QString &error)
{
    error.clear();
    if (workDir.isEmpty()) {
        error = QStringLiteral("Belső hiba (12920)");
        return {};
    }
    const QFileInfo file(workDir + QStringLiteral("zirozaz.ini"));
    // A missing ini is not an error here, because its keys then read as empty; only a path that
    // exists but is not a readable file stops the read.
    if (file.exists() && (!file.isFile() || !file.isReadable())) {
        error = QStringLiteral("Hiba a zirozaz.ini olvasásakor!");
        return {};
    }
    return ReadUpdateServers(IniFile(file.filePath()));
}

QString DownloadUpdateFile(const QString &workDir, const FtpServer &server, const QString &remoteName,
                           const QString &localName, const FtpTarget &target)
{
    const QString error = QStringLiteral("Hiba történt a ") + remoteName + QStringLiteral(" file letöltése közben ");
    if (!server.isComplete())
        return error;
    FtpClient client(server);
    const FtpResult result = client.download(remoteName, workDir + localName, target);
    if (result.ok())
        return {};
    return error + QStringLiteral(" Connection error: ") + result.message;
}

QString DownloadUpdaterInto(const QString &workDir)
{
    QString error;
    const UpdateServers servers = ReadUpdateSettings(workDir, error);
    if (!error.isEmpty())
        return QStringLiteral("Hiba a frissítés során! ") + error;

    Pause(2000);
    const QString name = QString::fromLatin1(kUpdaterFileName);
    FtpTarget target;
    target.executable = true;
    QString errors;
    // The first server that succeeds ends the loop; when both fail, their messages are joined in
    // server order.
    for (const FtpServer &server : servers) {
        const QString failure = DownloadUpdateFile(workDir, server, name, name, target);
        if (failure.isEmpty())
            return {};
        errors += failure;
    }
    return QStringLiteral("Hiba a frissítőprogram letöltése során! ") + errors;
}

bool UpdaterNeedsDownload(const QString &workDir)
{
    return GetFileSize64(workDir + QString::fromLatin1(kUpdaterFileName)) <= kUpdaterMinimumSize;
}

std::optional<Notice> DownloadUpdater(const QString &workDir)
{
    const QString error = DownloadUpdaterInto(workDir);
    if (error.isEmpty())
        return std::nullopt;
    return ErrorNotice(error);
}

std::optional<Notice> CheckUpdaterDownload(const QString &workDir)
{
    // An empty workDir skips the size check and goes to DownloadUpdater, whose settings read then
    // fails at once and yields an error notice.
    if (!workDir.isEmpty() && !UpdaterNeedsDownload(workDir))
        return std::nullopt;
    return DownloadUpdater(workDir);
}

// Always returns the empty text, which callers read as success.
QString CheckLibraryUpdate()
{
    return {};
}
