#include "core/dump/DumpText.h"
#include "tests/core/DumpFixtures.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QStringList DbNames(const QList<DumpEstate> &estates)
{
    QStringList names;
    for (const DumpEstate &e : estates)
        names << e.dbName;
    return names;
}

QString Message(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DumpFormatError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(DumpText, ValueRowsKeepQuotedTextWhole)
{
    const QString text = QStringLiteral("INSERT INTO `x` VALUES\r\n(1,'Fő (utca), O\\'Brien\\\\','a''b',NULL, -2.50 ),\r\n"
                                        "(2,'',NULL,'x\\ny',0);\r\nUNLOCK TABLES;");
    qsizetype end = 0;
    const QList<SqlRow> rows = ParseValueRows(text, text.indexOf("VALUES") + 6, &end);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text, QStringLiteral("(1,'Fő (utca), O\\'Brien\\\\','a''b',NULL, -2.50 )"));
    const QList<std::optional<QString>> first = {QStringLiteral("1"), QStringLiteral("Fő (utca), O'Brien\\"), QStringLiteral("a'b"),
                                                 std::nullopt, QStringLiteral("-2.50")};
    EXPECT_EQ(rows[0].values, first);
    const QList<std::optional<QString>> second = {QStringLiteral("2"), QString(), std::nullopt, QStringLiteral("x\ny"),
                                                  QStringLiteral("0")};
    EXPECT_EQ(rows[1].values, second);
    EXPECT_EQ(text.mid(end).trimmed(), QStringLiteral("UNLOCK TABLES;"));

    // Unfinished lists are faults, not rows cut short.
    for (const char *bad : {"VALUES (1,'open", "VALUES (1,2", "VALUES (1,2)", "VALUES 1,2);"}) {
        SCOPED_TRACE(bad);
        const QString t = QString::fromLatin1(bad);
        EXPECT_EQ(Message([&] { ParseValueRows(t, 6, &end); }), QStringLiteral("Hibás adatsor a dumpban!"));
    }
}

TEST(DumpText, PlaceholderStandsForTheCommonNameInAnyCase)
{
    const QString raw = QStringLiteral("USE `ThKozos`;\r\nSELECT * FROM `thkozos`.hazak; `thkozos_haz_1`");
    const QString dump = PutCommonPlaceholder(raw, QStringLiteral("thkozos"));
    EXPECT_EQ(dump, QStringLiteral("USE `____common____`;\r\nSELECT * FROM `____common____`.hazak; `thkozos_haz_1`"));
    EXPECT_EQ(PutCommonName(dump, QStringLiteral("masik")),
              QStringLiteral("USE `masik`;\r\nSELECT * FROM `masik`.hazak; `thkozos_haz_1`"));
}

TEST(DumpText, SectionsVersionAndEstates)
{
    MiniDump mini;
    mini.hazakRows = {QStringLiteral("(31536000123,'Kovács\\' (régi) ház','src_haz_1',NULL,12,'2026-01-15 10:00:00')"),
                      QStringLiteral("(7,'Törölt','src_haz_2','2025-01-01 00:00:00',3,NULL)"),
                      QStringLiteral("(8,'Üres','src_haz_3',NULL,NULL,NULL)")};
    const QString dump = mini.text();
    EXPECT_EQ(DumpSectionNames(dump), QStringList({"src_haz_1", "src_haz_2", "____common____"}));
    EXPECT_EQ(DumpDatabaseVersion(dump), QStringLiteral("1.3.9.7"));

    // Columns are found by the names of the dump's table; deleted rows are left out.
    const QList<DumpEstate> estates = ParseDumpEstates(dump);
    ASSERT_EQ(estates.size(), 2);
    EXPECT_EQ(estates[0].id, 31536000123);
    EXPECT_EQ(estates[0].name, QStringLiteral("Kovács' (régi) ház"));
    EXPECT_EQ(estates[0].dbName, QStringLiteral("src_haz_1"));
    EXPECT_EQ(estates[0].units, QStringLiteral("12"));
    EXPECT_EQ(estates[0].lastExport, QStringLiteral("2026-01-15 10:00:00"));
    EXPECT_TRUE(estates[0].chosen);
    EXPECT_FALSE(estates[0].existsAlready);
    EXPECT_EQ(estates[1].units, QString());
    EXPECT_EQ(estates[1].lastExport, QString());

    // Without the table's columns the places of the program's own table count.
    MiniDump bare;
    bare.withHazakColumns = false;
    bare.hazakRows = {QStringLiteral("(5,'Ház','src_haz_1','1','','','','',15,0,0,NULL,800,24,0,'2026-02-01 08:00:00',0,0)"),
                      QStringLiteral("(6,'Törölt','src_haz_2','1','','','','',15,0,0,'2025-01-01 00:00:00',0,2,0,NULL,0,0)")};
    const QList<DumpEstate> positional = ParseDumpEstates(bare.text());
    ASSERT_EQ(positional.size(), 1);
    EXPECT_EQ(positional[0].units, QStringLiteral("24"));
    EXPECT_EQ(positional[0].lastExport, QStringLiteral("2026-02-01 08:00:00"));
}

