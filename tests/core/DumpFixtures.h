/*
 * Supplies dump texts for tests of code that reads database dumps. MiniDump builds a small dump
 * from its fields: for each estate database a section with a two-row table, then the common
 * database under ____common____ with its version parameters and hazak rows, then the closing
 * statements. ToolShapedDump is a fixed, fuller text with the statements and value literals the
 * dump tool writes. OlderToolShape rewrites such a text into the older tool's form. All lines end
 * in CR LF.
 */
#pragma once

#include "core/platform/ProgramValues.h"
#include <QString>
#include <QStringList>

// Small dump texts shaped as the dump tool writes them: one section per condominium
// database, then the common database's section (under the placeholder), then the trailer.
struct MiniDump {
    QStringList estateDbs = {QStringLiteral("src_haz_1"), QStringLiteral("src_haz_2")};
    // Written as Omnar_database_version; it defaults to the current DbVersion, and a different
    // value gives a dump of another version.
    QString version = QString::fromLatin1(DbVersion);
    // hazak rows; by default one per estate database with identifiers 1, 2, ...
    QStringList hazakRows;
    // When false, CREATE TABLE hazak is left out, but the hazak INSERT is still written.
    bool withHazakColumns = true;

    QString text() const
    {
        // Saves the time zone and SQL mode here; the trailer appended before the return restores
        // them.
        QString t = QStringLiteral("/*!40101 SET NAMES utf8mb4 */;\r\n/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;\r\n"
                                   "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\r\n\r\n");
        for (const QString &db : estateDbs) {
            // Each estate section drops, creates and selects its database, then creates table t
            // with the values 1 and 2.
            t += QStringLiteral("/*!40000 DROP DATABASE IF EXISTS `%1`*/;\r\n\r\n"
                                "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `%1`;\r\n\r\nUSE `%1`;\r\n"
                                "CREATE TABLE `t` (\r\n  `a` int(11) DEFAULT NULL\r\n);\r\n"
                                "INSERT INTO `t` VALUES\r\n(1),\r\n(2);\r\n\r\n")
                     .arg(db);
        }
        // Fills the version parameter from version and the program version from ProgramVersion().
        t += QStringLiteral("/*!40000 DROP DATABASE IF EXISTS `____common____`*/;\r\n\r\n"
                            "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `____common____`;\r\n\r\nUSE `____common____`;\r\n"
                            "INSERT INTO `common_param` VALUES\r\n(1,'Omnar_database_version','%1'),\r\n(2,'Omnar_version','%2');\r\n")
                 .arg(version, ProgramVersion());
        if (withHazakColumns)
            t += QStringLiteral("CREATE TABLE `hazak` (\r\n  `haz_id` bigint(20) NOT NULL,\r\n  `haz_nev` varchar(80),\r\n"
                                "  `haz_section_nev` varchar(80),\r\n  `haz_torolve` timestamp NULL,\r\n"
                                "  `haz_ossz_albetet` int(11),\r\n  `haz_last_webexport` datetime,\r\n"
                                "  PRIMARY KEY (`haz_id`)\r\n) ENGINE=InnoDB;\r\n");
        QStringList rows = hazakRows;
        // Without explicit rows, one row per estate database is made: index 0 with src_haz_1 gives
        // (1,'Ház 1','src_haz_1',NULL,10,NULL), six values for the six hazak columns.
        if (rows.isEmpty())
            for (int i = 0; i < estateDbs.size(); ++i)
                rows << QStringLiteral("(%1,'Ház %1','%2',NULL,%3,NULL)").arg(i + 1).arg(estateDbs[i]).arg(10 + i);
        // All rows go into one INSERT, joined by ",\r\n", between LOCK TABLES and UNLOCK TABLES.
        t += QStringLiteral("LOCK TABLES `hazak` WRITE;\r\nINSERT INTO `hazak` VALUES\r\n") + rows.join(QStringLiteral(",\r\n"))
            + QStringLiteral(";\r\nUNLOCK TABLES;\r\n");
        t += QStringLiteral("/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;\r\n\r\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\r\n");
        return t;
    }
};

