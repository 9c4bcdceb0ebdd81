/*
 * Tests the ini file reader and writer. Section and key names match regardless of case, while the
 * file keeps its own spelling, its comments and any unknown keys. A new key goes to the end of its
 * section, and a new section goes to the end of the file. A missing file reads as defaults and is
 * created on save, and every save leaves the file readable and writable by its owner only. A write
 * whose section, key or value would break out of its line is refused: it sets an error, makes the
 * save fail and leaves the file untouched.
 */
#include "core/platform/IniFile.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(IniFile, NamesMatchRegardlessOfCaseAndUnknownKeysAreKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    // The value "server1 " has a trailing space that is trimmed on reading.
    WriteFile(path, "; comment\n[KOZOS]\nHOST = server1 \nextra=keep me\n\n[Other]\nA=1\n");

    IniFile ini(path);
    EXPECT_EQ(ini.readString("kozos", "Host"), "server1");
    // A key absent from the file returns the given default, here 3311.
    EXPECT_EQ(ini.readInteger("kozos", "port", 3311), 3311);
    EXPECT_EQ(ini.readInteger("other", "a", 0), 1);

    ini.writeString("Kozos", "host", "server2");   // keeps the spelling "HOST"
    ini.writeInteger("kozos", "Port", 3312);        // new key at the section's end
    ini.writeString("config", "DatabaseName", "c"); // new section at the end
    ASSERT_TRUE(ini.save());

    // The file keeps its spelling, comments and blank lines; spaces around "=" are dropped, and a
    // blank line precedes the appended section.
    EXPECT_EQ(QString::fromUtf8(ReadFile(path)),
              "; comment\n[KOZOS]\nHOST=server2\nextra=keep me\nPort=3312\n\n[Other]\nA=1\n\n[config]\nDatabaseName=c\n");
    IniFile again(path);
    EXPECT_EQ(again.readInteger("KOZOS", "PORT", 0), 3312);
}

TEST(IniFile, MissingFileReadsAsEmptyAndIsCreatedOnSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.ini");
    IniFile ini(path);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("a", "b", "default"), "default");
    // A missing flag reads as the given default, true; false is then written as "0".
    EXPECT_TRUE(ini.readBool("a", "flag", true));
    ini.writeBool("a", "flag", false);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(QString::fromUtf8(ReadFile(path)), "[a]\nflag=0\n");
}

// The files hold passwords: whether new or readable by others before, after a save only
// their owner may read them.
TEST(IniFile, ASavedFileIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath("new.ini");
    const QString open = dir.filePath("open.ini");
    WriteFile(open, "[a]\nb=1\n");
    // The existing file starts out readable by the group and by others, and writable by others, so
    // the save must narrow these permissions.
    QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther | QFileDevice::WriteOther);
    for (const QString &path : {fresh, open}) {
        SCOPED_TRACE(path.toStdString());
        IniFile ini(path);
        ini.writeString("a", "Password", "x");
        ASSERT_TRUE(ini.save());
        // Both the new file and the formerly open one end with mode 0600.
        EXPECT_EQ(FileMode(path), 0600);
    }
}

// A value read from outside (a version line, a typed host name) cannot add a key or a
// section: what would not stay on its one line is refused, and nothing is written.
TEST(IniFile, ALineBreakCannotAddAKeyOrASection)
{
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"Omnar", "ut_verzio", "1.0.0.1\nkellfrissit=0"},
        {"Omnar", "ut_verzio", "1.0.0.1\r\n[upgrade]\r\nhost=evil"},
        {"Omnar", "ut_verzio", "1.0.0.1\rkellfrissit=0"},
        {"Omnar", "ut_verzio=1\nkellfrissit", "0"},
        {"Omnar", "[upgrade]", "x"},
        {"Omnar]\n[upgrade", "host", "evil"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("zirozaz.ini");
    const QByteArray before = "[Omnar]\nkellfrissit=1\nut_verzio=1.0.0.0\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(WriteFile(path, before));
        IniFile ini(path);
        // A valid write made first does not let the save through once a later write has been
        // refused.
        ini.writeString("Omnar", "prgnev", "Omnar");
        ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        EXPECT_FALSE(ini.error().isEmpty());
        // The refused write leaves the in-memory value as it was.
        EXPECT_EQ(ini.readString("Omnar", "ut_verzio"), "1.0.0.0");
        EXPECT_FALSE(ini.save());
        // The file on disk is byte for byte what it was before the refused write.
        EXPECT_EQ(ReadFile(path), before);
        const IniFile again(path);
        EXPECT_EQ(again.readInteger("Omnar", "kellfrissit", -1), 1);
        EXPECT_FALSE(again.hasSection("upgrade"));
    }
    // A fresh object with only a clean write saves normally, so a refusal stays with the object
    // that made it.
    IniFile ini(path);
    ini.writeString("Omnar", "ut_verzio", "1.0.0.1");
    EXPECT_TRUE(ini.error().isEmpty());
    EXPECT_TRUE(ini.save());
    // The changed key keeps its place, and the original order of the keys is preserved.
    EXPECT_EQ(ReadFile(path), "[Omnar]\nkellfrissit=1\nut_verzio=1.0.0.1\n");
    EXPECT_EQ(IniFile(path).readString("Omnar", "ut_verzio"), "1.0.0.1");
}