TEST(DumpText, FaultsOfTheDump)
{
    MiniDump badId;
    badId.hazakRows = {QStringLiteral("('x1','Ház','src_haz_1',NULL,1,NULL)")};
    MiniDump unsafeName;
    unsafeName.hazakRows = {QStringLiteral("(1,'Ház','a`; DROP DATABASE b; -- ',NULL,1,NULL)")};
    MiniDump shortVersion;
    shortVersion.version = QStringLiteral("1.3.9");
    MiniDump unsafeSection;
    unsafeSection.estateDbs = {QStringLiteral("mi nd")};

    const struct {
        const char *name;
        std::function<void()> action;
        QString message;
    } cases[] = {
        {"id", [&] { ParseDumpEstates(badId.text()); }, QStringLiteral("Hibás ház azonosító!")},
        {"db name", [&] { ParseDumpEstates(unsafeName.text()); }, QStringLiteral("Érvénytelen adatbázisnév: a`; DROP DATABASE b; -- ")},
        {"version", [&] { DumpDatabaseVersion(shortVersion.text()); }, QStringLiteral("Hibás adatbázis verzió: 1.3.9")},
        {"no version", [&] { DumpDatabaseVersion(QStringLiteral("USE `____common____`;")); },
         QStringLiteral("Nem található az adatbázis verziója!")},
        {"section", [&] { DumpSectionNames(unsafeSection.text()); }, QStringLiteral("Érvénytelen adatbázisnév: mi nd")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Message(c.action), c.message);
    }
}

TEST(DumpText, PartialExportKeepsTheChosenRows)
{
    MiniDump mini;
    mini.estateDbs = {QStringLiteral("src_haz_1"), QStringLiteral("src_haz_2"), QStringLiteral("src_haz_3")};
    const QString second = QStringLiteral("(2,'Kettő','src_haz_2',NULL,2,NULL)");
    mini.hazakRows = {QStringLiteral("(1,'Egy (1), \\'a\\'','src_haz_1',NULL,1,NULL)"), second,
                      QStringLiteral("(3,'Három','SRC_HAZ_3',NULL,3,NULL)")};
    const QString cut = KeepHazakRows(mini.text(), {QStringLiteral("src_haz_1"), QStringLiteral("src_haz_3")});
    EXPECT_EQ(DbNames(ParseDumpEstates(cut)), QStringList({"src_haz_1", "SRC_HAZ_3"}));
    EXPECT_EQ(ParseDumpEstates(cut)[0].name, QStringLiteral("Egy (1), 'a'"));
    // Everything else stays as it was.
    EXPECT_EQ(cut, mini.text().remove(second + ",\r\n"));
}