// A dump as the server's dump tool writes it for one condominium and the common database,
// with the statement shapes it uses for the tables of this system.
inline QString ToolShapedDump()
{
    // The pforgtet definition covers zerofill, a negative decimal default, a doubled quote in a
    // default, enum, bit, blob, ON UPDATE, a prefix key, a foreign key and a table comment. Its
    // string values hold commas, parentheses, an escaped quote, a backslash, comment markers, a
    // semicolon and \n. Other values use 0x, X'', _binary, b'1', an exponent and a blank before
    // the closing parenthesis. %1 is filled with DbVersion, and hazak lists src_haz_1 with 24
    // units.
    return QStringLiteral(
        "/*M!999999\\- enable the sandbox mode */ \r\n"
        "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\r\n"
        "/*!40101 SET @OLD_CHARACTER_SET_RESULTS=@@CHARACTER_SET_RESULTS */;\r\n"
        "/*!40101 SET @OLD_COLLATION_CONNECTION=@@COLLATION_CONNECTION */;\r\n"
        "/*!40101 SET NAMES utf8mb4 */;\r\n"
        "/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;\r\n"
        "/*!40103 SET TIME_ZONE='+00:00' */;\r\n"
        "/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;\r\n"
        "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\r\n"
        "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\r\n"
        "/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;\r\n"
        "\r\n"
        "/*!40000 DROP DATABASE IF EXISTS `src_haz_1`*/;\r\n"
        "\r\n"
        "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `src_haz_1` /*!40100 DEFAULT CHARACTER SET latin2 COLLATE latin2_general_ci */;\r\n"
        "\r\n"
        "USE `src_haz_1`;\r\n"
        "DROP TABLE IF EXISTS `pforgtet`;\r\n"
        "/*!40101 SET @saved_cs_client     = @@character_set_client */;\r\n"
        "/*!40101 SET character_set_client = utf8mb4 */;\r\n"
        "CREATE TABLE `pforgtet` (\r\n"
        "  `pforgtet_id` int(11) NOT NULL AUTO_INCREMENT,\r\n"
        "  `pforgtet_pforgfej_id` int(11) unsigned zerofill DEFAULT NULL,\r\n"
        "  `pforgtet_osszeg` decimal(15,2) NOT NULL DEFAULT -0.50,\r\n"
        "  `pforgtet_szoveg` varchar(255) CHARACTER SET latin2 COLLATE latin2_bin DEFAULT 'a''b' COMMENT 'megj.',\r\n"
        "  `pforgtet_tipus` enum('B','K') DEFAULT 'B',\r\n"
        "  `pforgtet_jel` bit(1) DEFAULT b'0',\r\n"
        "  `pforgtet_kep` longblob,\r\n"
        "  `pforgtet_mod` timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),\r\n"
        "  PRIMARY KEY (`pforgtet_id`),\r\n"
        "  UNIQUE KEY `egyedi` (`pforgtet_szoveg`(20),`pforgtet_id`),\r\n"
        "  KEY `pforgfej_id` (`pforgtet_pforgfej_id`) USING BTREE,\r\n"
        "  CONSTRAINT `fej` FOREIGN KEY (`pforgtet_pforgfej_id`) REFERENCES `pforgfej` (`pforgfej_id`) ON DELETE CASCADE\r\n"
        ") ENGINE=InnoDB AUTO_INCREMENT=9 DEFAULT CHARSET=latin2 COLLATE=latin2_general_ci ROW_FORMAT=DYNAMIC COMMENT='tételek';\r\n"
        "/*!40101 SET character_set_client = @saved_cs_client */;\r\n"
        "\r\n"
        "LOCK TABLES `pforgtet` WRITE;\r\n"
        "/*!40000 ALTER TABLE `pforgtet` DISABLE KEYS */;\r\n"
        "INSERT INTO `pforgtet` VALUES\r\n"
        "(1,NULL,-2.50,'Fő (utca), O\\'Brien \\\\ -- ; /* */ \\n','B',b'1',0x4142,'2026-01-15 10:00:00'),\r\n"
        "(2,1,1.5e-05,'',_binary 'K',0x41,X'41',NULL );\r\n"
        "/*!40000 ALTER TABLE `pforgtet` ENABLE KEYS */;\r\n"
        "UNLOCK TABLES;\r\n"
        "\r\n"
        "/*!40000 DROP DATABASE IF EXISTS `____common____`*/;\r\n"
        "\r\n"
        "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `____common____` /*!40100 DEFAULT CHARACTER SET latin2 COLLATE latin2_general_ci */;\r\n"
        "\r\n"
        "USE `____common____`;\r\n"
        "LOCK TABLES `common_param` WRITE;\r\n"
        "INSERT INTO `common_param` VALUES\r\n(1,'Omnar_database_version','%1');\r\n"
        "UNLOCK TABLES;\r\n"
        "DROP TABLE IF EXISTS `hazak`;\r\n"
        "CREATE TABLE `hazak` (\r\n"
        "  `haz_id` bigint(20) NOT NULL,\r\n"
        "  `haz_nev` varchar(80) NOT NULL,\r\n"
        "  `haz_section_nev` varchar(80) NOT NULL,\r\n"
        "  `haz_torolve` timestamp NULL DEFAULT NULL,\r\n"
        "  `haz_ossz_albetet` int(11) DEFAULT NULL,\r\n"
        "  `haz_last_webexport` datetime DEFAULT NULL,\r\n"
        "  PRIMARY KEY (`haz_id`)\r\n"
        ") ENGINE=InnoDB DEFAULT CHARSET=latin2 COLLATE=latin2_general_ci;\r\n"
        "LOCK TABLES `hazak` WRITE;\r\n"
        "INSERT INTO `hazak` VALUES\r\n(1,'Ház 1','src_haz_1',NULL,24,NULL);\r\n"
        "UNLOCK TABLES;\r\n"
        "/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;\r\n"
        "\r\n"
        "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\r\n"
        "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\r\n"
        "/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;\r\n"
        "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\r\n"
        "/*!40101 SET CHARACTER_SET_RESULTS=@OLD_CHARACTER_SET_RESULTS */;\r\n"
        "/*!40101 SET COLLATION_CONNECTION=@OLD_COLLATION_CONNECTION */;\r\n"
        "/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;\r\n"
        "\r\n").arg(QString::fromLatin1(DbVersion));
}

