// The updater's settings file.
#include "core/platform/pswcrypt.h"
#include "updater/UpdaterSettings.h"
#include "tests/support/QtPrinters.h"
#include "tests/updater/UpdaterFolder.h"

#include <gtest/gtest.h>

namespace {

// Undoes the scrambling used for account fields, passing the text through pswcrypt::Unscramble as
// Latin-1 bytes.
QString Plain(const QString &stored)
{
    return QString::fromLatin1(pswcrypt::Unscramble(stored.toLatin1()));
}

} // namespace

// The file's prgnev is ignored: programName reads "Omnar" whatever it says. The protocol defaults
// to HTTP, so updates count as off.
TEST(UpdaterSettings, AFreshFileReadsAsDefaultsAndTheProgramIsAlwaysOmnar)
{
    UpdaterFolder folder;
    folder.setIni({{"upgrade", "prgnev", "Masik"}, {"Omnar", "ut_verzio", "1.3.9.7"}});
    const IniFile ini(folder.iniPath());
    const UpdaterSettings settings = ReadUpdaterSettings(ini);
    EXPECT_EQ(settings.programName, "Omnar");
    EXPECT_EQ(settings.protocol, "HTTP");
    EXPECT_FALSE(settings.updatesEnabled());
    EXPECT_TRUE(settings.passive);
    EXPECT_FALSE(settings.useProxy);
    EXPECT_FALSE(settings.servers[0].isComplete());

    const ProgramUpdateState omnar = ReadProgramUpdateState(ini, "omnar"); // section names ignore case
    EXPECT_TRUE(omnar.updateEnabled);
    EXPECT_EQ(omnar.installedVersion, "1.3.9.7");
    // A program without a section still has updates enabled, with installed version "0", which any
    // offered version beats.
    const ProgramUpdateState other = ReadProgramUpdateState(ini, "Masik");
    EXPECT_TRUE(other.updateEnabled);
    EXPECT_EQ(other.installedVersion, "0");
}

// Saving writes the upgrade section's keys in a fixed order, leaves keys it does not know in
// place, and gives the file mode 0600.
TEST(UpdaterSettings, SavingWritesTheSectionInOrderWithScrambledAccountsAndKeepsTheRest)
{
    UpdaterFolder folder;
    folder.setIni({{"Omnar", "ut_verzio", "1.3.9.7"}, {"Omnar", "kellfrissit", "0"}, {"upgrade", "sajat", "marad"}});
    UpdaterSettings settings;
    settings.protocol = "FTP";
    settings.servers[0] = {"ftp1.example.test", "omnarftp", "Tomb4429"};
    settings.servers[1] = {"ftp2.example.test", "tukor", "Masodik;jelszo"};
    settings.proxyHost = "proxy.example.test";
    settings.proxyPort = "8080";
    settings.proxyUser = "proxyfelhasznalo";
    settings.proxyPassword = "proxyjelszo";
    settings.passive = false;
    settings.useProxy = true;
    ASSERT_TRUE(SaveUpdaterSettings(folder.iniPath(), settings));
    EXPECT_EQ(FileMode(folder.iniPath()), 0600);

    // Lines without '=', such as section headers, are skipped, so only key names are collected, in
    // file order.
    QStringList keys;
    for (const QString &line : folder.read("zirozaz.ini").split('\n'))
        if (line.contains('='))
            keys << line.left(line.indexOf('='));
    // Keys already in the file come first (Omnar's two, then upgrade's own "sajat"), followed by
    // the saved keys in their fixed order.
    EXPECT_EQ(keys, QStringList({"ut_verzio", "kellfrissit", "sajat", "prgnev", "protokoll", "FTP_szerver", "FTP_username",
                                 "FTP_jelszo", "FTP_szerver2", "FTP_username2", "FTP_jelszo2", "Proxy_szerver", "Proxy_port",
                                 "Proxy_username", "Proxy_password", "FTP_passziv", "vanProxy"}));

    // Account names and passwords are stored scrambled; hosts, ports and flags are stored as plain
    // text, with flags written as "0" or "1".
    const struct {
        const char *key;
        const char *plain;
        bool scrambled;
    } stored[] = {
        {"prgnev", "Omnar", false},          {"protokoll", "FTP", false},        {"FTP_szerver", "ftp1.example.test", false},
        {"FTP_username", "omnarftp", true},  {"FTP_jelszo", "Tomb4429", true},    {"FTP_szerver2", "ftp2.example.test", false},
        {"FTP_username2", "tukor", true},    {"FTP_jelszo2", "Masodik;jelszo", true}, {"Proxy_szerver", "proxy.example.test", false},
        {"Proxy_port", "8080", false},       {"Proxy_username", "proxyfelhasznalo", true}, {"Proxy_password", "proxyjelszo", true},
        {"FTP_passziv", "0", false},         {"vanProxy", "1", false},
    };
    for (const auto &s : stored) {
        SCOPED_TRACE(s.key);
        const QString value = folder.ini("upgrade", s.key);
        if (s.scrambled) {
            // The stored value must differ from the plain one and still unscramble back to it.
            EXPECT_NE(value, s.plain);
            EXPECT_EQ(Plain(value), s.plain);
        } else {
            EXPECT_EQ(value, s.plain);
        }
    }
    EXPECT_EQ(folder.ini("upgrade", "sajat"), "marad");

    const IniFile ini(folder.iniPath());
    const UpdaterSettings back = ReadUpdaterSettings(ini);
    EXPECT_EQ(back.protocol, "FTP");
    // A password containing ';' survives the round trip through the file.
    EXPECT_EQ(back.servers[1].password, "Masodik;jelszo");
    EXPECT_EQ(back.proxyUser, "proxyfelhasznalo");
    EXPECT_FALSE(back.passive);
    EXPECT_TRUE(back.useProxy);
    EXPECT_FALSE(ReadProgramUpdateState(ini, "Omnar").updateEnabled);

    // SaveInstalledVersion changes only ut_verzio; the saved server settings stay as written.
    ASSERT_TRUE(SaveInstalledVersion(folder.iniPath(), "Omnar", "1.3.9.8"));
    EXPECT_EQ(folder.ini("Omnar", "ut_verzio"), "1.3.9.8");
    EXPECT_EQ(folder.ini("upgrade", "FTP_szerver2"), "ftp2.example.test");
}