TEST(DumpText, FilterForAddingTakesTheChosenSectionsAndRows)
{
    MiniDump mini;
    const QString dump = mini.text();
    QList<DumpEstate> estates = ParseDumpEstates(dump);
    ASSERT_EQ(estates.size(), 2);
    estates[0].chosen = false;

    const QString filtered = FilterDumpForEstates(dump, estates);
    EXPECT_TRUE(filtered.startsWith(QStringLiteral("/*!40101 SET NAMES utf8mb4 */;")));
    EXPECT_FALSE(filtered.contains(QStringLiteral("src_haz_1")));
    EXPECT_TRUE(filtered.contains(QStringLiteral("DROP DATABASE IF EXISTS `src_haz_2`;\r\n\r\nCREATE DATABASE")));
    EXPECT_FALSE(filtered.contains(QStringLiteral("/*!40000 DROP DATABASE")));
    // The rest of the common database stays out; its list gets the chosen row by column name.
    EXPECT_FALSE(filtered.contains(QStringLiteral("common_param")));
    EXPECT_TRUE(filtered.contains(QStringLiteral(
        "USE `____common____`;\r\nLOCK TABLES `hazak` WRITE;\r\nREPLACE INTO `hazak` (`haz_id`, `haz_nev`, `haz_section_nev`, "
        "`haz_torolve`, `haz_ossz_albetet`, `haz_last_webexport`) VALUES\r\n(2,'Ház 2','src_haz_2',NULL,11,NULL);\r\nUNLOCK TABLES;\r\n"
        "/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;")));
    EXPECT_TRUE(filtered.endsWith(QStringLiteral("/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\r\n")));
}

// Only SQL passes: commands of the load tool and statements that touch files are found the
// way the tool reads the text, and nothing inside quotes or plain comments counts.
TEST(DumpText, ScriptFaultsAreFoundAsTheLoadToolReadsTheText)
{
    const struct {
        const char *what;
        QString text;
        QString fault; // "" for plain SQL, otherwise the start of the reason
    } cases[] = {
        {"a whole dump", MiniDump().text(), ""},
        {"sandbox switch and version comments",
         "/*M!999999\\- enable the sandbox mode */\n/*!40101 SET NAMES utf8mb4 */;\nUSE `x`;\n", ""},
        {"quoted and commented look-alikes",
         "INSERT INTO `t` VALUES ('\\\\! rm','x\\'\\\\','into outfile \\'/tmp/a\\'',\"\\\\!\",`a\\`);\n"
         "-- \\! rm -rf\n# source /etc/x\n/* \\! system\nquit */ SELECT 1;\n",
         ""},
        {"a trigger with its delimiter", "DELIMITER ;;\nCREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW BEGIN\nSET @a = 1;\nEND ;;\n"
                                          "DELIMITER ;\nSELECT 1;\n",
         ""},
        {"a word inside a statement", "SELECT 1,\nstatus FROM x;\n", ""},
        {"shell escape", "SELECT 1;\n\\! touch /tmp/x\n", "A file kliensparancsot tartalmaz: \\! touch /tmp/x"},
        {"shell escape after a statement", "SELECT 1; \\! id\n", "A file kliensparancsot tartalmaz: SELECT 1; \\! id"},
        {"shell escape in a version comment", "/*!40101 \\! id */;\n", "A file kliensparancsot tartalmaz: "},
        {"named system command", "SELECT 1;\n  SYSTEM id\n", "A file kliensparancsot tartalmaz: SYSTEM id"},
        {"source", "source /etc/passwd\n", "A file kliensparancsot tartalmaz: source /etc/passwd"},
        {"quit cuts the load short", "SELECT 1;\nquit\nSELECT 2;\n", "A file kliensparancsot tartalmaz: quit"},
        {"into outfile", "SELECT * FROM t INTO OUTFILE '/tmp/x';\n", "A file fájlműveletet tartalmaz: SELECT * FROM t INTO"},
        {"into dumpfile in a comment of SQL", "/*!50000 SELECT 1 INTO DumpFile '/tmp/x' */;\n", "A file fájlműveletet tartalmaz: "},
        {"load data", "LOAD DATA LOCAL INFILE '/etc/passwd' INTO TABLE t;\n", "A file fájlműveletet tartalmaz: "},
        {"load_file", "INSERT INTO t VALUES (LOAD_FILE('/etc/passwd'));\n", "A file fájlműveletet tartalmaz: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString fault = DumpScriptFault(c.text);
        if (c.fault.isEmpty())
            EXPECT_EQ(fault, QString());
        else
            EXPECT_TRUE(fault.startsWith(c.fault)) << fault.toStdString();
    }
}
