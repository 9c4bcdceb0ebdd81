/*
 * Tests how program parameters are loaded. LoadParameterFile creates Omnar_param.ini in the given
 * folder when it is missing and reads keys in any letter case. ApplyCommandLine lets the arguments
 * replace the common database name and switch on demo mode, and constructing TdmPartner combines
 * both, collecting start notices and ending the program when a database name is unusable. Each
 * test works in its own QTemporaryDir, so no ini file carries over between tests.
 */
#include "core/db/DataModule.h"
#include "core/platform/IniFile.h"
#include "core/platform/ParameterFile.h"
#include "core/platform/ProgramEnd.h"
#include "core/platform/ServerDefaults.h"
#include "core/platform/pswcrypt.h"
#include "tests/support/MessageRecorder.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The ini file name LoadParameterFile uses inside the folder it is given.
QString IniPath(const QTemporaryDir &dir)
{
    return QDir(dir.path()).filePath("Omnar_param.ini");
}

} // namespace

TEST(ParameterFile, MissingFileIsWrittenWithTheThreeSectionsAndDefaults)
{
    QTemporaryDir dir;
    const ProgramParameters p = LoadParameterFile(dir.path());
    // All three server sections start with the same host, port, user and password.
    for (const ServerParams &s : {p.kozos, p.estate, p.config}) {
        EXPECT_EQ(s.host, "localhost");
        EXPECT_EQ(s.port, 3311);
        EXPECT_EQ(s.user, "root");
        EXPECT_EQ(s.password, server_defaults::kRootPassword);
    }
    EXPECT_EQ(p.commonDbName, "thkozos");
    EXPECT_EQ(p.estateDbPrefix, "_haz_");
    EXPECT_EQ(p.configDbName, "config_omnar");
    EXPECT_TRUE(p.karvoServerName.isEmpty()) << "a new installation has no web address until one is entered";

    const IniFile ini(IniPath(dir));
    for (const char *section : {"kozos", "estate", "config"}) {
        SCOPED_TRACE(section);
        EXPECT_EQ(ini.readInteger(section, "Port", 0), 3311);
        EXPECT_EQ(ini.readString(section, "Host"), "localhost");
        EXPECT_EQ(ini.readString(section, "UserName"), "root");
        const QString stored = ini.readString(section, "Password");
        EXPECT_NE(stored, server_defaults::kRootPassword); // stored scrambled
        // The file holds only the scrambled form; unscrambling its Latin-1 bytes must give back
        // the default password.
        EXPECT_EQ(pswcrypt::Unscramble(stored.toLatin1()), server_defaults::kRootPassword);
    }
    EXPECT_EQ(ini.readString("estate", "DatabaseNamePrefix"), "_haz_");
    // No empty key is written for the web address, so the file has no KarvoServerName entry at
    // all.
    EXPECT_FALSE(ini.hasKey("config", "KarvoServerName"));
}

TEST(ParameterFile, KeysAreReadInAnyLetterCaseAndPasswordsUnscrambled)
{
    QTemporaryDir dir;
    // Section and key names are written in upper and mixed case to show that matching ignores
    // letter case; the password is stored scrambled, as LoadParameterFile expects.
    WriteFile(IniPath(dir), "[KOZOS]\nHOST=db1\nPORT=4000\nDATABASENAME=kozos9\nUSERNAME=konyvelo\nPASSWORD="
                                + pswcrypt::Scramble("titok") + "\n[Config]\ndatabasename=cfg9\nkarvoservername=https://x/omnar\n");
    const ProgramParameters p = LoadParameterFile(dir.path());
    EXPECT_EQ(p.kozos.host, "db1");
    EXPECT_EQ(p.kozos.port, 4000);
    EXPECT_EQ(p.kozos.user, "konyvelo");
    EXPECT_EQ(p.kozos.password, "titok");
    EXPECT_EQ(p.commonDbName, "kozos9");
    EXPECT_EQ(p.configDbName, "cfg9");
    EXPECT_EQ(p.karvoServerName, "https://x/omnar");
    EXPECT_EQ(p.estate.host, "localhost"); // missing section: defaults
}

