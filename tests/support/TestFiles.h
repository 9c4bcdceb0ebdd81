#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QThread>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// Writes a file of a test in one go.
inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Polls a condition that another process brings about, for at most about limitMs; false when it
// never held. Never measures how long it took.
template <typename Done>
bool WaitUntil(Done done, int limitMs = 30000)
{
    for (int waited = 0; waited < limitMs; waited += 10) {
        if (done())
            return true;
        QThread::msleep(10);
    }
    return done();
}

// Waits until a file appears (another process writes it); false when it has not within `seconds`.
inline bool WaitForFile(const QString &path, int seconds = 30)
{
    return WaitUntil([&] { return QFile::exists(path); }, seconds * 1000);
}

// The file's permission bits as the system holds them (0600, 0644, ...); -1 when it is missing.
inline int FileMode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// The bytes of a real program of this platform (built beside the tests) that writes its
// arguments, one per line, into a file named after itself + "-args" beside itself; tail is
// appended ("STAND-IN:FAIL" makes it end at once with exit code 127).
inline QByteArray StandInProgram(const QByteArray &tail = {})
{
    return ReadFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("stand_in_program"))) + tail;
}

// While it lives, this thread's file accesses are judged as those of a user and group without
// rights of their own ("nobody") when the tests run as root, whom no permission bit stops; so a folder
// without write permission refuses them too. The user's other rights (its database
// connections, its processes) are untouched.
class FilesAsAnotherUser {
public:
    FilesAsAnotherUser()
    {
        if (::geteuid() == 0) {
            ::setfsgid(65534);
            ::setfsuid(65534);
        }
    }
    ~FilesAsAnotherUser()
    {
        if (::geteuid() == 0) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    FilesAsAnotherUser(const FilesAsAnotherUser &) = delete;
    FilesAsAnotherUser &operator=(const FilesAsAnotherUser &) = delete;
};

// Makes `name` in parent a folder no one may write into, and parent one that others may enter,
// so that a user without rights of their own (FilesAsAnotherUser) reaches it. Its path, or ""
// when it cannot be made.
inline QString MakeReadOnlyFolder(const QString &parent, const QString &name)
{
    const QString folder = QDir(parent).filePath(name);
    const bool made = QDir().mkpath(folder) && ::chmod(QFile::encodeName(parent).constData(), 0755) == 0
        && ::chmod(QFile::encodeName(folder).constData(), 0555) == 0;
    return made ? folder : QString();
}
