#pragma once

#include "updater/UpdaterSettings.h"

#include <QString>
#include <QStringList>

#include <functional>

// The updater's command line: the program's name (no extension) and a parameter handed on to it.
struct UpdaterCommand {
    enum class Mode { End, Admin, Update };
    Mode mode = Mode::End;
    QString program;
    QString handOn;
};

// No parameter: End. Exactly "admin": the settings window only. Anything else names the program.
UpdaterCommand ReadUpdaterCommand(const QStringList &arguments);

// Versions compare as plain texts: "1.3.10.0" is not newer than "1.3.9.7".
bool IsNewerVersion(const QString &installed, const QString &offered);

// The version file's first line must be a version such as 1.3.9.7 (four numbers), at most
// kMaxVersionLength characters; the file itself is at most kMaxVersionFileBytes.
inline constexpr int kMaxVersionLength = 64;
inline constexpr qint64 kMaxVersionFileBytes = 64 * 1024;
bool IsVersionText(const QString &text);

// The version on the first line of a downloaded version file, read only as far as a version
// may reach; false when the line is no version.
bool ReadOfferedVersion(const QString &path, QString *version);

// Files of program N: the version file on the servers, the executable (on the servers and
// beside the updater) and the kept copy of the old executable, which the main program's
// clean-up removes ("Omnar_v*.exe").
QString VersionFileName(const QString &program);
QString ExecutableFileName(const QString &program);
QString OldCopyFileName(const QString &program, const QString &installedVersion);

struct UpdateOutcome {
    int server = 0;           // 1 or 2: the server that answered; 0: none did or none was asked
    bool installed = false;   // a new executable took the old one's place
    QString version;          // the version now recorded
    QString previousVersion;  // the version recorded before the run
};

// One update check: for "kellfrissit" on and protocol "FTP", asks server 1 and then
// server 2 for the version file and, when it names a newer version, downloads the new
// executable into localDir and records the version. FTP errors show their plain message;
// a server that is incomplete, unreachable or refuses the login is passed over silently.
class UpdaterRun {
public:
    UpdaterRun(QString localDir, QString program, UpdaterSettings settings);

    void setProgress(std::function<void(qint64 done, qint64 total)> progress) { m_progress = std::move(progress); }

    UpdateOutcome run();

private:
    bool tryServer(int index, const QString &installed, UpdateOutcome &outcome);

    QString m_localDir;
    QString m_program;
    UpdaterSettings m_settings;
    std::function<void(qint64, qint64)> m_progress;
};

// One download with the updater's reporting: an FTP error shows "Connection error: " and
// its text, a local file error "Ismeretlen hiba!". True on success.
bool DownloadReporting(FtpClient &client, const QString &remoteName, const QString &localPath, const FtpTarget &target = {});

// Starts localDir + program with "-noupdate" and the handed-on parameter, in the current
// working directory. Only a plain file name beside the updater is started. True when the
// program started: it still runs after a short watch. One that ended within it, whatever its
// exit code, did not start.
bool StartProgram(const QString &localDir, const QString &program, const QString &handOn);

// How long StartProgram watches a program that was just started.
inline constexpr int kStartWatchMs = 3000;

// Starts the program after the run. When a newly installed program does not start, the old
// one is put back in its place, its version recorded again and it is started, and the user
// is told. True when a program started.
bool StartAfterUpdate(const QString &localDir, const QString &program, const QString &handOn, const UpdateOutcome &outcome);

// "Secure FTP Teszt": a timed download of the program's executable from one server
// (0 or 1) into localDir + program + ".test", which is deleted afterwards.
struct FtpTestOutcome {
    bool ok = false;
    bool secure = false;
    double seconds = 0;
};
FtpTestOutcome TestServerDownload(const UpdaterSettings &settings, int server, bool tls, const QString &localDir);
QString FtpTestMessage(const FtpTestOutcome &outcome);
