#include "core/platform/FileUtils.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

TEST(FileUtils, GetFileSize64)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("b_dump.sql"), QByteArray(1234, 'x'));
    WriteFile(dir.filePath("a_dump.sql"), QByteArray(10, 'x'));
    WriteFile(dir.filePath(".hidden"), QByteArray(7, 'x'));
    WriteFile(dir.filePath("empty.txt"), QByteArray());
    QDir(dir.path()).mkdir("folder");

    EXPECT_EQ(GetFileSize64(dir.filePath("b_dump.sql")), 1234);
    EXPECT_EQ(GetFileSize64(dir.filePath(".hidden")), 7);
    EXPECT_EQ(GetFileSize64(dir.filePath("empty.txt")), 0);
    EXPECT_EQ(GetFileSize64(dir.filePath("folder")), 0);
    EXPECT_EQ(GetFileSize64(dir.filePath("missing.sql")), -1);
    EXPECT_EQ(GetFileSize64(dir.filePath("nofolder/b_dump.sql")), -1);
    // A pattern takes the first match in name order.
    EXPECT_EQ(GetFileSize64(dir.filePath("*_dump.sql")), 10);
    EXPECT_EQ(GetFileSize64(dir.filePath("b_dum?.sql")), 1234);
    EXPECT_EQ(GetFileSize64(dir.filePath("*.zip")), -1);

    // A relative path resolves against the current folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_EQ(GetFileSize64("b_dump.sql"), 1234);
    QDir::setCurrent(previous);
}

TEST(FileUtils, LoadTextFileEndsEveryLineWithCrLf)
{
    QTemporaryDir dir;
    const std::pair<QByteArray, QString> cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb", "a\r\nb\r\n"},       // the last line gets its end
        {"a\n\nb\r\n", "a\r\n\r\nb\r\n"}, // empty lines stay
        {"a\rb\n", "a\r\nb\r\n"},
        {"", ""},
        {"\xc3\xa1rv\xc3\xadz\n", QString::fromUtf8("árvíz\r\n")},
    };
    int n = 0;
    for (const auto &[bytes, expected] : cases) {
        const QString path = dir.filePath(QString::number(n++));
        WriteFile(path, bytes);
        EXPECT_EQ(LoadTextFile(path), expected) << bytes.toStdString();
    }

    // Why a file cannot be read is told in Hungarian, naming it.
    const std::pair<QString, QString> unreadable[] = {
        {dir.filePath("missing.sql"), "A file nem található: " + dir.filePath("missing.sql")},
        {dir.path(), "Ez egy mappa, nem file: " + dir.path()},
    };
    for (const auto &[path, message] : unreadable) {
        try {
            LoadTextFile(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const FileError &error) {
            EXPECT_EQ(error.message(), message);
        }
    }
}

// A large file is read a piece at a time and gives what its bytes read whole give: line ends
// and characters of several bytes across the places where the pieces meet (every megabyte),
// byte order marks (only the first one is dropped) and bytes that are no UTF-8.
TEST(FileUtils, LoadTextFileReadsALargeFileAsItsBytesReadWhole)
{
    const QList<QByteArray> pool = {"a", "b c", "\n", "\r", "\r\n", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xef\xbb\xbf",
                                    "\xff", "\xc3", "\x80", "\xe2\x82"};
    constexpr qsizetype kMegabyte = 1024 * 1024;
    // What is put where a piece ends: a byte order mark, a CR LF, a character of four bytes.
    const QList<QByteArray> atEnds = {"\xef\xbb\xbf", "\r\n", "\xf0\x9f\x98\x80"};
    QByteArray bytes = "\xef\xbb\xbfx";
    quint32 seed = 1;
    for (qsizetype end = kMegabyte; end <= 3 * kMegabyte; end += kMegabyte) {
        const QByteArray &atEnd = atEnds[end / kMegabyte - 1];
        while (bytes.size() < end - atEnd.size() - 8) {
            seed = seed * 1103515245 + 12345;
            bytes += pool[(seed >> 16) % pool.size()];
        }
        bytes += QByteArray(end - atEnd.size() - 2 - bytes.size(), 'x');
        bytes += "\xc3\xa9" + atEnd.left(2) + atEnd.mid(2) + "z";
    }
    bytes += "\r";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.sql"));
    ASSERT_TRUE(WriteFile(path, bytes));
    EXPECT_EQ(LoadTextFile(path), TextOfFileBytes(bytes));
    EXPECT_FALSE(LoadTextFile(path).startsWith(QChar(0xFEFF)));
}

TEST(FileUtils, SplitAtCR)
{
    const std::pair<QString, QStringList> cases[] = {
        {"a\rb\r", {"a", "b"}},
        {"a\rb", {"a"}}, // the text after the last CR is lost
        {"no line end", {}},
        {"", {}},
        {"\r\r\ra\r\r", {"a"}},               // empty pieces are skipped
        {"a\r\nb\r\nc\r\n", {"a", "\nb", "\nc"}}, // entries after the first begin with the LF
        {"a\r\n\r\nb", {"a", "\n"}},       // an empty CR LF line is an entry of its own LF
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(SplitAtCR(text), expected) << text.toStdString();
}

TEST(FileUtils, DeleteFilesByPrefix)
{
    QTemporaryDir dir;
    const QStringList names = {"auto_1.sql", "auto_.sql", "AUTO_2.SQL", "auto_3.sql.bak", "auto_4.txt",
                               "other_auto_5.sql", "autosql", ".auto_6.sql"};
    for (const QString &name : names)
        WriteFile(dir.filePath(name), "x");
    QDir(dir.path()).mkdir("auto_dir.sql");

    EXPECT_EQ(DeleteFilesByPrefix("", "auto_", "sql"), 0);
    EXPECT_EQ(DeleteFilesByPrefix(dir.path(), "auto_", "sql"), 3); // the folder gets its "/"
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, QStringList({".auto_6.sql", "auto_3.sql.bak", "auto_4.txt", "auto_dir.sql", "autosql",
                                 "other_auto_5.sql"}));

    EXPECT_EQ(DeleteFilesByPrefix(dir.path() + "/", "other", "sql"), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("other_auto_5.sql")));
}

// The runtime folder is the user's alone: a folder others may enter is never taken.
TEST(FileUtils, UserRuntimeDir)
{
    QTemporaryDir dir;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QString mine = dir.filePath("mine");
    const QString open = dir.filePath("open");
    const QString temp = dir.filePath("tmp");
    for (const QString &folder : {mine, open, temp})
        ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(mine).constData(), 0700);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    qputenv("TMPDIR", QFile::encodeName(temp));
    const QString fallback = temp + "/omnar-" + QString::number(::geteuid());

    const struct {
        const char *what;
        QString runtime; // "" unsets XDG_RUNTIME_DIR
        QString expected;
    } cases[] = {
        {"the user's runtime folder", mine, mine},
        {"unset", "", fallback},
        {"a folder others may enter", open, fallback},
        {"a relative path", "mine", fallback},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime));
        EXPECT_EQ(UserRuntimeDir(), c.expected);
    }
    EXPECT_EQ(FileMode(fallback), 0700);

    // A fallback folder that others may enter is not used.
    ::chmod(QFile::encodeName(fallback).constData(), 0777);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(UserRuntimeDir(), QString());

    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    if (oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", oldTemp);
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
}
