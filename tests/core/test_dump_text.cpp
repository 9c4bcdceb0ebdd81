/*
 * Tests how database dump texts are read and rewritten. ReadDump judges a whole text statement by
 * statement and returns a DumpReading: the first fault, which names the file's line, plus the
 * sections opened, the common database's version and the rows of the condominium list (hazak).
 * DumpEstates turns those rows into estates to choose from. KeepHazakRows, PutCommonPlaceholder
 * and FilterDumpForEstates rewrite the text, and DumpReader gives each statement as it would be
 * sent. The MiniDump and ToolShapedDump fixtures supply texts in the dump tool's shape. Each case
 * changes a text by inserting or replacing lines, then compares the fault text or what is read.
 */
#include "core/dump/DatabaseImport.h"
#include "core/dump/DumpLexer.h"
#include "core/dump/DumpStatements.h"
#include "core/dump/DumpText.h"
#include "core/platform/ProgramValues.h"
#include "tests/core/DumpFixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Collects each estate's dbName in list order, so a test can compare which estates survived a cut.
QStringList DbNames(const QList<DumpEstate> &estates)
{
    QStringList names;
    for (const DumpEstate &e : estates)
        names << e.dbName;
    return names;
}

// An office's own table as the dump tool writes it, its name as written (a back-quote doubled),
// with columns and keys of names as free.
QString OfficeTable(const QString &name)
{
    // Written with CRLF line ends and the tool's version comments, LOCK/UNLOCK and DISABLE/ENABLE
    // KEYS around the rows. The columns and keys have names with blanks, accents, a dot, a dash
    // and a doubled back-quote. It also holds an INSERT with a column list. The %1 name is pasted
    // in as given, so a caller passes it already doubled where it holds a back-quote.
    return QStringLiteral(
               "DROP TABLE IF EXISTS `%1`;\r\n"
               "/*!40101 SET @saved_cs_client     = @@character_set_client */;\r\n"
               "/*!40101 SET character_set_client = utf8mb4 */;\r\n"
               "CREATE TABLE `%1` (\r\n"
               "  `id` int(11) NOT NULL,\r\n"
               "  `név é` varchar(20) DEFAULT NULL COMMENT 'megj ő',\r\n"
               "  `x``y-z` float DEFAULT NULL,\r\n"
               "  PRIMARY KEY (`id`),\r\n"
               "  KEY `kulcs ű` (`név é`),\r\n"
               "  KEY `k``1.2` (`x``y-z`,`név é`(5))\r\n"
               ") ENGINE=MyISAM DEFAULT CHARSET=latin2 COLLATE=latin2_general_ci COMMENT='régi tábla';\r\n"
               "/*!40101 SET character_set_client = @saved_cs_client */;\r\n"
               "\r\n"
               "LOCK TABLES `%1` WRITE;\r\n"
               "/*!40000 ALTER TABLE `%1` DISABLE KEYS */;\r\n"
               "INSERT INTO `%1` VALUES\r\n"
               "(1,'első',1234570);\r\n"
               "INSERT INTO `%1` (`id`, `x``y-z`) VALUES\r\n"
               "(2,0.5);\r\n"
               "/*!40000 ALTER TABLE `%1` ENABLE KEYS */;\r\n"
               "UNLOCK TABLES;\r\n")
        .arg(name);
}
} // namespace

// The rows of the list are read as the server stores them: a text's commas, quotes and
// character set stay inside its value.
TEST(DumpText, ListRowsAreReadAsTheServerStoresThem)
{
    // Four estate sections, each with one list row. Row 1's name is a _binary text holding commas
    // and another section's name. Row 2 is marked deleted. Row 3 mixes a backslash-escaped quote,
    // a doubled quote, an escaped backslash and a _latin2 introducer on the database name. Row 4
    // gives its name as a hexadecimal literal.
    MiniDump mini;
    mini.estateDbs = {QStringLiteral("src_haz_1"), QStringLiteral("src_haz_2"), QStringLiteral("src_haz_3"), QStringLiteral("src_haz_4")};
    mini.hazakRows = {QStringLiteral("(31536000123,_binary'Uj haz,src_haz_2,x,y,z','src_haz_1',NULL,12,'2026-01-15 10:00:00')"),
                      QStringLiteral("(7,'Törölt','src_haz_2','2025-01-01 00:00:00',3,NULL)"),
                      QStringLiteral("(8,'Kovács\\' (régi) ház, O''Brien\\\\',_latin2 'src_haz_3',NULL,-4,NULL)"),
                      QStringLiteral("(9,0x4EE96D6574,'src_haz_4',NULL,NULL,NULL)")};
    const DumpReading reading = ReadDump(mini.text());
    ASSERT_EQ(reading.fault, QString());
    // Sections are listed in file order with the common placeholder last. When there is no fault,
    // every section counts as opened.
    EXPECT_EQ(reading.sectionNames(), QStringList({"src_haz_1", "src_haz_2", "src_haz_3", "src_haz_4", "____common____"}));
    EXPECT_EQ(reading.opened, reading.sectionNames());
    // With no fault, the version is the one the fixture writes into common_param.
    EXPECT_EQ(reading.version, QString::fromLatin1(DbVersion));
    EXPECT_EQ(reading.listedDatabases(), QStringList({"src_haz_1", "src_haz_2", "src_haz_3", "src_haz_4"}));

    // Deleted rows are left out of the condominiums to choose from.
    const QList<DumpEstate> estates = DumpEstates(reading);
    // Row 2 has haz_torolve set, so three of the four rows remain.
    ASSERT_EQ(estates.size(), 3);
    EXPECT_EQ(estates[0].id, 31536000123);
    EXPECT_EQ(estates[0].name, QStringLiteral("Uj haz,src_haz_2,x,y,z"));
    EXPECT_EQ(estates[0].dbName, QStringLiteral("src_haz_1"));
    EXPECT_EQ(estates[0].units, QStringLiteral("12"));
    EXPECT_EQ(estates[0].lastExport, QStringLiteral("2026-01-15 10:00:00"));
    EXPECT_TRUE(estates[0].chosen);
    EXPECT_FALSE(estates[0].existsAlready);
    // The columns come from the list table's CREATE TABLE, in order, and name the fields the
    // positional values map to.
    EXPECT_EQ(estates[0].columns, QStringList({"haz_id", "haz_nev", "haz_section_nev", "haz_torolve", "haz_ossz_albetet",
                                               "haz_last_webexport"}));
    // The row's text is kept as the reader wrote it back from its tokens, which adds a blank after
    // the _binary introducer.
    EXPECT_EQ(estates[0].values, QStringLiteral("(31536000123,_binary 'Uj haz,src_haz_2,x,y,z','src_haz_1',NULL,12,'2026-01-15 10:00:00')"));
    // Escapes are resolved: the backslashed quote and the doubled quote each give one quote, and
    // the escaped backslash gives one backslash.
    EXPECT_EQ(estates[1].name, QStringLiteral("Kovács' (régi) ház, O'Brien\\"));
    EXPECT_EQ(estates[1].dbName, QStringLiteral("src_haz_3"));
    // The unit count is kept as text, so -4 passes as written.
    EXPECT_EQ(estates[1].units, QStringLiteral("-4"));
    EXPECT_EQ(estates[1].lastExport, QString());
    // The hexadecimal literal is read as the name it encodes, here the one the test expects.
    EXPECT_EQ(estates[2].name, QStringLiteral("Német"));

    // Without the table's columns the rows cannot be read so.
    MiniDump bare;
    bare.withHazakColumns = false;
    // Without the column list, the positional rows cannot be mapped to their fields, so reading
    // them is a fault.
    EXPECT_NE(ReadDump(bare.text()).fault, QString());
}

