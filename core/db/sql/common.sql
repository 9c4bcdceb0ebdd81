-- Common database of an installation: the list of condominiums and the reference
-- lists they share. The database itself is created by the program; this script fills it.

USE `##COMMON_DB_NAME`;

CREATE TABLE `cimtipus` (
  `cimtip_id` int(11) NOT NULL AUTO_INCREMENT,
  `cimtip_nev` varchar(64) DEFAULT NULL,
  PRIMARY KEY (`cimtip_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `cimtipus` (`cimtip_id`, `cimtip_nev`) VALUES
  (1, 'Lakcím'),
  (2, 'Levelezési cím'),
  (3, 'Székhely'),
  (4, 'Telephely');

-- One row per condominium; haz_section_nev names its database.
CREATE TABLE `hazak` (
  `haz_id` bigint(20) NOT NULL,
  `haz_nev` varchar(80) DEFAULT NULL,
  `haz_section_nev` varchar(80) DEFAULT NULL,
  `haz_irsz` varchar(12) DEFAULT NULL,
  `haz_varos` varchar(64) DEFAULT NULL,
  `haz_cim` varchar(80) DEFAULT NULL,
  `haz_adoszam` varchar(18) DEFAULT NULL,
  `haz_hrsz` varchar(32) DEFAULT NULL,
  `haz_kktgterhelnap` tinyint(3) NOT NULL DEFAULT 15,
  `haz_kktgfizhat` tinyint(3) NOT NULL DEFAULT 0,
  `haz_kellkeskam` tinyint(3) NOT NULL DEFAULT 0,
  `haz_torolve` timestamp NULL DEFAULT NULL,
  `haz_ossz_m2` int(11) DEFAULT NULL,
  `haz_ossz_albetet` int(11) DEFAULT NULL,
  `haz_info1` int(11) DEFAULT NULL,
  `haz_last_webexport` datetime DEFAULT NULL,
  `haz_uz_egyenleg` int(11) DEFAULT 0,
  `haz_pt_egyenleg` int(11) DEFAULT 0,
  PRIMARY KEY (`haz_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

CREATE TABLE `partnertipus` (
  `partnertip_id` int(11) NOT NULL AUTO_INCREMENT,
  `partnertip_nev` varchar(32) DEFAULT NULL,
  PRIMARY KEY (`partnertip_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `partnertipus` (`partnertip_id`, `partnertip_nev`) VALUES
  (1, 'Tulajdonos'),
  (2, 'Szolgáltató'),
  (3, 'Szállító');

CREATE TABLE `ptjogcim` (
  `ptjogcim_id` int(11) NOT NULL AUTO_INCREMENT,
  `ptjogcim_nev` varchar(32) DEFAULT NULL,
  PRIMARY KEY (`ptjogcim_id`),
  KEY `ptjogcim_nev` (`ptjogcim_nev`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

CREATE TABLE `telefontipus` (
  `teltip_id` int(11) NOT NULL AUTO_INCREMENT,
  `teltip_nev` varchar(64) DEFAULT NULL,
  PRIMARY KEY (`teltip_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `telefontipus` (`teltip_id`, `teltip_nev`) VALUES
  (1, 'Otthoni vonalas'),
  (2, 'Mobil'),
  (3, 'Munkahelyi'),
  (4, 'Hivatalos');

CREATE TABLE `unnepnapok` (
  `Id` int(6) unsigned NOT NULL AUTO_INCREMENT,
  `datum` date DEFAULT NULL,
  `szoveg` varchar(80) DEFAULT NULL,
  PRIMARY KEY (`Id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `unnepnapok` (`Id`, `datum`, `szoveg`) VALUES
  (1, '2011-01-01', 'Újév'),
  (2, '2012-01-01', 'Újév'),
  (3, '2013-01-01', 'Újév'),
  (4, '2014-01-01', 'Újév'),
  (5, '2015-01-01', 'Újév');

CREATE TABLE `penzeszkoztip` (
  `penzeszkoztip_id` int(11) NOT NULL AUTO_INCREMENT,
  `penzeszkoztip_nev` varchar(32) DEFAULT NULL,
  `penzeszkoztip_jel` char(1) DEFAULT '',
  PRIMARY KEY (`penzeszkoztip_id`),
  KEY `penzeszkoztip_jel` (`penzeszkoztip_jel`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `penzeszkoztip` (`penzeszkoztip_id`, `penzeszkoztip_nev`, `penzeszkoztip_jel`) VALUES
  (1, 'Bank', 'B'),
  (2, 'Pénztár', 'P');

CREATE TABLE `common_param` (
  `id` int(5) NOT NULL AUTO_INCREMENT,
  `bucket_name` varchar(50) NOT NULL DEFAULT '',
  `bucket_value` varchar(255) DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `common_param` (`id`, `bucket_name`, `bucket_value`) VALUES
  (1, 'Omnar_version', '##CURRENT_Omnar_VERSION'),
  (2, 'Omnar_database_version', '##CURRENT_DB_VERSION'),
  (3, 'Omnar_database_created', DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')),
  (4, 'Omnar_id', '##CURRENT_Omnar_ID');
