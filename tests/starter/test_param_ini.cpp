// The parameter file the starter writes and its command line.
#include "core/platform/IniFile.h"
#include "core/platform/ParameterFile.h"
#include "core/platform/pswcrypt.h"
#include "starter/LaunchParams.h"
#include "starter/ParamIni.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// WriteParamIni must put host, port, user and a scrambled password into the kozos, estate and
// config sections, each with its own fixed database name key. Every other key and section must
// stay as it was.
TEST(WriteParamIni, WritesThreeSectionsWithScrambledPasswordsAndKeepsOtherKeys)
{
    QTemporaryDir dir;
    const QString path = ParameterFilePath(dir.path());
    // The file starts with CRLF line ends, a section the starter never writes (sajat), an old
    // kozos password and an extra kozos key, so the test can tell which keys are replaced and
    // which are kept.
    ASSERT_TRUE(WriteFile(path, "[config]\r\nKarvoServerName=https://web.example.org/omnar\r\nHTTPS=0\r\n"
                                "[sajat]\r\nvalami=1\r\n[kozos]\r\nPassword=regi\r\nMegjegyzes=marad\r\n"));
    const ServerParams values{"db.example.org", 3307, "konyvelo", "Titok-12"};
    ASSERT_TRUE(WriteParamIni(path, values));

    const IniFile ini(path);
    struct Section {
        const char *name;
        const char *nameKey;
        const char *databaseName;
    };
    QStringList stored;
    // The estate section stores a DatabaseNamePrefix, while the other two sections store a full
    // DatabaseName.
    for (const Section &s : {Section{"kozos", "DatabaseName", "thkozos"}, Section{"estate", "DatabaseNamePrefix", "_haz_"},
                             Section{"config", "DatabaseName", "config_omnar"}}) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(ini.readString(s.name, "Host"), "db.example.org");
        EXPECT_EQ(ini.readInteger(s.name, "Port", 0), 3307);
        EXPECT_EQ(ini.readString(s.name, "UserName"), "konyvelo");
        EXPECT_EQ(ini.readString(s.name, s.nameKey), s.databaseName);
        const QString password = ini.readString(s.name, "Password");
        // The stored value must not contain the plain password, yet it must unscramble back to it
        // exactly.
        EXPECT_FALSE(password.contains("Titok"));
        EXPECT_EQ(pswcrypt::Unscramble(password.toLatin1()), "Titok-12");
        stored << password;
    }
    // Each section's password is scrambled anew.
    EXPECT_EQ(stored.removeDuplicates(), 0) << stored.join(' ').toStdString();
    // This checks the raw text as well as IniFile: the key is written as UserName=konyvelo, with
    // no spaces around the equals sign.
    EXPECT_TRUE(ReadFile(path).contains("UserName=konyvelo"));
    // 0600 means only the owner may read and write the file, which holds the scrambled passwords.
    EXPECT_EQ(FileMode(path), 0600);

    // Keys the starter does not write stay as they were.
    EXPECT_EQ(ini.readString("config", "KarvoServerName"), "https://web.example.org/omnar");
    EXPECT_EQ(ini.readString("sajat", "valami"), "1");
    EXPECT_EQ(ini.readString("kozos", "Megjegyzes"), "marad");

    // The main program reads back what the starter wrote.
    const ProgramParameters read = LoadParameterFile(dir.path());
    EXPECT_EQ(read.kozos, values);
    EXPECT_EQ(read.estate, values);
    EXPECT_EQ(read.config, values);
    EXPECT_EQ(read.commonDbName, "thkozos");
    EXPECT_EQ(read.estateDbPrefix, "_haz_");
    EXPECT_EQ(read.configDbName, "config_omnar");
    // HTTPS=0 in the kept config section is read back as false.
    EXPECT_FALSE(read.https);
}

// From the table: ForcesWizard is true only when the very first argument is exactly "-config", and
// the check is case-sensitive. HandOnArguments keeps at most the first three arguments, drops a
// leading "-config" and drops empty strings. For example {"-config","a","b","c"} gives {"a","b"}.
TEST(StarterCommandLine, ConfigForcesTheWizardAndTheFirstParametersAreHandedOn)
{
    struct Case {
        QStringList arguments;
        bool forcesWizard;
        QStringList handOn;
    };
    const Case cases[] = {
        {{}, false, {}},
        {{"a", "b", "c"}, false, {"a", "b", "c"}},
        {{"a", "b", "c", "d"}, false, {"a", "b", "c"}},
        {{"-config", "demo"}, true, {"demo"}},
        {{"-config"}, true, {}},
        {{"-config", "a", "b", "c"}, true, {"a", "b"}},
        {{"", "x"}, false, {"x"}},
        {{"demo", "-config"}, false, {"demo", "-config"}},
        {{"-CONFIG"}, false, {"-CONFIG"}},
        {{"két szó"}, false, {"két szó"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        EXPECT_EQ(ForcesWizard(c.arguments), c.forcesWizard);
        EXPECT_EQ(HandOnArguments(c.arguments), c.handOn);
    }

    QTemporaryDir dir;
    // With no parameter file in the folder, the wizard is needed.
    EXPECT_TRUE(WizardNeeded(dir.path(), {"a"}));
    // Any parameter file, even one holding only a port, is enough to skip the wizard.
    ASSERT_TRUE(WriteFile(ParameterFilePath(dir.path()), "[kozos]\nPort=3311\n"));
    EXPECT_FALSE(WizardNeeded(dir.path(), {"a"}));
    EXPECT_FALSE(WizardNeeded(dir.path(), {}));
    // A leading "-config" forces the wizard even when the file exists.
    EXPECT_TRUE(WizardNeeded(dir.path(), {"-config", "demo"}));
}