TEST(ParameterFile, CommandLineNamesTheCommonDatabaseAndDemoMode)
{
    const struct {
        QStringList arguments;
        const char *commonDb;
        bool demo;
    } cases[] = {
        {{}, "thkozos", false},
        {{"thkozos2"}, "thkozos2", false},
        {{"-noupdate"}, "thkozos", false},
        {{"-noupdate", "thkozos2"}, "thkozos2", false},
        {{"DEMO"}, "DEMO", true},
        {{"-noupdate", "demo"}, "demo", true},
        {{"Demo", "-noupdate"}, "Demo", true},
    };
    // The first argument not starting with "-" replaces the common database name, in any position;
    // "-noupdate" is skipped. Any letter case of "demo" switches on demo mode and also becomes the
    // name as written, e.g. "Demo", "-noupdate" gives "Demo" with demo mode on.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ProgramParameters p;
        // Preset to the default, so the empty argument list shows that the name is left unchanged.
        p.commonDbName = "thkozos";
        ApplyCommandLine(p, c.arguments);
        EXPECT_EQ(p.commonDbName, c.commonDb);
        EXPECT_EQ(p.demoMode, c.demo);
    }
}

TEST(DataModuleCreate, DifferingEstateServerIsReportedOnceAndTheCommonOneUsed)
{
    QTemporaryDir dir;
    // The estate section names a different host from the common one, which triggers the single
    // notice.
    WriteFile(IniPath(dir), "[kozos]\nHost=localhost\n[estate]\nHost=server2\nDatabaseNamePrefix=_lak_\n");
    MessageRecorder boxes;
    TdmPartner dm(dir.path(), {"-noupdate", "DEMO"});
    // The constructor only collects notices; they appear as boxes once ShowNotices is called.
    ShowNotices(dm.startNotices);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].style, MessageRequest::Style::Plain);
    EXPECT_EQ(boxes.shown()[0].text, "Az közös adatbázis és a házak adatbázisai ugyanott kell legyenek! A közös lesz használva.");
    // The estate connection takes the common host, while the estate's own prefix is still kept.
    EXPECT_EQ(dm.settingsOf(TdmPartner::dbEstate).host, "localhost");
    EXPECT_EQ(dm.params.estateDbPrefix, "_lak_");
    EXPECT_TRUE(dm.params.demoMode);
    EXPECT_TRUE(dm.webExport.simulation);
    EXPECT_EQ(dm.InstallationId, -1);
    EXPECT_TRUE(dm.currentEstate.db.isEmpty());
    EXPECT_EQ(dm.WorkDir, QDir(dir.path()).absolutePath() + "/");
}

TEST(DataModuleCreate, NamesThatAreNoIdentifiersEndTheProgramWithABox)
{
    QTemporaryDir dir;
    WriteFile(IniPath(dir), "[config]\nDatabaseName=config`x\n");
    // First run: the ini holds a config name containing a backtick, and the command line is valid.
    // Second run: the ini is rewritten with a valid name, and the single argument is the invalid
    // common name.
    for (const QStringList &arguments : {QStringList{"-noupdate", "thkozos"}, QStringList{"kozos'; DROP"}}) {
        MessageRecorder boxes;
        if (arguments.size() == 1)
            WriteFile(IniPath(dir), "[config]\nDatabaseName=config_omnar\n");
        // ShowingWhyProgramEnds must show one error box saying the program exits, and let
        // ProgramEnd propagate.
        EXPECT_THROW(ShowingWhyProgramEnds([&] { TdmPartner(dir.path(), arguments); }), ProgramEnd);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].kind, mkError);
        EXPECT_TRUE(boxes.shown()[0].text.contains("A program most kilép."));
    }
}