// The same text in the shape the older dump tool of earlier installations wrote: no sandbox
// line, "utf8", the table's character set lines without version comments, and every INSERT
// on one line.
inline QString OlderToolShape(const QString &dump)
{
    QString t = dump;
    // Everything up to and including the first LF is dropped, and only when the text starts with
    // the sandbox line.
    if (t.startsWith(QStringLiteral("/*M!999999")))
        t = t.mid(t.indexOf('\n') + 1);
    t.replace(QStringLiteral("SET NAMES utf8mb4"), QStringLiteral("SET NAMES utf8"));
    t.replace(QStringLiteral("/*!40101 SET @saved_cs_client     = @@character_set_client */;"),
              QStringLiteral("SET @saved_cs_client     = @@character_set_client;"));
    t.replace(QStringLiteral("/*!40101 SET character_set_client = utf8mb4 */;"), QStringLiteral("SET character_set_client = utf8;"));
    t.replace(QStringLiteral("/*!40101 SET character_set_client = @saved_cs_client */;"),
              QStringLiteral("SET character_set_client = @saved_cs_client;"));
    t.replace(QStringLiteral(" COLLATE latin2_general_ci */;"), QStringLiteral(" */;"));
    // Together with the next replacement, this puts each INSERT on one line:
    // "VALUES\r\n(1,…),\r\n(2,…);" becomes "VALUES (1,…),(2,…);".
    t.replace(QStringLiteral(" VALUES\r\n("), QStringLiteral(" VALUES ("));
    t.replace(QStringLiteral("),\r\n("), QStringLiteral("),("));
    return t;
}
