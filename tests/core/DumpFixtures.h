#pragma once

#include <QString>
#include <QStringList>

// Small dump texts shaped as the dump tool writes them: one section per condominium
// database, then the common database's section (under the placeholder), then the trailer.
struct MiniDump {
    QStringList estateDbs = {QStringLiteral("src_haz_1"), QStringLiteral("src_haz_2")};
    QString version = QStringLiteral("1.3.9.7");
    // hazak rows; by default one per estate database with identifiers 1, 2, ...
    QStringList hazakRows;
    bool withHazakColumns = true;

    QString text() const
    {
        QString t = QStringLiteral("/*!40101 SET NAMES utf8mb4 */;\r\n\r\n");
        for (const QString &db : estateDbs) {
            t += QStringLiteral("/*!40000 DROP DATABASE IF EXISTS `%1`*/;\r\n\r\n"
                                "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `%1`;\r\n\r\nUSE `%1`;\r\n"
                                "CREATE TABLE `t` (\r\n  `a` int(11) DEFAULT NULL\r\n);\r\n"
                                "INSERT INTO `t` VALUES\r\n(1),\r\n(2);\r\n\r\n")
                     .arg(db);
        }
        t += QStringLiteral("/*!40000 DROP DATABASE IF EXISTS `____common____`*/;\r\n\r\n"
                            "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `____common____`;\r\n\r\nUSE `____common____`;\r\n"
                            "INSERT INTO `common_param` VALUES\r\n(1,'Omnar_database_version','%1'),\r\n(2,'Omnar_version','1.3.9.7');\r\n")
                 .arg(version);
        if (withHazakColumns)
            t += QStringLiteral("CREATE TABLE `hazak` (\r\n  `haz_id` bigint(20) NOT NULL,\r\n  `haz_nev` varchar(80),\r\n"
                                "  `haz_section_nev` varchar(80),\r\n  `haz_torolve` timestamp NULL,\r\n"
                                "  `haz_ossz_albetet` int(11),\r\n  `haz_last_webexport` datetime,\r\n"
                                "  PRIMARY KEY (`haz_id`)\r\n) ENGINE=InnoDB;\r\n");
        QStringList rows = hazakRows;
        if (rows.isEmpty())
            for (int i = 0; i < estateDbs.size(); ++i)
                rows << QStringLiteral("(%1,'Ház %1','%2',NULL,%3,NULL)").arg(i + 1).arg(estateDbs[i]).arg(10 + i);
        t += QStringLiteral("LOCK TABLES `hazak` WRITE;\r\nINSERT INTO `hazak` VALUES\r\n") + rows.join(QStringLiteral(",\r\n"))
            + QStringLiteral(";\r\nUNLOCK TABLES;\r\n");
        t += QStringLiteral("/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;\r\n\r\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\r\n");
        return t;
    }
};
