/*
 * Builds a condominium book in the older program's layout on whatever database the given
 * connection points at. CreateOlderEstate runs four things in a fixed order, each through
 * sqlscript::Run on that one connection: the table script, then the caller's statements, then the
 * widening ALTER, then three estate_param rows. The calls share no state beyond the target
 * database. The script has no IF NOT EXISTS, so that database must hold none of these tables
 * beforehand. The result mixes FLOAT(M,D) columns, DECIMAL columns and one nullable DOUBLE balance
 * column.
 */
#pragma once

// A condominium's book as the older program keeps it at its last version: its 31 tables in
// MyISAM, amounts and shares in binary floats (FLOAT(M,D)), and the opening balance of a money
// account a DOUBLE that may be NULL, since the older program's own upgrade step widened it.
// Test fixtures of older books are built from this, never from the program's own schema.

#include "core/db/SqlScript.h"

#include <QSqlDatabase>
#include <QString>

// Every table is MyISAM with latin2, so nothing here runs in a transaction: if a statement fails,
// the tables created before it stay. Not every money column is a float. kamat, kozoskoltseg,
// szamla and szamla_tetel hold DECIMAL, while pforgtet_osszeg, the tulajkktg amounts and the share
// columns of albetetek, partner_albetet, meghatalmazott and kktg_leoszt are FLOAT(M,D). Every
// table but szlatip, which is keyed by one char, has an AUTO_INCREMENT key, and kamat's is an
// unsigned tinyint. The unique keys of partner_bankszla and partner_tranzakcio include a nullable
// timestamp, and MySQL lets rows whose timestamp is NULL repeat the other key columns.
inline const QString kOlderEstateTables = QStringLiteral(R"sql(
CREATE TABLE `afakodok` (
  `afa_id` int(11) NOT NULL AUTO_INCREMENT,
  `afa_kod` char(2) NOT NULL DEFAULT '',
  `afa_nev` varchar(15) DEFAULT NULL,
  `afa_szaz` tinyint(3) unsigned DEFAULT NULL,
  `afa_erv` char(1) DEFAULT NULL,
  `afa_ervtol` date DEFAULT NULL,
  `afa_ervig` date DEFAULT NULL,
  `egysz_szla_afa` varchar(255) NOT NULL DEFAULT '0',
  PRIMARY KEY (`afa_id`),
  KEY `Nev` (`afa_nev`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `albetet_leoszt_arany` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `albetet_leoszt_arany_albetet_id` int(11) DEFAULT NULL,
  `albetet_leoszt_arany_leoszt_arany_id` int(11) DEFAULT NULL,
  `albetet_leoszt_arany_szam` float(12,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (`id`),
  KEY `albetet` (`albetet_leoszt_arany_albetet_id`),
  KEY `arany` (`albetet_leoszt_arany_leoszt_arany_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `albetetek` (
  `albetet_id` int(11) NOT NULL AUTO_INCREMENT,
  `albetet_nev` varchar(64) DEFAULT NULL,
  `albetet_irsz` varchar(8) DEFAULT NULL,
  `albetet_varos` varchar(64) DEFAULT NULL,
  `albetet_cim` varchar(64) DEFAULT NULL,
  `albetet_alapterulet` float(10,2) NOT NULL DEFAULT 0.00,
  `albetet_tulajhanyad` float(10,2) NOT NULL DEFAULT 0.00,
  `albetet_legkobm` float(10,2) NOT NULL DEFAULT 0.00,
  `albetet_vizora` tinyint(3) NOT NULL DEFAULT 0,
  `albetet_megjegyzes` text DEFAULT NULL,
  `albetet_torolve` timestamp NULL DEFAULT NULL,
  `albetet_hrsz` varchar(32) DEFAULT NULL,
  PRIMARY KEY (`albetet_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `bankok` (
  `bank_id` int(11) NOT NULL AUTO_INCREMENT,
  `bank_kod` varchar(12) NOT NULL DEFAULT '',
  `bank_nev` varchar(64) DEFAULT NULL,
  `bank_szlsz` varchar(32) DEFAULT NULL,
  PRIMARY KEY (`bank_id`),
  KEY `bank_kod` (`bank_kod`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `fizmod` (
  `fizmod_id` int(11) NOT NULL AUTO_INCREMENT,
  `fizmod_kod` char(3) NOT NULL DEFAULT '',
  `fizmod_nev` varchar(30) DEFAULT NULL,
  `fizmod_alap` char(3) DEFAULT '0',
  `fizmod_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`fizmod_id`),
  KEY `Name` (`fizmod_nev`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `jogcim` (
  `jogcim_id` int(11) NOT NULL AUTO_INCREMENT,
  `jogcim_szint` int(11) NOT NULL DEFAULT 0,
  `jogcim_eszintid` int(11) NOT NULL DEFAULT 0,
  `jogcim_kod` varchar(7) DEFAULT NULL,
  `jogcim_nev` varchar(64) DEFAULT NULL,
  `jogcim_tipus` int(11) NOT NULL DEFAULT 0,
  `jogcim_bal` int(11) NOT NULL DEFAULT 0,
  `jogcim_jobb` int(11) NOT NULL DEFAULT 0,
  `jogcim_sorrend` int(11) unsigned NOT NULL DEFAULT 0,
  `jogcim_torolve` datetime DEFAULT NULL,
  `jogcim_csekkdij_datum` datetime DEFAULT NULL,
  `jogcim_csekkdij_1` int(11) DEFAULT 0,
  `jogcim_csekkdij_2` int(11) DEFAULT 0,
  `jogcim_csekkdij_nev` varchar(60) DEFAULT NULL,
  PRIMARY KEY (`jogcim_id`),
  KEY `jogcim_nev` (`jogcim_nev`),
  KEY `jogcim_jobb` (`jogcim_jobb`),
  KEY `jogcim_bal` (`jogcim_bal`),
  KEY `jogcim_eszintid` (`jogcim_eszintid`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `kamat` (
  `KamatID` tinyint(3) unsigned NOT NULL AUTO_INCREMENT,
  `Datumtol` date DEFAULT NULL,
  `Datumig` date DEFAULT NULL,
  `Kamat` decimal(5,2) DEFAULT NULL,
  PRIMARY KEY (`KamatID`),
  KEY `Datumtol` (`Datumtol`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `kktg_leoszt_arany` (
  `kktg_leoszt_arany_id` int(11) NOT NULL AUTO_INCREMENT,
  `kktg_leoszt_arany_nev` varchar(32) DEFAULT NULL,
  `kktg_leoszt_arany_me` varchar(16) DEFAULT NULL,
  `kktg_leoszt_arany_albetet` tinyint(3) NOT NULL DEFAULT 0,
  `kktg_leoszt_arany_torolve` timestamp NULL DEFAULT NULL,
  `kktg_leoszt_arany_default` varchar(16) DEFAULT NULL,
  `kktg_leoszt_arany_default_ossz` varchar(16) DEFAULT NULL,
  `kktg_leoszt_arany_option` tinyint(3) NOT NULL DEFAULT 0,
  `kktg_leoszt_arany_megjegyzes` text DEFAULT NULL,
  PRIMARY KEY (`kktg_leoszt_arany_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `kktg_tetelek` (
  `kktg_tetelek_id` int(11) NOT NULL AUTO_INCREMENT,
  `kktg_tetelek_nev` varchar(32) DEFAULT NULL,
  `kktg_tetelek_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`kktg_tetelek_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `kozoskoltseg` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `kozoskoltseg_albetet_id` int(7) DEFAULT NULL,
  `kozoskoltseg_datum` date DEFAULT NULL,
  `kozoskoltseg_osszeg` decimal(12,2) NOT NULL DEFAULT 0.00,
  `kozoskoltseg_jogcim` varchar(80) DEFAULT NULL,
  `kozoskoltseg_kottipus` smallint(6) DEFAULT NULL,
  `kozoskoltseg_ref` int(11) DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `kozoskoltseg_albetet_id` (`kozoskoltseg_albetet_id`),
  KEY `kozoskoltseg_ref` (`kozoskoltseg_ref`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `partner` (
  `partner_id` int(7) NOT NULL AUTO_INCREMENT,
  `partner_kod` varchar(16) DEFAULT NULL,
  `partner_nev` varchar(64) DEFAULT NULL,
  `partner_email` varchar(64) DEFAULT NULL,
  `partner_adoszam` varchar(16) DEFAULT NULL,
  `partner_username` varchar(64) DEFAULT NULL,
  `partner_password` varchar(32) DEFAULT NULL,
  `partner_jogcim_id` int(11) DEFAULT NULL,
  `partner_tip_id` int(11) DEFAULT NULL,
  `partner_utolso_utal` float(12,2) NOT NULL DEFAULT 0.00,
  `partner_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`partner_id`),
  KEY `partner_nev` (`partner_nev`),
  KEY `partner_kod` (`partner_kod`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `partner_albetet` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_albetet_partner_id` int(11) NOT NULL DEFAULT 0,
  `partner_albetet_albetet_id` int(11) NOT NULL DEFAULT 0,
  `partner_albetet_tulajhanyad` float(7,2) NOT NULL DEFAULT 0.00,
  `partner_albetet_kktgfizhanyad` float(7,2) NOT NULL DEFAULT 0.00,
  `partner_albetet_torolve` timestamp NULL DEFAULT NULL,
  `partner_albetet_ervkezd` date DEFAULT NULL,
  `partner_albetet_ervvege` date DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `partner_albetet_albetet_id` (`partner_albetet_albetet_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `partner_bankszla` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_bankszla_partner_id` int(11) NOT NULL DEFAULT 0,
  `partner_bankszla_bankszlsz` varchar(32) DEFAULT NULL,
  `partner_bankszla_nev` varchar(64) DEFAULT NULL,
  `partner_bankszla_torolve` timestamp NULL DEFAULT NULL,
  `partner_bankszla_trtipus` char(1) DEFAULT 'M',
  `partner_bankszla_jogcim_id` int(11) DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `bankszlsz` (`partner_bankszla_bankszlsz`, `partner_bankszla_trtipus`, `partner_bankszla_torolve`),
  KEY `partner_id` (`partner_bankszla_partner_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `partner_megj` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_megj_partner_id` int(11) NOT NULL DEFAULT 0,
  `partner_megj_jogcim_id` int(11) DEFAULT NULL,
  `partner_megj_megj` varchar(32) DEFAULT NULL,
  `partner_megj_trtipus` char(1) DEFAULT 'M',
  PRIMARY KEY (`id`),
  UNIQUE KEY `megj` (`partner_megj_megj`, `partner_megj_trtipus`),
  KEY `partner_id` (`partner_megj_partner_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `partner_partnermegj` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_partnermegj_partner_id` int(11) NOT NULL DEFAULT 0,
  `partner_partnermegj_jogcim_id` int(11) DEFAULT NULL,
  `partner_partnermegj_partnermegj` varchar(32) DEFAULT NULL,
  `partner_partnermegj_trtipus` char(1) DEFAULT 'M',
  PRIMARY KEY (`id`),
  UNIQUE KEY `megj` (`partner_partnermegj_partnermegj`, `partner_partnermegj_trtipus`),
  KEY `partner_id` (`partner_partnermegj_partner_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `partner_cimek` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_cimek_partner_id` int(11) DEFAULT NULL,
  `partner_cimek_irsz` varchar(10) DEFAULT NULL,
  `partner_cimek_varos` varchar(64) DEFAULT NULL,
  `partner_cimek_cim` varchar(80) DEFAULT NULL,
  `partner_cimek_szoveg` varchar(64) DEFAULT NULL,
  `partner_cimek_megjegyzes` text DEFAULT NULL,
  `partner_cimek_cimtip_id` int(11) DEFAULT NULL,
  `partner_cimek_torolve` timestamp NULL DEFAULT NULL,
  `partner_cimek_default` tinyint(3) NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`),
  KEY `partner_cimek_partner_id` (`partner_cimek_partner_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `partner_telefon` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_telefon_partner_id` int(11) DEFAULT NULL,
  `partner_telefon_telefonszam` varchar(64) DEFAULT NULL,
  `partner_telefon_szoveg` varchar(64) DEFAULT NULL,
  `partner_telefon_teltip_id` int(11) DEFAULT NULL,
  `partner_telefon_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `partner_telefon_partner_id` (`partner_telefon_partner_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `partner_tranzakcio` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_tranzakcio_partner_id` int(11) DEFAULT NULL,
  `partner_tranzakcio_szoveg` varchar(64) DEFAULT NULL,
  `partner_tranzakcio_jogcim_id` int(11) DEFAULT NULL,
  `partner_tranzakcio_torolve` timestamp NULL DEFAULT NULL,
  `partner_tranzakcio_trtipus` char(1) DEFAULT 'M',
  PRIMARY KEY (`id`),
  UNIQUE KEY `tranzakcio` (`partner_tranzakcio_szoveg`, `partner_tranzakcio_torolve`, `partner_tranzakcio_trtipus`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `penzeszkozok` (
  `penzeszkoz_id` int(11) NOT NULL AUTO_INCREMENT,
  `penzeszkoz_nev` varchar(32) DEFAULT NULL,
  `penzeszkoz_penzeszkoztip_id` int(11) NOT NULL DEFAULT 0,
  `penzeszkoz_szla` varchar(32) DEFAULT NULL,
  `penzeszkoz_azonosito` varchar(12) DEFAULT NULL,
  `penzeszkoz_nyito` float(12,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (`penzeszkoz_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `pforgfej` (
  `pforgfej_id` int(11) NOT NULL AUTO_INCREMENT,
  `pforgfej_penzeszkoz_id` int(11) DEFAULT NULL,
  `pforgfej_biztip` char(1) DEFAULT NULL,
  `pforgfej_bsz` varchar(32) DEFAULT NULL,
  `pforgfej_partner_id` int(11) DEFAULT NULL,
  `pforgfej_rdatum` date DEFAULT NULL,
  `pforgfej_tdatum` date DEFAULT NULL,
  `pforgfej_ebsz` varchar(64) DEFAULT NULL,
  `pforgfej_megjegyzes` text DEFAULT NULL,
  `pforgfej_ruser_id` varchar(255) DEFAULT NULL,
  `pforgfej_storno` timestamp NULL DEFAULT NULL,
  `pforgfej_ref` int(11) DEFAULT NULL,
  PRIMARY KEY (`pforgfej_id`),
  KEY `penzeszkoz_id` (`pforgfej_penzeszkoz_id`),
  KEY `pforgfej_bsz` (`pforgfej_bsz`),
  KEY `pforgfej_statement` (`pforgfej_penzeszkoz_id`, `pforgfej_ebsz`),
  KEY `pforgfej_ref` (`pforgfej_ref`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `pforgtet` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `pforgtet_pforgfej_id` int(11) DEFAULT NULL,
  `pforgtet_jogcim_id` int(11) DEFAULT NULL,
  `pforgtet_partner_id` int(11) DEFAULT NULL,
  `pforgtet_albetet_id` int(11) DEFAULT NULL,
  `pforgtet_datum` date DEFAULT NULL,
  `pforgtet_osszeg` float(12,2) NOT NULL DEFAULT 0.00,
  `pforgtet_szorzo` tinyint(3) NOT NULL DEFAULT 1,
  `pforgtet_bankszla` varchar(32) DEFAULT NULL,
  `pforgtet_szoveg` varchar(64) DEFAULT NULL,
  `pforgtet_megjegyzes` text DEFAULT NULL,
  `pforgtet_storno` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `jogcim` (`pforgtet_jogcim_id`),
  KEY `pforgfej_id` (`pforgtet_pforgfej_id`),
  KEY `partner` (`pforgtet_partner_id`),
  KEY `pforgtet_albetet_id` (`pforgtet_albetet_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `szamla` (
  `szamla_id` int(11) NOT NULL AUTO_INCREMENT,
  `szamla_szlsz` varchar(64) DEFAULT NULL,
  `szamla_ebsz` varchar(64) DEFAULT NULL,
  `szamla_tipus` char(1) DEFAULT NULL,
  `szamla_rdatum` date DEFAULT NULL,
  `szamla_teljdatum` date DEFAULT NULL,
  `szamla_fizhat` date DEFAULT NULL,
  `szamla_partner_id` int(11) DEFAULT NULL,
  `szamla_fizmod_id` int(11) DEFAULT NULL,
  `szamla_netto_ertek` decimal(12,2) NOT NULL DEFAULT 0.00,
  `szamla_afa_ertek` decimal(12,2) NOT NULL DEFAULT 0.00,
  `szamla_brutto_ertek` decimal(12,2) NOT NULL DEFAULT 0.00,
  `szamla_peldany` tinyint(3) NOT NULL DEFAULT 0,
  `szamla_user_id` int(11) DEFAULT NULL,
  `szamla_sztorno_szlsz` varchar(64) DEFAULT NULL,
  `szamla_sztorno_datum` date DEFAULT NULL,
  PRIMARY KEY (`szamla_id`),
  KEY `szamla_szlsz` (`szamla_szlsz`),
  KEY `szamla_partner_id` (`szamla_partner_id`),
  KEY `szamla_tipus` (`szamla_tipus`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `szamla_tetel` (
  `szamla_tetel_id` int(11) NOT NULL AUTO_INCREMENT,
  `szamla_tetel_szamla_id` int(11) DEFAULT NULL,
  `szamla_tetel_szoveg` varchar(128) DEFAULT NULL,
  `szamla_tetel_menny` decimal(10,2) DEFAULT NULL,
  `szamla_tetel_afa_id` int(11) DEFAULT NULL,
  `szamla_tetel_me` varchar(16) DEFAULT NULL,
  `szamla_tetel_ksh` varchar(64) DEFAULT NULL,
  `szamla_tetel_netto` decimal(10,2) DEFAULT NULL,
  `szamla_tetel_afa` decimal(10,2) DEFAULT NULL,
  `szamla_tetel_brutto` decimal(10,2) DEFAULT NULL,
  PRIMARY KEY (`szamla_tetel_id`),
  KEY `szamla_tetel_szamla_id` (`szamla_tetel_szamla_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `szlatip` (
  `Szlatip` char(1) NOT NULL DEFAULT '',
  `Szoveg` varchar(50) DEFAULT '0',
  `Afatip` char(1) DEFAULT NULL,
  `Megoszt` tinyint(3) unsigned DEFAULT 100,
  `Maxsor` tinyint(3) unsigned DEFAULT NULL,
  `Tipus` char(1) DEFAULT NULL,
  PRIMARY KEY (`Szlatip`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `tulajkktg` (
  `id` int(6) unsigned NOT NULL AUTO_INCREMENT,
  `tulajkktg_albetet_id` int(11) DEFAULT NULL,
  `tulajkktg_kktg_tetel_id` int(11) DEFAULT NULL,
  `custid` varchar(7) DEFAULT NULL,
  `dattol` date DEFAULT NULL,
  `datig` date DEFAULT NULL,
  `osszkotelez` float(12,2) DEFAULT NULL,
  `kozosktg` float(12,2) DEFAULT NULL,
  `vizmeleg` float(12,2) DEFAULT NULL,
  `futes` float(12,2) DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `tulajkktg_albetet_id` (`tulajkktg_albetet_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `tulajkktg_tetel` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `tulajkktg_id` int(11) DEFAULT NULL,
  `tulajkktg_tetel_tetel_id` int(11) DEFAULT NULL,
  `osszeg` float(12,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (`id`),
  KEY `tulajkktg_id` (`tulajkktg_id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `estate_param` (
  `Id` int(11) NOT NULL AUTO_INCREMENT,
  `bucket_name` varchar(50) NOT NULL DEFAULT '',
  `bucket_value` varchar(255) DEFAULT NULL,
  PRIMARY KEY (`Id`),
  UNIQUE KEY `bucket_name` (`bucket_name`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `hatarozat` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `hatarozat_nev` varchar(250) NOT NULL,
  `hatarozat_erv_kezd` date DEFAULT NULL,
  `hatarozat_szoveg` varchar(800) DEFAULT NULL,
  `hatarozat_torolve` timestamp NULL DEFAULT NULL,
  `kozgyules_idopontja` date DEFAULT NULL,
  `hatarozat_szama` varchar(50) DEFAULT NULL,
  `jelenlevok` smallint(6) DEFAULT NULL,
  `jelenlevok_igen` smallint(6) DEFAULT NULL,
  `jelenlevok_nem` smallint(6) DEFAULT NULL,
  `jelenlevok_tartozkodott` smallint(6) DEFAULT NULL,
  `vegrehajtas` varchar(200) DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `meghatalmazott` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `meghatalmazott_partner_id` int(11) NOT NULL DEFAULT 0,
  `meghatalmazott_albetet_id` int(11) NOT NULL DEFAULT 0,
  `meghatalmazott_tulajhanyad` float(7,2) NOT NULL DEFAULT 0.00,
  `meghatalmazott_torolve` timestamp NULL DEFAULT NULL,
  `meghatalmazott_ervkezd` date DEFAULT NULL,
  `meghatalmazott_ervvege` date DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `kktg_leoszt` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `kktg_leoszt_leoszt_num` int(11) NOT NULL,
  `kktg_leoszt_ervkezd` date DEFAULT NULL,
  `kktg_leoszt_ervvege` date DEFAULT NULL,
  `kktg_leoszt_tetel_id` int(11) NOT NULL,
  `kktg_leoszt_leoszt_arany_id` int(11) NOT NULL,
  `kktg_leoszt_arany` float(7,2) NOT NULL DEFAULT 0.00,
  `kktg_leoszt_arany_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;

CREATE TABLE `fogy_tetel` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `fogy_tetel_nev` varchar(32) NOT NULL,
  `fogy_tetel_megj` text DEFAULT NULL,
  `fogy_tetel_tipus` int(3) NOT NULL DEFAULT 3,
  `fogy_tetel_jogcim1` int(3) DEFAULT NULL,
  `fogy_tetel_jogcim2` int(3) DEFAULT NULL,
  `fogy_tetel_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=MyISAM DEFAULT CHARSET=latin2;
)sql");

// The older program's own upgrade step that widened the opening balances to DOUBLE. A balance
// typed before it keeps the float's remainder (1234.56 reads 1234.56005859375, 0.10 reads
// 0.10000000149011612), and an account made after it without a balance has NULL.
inline const QString kOlderDoubleStep = QStringLiteral("ALTER TABLE penzeszkozok MODIFY penzeszkoz_nyito DOUBLE");

// The older program's tables and its key/value rows at version, on the connection's database;
// the statements typedBefore run before its DOUBLE step, as the rows of a book kept that long.
inline void CreateOlderEstate(const QSqlDatabase &estate, const QString &version, const QStringList &typedBefore = {})
{
    // Runs first and leaves penzeszkoz_nyito as FLOAT(12,2) NOT NULL DEFAULT 0.00, so any balance
    // inserted before the step goes through single-precision storage and only shows its remainder
    // once the column is widened.
    sqlscript::Run(estate, kOlderEstateTables);
    // Each entry of typedBefore runs as its own script, in list order, while the balance column is
    // still the float. An account inserted here without a balance takes the NOT NULL default 0,
    // whereas one inserted after this function returns gets NULL. A fixture therefore gets both
    // shapes by splitting its rows between typedBefore and statements it runs afterwards. With an
    // empty list the tables are still empty when the step runs.
    for (const QString &statement : typedBefore)
        sqlscript::Run(estate, statement);
    // MODIFY restates the whole column definition. Because this one names only DOUBLE, MySQL drops
    // the NOT NULL and the DEFAULT 0.00, and that is what makes later accounts without a balance
    // NULL. Rows already there keep their stored single-precision values, now read at double
    // width. Running this before the typedBefore rows would store those rows as true doubles, and
    // they would lose the float remainder described above.
    sqlscript::Run(estate, kOlderDoubleStep);
    // QString::arg fills both %1 markers, so the program version and the database version get the
    // same text; the creation moment is a fixed literal. These rows go in after the step, and
    // because bucket_name is a unique key each of the three names ends up with exactly one row.
    sqlscript::Run(estate, QStringLiteral("INSERT INTO estate_param (bucket_name, bucket_value) VALUES "
                                          "('Omnar_version', '%1'), ('Omnar_database_version', '%1'), "
                                          "('Omnar_database_created', '2019-04-05 10:00:00');")
                               .arg(version));
}
