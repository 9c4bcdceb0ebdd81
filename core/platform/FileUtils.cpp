/*
 * Reads UTF-8 text files into text with CR LF line ends, measures files by name or wildcard, and
 * makes or checks files and folders that only their owner may use. LoadTextFile and
 * TextOfFileBytes both pass their decoded text through CrLfLines. CrLfLines remembers a CR that
 * ended one piece, so a CR LF split across two pieces still gives one line end. The private-file
 * helpers check what is at a path with lstat or fstat, or open it with O_NOFOLLOW, before they
 * trust its owner and mode.
 */
#include "core/platform/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The message is stored as UTF-8 through toStdString, and message() decodes it back.
FileError::FileError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

bool HasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

qint64 EntrySize(const QFileInfo &info)
{
    return info.isDir() ? 0 : info.size();
}

} // namespace

qint64 GetFileSize64(const QString &path)
{
    const QFileInfo target(path);
    const QString name = target.fileName();
    if (!HasWildcard(name))
        return target.exists() ? EntrySize(target) : -1;
    const QDir folder = target.dir();
    // Name order makes "first match" fixed, and NoDotAndDotDot keeps "." and ".." out of a "*"
    // match.
    const QFileInfoList matches = folder.entryInfoList(
        {name}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    return matches.isEmpty() ? -1 : EntrySize(matches.first());
}

namespace {

// A text gathered piece by piece with every line end (LF, CR LF, a lone CR) made CR LF.
class CrLfLines {
public:
    explicit CrLfLines(QString &out)
        : m_out(out)
    {
    }

    // Example: pieces "a\r" then "\nb" give "a\r\n" and then "b", which is "a\r\nb" in all.
    void add(QStringView text)
    {
        qsizetype start = 0;
        // The LF of a CR LF whose CR ended the piece before.
        if (m_afterCr && !text.isEmpty() && text.front() == QLatin1Char('\n'))
            start = 1;
        // Only a non-empty piece clears the remembered CR, so an empty piece between the CR and
        // its LF changes nothing.
        if (!text.isEmpty())
            m_afterCr = false;
        for (qsizetype i = start; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                continue;
            m_out += text.mid(start, i - start);
            m_out += QLatin1String("\r\n");
            if (c == QLatin1Char('\r')) {
                if (i + 1 == text.size())
                    m_afterCr = true;
                else if (text[i + 1] == QLatin1Char('\n'))
                    ++i;
            }
            start = i + 1;
        }
        m_out += text.mid(start);
    }

    // A last line without an end gets one.
    void finish()
    {
        // An empty text stays empty, and one that already ends in a line end gets nothing more.
        if (!m_out.isEmpty() && !m_out.endsWith(QLatin1Char('\n')))
            m_out += QLatin1String("\r\n");
    }

private:
    QString &m_out;
    bool m_afterCr = false;
};

} // namespace

QString UnreadableFileText(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("Ez egy mappa, nem file: %1").arg(path);
    if (!info.exists())
        return QStringLiteral("A file nem található: %1").arg(path);
    if (!info.isReadable())
        return QStringLiteral("Nincs jogosultsága a file olvasásához: %1").arg(path);
    return QStringLiteral("Nem sikerült a file olvasása: %1").arg(path);
}

QString LoadTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(UnreadableFileText(path));
    // Read and decoded a piece at a time, so that the file's bytes are never held whole beside
    // its text. A piece is cut before a byte that begins a character: decoded so, the pieces
    // give what the whole would give, but for a byte order mark, which only the first drops.
    constexpr qint64 kPiece = 1024 * 1024;
    const QByteArrayView bom("\xEF\xBB\xBF");
    QString text;
    // Each UTF-8 byte gives at most one UTF-16 unit; the extra sixteenth leaves room for the CRs
    // added before lone LFs.
    if (const qint64 size = file.size(); size > 0)
        text.reserve(size + size / 16);
    CrLfLines lines(text);
    bool first = true;
    const auto decode = [&](QByteArrayView bytes) {
        // Once text has been decoded, BOM bytes at the start of a later piece are put in as U+FEFF
        // by hand, so a split file reads like a whole one.
        for (; !first && bytes.startsWith(bom); bytes = bytes.sliced(bom.size()))
            lines.add(QStringView(u"\uFEFF"));
        if (!bytes.isEmpty()) {
            first = false;
            lines.add(QString::fromUtf8(bytes));
        }
    };
    QByteArray pending;
    for (;;) {
        const QByteArray piece = file.read(kPiece);
        if (file.error() != QFileDevice::NoError)
            throw FileError(UnreadableFileText(path));
        if (piece.isEmpty())
            break;
        pending += piece;
        // This walks back from the last byte over continuation bytes to a lead byte, and the cut
        // goes before it. Example: a piece ending in E2 82 (the start of a three-byte character)
        // is cut at E2, and those bytes wait for the next piece. The last byte always waits, even
        // when it is a whole character; the decode after the loop takes what remains.
        qsizetype cut = pending.size() - 1;
        while (cut > 0 && (static_cast<uchar>(pending[cut]) & 0xC0) == 0x80)
            --cut;
        decode(QByteArrayView(pending).first(cut));
        pending.remove(0, cut);
    }
    decode(pending);
    lines.finish();
    return text;
}

QString TextOfFileBytes(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString result;
    result.reserve(text.size() + text.size() / 16);
    CrLfLines lines(result);
    lines.add(text);
    lines.finish();
    return result;
}

QStringList SplitAtCR(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    // Example: "a\r\nb\r" gives "a" and "\nb"; "\r\r" gives nothing.
    for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), start)) {
        if (cr > start)
            pieces.append(text.mid(start, cr - start));
        start = cr + 1;
    }
    return pieces;
}

int DeleteFilesByPrefix(const QString &folder, const QString &prefix, const QString &extension)
{
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    const QString ending = QLatin1Char('.') + extension;
    int deleted = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // The length test stops the prefix and the ending from sharing characters. Example: with
        // prefix "x." and extension "txt", the name "x.txt" (5 characters, fewer than 2 + 4) is
        // left.
        if (name.size() >= prefix.size() + ending.size() && name.startsWith(prefix, Qt::CaseInsensitive)
            && name.endsWith(ending, Qt::CaseInsensitive) && QFile::remove(entry.filePath()))
            ++deleted;
    }
    return deleted;
}

namespace {

// A real folder (no link) of the user's that no one else may enter.
bool IsPrivateFolder(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 077) == 0;
}

} // namespace

QString UserRuntimeDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString own = QDir::tempPath() + QStringLiteral("/omnar-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own : QString();
}

bool PreparePrivateFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_CREAT without O_TRUNC keeps an existing file's content, and O_NOFOLLOW refuses a symbolic
    // link as the last part of the path.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info {};
    // fchmod sets 0600 on the open file itself, which also narrows an existing file and is not cut
    // by the umask.
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

bool MakePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QString sofar;
    // Each leading part is made in turn: "/a/b" makes "/a" and then "/a/b".
    for (const QString &part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        sofar += QLatin1Char('/') + part;
        ::mkdir(QFile::encodeName(sofar).constData(), 0700); // an existing one is left as it is
    }
    return QFileInfo(clean).isDir();
}

bool KeepFolderPrivate(const QString &path)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // The mask takes in the setuid, setgid and sticky bits, so a folder at 02700 is changed to
    // 0700 too; chmod runs only when the mode differs.
    return (info.st_mode & 07777) == 0700 || ::chmod(name.constData(), 0700) == 0;
}