// The placeholder stands for the common database's name, in any letters, where a statement names
// that database; a condominium's database is named as the list spells it; the names inside a text,
// or as a table's or another database's, stay as they are.
TEST(DumpText, PlaceholderStandsForTheCommonDatabaseWhereAStatementNamesIt)
{
    // %1, %2 and %3 fill the DROP, CREATE and USE statements of one section, so each case can
    // spell the name differently in each.
    const QString section = QStringLiteral(
        "/*!40000 DROP DATABASE IF EXISTS `%1`*/;\r\n\r\n"
        "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `%2` /*!40100 DEFAULT CHARACTER SET latin2 COLLATE latin2_general_ci */;\r\n\r\n"
        "USE `%3`;\r\n");
    const QString placeholder = QStringLiteral("____common____");
    // Texts that must come out unchanged: the common name inside quoted values, a comment, a table
    // and a column. They also include a database whose name only begins with it, a qualified table
    // name, and a condominium's name used as a table or inside a text.
    const QStringList kept = {
        "INSERT INTO `partner` VALUES (1,'`THKOZOS` Kft.','USE `thkozos`;'),(2,'/*!40000 DROP DATABASE IF EXISTS `thkozos`*/;',NULL);\r\n",
        "CREATE TABLE `thkozos` (`thkozos` int) COMMENT='`thkozos`';\r\nLOCK TABLES `thkozos` WRITE;\r\n",
        "USE `thkozos_haz_1`;\r\nCREATE DATABASE `thkozos_haz_1`;\r\n",
        "INSERT INTO `thkozos`.`hazak` VALUES (1);\r\n",
        "INSERT INTO `partner` VALUES (1,'USE `kozos_haz_2`;');\r\nCREATE TABLE `kozos_haz_2` (`a` int);\r\n",
    };
    const struct {
        const char *what;
        QString raw;
        QString prepared;
    } cases[] = {
        {"the section's own statements", section.arg("ThKozos", "thkozos", "THKOZOS"), section.arg(placeholder, placeholder, placeholder)},
        {"a text, a table and a column of its name", kept[0] + kept[1], kept[0] + kept[1]},
        {"another database's statements", kept[2], kept[2]},
        {"a qualified name", kept[3], kept[3]},
        {"a condominium's section, as the list spells its database",
         section.arg("Kozos_Haz_2", "kozos_haz_2", "KOZOS_HAZ_2") + kept[4],
         section.arg("Kozos_Haz_2", "Kozos_Haz_2", "Kozos_Haz_2") + kept[4]},
        {"a text that cannot be read to its end", "USE `thkozos`;\r\n# x\r\nUSE `thkozos`;\r\n",
         "USE `____common____`;\r\n# x\r\nUSE `thkozos`;\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PutCommonPlaceholder(c.raw, QStringLiteral("thkozos"), {QStringLiteral("Kozos_Haz_2")}), c.prepared);
    }
}

// What a load sends is written from the tokens the reader judged, a statement at a time: the
// version comments every server runs are left out, one a server may pass over is kept around
// its statement, and the placeholder becomes the common database's name only where a
// statement names a database, never inside a value.
TEST(DumpText, TheLoadWritesEachStatementFromItsTokens)
{
    QString dump = ToolShapedDump();
    dump.insert(dump.indexOf(QStringLiteral("/*!40103 SET TIME_ZONE=@OLD")), QStringLiteral("/*M!100616 SET NOTE_VERBOSITY=@OLD_NOTE_VERBOSITY */;\r\n"));
    // The placeholder appears only inside texts here. The row also has an introducer written
    // without a blank, and hexadecimal and bit literals in mixed letters, some of them empty.
    const QString values = QStringLiteral("(3,'`____common____`','____common____ `kozos`',_utf8mb4'a''b',x'c3A9',b'',X'')");
    dump.insert(dump.indexOf(QStringLiteral("/*!40000 ALTER TABLE `pforgtet` ENABLE KEYS")),
                QStringLiteral("INSERT INTO `pforgtet` VALUES\r\n") + values + QStringLiteral(";\r\n"));
    DumpReader reader(dump);
    QStringList sent;
    // next() moves on one statement at a time. written("kozos") gives that statement as sent, with
    // the placeholder replaced by kozos.
    while (reader.next())
        sent << reader.written(QStringLiteral("kozos"));
    ASSERT_EQ(reader.reading().fault, QString());
    const QStringList expected = {
        "SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT",
        "DROP DATABASE IF EXISTS `src_haz_1`",
        "CREATE DATABASE IF NOT EXISTS `src_haz_1` DEFAULT CHARACTER SET latin2 COLLATE latin2_general_ci",
        "SET @saved_cs_client=@@character_set_client",
        "CREATE TABLE `pforgtet`(`pforgtet_id` int(11) NOT NULL AUTO_INCREMENT,`pforgtet_pforgfej_id` int(11) unsigned zerofill "
        "DEFAULT NULL,`pforgtet_osszeg` decimal(15,2) NOT NULL DEFAULT -0.50,`pforgtet_szoveg` varchar(255) CHARACTER SET latin2 "
        "COLLATE latin2_bin DEFAULT 'a''b' COMMENT 'megj.',`pforgtet_tipus` enum('B','K') DEFAULT 'B',`pforgtet_jel` bit(1) DEFAULT "
        "b'0',`pforgtet_kep` longblob,`pforgtet_mod` timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),"
        "PRIMARY KEY(`pforgtet_id`),UNIQUE KEY `egyedi`(`pforgtet_szoveg`(20),`pforgtet_id`),KEY `pforgfej_id`(`pforgtet_pforgfej_id`) "
        "USING BTREE,CONSTRAINT `fej` FOREIGN KEY(`pforgtet_pforgfej_id`) REFERENCES `pforgfej`(`pforgfej_id`) ON DELETE CASCADE) "
        "ENGINE=InnoDB AUTO_INCREMENT=9 DEFAULT CHARSET=latin2 COLLATE=latin2_general_ci ROW_FORMAT=DYNAMIC COMMENT='tételek'",
        "INSERT INTO `pforgtet` VALUES(1,NULL,-2.50,'Fő (utca), O\\'Brien \\\\ -- ; /* */ \\n','B',b'1',0x4142,"
        "'2026-01-15 10:00:00'),(2,1,1.5e-05,'',_binary 'K',0x41,X'41',NULL)",
        "INSERT INTO `pforgtet` VALUES" + QString(values).replace("_utf8mb4'", "_utf8mb4 '"),
        "DROP DATABASE IF EXISTS `kozos`",
        "CREATE DATABASE IF NOT EXISTS `kozos` DEFAULT CHARACTER SET latin2 COLLATE latin2_general_ci",
        "USE `kozos`",
        "/*M!100616 SET NOTE_VERBOSITY=@OLD_NOTE_VERBOSITY */",
    };
    for (const QString &statement : expected)
        EXPECT_TRUE(sent.contains(statement)) << statement.toStdString();
    EXPECT_FALSE(sent.join('\n').contains(QStringLiteral("sandbox")));
    // The reader sends exactly as many statements as ReadDump counts, so each statement is sent
    // once.
    EXPECT_EQ(sent.size(), ReadDump(dump).statements);
}

// The version is the common database's own: the first row of common_param in its section that
// holds it, read also when a later statement is a fault (a newer program's file tells so).
TEST(DumpText, VersionIsTheCommonDatabasesOwn)
{
    const QString dump = MiniDump().text();
    // The common_param rows exactly as MiniDump writes them. The ASSERT makes sure the
    // replacements below find them.
    const QString common = QStringLiteral("INSERT INTO `common_param` VALUES\r\n(1,'Omnar_database_version','%1'),\r\n(2,'Omnar_version','%2');\r\n")
                               .arg(QString::fromLatin1(DbVersion), ProgramVersion());
    ASSERT_TRUE(dump.contains(common));
    // An office's own common_param row with another version. It is put into a condominium's
    // section, where it must not count.
    const QString office = QStringLiteral("INSERT INTO `common_param` VALUES (1,'Omnar_database_version','9.9.9.9');\r\n");
    const QString inEstate = QStringLiteral("USE `src_haz_1`;\r\n");
    const QString trailer = QStringLiteral("/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;\r\n");
    const QString own = QString::fromLatin1(DbVersion);
    // Only a row in the common section counts. A REPLACE into an upper-case COMMON_PARAM counts
    // too, and its first row holding the key gives 9.9.9.9. Rows after the trailer give no
    // version. An unknown engine, before or after the rows, is a fault, yet the version is still
    // read.
    const struct {
        const char *what;
        QString text;
        std::optional<QString> version;
        bool fault;
    } cases[] = {
        {"an office's common_param in a condominium's database first", QString(dump).replace(inEstate, inEstate + office), own, false},
        {"only an office's common_param", QString(dump).replace(inEstate, inEstate + office).remove(common), std::nullopt, false},
        {"rows after the trailer", QString(dump).remove(common).replace(trailer, trailer + office), std::nullopt, true},
        {"rows in other letters put in again", QString(dump).replace(common, "REPLACE INTO `COMMON_PARAM` VALUES (3,'x','y'),(1,'Omnar_database_version','9.9.9.9');\r\n"),
         QStringLiteral("9.9.9.9"), false},
        {"a newer statement before the common database",
         QString(dump).replace(inEstate, inEstate + "CREATE TABLE `uj` (`a` int) ENGINE=UJ;\r\n"), own, true},
        {"a newer statement after its rows", QString(dump).replace(common, common + "CREATE TABLE `uj` (`a` int) ENGINE=UJ;\r\n"), own, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const DumpReading reading = ReadDump(c.text);
        EXPECT_EQ(reading.version, c.version);
        EXPECT_EQ(reading.fault.isEmpty(), !c.fault) << reading.fault.toStdString();
        // The sections are told past a fault in what they hold.
        EXPECT_EQ(reading.opened, QStringList({"src_haz_1", "src_haz_2", "____common____"}));
    }
    // This text ends in a fault with no section recognised, and opened is then an empty optional
    // rather than an empty list.
    EXPECT_EQ(ReadDump(QStringLiteral("USE `x`;\r\n# x\r\n")).opened, std::nullopt);
}

// The export's list keeps one row for each database it holds: a live one before one marked
// deleted, then the lowest identifier; a row of another database goes.
TEST(DumpText, ExportListsEachDatabaseOnce)
{
    MiniDump mini;
    mini.estateDbs = {QStringLiteral("src_haz_1"), QStringLiteral("src_haz_2"), QStringLiteral("src_haz_3")};
    // For src_haz_1, live id 2 beats deleted id 1. For src_haz_2, the lowest live id, 3, is kept.
    // For src_haz_3, both rows are deleted, so the lowest, 8, is kept. The rows for SRC_HAZ_2, the
    // placeholder, mysql and NULL name no section of the file, so they go.
    mini.hazakRows = {QStringLiteral("(1,'Régi','src_haz_1','2020-01-01 00:00:00',1,NULL)"), QStringLiteral("(2,'Egy','src_haz_1',NULL,1,NULL)"),
                      QStringLiteral("(4,'Másolat','src_haz_2',NULL,1,NULL)"), QStringLiteral("(3,'Kettő','src_haz_2',NULL,1,NULL)"),
                      QStringLiteral("(5,'Nagybetűs','SRC_HAZ_2',NULL,1,NULL)"), QStringLiteral("(6,'Közös','____common____',NULL,1,NULL)"),
                      QStringLiteral("(7,'Idegen','mysql',NULL,1,NULL)"), QStringLiteral("(9,'Törölt','src_haz_3','2021-01-01 00:00:00',1,NULL)"),
                      QStringLiteral("(8,'Törölt','src_haz_3','2022-01-01 00:00:00',1,NULL)"), QStringLiteral("(10,'Semmi',NULL,NULL,1,NULL)")};
    const QString raw = mini.text();
    // The uncut list, with its repeated and foreign rows, is a fault for the default kind but
    // passes as DumpTextKind::Tool.
    EXPECT_NE(ReadDump(raw).fault, QString());
    EXPECT_EQ(ReadDump(raw, DumpTextKind::Tool).fault, QString());

    QString cutText = raw;
    // KeepHazakRows edits the text in place, keeping one row per listed database.
    KeepHazakRows(cutText, mini.estateDbs);
    const DumpReading cut = ReadDump(cutText);
    ASSERT_EQ(cut.fault, QString());
    QList<qint64> ids;
    for (const DumpListRow &row : cut.list)
        ids << row.id;
    EXPECT_EQ(ids, QList<qint64>({2, 3, 8}));
    EXPECT_EQ(cut.listedDatabases(), QStringList({"src_haz_1", "src_haz_2", "src_haz_3"}));
}

// A list row that the server would store otherwise than read, or not at all, is a fault.
TEST(DumpText, ListRowsThatCannotBeReadSoAreFaults)
{
    // Each row is refused. Among them are ids given as a text, a negative number, an exponent or a
    // hexadecimal literal. Others give the database name holding a back-quote and statements, an
    // escaped underscore or a hexadecimal literal, or leave out a column.
    for (const char *row : {"('1','Ház','src_haz_1',NULL,1,NULL)", "(-1,'Ház','src_haz_1',NULL,1,NULL)", "(1e3,'Ház','src_haz_1',NULL,1,NULL)",
                            "(0x10,'Ház','src_haz_1',NULL,1,NULL)", "(1,'Ház','a`; DROP DATABASE b; -- ',NULL,1,NULL)",
                            "(1,'Ház','src\\_haz_1',NULL,1,NULL)", "(1,'Ház',0x6D7973716C,NULL,1,NULL)", "(1,'Ház','src_haz_1',NULL,1)",
                            "(1234567890123456789,'Ház','src_haz_1',NULL,1,NULL)"}) {
        SCOPED_TRACE(row);
        MiniDump mini;
        mini.hazakRows = {QString::fromUtf8(row)};
        const QString text = mini.text();
        // The count of line breaks before the hazak INSERT, plus one, gives the line that
        // statement starts on. The fault quotes the statement only up to the end of that line.
        const int line = static_cast<int>(text.left(text.indexOf(QStringLiteral("INSERT INTO `hazak`"))).count('\n')) + 1;
        EXPECT_EQ(ReadDump(text).fault,
                  QStringLiteral("A(z) %1. sor nem része egy Omnar adatbázis mentésnek: INSERT INTO `hazak` VALUES").arg(line));
    }
    MiniDump shortVersion;
    shortVersion.version = QStringLiteral("1.3.9");
    // A three-part version is read as written, without padding.
    EXPECT_EQ(ReadDump(shortVersion.text()).version, QStringLiteral("1.3.9"));
    // A text that only uses the common section has no common_param row, and so no version.
    EXPECT_EQ(ReadDump(QStringLiteral("USE `____common____`;")).version, std::nullopt);
}

TEST(DumpText, PartialExportKeepsTheChosenRows)
{
    MiniDump mini;
    mini.estateDbs = {QStringLiteral("src_haz_1"), QStringLiteral("src_haz_2"), QStringLiteral("src_haz_3")};
    const QString second = QStringLiteral("(2,'Kettő','src_haz_2',NULL,2,NULL)");
    const QString third = QStringLiteral("(3,'Három','SRC_HAZ_3',NULL,3,NULL)");
    // Row 1's name has a comma, brackets and escaped quotes. Row 3 spells its database in
    // capitals.
    mini.hazakRows = {QStringLiteral("(1,'Egy (1), \\'a\\'','src_haz_1',NULL,1,NULL)"), second, third,
                      QStringLiteral("(4,'Négy','src_haz_3',NULL,3,NULL)")};
    // Names compare letter for letter.
    QString cut = mini.text();
    // Row 3 is dropped although src_haz_3 is chosen, because SRC_HAZ_3 is not the same name letter
    // for letter.
    KeepHazakRows(cut, {QStringLiteral("src_haz_1"), QStringLiteral("src_haz_3")});
    const QList<DumpEstate> kept = DumpEstates(ReadDump(cut));
    EXPECT_EQ(DbNames(kept), QStringList({"src_haz_1", "src_haz_3"}));
    EXPECT_EQ(kept[0].name, QStringLiteral("Egy (1), 'a'"));
    // Everything else stays as it was.
    EXPECT_EQ(cut, mini.text().remove(second + ",\r\n" + third + ",\r\n"));
}

TEST(DumpText, FilterForAddingTakesTheChosenSectionsAndRows)
{
    MiniDump mini;
    const QString text = mini.text();
    const DumpReading reading = ReadDump(text);
    QList<DumpEstate> estates = DumpEstates(reading);
    ASSERT_EQ(estates.size(), 2);
    // The first estate is left out, so its section and list row must not appear.
    estates[0].chosen = false;

    const QString filtered = FilterDumpForEstates(text, reading, estates);
    EXPECT_TRUE(filtered.startsWith(QStringLiteral("/*!40101 SET NAMES utf8mb4 */;")));
    EXPECT_FALSE(filtered.contains(QStringLiteral("src_haz_1")));
    EXPECT_TRUE(filtered.contains(QStringLiteral("DROP DATABASE IF EXISTS `src_haz_2`;\r\n\r\nCREATE DATABASE")));
    // Section openings become a plain DROP DATABASE instead of one inside a version comment.
    EXPECT_FALSE(filtered.contains(QStringLiteral("/*!40000 DROP DATABASE")));
    // The rest of the common database stays out; its list gets the chosen row by column name.
    EXPECT_FALSE(filtered.contains(QStringLiteral("common_param")));
    // The common section is reduced to a REPLACE of the chosen list row, with the full column list
    // taken from the table's columns.
    EXPECT_TRUE(filtered.contains(QStringLiteral(
        "USE `____common____`;\r\nLOCK TABLES `hazak` WRITE;\r\nREPLACE INTO `hazak` (`haz_id`, `haz_nev`, `haz_section_nev`, "
        "`haz_torolve`, `haz_ossz_albetet`, `haz_last_webexport`) VALUES\r\n(2,'Ház 2','src_haz_2',NULL,11,NULL);\r\nUNLOCK TABLES;\r\n")));
    EXPECT_TRUE(filtered.endsWith(QStringLiteral("/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\r\n")));
    // Every statement taken stands on its line of the file, so that a line named is the file's.
    for (const QString &statement : {QStringLiteral("CREATE TABLE `t`"), QStringLiteral("/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;")}) {
        SCOPED_TRACE(statement.toStdString());
        // Counts the line breaks before the statement, starting from the kept section's first
        // mention. Equal counts in the filtered and original texts show that what was left out
        // still keeps its lines.
        const auto lineOf = [&](const QString &in, qsizetype from) { return in.left(in.indexOf(statement, from)).count('\n'); };
        EXPECT_EQ(lineOf(filtered, filtered.indexOf("src_haz_2")), lineOf(text, text.indexOf("src_haz_2")));
    }
}

// Only the statements a dump of our databases holds pass, read as the server reads them;
// anything else names the first line that does not belong.
TEST(DumpText, OnlyTheStatementsOfADumpPass)
{
    const QString dump = ToolShapedDump();
    // The anchor starts at the UNLOCK TABLES that closes src_haz_1's section. with() inserts 16
    // characters on, the length of "UNLOCK TABLES;\r\n", so new lines sit inside that section just
    // before the common one begins.
    const QString inSection = QStringLiteral("UNLOCK TABLES;\r\n\r\n/*!40000 DROP DATABASE IF EXISTS `____common____`");
    // Head anchor: new lines go before the SET of @OLD_TIME_ZONE, among the dump's opening
    // settings.
    const QString inHead = QStringLiteral("/*!40103 SET @OLD_TIME_ZONE");
    const QString atEnd = QStringLiteral("/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;\r\n");
    const QString afterLock = QStringLiteral("LOCK TABLES `pforgtet` WRITE;\r\n");
    // The newlines before the anchor plus one give the UNLOCK line, and one more gives the first
    // inserted line.
    const qsizetype sectionLine = dump.left(dump.indexOf(inSection)).count('\n') + 2;
    const qsizetype headLine = dump.left(dump.indexOf(inHead)).count('\n') + 1;
    // A line added at the very end lands on the line after the last line break.
    const qsizetype endLine = dump.count('\n') + 1;
    // A line added after the trailer's last SET lands on the line that follows it.
    const qsizetype trailerLine = dump.left(dump.indexOf(atEnd) + atEnd.size()).count('\n') + 1;
    // Lines inserted after LOCK TABLES `pforgtet` start on the line below it.
    const qsizetype lockLine = dump.left(dump.indexOf(afterLock)).count('\n') + 2;
    const qsizetype createLine = dump.left(dump.indexOf("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `src_haz_1`")).count('\n') + 1;
    const qsizetype useLine = dump.left(dump.indexOf("USE `src_haz_1`;")).count('\n') + 1;
    const QString inList = QStringLiteral("LOCK TABLES `hazak` WRITE;\r\n"); // in the common database's section
    const qsizetype listLine = dump.left(dump.indexOf(inList)).count('\n') + 2;
    // One text value of kLongestDumpStatement characters, plus the statement around it, is longer
    // than the reading takes.
    const QString longStatement = QStringLiteral("INSERT INTO `pforgtet` VALUES ('") + QString(kLongestDumpStatement, QLatin1Char('x'))
        + QStringLiteral("');");
    QString manyTokens = QStringLiteral("INSERT INTO `pforgtet` VALUES (1");
    // Each ",1" adds two tokens, so half of kMostDumpStatementTokens repeats, plus the INSERT and
    // its brackets, exceeds the token limit.
    for (qsizetype k = 0; k < kMostDumpStatementTokens / 2; ++k)
        manyTokens += QLatin1String(",1");
    manyTokens += QStringLiteral(");");
    const QString passedOver = QStringLiteral(
        "CREATE TABLE `x` (`a` int) ENGINE=MyISAM /*!99999 COLLATE */ DATA /*!99999 COLLATE */ DIRECTORY /*!99999 COMMENT */ = '/tmp';");
    // Puts lines into the dump after `after` (its first occurrence).
    const auto with = [&](const QString &after, const QString &lines) {
        QString t = dump;
        // Insertions go before the head anchor, 16 characters into the section anchor, and
        // directly after every other anchor.
        const bool front = after == inSection || after == inHead;
        if (t.indexOf(after) < 0)
            ADD_FAILURE() << "not in the dump: " << after.toStdString();
        const qsizetype at = t.indexOf(after) + (front ? (after == inSection ? 16 : 0) : after.size());
        return t.insert(at, lines);
    };
    // The general fault: the 1-based line of the file and the statement's text. The cases show it
    // is cut to 80 characters and at its first line break.
    const QString notOurs = QStringLiteral("A(z) %1. sor nem része egy Omnar adatbázis mentésnek: %2");

    // Tables of an office's own, whatever their names, in a condominium's and in the common database.
    const QString officeTables = OfficeTable("régi_adat") + OfficeTable("regi-adat") + OfficeTable("a``b c")
        + OfficeTable("sel;ect */ x /* -- #\\ '\"") + OfficeTable("Ωmega") + OfficeTable("  két szó");
    const QString inCommon = QStringLiteral("USE `____common____`;\r\n");
    // The list of condominiums: its rows and columns.
    const QString notListed = QStringLiteral("A(z) %1. sor a(z) %2 adatbázist adja meg a házak listájában, de az nem a mentés egyik ház adatbázisa: %3");
    const QString listedAgain = QStringLiteral("A(z) %1. sor a(z) %2 adatbázist másodszor adja meg a házak listájában: %3");
    const QString listRow = QStringLiteral("(1,'Ház 1','src_haz_1',NULL,24,NULL)");
    // againRow is put on the line after the first list row, hence the +1 in that case.
    const qsizetype listRowLine = dump.left(dump.indexOf(listRow)).count('\n') + 1;
    const QString againRow = QStringLiteral("(2,'Régi','src_haz_1','2025-01-01 00:00:00',1,NULL)");
    const QString lastColumn = QStringLiteral("  `haz_last_webexport` datetime DEFAULT NULL,\r\n");
    // A column added after haz_last_webexport lands on the line below it.
    const qsizetype addedColumnLine = dump.left(dump.indexOf(lastColumn)).count('\n') + 2;
    const auto withColumn = [&](const QString &column) { return QString(dump).replace(lastColumn, lastColumn + "  " + column + "\r\n"); };
    // A column name that a server may take for haz_section_nev while a byte-wise reading does not.
    const QString longS = QStringLiteral("haz_") + QChar(0x17F) + QStringLiteral("ection_nev"); // a long s, which Unicode folds to "s"
    // A table name with a Kelvin sign, which the case expects the reading to take for the list
    // itself. Its row is then judged as a list row naming a database the file does not load.
    const QString kelvinList = QStringLiteral("INSERT INTO `haza") + QChar(0x212A) + QStringLiteral("` (`haz_id`, `haz_section_nev`) VALUES (9,'mysql');\r\n");
    // The list table dropped and made again with two columns and one positional row for src_haz_1.
    // The case expects this to pass.
    const QString remade = QStringLiteral("DROP TABLE IF EXISTS `hazak`;\r\nCREATE TABLE `hazak` (`haz_id` bigint, `haz_section_nev` varchar(80));\r\n"
                                          "INSERT INTO `hazak` VALUES (5,'src_haz_1');\r\n");
    // Each case is the fixture plus one change. It must either pass, naming the listed databases
    // where given, or fail with the exact fault. The fault names the first line that does not
    // belong, which is not always the first inserted one: the delimiter change, for instance, is
    // named before what follows it.
    const struct {
        const char *what;
        QString text;
        // An empty string means ReadDump must report no fault.
        QString fault; // "" when it passes
        // When set, the case checks listedDatabases(), the databases the list names and that
        // deleting a condominium would drop.
        std::optional<QStringList> listed = std::nullopt; // the databases its list names, when it passes
    } cases[] = {
        {"the dump tool's own text", dump, "", QStringList{"src_haz_1"}},
        {"an office's tables of any names", with(inCommon, officeTables).insert(dump.indexOf(inSection) + 16, officeTables), "",
         QStringList{"src_haz_1"}},
        {"an office's table qualified into another database", with(inSection, "INSERT INTO `____common____`.`régi_adat` VALUES (1);\r\n"),
         notOurs.arg(sectionLine).arg("INSERT INTO `____common____`.`régi_adat` VALUES (1);")},
        {"an office's table qualified with blanks about the dot", with(inSection, "LOCK TABLES `src_haz_2` . `regi-adat` WRITE;\r\n"),
         notOurs.arg(sectionLine).arg("LOCK TABLES `src_haz_2` . `regi-adat` WRITE;")},
        {"an office's table dropped in another database", with(inSection, "DROP TABLE IF EXISTS `mysql`.`a``b c`;\r\n"),
         notOurs.arg(sectionLine).arg("DROP TABLE IF EXISTS `mysql`.`a``b c`;")},
        {"an office's table made in another database", with(inSection, "CREATE TABLE `mysql`.`régi adat` (`a` int);\r\n"),
         notOurs.arg(sectionLine).arg("CREATE TABLE `mysql`.`régi adat` (`a` int);")},
        {"an office's table's keys switched off in another database", with(inSection, "/*!40000 ALTER TABLE `mysql`.`régi adat` DISABLE KEYS */;\r\n"),
         notOurs.arg(sectionLine).arg("/*!40000 ALTER TABLE `mysql`.`régi adat` DISABLE KEYS */;")},
        {"a column of another database's table", with(inSection, "INSERT INTO `régi adat` (`mysql`.`név`) VALUES (1);\r\n"),
         notOurs.arg(sectionLine).arg("INSERT INTO `régi adat` (`mysql`.`név`) VALUES (1);")},
        {"a foreign key into another database", with(inSection, "CREATE TABLE `régi adat` (`a` int, CONSTRAINT `k` FOREIGN KEY (`a`) REFERENCES `mysql`.`user` (`a`));\r\n"),
         notOurs.arg(sectionLine).arg(QStringLiteral("CREATE TABLE `régi adat` (`a` int, CONSTRAINT `k` FOREIGN KEY (`a`) REFERENCES `mysql`.`user` (`a`));").left(80))},
        {"a whole section of a database of an office's table's name",
         with(inSection, "/*!40000 DROP DATABASE IF EXISTS `régi-adat`*/;\r\nCREATE DATABASE `régi-adat`;\r\nUSE `régi-adat`;\r\n"),
         notOurs.arg(sectionLine).arg("/*!40000 DROP DATABASE IF EXISTS `régi-adat`*/;")},
        {"another database of an office's table's name used", with(inSection, "USE `régi adat`;\r\n"), notOurs.arg(sectionLine).arg("USE `régi adat`;")},
        {"a table's name with a line break", with(inSection, "CREATE TABLE `sor\r\ntörés` (`a` int);\r\n"), notOurs.arg(sectionLine).arg("CREATE TABLE `sor")},
        {"a table without a name", with(inSection, "DROP TABLE IF EXISTS ``;\r\n"), notOurs.arg(sectionLine).arg("DROP TABLE IF EXISTS ``;")},
        {"a function of an odd name", with(inSection, "INSERT INTO `régi adat` VALUES (`régi adat`());\r\n"),
         notOurs.arg(sectionLine).arg("INSERT INTO `régi adat` VALUES (`régi adat`());")},
        {"the older dump tool's shape", OlderToolShape(dump), ""},
        {"a byte order mark", QChar(0xFEFF) + OlderToolShape(dump), ""},
        {"the small fixture", MiniDump().text(), ""},
        {"whole comment lines between statements", with(afterLock, "-- megjegyzés\r\n--\r\n"), ""},
        {"another condominium dropped inside a section", with(inSection, "DROP DATABASE IF EXISTS `src_haz_2`;\r\n"),
         notOurs.arg(sectionLine).arg("DROP DATABASE IF EXISTS `src_haz_2`;")},
        {"a section opened inside a section", with(afterLock, "/*!40000 DROP DATABASE IF EXISTS `src_haz_2`*/;\r\n"),
         notOurs.arg(lockLine).arg("/*!40000 DROP DATABASE IF EXISTS `src_haz_2`*/;")},
        {"a section of a name that is no identifier", with(inSection, "/*!40000 DROP DATABASE IF EXISTS `mi nd`*/;\r\n"),
         notOurs.arg(sectionLine).arg("/*!40000 DROP DATABASE IF EXISTS `mi nd`*/;")},
        {"a section's database dropped twice", with(inSection, "/*!40000 DROP DATABASE IF EXISTS `src_haz_1`*/;\r\n"),
         notOurs.arg(sectionLine).arg("/*!40000 DROP DATABASE IF EXISTS `src_haz_1`*/;")},
        {"another database used", with(inSection, "USE `____common____`;\r\n"), notOurs.arg(sectionLine).arg("USE `____common____`;")},
        {"SQL after the trailer", with(atEnd, "USE `____common____`;\r\nDELETE FROM `hazak`;\r\n"),
         QStringLiteral("A(z) %1. sor a mentés lezárása után áll: USE `____common____`;").arg(trailerLine)},
        {"rows after the trailer", with(atEnd, "INSERT INTO `hazak` VALUES (9,'x','mysql');\r\n"),
         QStringLiteral("A(z) %1. sor a mentés lezárása után áll: INSERT INTO `hazak` VALUES (9,'x','mysql');").arg(trailerLine)},
        {"an account", with(inSection, "CREATE USER 'x'@'%' IDENTIFIED BY 'y';\r\n"),
         notOurs.arg(sectionLine).arg("CREATE USER 'x'@'%' IDENTIFIED BY 'y';")},
        {"a grant", with(inSection, "GRANT ALL ON *.* TO 'x'@'%';\r\n"), notOurs.arg(sectionLine).arg("GRANT ALL ON *.* TO 'x'@'%';")},
        {"a server variable", with(inHead, "SET GLOBAL general_log_file='/tmp/x.php';\r\n"),
         notOurs.arg(headLine).arg("SET GLOBAL general_log_file='/tmp/x.php';")},
        {"a server variable in a version comment", with(inHead, "/*!40101 SET GLOBAL general_log=1 */;\r\n"),
         notOurs.arg(headLine).arg("/*!40101 SET GLOBAL general_log=1 */;")},
        {"a trigger", with(inSection, "CREATE TRIGGER `t` AFTER INSERT ON `pforgtet` FOR EACH ROW SET @a = 1;\r\n"),
         notOurs.arg(sectionLine).arg("CREATE TRIGGER `t` AFTER INSERT ON `pforgtet` FOR EACH ROW SET @a = 1;")},
        {"a trigger in version comments", with(inSection, "/*!50003 CREATE*/ /*!50003 TRIGGER `t` AFTER INSERT ON `pforgtet` FOR EACH ROW SET @a = 1 */;\r\n"),
         notOurs.arg(sectionLine).arg(QStringLiteral("/*!50003 CREATE*/ /*!50003 TRIGGER `t` AFTER INSERT ON `pforgtet` FOR EACH ROW SET @a = 1 */;").left(80))},
        {"a trigger as the dump tool writes it", with(inSection, "DELIMITER ;;\r\n/*!50003 CREATE*/ /*!50003 TRIGGER t AFTER INSERT ON pforgtet FOR EACH ROW SET @a = 1 */;;\r\nDELIMITER ;\r\n"),
         notOurs.arg(sectionLine).arg("DELIMITER ;;")},
        {"an event", with(inSection, "CREATE EVENT `e` ON SCHEDULE EVERY 1 MINUTE DO DELETE FROM `pforgtet`;\r\n"),
         notOurs.arg(sectionLine).arg("CREATE EVENT `e` ON SCHEDULE EVERY 1 MINUTE DO DELETE FROM `pforgtet`;")},
        {"a plugin", with(inSection, "INSTALL SONAME 'ha_connect';\r\n"), notOurs.arg(sectionLine).arg("INSTALL SONAME 'ha_connect';")},
        {"a shutdown", with(inSection, "SHUTDOWN;\r\n"), notOurs.arg(sectionLine).arg("SHUTDOWN;")},
        {"a client command after a comment", with(inSection, "/* c */ system touch /tmp/x\r\n"),
         notOurs.arg(sectionLine).arg("/* c */ system touch /tmp/x")},
        {"a client command after a statement", with(inSection, "SELECT 1; system touch /tmp/x\r\n"),
         notOurs.arg(sectionLine).arg("SELECT 1; system touch /tmp/x")},
        {"a client command after a delimiter change", with(inSection, "DELIMITER //\r\nsystem touch /tmp/x //\r\n"),
         notOurs.arg(sectionLine).arg("DELIMITER //")},
        {"a shell escape", with(inSection, "\\! touch /tmp/x\r\n"), notOurs.arg(sectionLine).arg("\\! touch /tmp/x")},
        {"a back-quoted function", with(afterLock, "INSERT INTO `pforgtet` VALUES (`load_file`('/etc/passwd'));\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` VALUES (`load_file`('/etc/passwd'));")},
        {"quote confusion", with(inHead, "SET sql_mode='NO_BACKSLASH_ESCAPES';\r\n"),
         notOurs.arg(headLine).arg("SET sql_mode='NO_BACKSLASH_ESCAPES';")},
        {"two statements on one line", with(afterLock, "UNLOCK TABLES; LOCK TABLES `pforgtet` WRITE;\r\n"),
         notOurs.arg(lockLine).arg("UNLOCK TABLES; LOCK TABLES `pforgtet` WRITE;")},
        {"a comment after a statement", with(afterLock, "UNLOCK TABLES; -- x\r\n"), notOurs.arg(lockLine).arg("UNLOCK TABLES; -- x")},
        {"a hash comment", with(afterLock, "# x\r\n"), notOurs.arg(lockLine).arg("# x")},
        {"a file written", with(afterLock, "SELECT 'x' INTO OUTFILE '/tmp/x';\r\n"),
         notOurs.arg(lockLine).arg("SELECT 'x' INTO OUTFILE '/tmp/x';")},
        {"a computed value", with(afterLock, "INSERT INTO `pforgtet` VALUES (1+1);\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` VALUES (1+1);")},
        {"a subquery", with(afterLock, "INSERT INTO `pforgtet` VALUES ((SELECT 1));\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` VALUES ((SELECT 1));")},
        {"rows from a select", with(afterLock, "INSERT INTO `pforgtet` SELECT * FROM `hazak`;\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` SELECT * FROM `hazak`;")},
        {"a qualified table", with(afterLock, "INSERT INTO `____common____`.`hazak` VALUES (1);\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `____common____`.`hazak` VALUES (1);")},
        {"a double-quoted text", with(afterLock, "INSERT INTO `pforgtet` VALUES (\"x\");\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` VALUES (\"x\");")},
        {"a computed default", with(afterLock, "CREATE TABLE `x` (`a` text DEFAULT (load_file('/etc/passwd')));\r\n"),
         notOurs.arg(lockLine).arg("CREATE TABLE `x` (`a` text DEFAULT (load_file('/etc/passwd')));")},
        {"a table of another engine", with(afterLock, "CREATE TABLE `x` (`a` int) ENGINE=CONNECT FILE_NAME='/etc/passwd';\r\n"),
         notOurs.arg(lockLine).arg("CREATE TABLE `x` (`a` int) ENGINE=CONNECT FILE_NAME='/etc/passwd';")},
        {"a table in another folder", with(afterLock, "CREATE TABLE `x` (`a` int) DATA DIRECTORY='/tmp';\r\n"),
         notOurs.arg(lockLine).arg("CREATE TABLE `x` (`a` int) DATA DIRECTORY='/tmp';")},
        {"a table made from a select", with(afterLock, "CREATE TABLE `x` SELECT * FROM `hazak`;\r\n"),
         notOurs.arg(lockLine).arg("CREATE TABLE `x` SELECT * FROM `hazak`;")},
        {"a check", with(afterLock, "CREATE TABLE `x` (`a` int, CONSTRAINT `c` CHECK (sleep(5)));\r\n"),
         notOurs.arg(lockLine).arg("CREATE TABLE `x` (`a` int, CONSTRAINT `c` CHECK (sleep(5)));")},
        {"a semicolon inside a version comment", with(inHead, "/*!40101 SET NAMES utf8; DROP DATABASE `x` */;\r\n"),
         notOurs.arg(headLine).arg("/*!40101 SET NAMES utf8; DROP DATABASE `x` */;")},
        {"a statement without its end", dump + "UNLOCK TABLES\r\n", notOurs.arg(endLine).arg("UNLOCK TABLES")},
        // A server passes over the version comments it does not know, and runs what is left.
        {"a table option in version comments a server passes over", with(afterLock, passedOver + "\r\n"),
         notOurs.arg(lockLine).arg(passedOver.left(80))},
        {"a passed-over version comment inside a statement", with(afterLock, "INSERT INTO `pforgtet` /*M!100000 (`pforgtet_id`) */ VALUES (1);\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` /*M!100000 (`pforgtet_id`) */ VALUES (1);")},
        {"newer settings a server may pass over",
         with(inHead, "/*M!100616 SET @OLD_NOTE_VERBOSITY=@@NOTE_VERBOSITY, NOTE_VERBOSITY=0 */;\r\n")
             .replace("/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;", "/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;\r\n/*M!100616 SET NOTE_VERBOSITY=@OLD_NOTE_VERBOSITY */;"),
         ""},
        {"a version the server reads as text", with(inHead, "/*!4010 SET NAMES utf8 */;\r\n"), notOurs.arg(headLine).arg("/*!4010 SET NAMES utf8 */;")},
        {"a NUL character", with(afterLock, QStringLiteral("INSERT INTO `pforgtet` VALUES ('a") + QChar(0) + "b');\r\n"),
         notOurs.arg(lockLine).arg(QStringLiteral("INSERT INTO `pforgtet` VALUES ('a") + QChar(0) + "b');")},
        {"a statement longer than the reading takes", with(afterLock, longStatement + "\r\n"), notOurs.arg(lockLine).arg(longStatement.left(80))},
        {"a statement of more tokens than the reading takes", with(afterLock, manyTokens + "\r\n"), notOurs.arg(lockLine).arg(manyTokens.left(80))},
        {"a long comment line", with(afterLock, "-- " + QString(kLongestDumpStatement, 'x') + "\r\n"), ""},
        // Hexadecimal and bit literals hold nothing but their digits; the server would read the rest otherwise.
        {"a hexadecimal literal of what is no hexadecimal digit",
         with(afterLock, "INSERT INTO `partner` (`partner_nev`, `partner_kod`) VALUES (x'\\',' \\c SHUTDOWN; \\c \\R x');\r\n"),
         notOurs.arg(lockLine).arg(QStringLiteral("INSERT INTO `partner` (`partner_nev`, `partner_kod`) VALUES (x'\\',' \\c SHUTDOWN; \\c \\R x');").left(80))},
        {"a hexadecimal literal of a letter past f", with(afterLock, "INSERT INTO `pforgtet` VALUES (x'4G');\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` VALUES (x'4G');")},
        {"a hexadecimal literal of an odd count", with(afterLock, "INSERT INTO `pforgtet` VALUES (X'414');\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` VALUES (X'414');")},
        {"a bit literal of a 2", with(afterLock, "INSERT INTO `pforgtet` VALUES (b'012');\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` VALUES (b'012');")},
        {"a bit literal of a blank", with(afterLock, "INSERT INTO `pforgtet` VALUES (B' 1');\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` VALUES (B' 1');")},
        {"empty and full hexadecimal and bit literals", with(afterLock, "INSERT INTO `pforgtet` VALUES (x'',X'0aF9',b'',B'0110');\r\n"), ""},
        {"the common database's placeholder in other letters", QString(dump).replace("`____common____`", "`____COMMON____`"),
         notOurs.arg(sectionLine + 1).arg("/*!40000 DROP DATABASE IF EXISTS `____COMMON____`*/;")},
        // The list of condominiums names the databases that deleting a condominium drops.
        {"the list's rows with their columns named", with(inList, "INSERT INTO `HAZAK` (`haz_section_nev`, `haz_id`) VALUES (NULL,9);\r\n"),
         "", QStringList{"src_haz_1"}},
        {"a list row of a database the file does not load", with(inList, "INSERT INTO `HAZAK` (`haz_section_nev`, `haz_id`) VALUES ('mysql',9);\r\n"),
         notListed.arg(listLine).arg("mysql", "INSERT INTO `HAZAK` (`haz_section_nev`, `haz_id`) VALUES ('mysql',9);")},
        {"a list row of the common database", with(inList, "INSERT INTO `hazak` (`haz_id`, `haz_section_nev`) VALUES (9,'____common____');\r\n"),
         notListed.arg(listLine).arg("____common____", "INSERT INTO `hazak` (`haz_id`, `haz_section_nev`) VALUES (9,'____common____');")},
        {"a list row of a section in other letters", with(inList, "INSERT INTO `hazak` (`haz_id`, `haz_section_nev`) VALUES (9,'SRC_HAZ_1');\r\n"),
         notListed.arg(listLine).arg("SRC_HAZ_1", "INSERT INTO `hazak` (`haz_id`, `haz_section_nev`) VALUES (9,'SRC_HAZ_1');")},
        {"a database the list names again", QString(dump).replace(listRow, listRow + ",\r\n" + againRow),
         listedAgain.arg(listRowLine + 1).arg("src_haz_1", againRow + ";")},
        {"the list under a name the server takes for it", with(inList, kelvinList),
         notListed.arg(listLine).arg("mysql", kelvinList.trimmed())},
        {"a list's column that the server tells apart from the database's", withColumn("`" + longS + "` varchar(80) DEFAULT NULL,"),
         notOurs.arg(addedColumnLine).arg("`" + longS + "` varchar(80) DEFAULT NULL,")},
        {"a list's rows into a column of other characters", with(inList, "INSERT INTO `hazak` (`haz_id`, `" + longS + "`) VALUES (9,'mysql');\r\n"),
         notOurs.arg(listLine).arg("INSERT INTO `hazak` (`haz_id`, `" + longS + "`) VALUES (9,'mysql');")},
        {"a list's column made twice, in other letters", withColumn("`HAZ_SECTION_NEV` varchar(80) DEFAULT NULL,"),
         notOurs.arg(addedColumnLine).arg("`HAZ_SECTION_NEV` varchar(80) DEFAULT NULL,")},
        {"the list dropped and made again", with(listRow + ";\r\nUNLOCK TABLES;\r\n", remade), "", QStringList{"src_haz_1"}},
        {"a list's column named twice, in other letters",
         with(inList, "INSERT INTO `hazak` (`haz_id`, `haz_section_nev`, `HAZ_SECTION_NEV`) VALUES (9,'src_haz_1','mysql');\r\n"),
         notOurs.arg(listLine).arg(QStringLiteral("INSERT INTO `hazak` (`haz_id`, `haz_section_nev`, `HAZ_SECTION_NEV`) VALUES (9,'src_haz_1','mysql');").left(80))},
        {"a list's database name in hexadecimal", with(inList, "INSERT INTO `hazak` (`haz_id`, `haz_section_nev`) VALUES (9,0x6D7973716C);\r\n"),
         notOurs.arg(listLine).arg("INSERT INTO `hazak` (`haz_id`, `haz_section_nev`) VALUES (9,0x6D7973716C);")},
        {"a list's database name cut to its column",
         with(inList, "INSERT INTO `hazak` VALUES (9,'x','mysqlx',NULL,1,NULL);\r\n").replace("`haz_section_nev` varchar(80)", "`haz_section_nev` varchar(5)"),
         notOurs.arg(listLine).arg("INSERT INTO `hazak` VALUES (9,'x','mysqlx',NULL,1,NULL);")},
        {"the list made again where the server keeps the first",
         with(inList, "CREATE TABLE IF NOT EXISTS `hazak` (`haz_section_nev` text);\r\n"),
         notOurs.arg(listLine).arg("CREATE TABLE IF NOT EXISTS `hazak` (`haz_section_nev` text);")},
        {"the list's database name as long as its column",
         QString(dump).replace("`haz_section_nev` varchar(80)", "`haz_section_nev` varchar(9)"), "", QStringList{"src_haz_1"}},
        {"a statement other than SET in a comment of the first version a server may pass over",
         with(afterLock, "/*!50700 UNLOCK TABLES */;\r\n"), notOurs.arg(lockLine).arg("/*!50700 UNLOCK TABLES */;")},
        {"a quoted semicolon inside a version comment", with(afterLock, "INSERT INTO `pforgtet` VALUES /*!40101 (1,'a;b') */;\r\n"),
         notOurs.arg(lockLine).arg("INSERT INTO `pforgtet` VALUES /*!40101 (1,'a;b') */;")},
        {"the same section opened again in other letters",
         with(inSection, "/*!40000 DROP DATABASE IF EXISTS `SRC_HAZ_1`*/;\r\nCREATE DATABASE `SRC_HAZ_1`;\r\nUSE `SRC_HAZ_1`;\r\n"),
         notOurs.arg(sectionLine).arg("/*!40000 DROP DATABASE IF EXISTS `SRC_HAZ_1`*/;")},
        {"a section's database made in other letters",
         QString(dump).replace("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `src_haz_1`", "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `SRC_HAZ_1`"),
         notOurs.arg(createLine).arg(QStringLiteral("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `SRC_HAZ_1` /*!40100 DEFAULT CHARACTER SET latin2 COLLATE latin2_general_ci */;").left(80))},
        {"a section's database used in other letters", QString(dump).replace("USE `src_haz_1`;", "USE `SRC_HAZ_1`;"),
         notOurs.arg(useLine).arg("USE `SRC_HAZ_1`;")},
        {"a head's setting after the trailer", with(atEnd, "/*!40101 SET NAMES utf8mb4 */;\r\n"),
         QStringLiteral("A(z) %1. sor a mentés lezárása után áll: /*!40101 SET NAMES utf8mb4 */;").arg(trailerLine)},
        {"a table of another engine alone", with(afterLock, "CREATE TABLE `x` (`a` int) ENGINE=BLACKHOLE;\r\n"),
         notOurs.arg(lockLine).arg("CREATE TABLE `x` (`a` int) ENGINE=BLACKHOLE;")},
        {"no trailer", dump.left(dump.indexOf("/*!40103 SET TIME_ZONE=@OLD")), "A mentés vége hiányzik!"},
        {"no common database", dump.left(dump.indexOf("/*!40000 DROP DATABASE IF EXISTS `____common____`")) + dump.mid(dump.indexOf("/*!40103 SET TIME_ZONE=@OLD")),
         "Nem található a közös adatbázis a dumpban!"},
    };
    // Every case reads the text afresh, so no case depends on another.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const DumpReading reading = ReadDump(c.text);
        EXPECT_EQ(reading.fault, c.fault);
        if (c.listed)
            EXPECT_EQ(reading.listedDatabases(), *c.listed);
    }

    // The text made for adding: plain DROP DATABASE for the sections, then the list's rows.
    const DumpReading reading = ReadDump(dump);
    // The adding text built from every estate must pass as DumpTextKind::Adding.
    const QString adding = FilterDumpForEstates(dump, reading, DumpEstates(reading));
    EXPECT_EQ(ReadDump(adding, DumpTextKind::Adding).fault, QString());
    const QString withOffice = with(inSection, officeTables);
    const DumpReading withOfficeTables = ReadDump(withOffice);
    const QString officeAdding = FilterDumpForEstates(withOffice, withOfficeTables, DumpEstates(withOfficeTables));
    // An office's own tables in a chosen section are carried into the adding text unchanged, and
    // still pass.
    EXPECT_TRUE(officeAdding.contains(officeTables));
    EXPECT_EQ(ReadDump(officeAdding, DumpTextKind::Adding).fault, QString());
    // The kinds are not interchangeable: an adding text is a fault as a tool dump, and a tool dump
    // is a fault as an adding text.
    EXPECT_NE(ReadDump(adding).fault, QString());
    EXPECT_NE(ReadDump(dump, DumpTextKind::Adding).fault, QString());
    // Finds the UNLOCK TABLES that closes the REPLACE of the list rows. Inserting 16 characters on
    // puts a DELETE right after it, which the adding kind must refuse.
    const qsizetype listUpdate = adding.indexOf(QStringLiteral("UNLOCK TABLES;\r\n"), adding.indexOf(QStringLiteral("REPLACE INTO `hazak`")));
    EXPECT_NE(ReadDump(QString(adding).insert(listUpdate + 16, "DELETE FROM `hazak`;\r\n"), DumpTextKind::Adding).fault, QString());
    // The section that a chosen row names is the one taken, letter for letter.
    QList<DumpEstate> renamed = DumpEstates(reading);
    // A chosen row whose dbName differs from the section only in letter case names no section, so
    // the filter throws DumpFormatError.
    renamed[0].dbName = QStringLiteral("SRC_HAZ_1");
    EXPECT_THROW(FilterDumpForEstates(dump, reading, renamed), DumpFormatError);
}

// A file whose reading needs more memory than there is is refused, with nothing changed,
// and the program goes on: here a statement of two million values, checked with 40 MB of
// address space to spare.
TEST(DumpText, AFileTooLargeForTheMemoryIsRefused)
{
    // A single statement of 2,097,153 values, inserted before MiniDump's INSERT into `t`, so the
    // file is otherwise a valid dump.
    QString huge = QStringLiteral("INSERT INTO `t` VALUES\r\n(1");
    for (int k = 0; k < 2 * 1024 * 1024; ++k)
        huge += QLatin1String(",1");
    huge += QStringLiteral(");\r\n");
    QString text = MiniDump().text();
    text.insert(text.indexOf(QStringLiteral("INSERT INTO `t`")), huge);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nagy.Omnar"));
    // The text is written to a temporary folder as UTF-8, for the helper process to read.
    ASSERT_TRUE(WriteFile(file, text.toUtf8()));

    // The check runs in its own process with a memory limit, so running out of memory cannot take
    // down the test runner. The expected exit code is 0, and the refusal is printed on standard
    // output.
    QProcess check;
    check.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dump_restore_helper"),
                {QStringLiteral("--check"), file, QStringLiteral("40")});
    // Waits up to 120 seconds, since reading and checking millions of tokens takes time.
    ASSERT_TRUE(check.waitForFinished(120000));
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    // The whole output is one line: the load failure naming the file, followed by the
    // not-enough-memory reason.
    EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()),
              "Nem sikerült betölteni adatbázist: " + file + " Hiba: nincs elég memória a file beolvasásához.\n");
}
