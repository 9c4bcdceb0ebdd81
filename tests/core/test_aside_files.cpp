#include "core/platform/AsideFiles.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral(".omnar-dump-");

// The aside files of a folder, by name.
QStringList AsideFilesIn(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
        .filter(QRegularExpression(QStringLiteral("^\\.omnar-dump-[A-Za-z0-9]{6}$")));
}

// A process of its own that holds the lock on path until it is killed.
class LockHolder {
public:
    explicit LockHolder(const QString &path)
    {
        m_process.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                                    QStringLiteral("import fcntl, sys, time\n"
                                                                   "f = open(sys.argv[1])\n"
                                                                   "fcntl.flock(f, fcntl.LOCK_EX)\n"
                                                                   "print('locked', flush=True)\n"
                                                                   "time.sleep(600)\n"),
                                                    path});
    }
    ~LockHolder()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool locked() { return m_process.waitForReadyRead(30000) && m_process.readAll().startsWith("locked"); }

private:
    QProcess m_process;
};

} // namespace

// A file left unlocked (as a killed program leaves it) is swept; a held one stays, whether this
// program holds it on another open file or another process holds it; names that are not an
// aside file's are never touched.
TEST(AsideFiles, SweepRemovesOnlyWhatNoOneHolds)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("mentes.Omnar"));
    const QString left = dir.filePath(kPrefix + QStringLiteral("Ab12Cd"));
    const QString held = dir.filePath(kPrefix + QStringLiteral("Zz9zZ9"));
    ASSERT_TRUE(WriteFile(left, "killed midway"));
    ASSERT_TRUE(WriteFile(held, "another program's"));
    QStringList others = {".omnar-dump-ab-_cd", ".omnar-dump-abc", ".omnar-dump-notes.txt", "omnar-dump-Ab12Cd"};
    for (const QString &other : others)
        ASSERT_TRUE(WriteFile(dir.filePath(other), "mine"));
    // Another user's file of an aside file's name is theirs to remove.
    if (::geteuid() == 0) {
        others << ".omnar-dump-nObOdY";
        ASSERT_TRUE(WriteFile(dir.filePath(others.last()), "theirs"));
        ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(others.last())).constData(), 65534, 65534), 0);
        others.sort();
    }
    std::optional<LockHolder> holder(std::in_place, held);
    ASSERT_TRUE(holder->locked());

    QString mine;
    {
        AsideFile aside(target, kPrefix, QString());
        ASSERT_TRUE(aside.isOpen()) << aside.error().toStdString();
        mine = aside.path();
        EXPECT_EQ(FileMode(mine), 0600);
        EXPECT_FALSE(QFile::exists(left)); // making an aside file sweeps its folder
        EXPECT_EQ(SweepAsideFiles(dir.path(), kPrefix), 2);
        EXPECT_TRUE(QFile::exists(mine));
        EXPECT_TRUE(QFile::exists(held));
    }
    // Gone with its holder; the other program's once that has ended.
    EXPECT_FALSE(QFile::exists(mine));
    EXPECT_EQ(SweepAsideFiles(dir.path(), kPrefix), 1);
    EXPECT_TRUE(QFile::exists(held));
    holder.reset();
    EXPECT_EQ(SweepAsideFiles(dir.path(), kPrefix), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), others);
}

// The file takes the target's place whole, the owner's only; when it cannot, it goes, and the
// target stays as it was.
TEST(AsideFiles, ReplacesTheTargetOrLeavesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("mentes.Omnar"));
    ASSERT_TRUE(WriteFile(target, "old"));
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    {
        AsideFile aside(target, kPrefix, QString());
        ASSERT_TRUE(aside.isOpen());
        aside.file().write("new");
        EXPECT_EQ(ReadFile(target), QByteArray("old"));
        EXPECT_EQ(aside.replaceTarget(), QString());
    }
    EXPECT_EQ(ReadFile(target), QByteArray("new"));
    EXPECT_EQ(FileMode(target), 0600);
    EXPECT_EQ(AsideFilesIn(dir.path()), QStringList());

    // A folder has taken the target's name meanwhile.
    const QString folder = dir.filePath(QStringLiteral("mappa.Omnar"));
    {
        AsideFile aside(folder, kPrefix, QString());
        ASSERT_TRUE(aside.isOpen());
        aside.file().write("new");
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/benne")));
        EXPECT_EQ(aside.replaceTarget(), QStringLiteral("Nem sikerült a(z) %1 file írása: ez egy mappa").arg(folder));
    }
    EXPECT_EQ(AsideFilesIn(dir.path()), QStringList());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/benne")).isDir());

    // A folder the user may not write into.
    QTemporaryDir open;
    const QString readOnly = MakeReadOnlyFolder(open.path(), QStringLiteral("csak_olvashato"));
    ASSERT_FALSE(readOnly.isEmpty());
    {
        FilesAsAnotherUser other;
        AsideFile aside(readOnly + QStringLiteral("/x.Omnar"), kPrefix, QString());
        EXPECT_FALSE(aside.isOpen());
        EXPECT_EQ(aside.error(), QStringLiteral("Nincs írási jogosultsága a(z) %1 mappához!").arg(readOnly));
        EXPECT_EQ(aside.replaceTarget(), aside.error());
    }
    EXPECT_EQ(QDir(readOnly).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// The register names every folder an aside file was made in; a sweep of the register drops the
// folders it leaves without one, and keeps the folder of a file still held.
TEST(AsideFiles, RegisterLeadsTheSweepToEveryFolder)
{
    QTemporaryDir work, a, b;
    const QString reg = work.filePath(QStringLiteral("EXPORT_FOLDERS.txt"));
    const auto recorded = [&] { return QString::fromUtf8(ReadFile(reg)).split(QLatin1Char('\n'), Qt::SkipEmptyParts); };
    SweepRecordedAsideFiles(reg, kPrefix); // no register yet: nothing to do, nothing made
    EXPECT_FALSE(QFile::exists(reg));

    AsideFile running(a.filePath(QStringLiteral("x.Omnar")), kPrefix, reg);
    ASSERT_TRUE(running.isOpen());
    {
        AsideFile done(b.filePath(QStringLiteral("y.Omnar")), kPrefix, reg);
        ASSERT_TRUE(done.isOpen());
        AsideFile again(b.filePath(QStringLiteral("z.Omnar")), kPrefix, reg);
        ASSERT_TRUE(again.isOpen());
    }
    EXPECT_EQ(recorded(), QStringList({QFileInfo(a.path()).canonicalFilePath(), QFileInfo(b.path()).canonicalFilePath()}));
    EXPECT_EQ(FileMode(reg), 0600);

    // What killed programs left in both folders.
    const QString leftA = a.filePath(kPrefix + QStringLiteral("aaaaaa"));
    const QString leftB = b.filePath(kPrefix + QStringLiteral("bbbbbb"));
    ASSERT_TRUE(WriteFile(leftA, "x"));
    ASSERT_TRUE(WriteFile(leftB, "y"));
    SweepRecordedAsideFiles(reg, kPrefix);
    EXPECT_EQ(AsideFilesIn(a.path()), QStringList({QFileInfo(running.path()).fileName()}));
    EXPECT_EQ(AsideFilesIn(b.path()), QStringList());
    EXPECT_EQ(recorded(), QStringList({QFileInfo(a.path()).canonicalFilePath()}));
}
