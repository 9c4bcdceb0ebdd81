#include "core/platform/AsideFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether name is prefix followed by the six letters or digits an aside file's name ends with.
bool IsAsideName(const QString &name, const QString &prefix)
{
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (name[i].unicode() > 127 || !name[i].isLetterOrNumber())
            return false;
    return true;
}

// Whether path names the file open on fd (nothing removed or put in its place meanwhile).
bool NamesOpenFile(const QByteArray &path, int fd)
{
    struct stat named {}, open {};
    return ::stat(path.constData(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev
        && named.st_ino == open.st_ino;
}

// Reads the register's folders and, when change alters them, writes them back, under the
// register's lock (held by others only while they do the same).
void UpdateRegister(const QString &registerFile, const std::function<void(QStringList &)> &change)
{
    const int fd = ::open(QFile::encodeName(registerFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX) == 0) {
        QByteArray text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        QStringList folders = QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList before = folders;
        change(folders);
        if (folders != before) {
            const QByteArray written = folders.isEmpty() ? QByteArray() : (folders.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
            if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, written.constData(), written.size(), 0) == written.size())
                ::fsync(fd);
        }
    }
    ::close(fd);
}

void Record(const QString &registerFile, const QString &folder)
{
    if (registerFile.isEmpty())
        return;
    UpdateRegister(registerFile, [&folder](QStringList &folders) {
        if (!folders.contains(folder))
            folders << folder;
    });
}

// Writes the folder's entries to the disk, so a rename in it outlives a power cut.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString FileErrnoText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("nincs hozzá jogosultság");
    case EROFS: return QStringLiteral("a meghajtó csak olvasható");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("nincs elég hely a lemezen");
    case ENOENT: return QStringLiteral("nem található");
    case EISDIR: return QStringLiteral("ez egy mappa");
    case ENOTDIR: return QStringLiteral("az útvonal egy része nem mappa");
    case ENAMETOOLONG: return QStringLiteral("túl hosszú a név");
    case EIO: return QStringLiteral("a lemez olvasása vagy írása nem sikerült");
    default: return QStringLiteral("rendszerhiba (kód: %1)").arg(error);
    }
}

AsideFile::AsideFile(const QString &target, const QString &prefix, const QString &registerFile)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    const QString folder = QFileInfo(QFileInfo(m_target).absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) {
        m_error = QStringLiteral("A(z) %1 mappa nem létezik!").arg(QFileInfo(m_target).absolutePath());
        return;
    }
    // The folder is recorded before the file has its name: a kill at any moment leaves no file
    // that neither the next start nor the next file made here would sweep.
    Record(registerFile, folder);
    SweepAsideFiles(folder, prefix);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        QByteArray name = QFile::encodeName(folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
        const int fd = ::mkostemp(name.data(), O_CLOEXEC); // made 0600
        if (fd < 0) {
            const int error = errno;
            if (error == EACCES || error == EPERM)
                m_error = QStringLiteral("Nincs írási jogosultsága a(z) %1 mappához!").arg(folder);
            else
                m_error = QStringLiteral("Nem hozható létre file a(z) %1 mappában: %2").arg(folder, FileErrnoText(error));
            return;
        }
        // Another program's sweep may have taken the file between its making and its lock (it
        // removes it). A file system without such locks keeps the file from every sweep as well.
        const bool swept = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!swept && NamesOpenFile(name, fd)) {
            m_fd = fd;
            m_path = QFile::decodeName(name);
        } else {
            ::close(fd);
        }
    }
    if (m_fd < 0) {
        m_error = QStringLiteral("Nem hozható létre file a(z) %1 mappában!").arg(folder);
        return;
    }
    Record(registerFile, folder); // another program's sweep may have dropped the folder meanwhile
    m_file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
}

AsideFile::~AsideFile()
{
    m_file.close();
    if (m_fd < 0)
        return;
    // Removed while still locked: no one else ever sees it unlocked.
    const QByteArray name = QFile::encodeName(m_path);
    if (!m_path.isEmpty() && NamesOpenFile(name, m_fd))
        ::unlink(name.constData());
    ::close(m_fd);
}

QString AsideFile::replaceTarget()
{
    if (m_fd < 0)
        return m_error;
    errno = 0;
    int error = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        error = errno != 0 ? errno : EIO;
    else if (::fsync(m_fd) != 0 || ::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0)
        error = errno;
    if (error != 0)
        return QStringLiteral("Nem sikerült a(z) %1 file írása: %2").arg(m_target, FileErrnoText(error));
    m_path.clear();
    SyncFolder(QFileInfo(m_target).absolutePath());
    return {};
}

int SweepAsideFiles(const QString &folder, const QString &prefix)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int remaining = 0;
    const QStringList names = dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!IsAsideName(name, prefix))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // Only the user's own plain files; one held by a running program stays.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !NamesOpenFile(path, fd) || ::unlink(path.constData()) != 0)
                ++remaining;
        }
        ::close(fd);
    }
    return remaining;
}

void SweepRecordedAsideFiles(const QString &registerFile, const QString &prefix)
{
    if (!QFileInfo(registerFile).isFile())
        return;
    UpdateRegister(registerFile, [&prefix](QStringList &folders) {
        QStringList kept;
        for (const QString &folder : folders)
            if (SweepAsideFiles(folder, prefix) > 0)
                kept << folder;
        folders = kept;
    });
}
