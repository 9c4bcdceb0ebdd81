#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// FTP downloads from the update servers (libcurl, synchronous, with time-outs). Files
// come from the login directory on port 21 in binary mode; a download is written to a
// temporary file beside its target, which replaces the target only when complete: the
// server must announce the file's size and exactly that many bytes must arrive. With TLS
// the server's certificate is verified.

struct FtpServer {
    QString host;
    QString user;
    QString password;

    // Host, user and password all given.
    bool isComplete() const { return !host.isEmpty() && !user.isEmpty() && !password.isEmpty(); }
};

struct FtpOptions {
    bool passive = true;
    // Implicit TLS on the control and the data channel.
    bool tls = false;
    // Called while data arrives: bytes so far and the file's size (0 while unknown).
    std::function<void(qint64 done, qint64 total)> progress;
};

// The largest file a download takes unless it names a smaller limit: a program of ours.
inline constexpr qint64 kMaxProgramDownloadBytes = 512LL * 1024 * 1024;

// What happens to the target once the new file is complete.
struct FtpTarget {
    // A file announced or arriving larger than this is refused; nothing is written.
    qint64 maxBytes = kMaxProgramDownloadBytes;
    // When given and the target exists, a copy of the old target is kept under this path.
    QString keepOldAs;
    // A program: only an executable of this platform replaces the target, and it may be run
    // by its owner, group and others.
    bool executable = false;
};

struct FtpResult {
    enum class Status {
        Done,
        IncompleteServer, // host, user or password missing: nothing was tried
        NotConnected,     // no connection or no login
        Failed,           // an FTP error after the login
        FileError,        // the local file cannot be written
        Refused,          // the file is too large, not whole or not a program; the target stays
    };
    Status status = Status::Done;
    QString message; // the reason, empty when done
    bool secure = false;

    bool ok() const { return status == Status::Done; }
};

// A client of one server. Downloads reuse the connection until close().
class FtpClient {
public:
    explicit FtpClient(FtpServer server, FtpOptions options = {});
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    FtpResult download(const QString &remoteName, const QString &localPath, const FtpTarget &target = {});
    void close();

private:
    FtpServer m_server;
    FtpOptions m_options;
    void *m_curl = nullptr;
};

// Whether the file's first bytes begin an executable (a program or a position-independent
// one) of the platform this program runs on.
bool IsPlatformExecutable(const QByteArray &head);

// Tests: connections to "HOST:PORT" go to another address instead, as entries
// "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT"; an empty list restores plain connections.
void SetFtpConnectTo(const QStringList &entries);
