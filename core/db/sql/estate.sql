-- Database of one condominium: its units, owners, partners, ledger titles, money
-- movements, charges and settings, with the rows every new condominium starts with.
-- The database itself is created by the program; this script fills it.

USE `##ESTATE_DB_NAME`;

-- VAT codes.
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `afakodok` (`afa_id`, `afa_kod`, `afa_nev`, `afa_szaz`, `afa_erv`, `afa_ervtol`, `afa_ervig`, `egysz_szla_afa`) VALUES
  (1, '0', '0 % ÁFA', 0, 'N', '2000-01-01', '2200-12-31', '1'),
  (2, '12', '12 % ÁFA', 12, 'N', '2000-01-01', '2003-12-31', '0'),
  (3, '5', '5 % ÁFA', 5, 'N', '2000-01-01', '2200-12-31', '0'),
  (4, '15', '15 % ÁFA', 15, 'N', '2000-01-01', '2001-12-31', '0'),
  (5, '25', '25 % ÁFA', 25, 'Y', '2000-01-01', '2003-12-31', '0'),
  (6, 'AM', 'Áfamentes', 0, 'N', '2000-01-01', '2200-12-31', '0'),
  (7, '20', '20 % ÁFA', 20, 'N', '2006-01-01', '2007-12-31', '0'),
  (8, '27', '27 % ÁFA', 27, 'X', '2000-01-01', '2200-12-31', '0');

-- A unit's value per allocation ratio.
CREATE TABLE `albetet_leoszt_arany` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `albetet_leoszt_arany_albetet_id` int(11) DEFAULT NULL,
  `albetet_leoszt_arany_leoszt_arany_id` int(11) DEFAULT NULL,
  `albetet_leoszt_arany_szam` decimal(12,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (`id`),
  KEY `albetet` (`albetet_leoszt_arany_albetet_id`),
  KEY `arany` (`albetet_leoszt_arany_leoszt_arany_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Units.
CREATE TABLE `albetetek` (
  `albetet_id` int(11) NOT NULL AUTO_INCREMENT,
  `albetet_nev` varchar(64) DEFAULT NULL,
  `albetet_irsz` varchar(8) DEFAULT NULL,
  `albetet_varos` varchar(64) DEFAULT NULL,
  `albetet_cim` varchar(64) DEFAULT NULL,
  `albetet_alapterulet` decimal(10,2) NOT NULL DEFAULT 0.00,
  `albetet_tulajhanyad` decimal(10,2) NOT NULL DEFAULT 0.00,
  `albetet_legkobm` decimal(10,2) NOT NULL DEFAULT 0.00,
  `albetet_vizora` tinyint(3) NOT NULL DEFAULT 0,
  `albetet_megjegyzes` text DEFAULT NULL,
  `albetet_torolve` timestamp NULL DEFAULT NULL,
  `albetet_hrsz` varchar(32) DEFAULT NULL,
  PRIMARY KEY (`albetet_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Legacy bank list.
CREATE TABLE `bankok` (
  `bank_id` int(11) NOT NULL AUTO_INCREMENT,
  `bank_kod` varchar(12) NOT NULL DEFAULT '',
  `bank_nev` varchar(64) DEFAULT NULL,
  `bank_szlsz` varchar(32) DEFAULT NULL,
  PRIMARY KEY (`bank_id`),
  KEY `bank_kod` (`bank_kod`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `bankok` (`bank_id`, `bank_kod`, `bank_nev`, `bank_szlsz`) VALUES
  (1, 'OTPUZ', 'OTP Bank üzemeltetési szla', '00000000-00000000');

-- Payment methods.
CREATE TABLE `fizmod` (
  `fizmod_id` int(11) NOT NULL AUTO_INCREMENT,
  `fizmod_kod` char(3) NOT NULL DEFAULT '',
  `fizmod_nev` varchar(30) DEFAULT NULL,
  `fizmod_alap` char(3) DEFAULT '0',
  `fizmod_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`fizmod_id`),
  KEY `Name` (`fizmod_nev`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `fizmod` (`fizmod_id`, `fizmod_kod`, `fizmod_nev`, `fizmod_alap`, `fizmod_torolve`) VALUES
  (1, 'KP', 'Készpénz', '1', NULL),
  (2, 'UT', 'Utalás', '1', NULL),
  (4, 'BK', 'Bankkártya', '0', NULL),
  (5, 'KK', 'Csekk', '0', '2014-01-22 14:10:33');

-- Ledger titles: a tree of levels 0-2 under "Bevételek" and "Kiadások".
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `jogcim` (`jogcim_id`, `jogcim_szint`, `jogcim_eszintid`, `jogcim_kod`, `jogcim_nev`, `jogcim_tipus`, `jogcim_bal`, `jogcim_jobb`, `jogcim_sorrend`, `jogcim_csekkdij_nev`) VALUES
  (1, 0, 0, '', 'Bevételek', 0, 0, 0, 1, NULL),
  (2, 0, 0, '', 'Kiadások', 0, 0, 0, 2, NULL),
  (3, 1, 1, '', 'Közös költség bevételek', 0, 0, 0, 1, NULL),
  (4, 2, 3, '', 'Közös költség banki utalás', 0, 0, 0, 1, NULL),
  (5, 1, 1, '', 'Jóváírások', 0, 0, 0, 2, NULL),
  (6, 2, 5, '', 'Víz, csatornadíj jóváírás', 0, 0, 0, 1, NULL),
  (8, 1, 2, '', 'Közművek', 0, 0, 0, 1, NULL),
  (9, 2, 5, '', 'Áramdíj jóváírás', 0, 0, 0, 3, NULL),
  (10, 2, 5, '', 'Egyéb jóváírások', 0, 0, 0, 4, NULL),
  (11, 2, 3, '', 'Közös költség befiz. bankban', 0, 0, 0, 2, 'Banki befiz. díja'),
  (12, 2, 3, '', 'Közös költség postai befiz.', 0, 0, 0, 3, 'Postai befiz. díja'),
  (13, 2, 3, '', 'Közös költség kp. befizetés', 0, 0, 0, 4, 'Kp. befiz. díja'),
  (14, 1, 2, '', 'Karbantartás', 0, 0, 0, 4, NULL),
  (15, 2, 14, '', 'Villanyszerelés, kaputelefonszerelés', 0, 0, 0, 1, NULL),
  (16, 2, 8, '', 'Áramdíj', 0, 0, 0, 4, NULL),
  (17, 2, 8, '', 'Vízdíj', 0, 0, 0, 1, NULL),
  (18, 1, 1, '', 'Kamatok', 0, 0, 0, 3, NULL),
  (19, 2, 18, '', 'Banki kapott kamatok', 0, 0, 0, 1, NULL),
  (21, 1, 1, '', 'Egyéb bevétel', 0, 0, 0, 4, NULL),
  (22, 2, 21, '', 'Biztosító kártérítés', 0, 0, 0, 2, NULL),
  (24, 2, 8, '', 'Szemétszállítás', 0, 0, 0, 6, NULL),
  (27, 1, 2, '', 'Banki és biztosítási költségek', 0, 0, 0, 2, NULL),
  (28, 2, 27, '', 'Banki számlaköltségek', 0, 0, 0, 1, NULL),
  (31, 2, 27, '', 'Postai közreműködői díj', 0, 0, 0, 4, NULL),
  (33, 2, 14, '', 'Lakatosmunka, zárjavítás, kulcsmásolás', 0, 0, 0, 2, NULL),
  (34, 2, 14, '', 'Csőtörés, vízszerelés, duguláselhárítás', 0, 0, 0, 3, NULL),
  (35, 1, 2, '', 'Adminisztrációs költségek', 0, 0, 0, 7, NULL),
  (36, 2, 35, '', 'Fénymásolás, irodaszer', 0, 0, 0, 1, NULL),
  (38, 2, 27, '', 'Banki fizetett kamatok', 0, 0, 0, 9, NULL),
  (40, 1, 2, '', 'Pénzeszközök átvezetése', 0, 0, 0, 10, NULL),
  (42, 2, 40, '', 'Készpénz felvét bankból', 0, 0, 0, 2, NULL),
  (45, 2, 14, '', 'Festés, üvegezés', 0, 0, 0, 4, NULL),
  (50, 2, 27, '', 'Biztosítási díj', 0, 0, 0, 5, NULL),
  (53, 2, 21, '', 'Állami támogatás', 0, 0, 0, 1, NULL),
  (58, 2, 35, '', 'Jogi költségek', 0, 0, 0, 6, NULL),
  (65, 1, 1, '', 'Pénzeszközök átvezetése', 0, 0, 0, 7, NULL),
  (66, 2, 65, '', 'Készpénz befizetése bankba', 0, 0, 0, 1, NULL),
  (70, 2, 65, '', 'Házipénztár bevétel bankból', 0, 0, 0, 3, NULL),
  (71, 2, 40, '', 'Házipénztár kiadás bankba', 0, 0, 0, 6, NULL),
  (73, 2, 21, '', 'Bérleti díjbevételek', 0, 0, 0, 4, NULL),
  (74, 2, 21, '', 'Területhasználati díj', 0, 0, 0, 5, NULL),
  (76, 2, 8, '', 'Gázdíj', 0, 0, 0, 7, NULL),
  (77, 1, 2, '', 'Üzemeltetés', 0, 0, 0, 3, NULL),
  (82, 2, 77, '', 'Gondnoki díj', 0, 0, 0, 4, NULL),
  (83, 2, 77, '', 'Takarítás, takarítószer', 0, 0, 0, 9, NULL),
  (84, 2, 77, '', 'Közös képviselet díja', 0, 0, 0, 10, NULL),
  (85, 2, 77, '', 'Rovarirtás', 0, 0, 0, 14, NULL),
  (86, 2, 14, '', 'Tető, homlokzat, burkolatjavítás', 0, 0, 0, 5, NULL),
  (87, 2, 14, '', 'Kapujavítás', 0, 0, 0, 6, NULL),
  (90, 1, 2, '', 'Felújítási kiadások', 0, 0, 0, 5, NULL),
  (91, 2, 90, '', 'Felújítási munka költsége', 0, 0, 0, 1, NULL),
  (92, 2, 35, '', 'Terembérlet', 0, 0, 0, 8, NULL),
  (93, 2, 65, '', 'Átvezetés másik számláról', 0, 0, 0, 4, NULL),
  (94, 2, 40, '', 'Átvezetés másik számlára', 0, 0, 0, 7, NULL),
  (95, 2, 77, '', 'Bérjárulékok', 0, 0, 0, 5, NULL),
  (100, 2, 77, '', 'Telefonelőfizetés, mobilfeltöltés', 0, 0, 0, 8, NULL),
  (101, 2, 8, '', 'Csatornázási díj', 0, 0, 0, 3, NULL),
  (103, 2, 77, '', 'Költségosztás', 0, 0, 0, 6, NULL),
  (106, 2, 90, '', 'Pályázatírás', 0, 0, 0, 2, NULL),
  (107, 2, 35, NULL, 'Végrehajtási költségek', 0, 0, 0, 7, NULL),
  (108, 2, 14, NULL, 'Lift karbantartása, javítása', 0, 0, 0, 7, NULL),
  (109, 2, 14, NULL, 'Lift éves fővizsgálata', 0, 0, 0, 8, NULL),
  (110, 2, 77, NULL, 'Liftmentés ügyeleti díja', 0, 0, 0, 15, NULL),
  (111, 2, 14, NULL, 'Fűtési rendszer karbantartása', 0, 0, 0, 10, NULL),
  (113, 2, 35, NULL, 'Társasházi könyvelés, bérszámfejtés', 0, 0, 0, 9, NULL),
  (114, 2, 8, NULL, 'Kéményseprés', 0, 0, 0, 9, NULL),
  (115, 2, 77, NULL, 'Kertgondozás', 0, 0, 0, 12, NULL),
  (116, 2, 35, NULL, 'Adók', 0, 0, 0, 10, NULL),
  (117, 2, 35, NULL, 'Közös költség visszafizetése', 0, 0, 0, 11, NULL),
  (118, 2, 77, NULL, 'Kamera, vészjelző, riasztó üzemeltetése', 0, 0, 0, 16, NULL);

-- Late-interest rates.
CREATE TABLE `kamat` (
  `KamatID` tinyint(3) unsigned NOT NULL AUTO_INCREMENT,
  `Datumtol` date DEFAULT NULL,
  `Datumig` date DEFAULT NULL,
  `Kamat` decimal(5,2) DEFAULT NULL,
  PRIMARY KEY (`KamatID`),
  KEY `Datumtol` (`Datumtol`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `kamat` (`KamatID`, `Datumtol`, `Datumig`, `Kamat`) VALUES
  (1, '2000-01-01', NULL, 0.00);

-- Allocation ratios.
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `kktg_leoszt_arany` (`kktg_leoszt_arany_id`, `kktg_leoszt_arany_nev`, `kktg_leoszt_arany_me`, `kktg_leoszt_arany_albetet`, `kktg_leoszt_arany_torolve`, `kktg_leoszt_arany_default`, `kktg_leoszt_arany_default_ossz`, `kktg_leoszt_arany_option`, `kktg_leoszt_arany_megjegyzes`) VALUES
  (1, 'Albetétek száma', 'db', 1, NULL, '1', NULL, 0, NULL),
  (2, 'Tulajdoni hányad', '/ 10000', 0, NULL, NULL, '10000', 0, NULL),
  (3, 'Alapterület', 'm2', 0, NULL, NULL, NULL, 0, NULL),
  (4, 'Fűtött légtér', 'm3', 0, NULL, NULL, NULL, 0, NULL),
  (5, 'Nem vízórás alapterület', 'm2', 0, NULL, NULL, NULL, 0, NULL);

-- Common-cost items.
CREATE TABLE `kktg_tetelek` (
  `kktg_tetelek_id` int(11) NOT NULL AUTO_INCREMENT,
  `kktg_tetelek_nev` varchar(32) DEFAULT NULL,
  `kktg_tetelek_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`kktg_tetelek_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `kktg_tetelek` (`kktg_tetelek_id`, `kktg_tetelek_nev`, `kktg_tetelek_torolve`) VALUES
  (1, 'Közös költség', NULL),
  (2, 'Felújítási alap', NULL);

-- Single charges of units.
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Partners: owners, suppliers, service providers.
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
  `partner_utolso_utal` decimal(12,2) NOT NULL DEFAULT 0.00,
  `partner_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`partner_id`),
  KEY `partner_nev` (`partner_nev`),
  KEY `partner_kod` (`partner_kod`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- The two built-in partners take identifiers 1 and 2.
INSERT INTO `partner` (`partner_nev`, `partner_jogcim_id`, `partner_tip_id`) VALUES
  ('Postai csekkbefizetések', 12, 2),
  ('Ismeretlen banki befizetések', 4, 2);

-- Ownership periods.
CREATE TABLE `partner_albetet` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_albetet_partner_id` int(11) NOT NULL DEFAULT 0,
  `partner_albetet_albetet_id` int(11) NOT NULL DEFAULT 0,
  `partner_albetet_tulajhanyad` decimal(7,2) NOT NULL DEFAULT 0.00,
  `partner_albetet_kktgfizhanyad` decimal(7,2) NOT NULL DEFAULT 0.00,
  `partner_albetet_torolve` timestamp NULL DEFAULT NULL,
  `partner_albetet_ervkezd` date DEFAULT NULL,
  `partner_albetet_ervvege` date DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `partner_albetet_albetet_id` (`partner_albetet_albetet_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Identification rule by counter-account number.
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Identification rule by remark text.
CREATE TABLE `partner_megj` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_megj_partner_id` int(11) NOT NULL DEFAULT 0,
  `partner_megj_jogcim_id` int(11) DEFAULT NULL,
  `partner_megj_megj` varchar(32) DEFAULT NULL,
  `partner_megj_trtipus` char(1) DEFAULT 'M',
  PRIMARY KEY (`id`),
  UNIQUE KEY `megj` (`partner_megj_megj`, `partner_megj_trtipus`),
  KEY `partner_id` (`partner_megj_partner_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Identification rule by the partner name the bank reports.
CREATE TABLE `partner_partnermegj` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_partnermegj_partner_id` int(11) NOT NULL DEFAULT 0,
  `partner_partnermegj_jogcim_id` int(11) DEFAULT NULL,
  `partner_partnermegj_partnermegj` varchar(32) DEFAULT NULL,
  `partner_partnermegj_trtipus` char(1) DEFAULT 'M',
  PRIMARY KEY (`id`),
  UNIQUE KEY `megj` (`partner_partnermegj_partnermegj`, `partner_partnermegj_trtipus`),
  KEY `partner_id` (`partner_partnermegj_partner_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Partner addresses.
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Partner phone numbers.
CREATE TABLE `partner_telefon` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_telefon_partner_id` int(11) DEFAULT NULL,
  `partner_telefon_telefonszam` varchar(64) DEFAULT NULL,
  `partner_telefon_szoveg` varchar(64) DEFAULT NULL,
  `partner_telefon_teltip_id` int(11) DEFAULT NULL,
  `partner_telefon_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `partner_telefon_partner_id` (`partner_telefon_partner_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Identification rule by transaction text.
CREATE TABLE `partner_tranzakcio` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `partner_tranzakcio_partner_id` int(11) DEFAULT NULL,
  `partner_tranzakcio_szoveg` varchar(64) DEFAULT NULL,
  `partner_tranzakcio_jogcim_id` int(11) DEFAULT NULL,
  `partner_tranzakcio_torolve` timestamp NULL DEFAULT NULL,
  `partner_tranzakcio_trtipus` char(1) DEFAULT 'M',
  PRIMARY KEY (`id`),
  UNIQUE KEY `tranzakcio` (`partner_tranzakcio_szoveg`, `partner_tranzakcio_torolve`, `partner_tranzakcio_trtipus`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Money accounts: bank accounts and the cash desk. The opening balance is money, so it is exact.
CREATE TABLE `penzeszkozok` (
  `penzeszkoz_id` int(11) NOT NULL AUTO_INCREMENT,
  `penzeszkoz_nev` varchar(32) DEFAULT NULL,
  `penzeszkoz_penzeszkoztip_id` int(11) NOT NULL DEFAULT 0,
  `penzeszkoz_szla` varchar(32) DEFAULT NULL,
  `penzeszkoz_azonosito` varchar(12) DEFAULT NULL,
  `penzeszkoz_nyito` decimal(15,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (`penzeszkoz_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `penzeszkozok` (`penzeszkoz_id`, `penzeszkoz_nev`, `penzeszkoz_penzeszkoztip_id`, `penzeszkoz_szla`, `penzeszkoz_azonosito`, `penzeszkoz_nyito`) VALUES
  (1, 'Üzemeltetési számla', 1, '', '1', 0.00),
  (2, 'Pénztár', 2, '', '2', 0.00),
  (3, 'LTP megtakarítási számla', 1, '', '3', 0.00),
  (4, 'Megtakarítási számla', 1, '', '4', 0.00),
  (5, 'Lekötött betét 1.', 1, '', '5', 0.00),
  (6, 'Lekötött betét 2.', 1, '', '6', 0.00),
  (7, 'Lekötött betét 3.', 1, '', '7', 0.00),
  (8, 'Hitelszámla', 1, '', '8', 0.00);

-- Money-movement headers: bank statements and cash vouchers.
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Money-movement items.
CREATE TABLE `pforgtet` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `pforgtet_pforgfej_id` int(11) DEFAULT NULL,
  `pforgtet_jogcim_id` int(11) DEFAULT NULL,
  `pforgtet_partner_id` int(11) DEFAULT NULL,
  `pforgtet_albetet_id` int(11) DEFAULT NULL,
  `pforgtet_datum` date DEFAULT NULL,
  `pforgtet_osszeg` decimal(12,2) NOT NULL DEFAULT 0.00,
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Invoices.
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Invoice lines.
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Voucher and invoice kinds.
CREATE TABLE `szlatip` (
  `Szlatip` char(1) NOT NULL DEFAULT '',
  `Szoveg` varchar(50) DEFAULT '0',
  `Afatip` char(1) DEFAULT NULL,
  `Megoszt` tinyint(3) unsigned DEFAULT 100,
  `Maxsor` tinyint(3) unsigned DEFAULT NULL,
  `Tipus` char(1) DEFAULT NULL,
  PRIMARY KEY (`Szlatip`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `szlatip` (`Szlatip`, `Szoveg`, `Afatip`, `Megoszt`, `Maxsor`, `Tipus`) VALUES
  ('A', 'Hirdetések számlái', 'B', 100, 1, 'K'),
  ('B', 'Egyéb bejövő számlák', 'V', 100, 100, 'B'),
  ('C', 'Egyéb kimenő számlák', 'B', 100, 100, 'K'),
  ('D', 'Bánatpénzes számla', 'B', 100, 1, 'K'),
  ('E', 'Módosított hirdetések', 'B', 100, 1, 'K'),
  ('F', 'Egyéb módon kifizetett hirdetések', 'B', 100, 1, 'K'),
  ('G', 'Előlegszámla', 'B', 100, 1, 'K'),
  ('H', 'Helyesbítő számla', 'B', 100, 100, 'K'),
  ('J', 'Jutalékszámlák', 'V', 100, 100, 'B'),
  ('K', 'Kiadási pénztárbizonylat', 'N', 0, 100, 'N'),
  ('L', 'Bevételi pénztárbizonylat', 'N', 0, 100, 'N'),
  ('O', 'Kézi bevételi pénztárbizonylat', 'N', 100, 100, 'N'),
  ('R', 'Telefondíj továbbszámlázása', 'B', 100, 20, 'K'),
  ('T', 'Bejövő telefonszámlák', 'V', 60, 100, 'B'),
  ('U', 'Kézi kiadási pénztárbizonylat', 'N', 100, 100, 'N'),
  ('X', 'Díjbekérő', 'N', 100, 1, 'K');

-- Monthly obligation periods of units.
CREATE TABLE `tulajkktg` (
  `id` int(6) unsigned NOT NULL AUTO_INCREMENT,
  `tulajkktg_albetet_id` int(11) DEFAULT NULL,
  `tulajkktg_kktg_tetel_id` int(11) DEFAULT NULL,
  `custid` varchar(7) DEFAULT NULL,
  `dattol` date DEFAULT NULL,
  `datig` date DEFAULT NULL,
  `osszkotelez` decimal(12,2) DEFAULT NULL,
  `kozosktg` decimal(12,2) DEFAULT NULL,
  `vizmeleg` decimal(12,2) DEFAULT NULL,
  `futes` decimal(12,2) DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `tulajkktg_albetet_id` (`tulajkktg_albetet_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Amount per common-cost item of an obligation period.
CREATE TABLE `tulajkktg_tetel` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `tulajkktg_id` int(11) DEFAULT NULL,
  `tulajkktg_tetel_tetel_id` int(11) DEFAULT NULL,
  `osszeg` decimal(12,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (`id`),
  KEY `tulajkktg_id` (`tulajkktg_id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Settings of the condominium.
CREATE TABLE `estate_param` (
  `Id` int(11) NOT NULL AUTO_INCREMENT,
  `bucket_name` varchar(50) NOT NULL DEFAULT '',
  `bucket_value` varchar(255) DEFAULT NULL,
  PRIMARY KEY (`Id`),
  UNIQUE KEY `bucket_name` (`bucket_name`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `estate_param` (`Id`, `bucket_name`, `bucket_value`) VALUES
  (1, 'Omnar_version', '##CURRENT_Omnar_VERSION'),
  (2, 'Omnar_database_version', '##CURRENT_DB_VERSION'),
  (3, 'Omnar_database_created', DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')),
  (4, 'claim_level', '2'),
  (5, 'common_expense_footnote', ''),
  (6, 'Omnar_id', '##CURRENT_Omnar_ID'),
  (7, 'estate_id', '##ESTATE_ID'),
  (8, 'common_expense_day', '20'),
  (9, 'common_expense_moratorium', '30'),
  (10, 'common_expense_on_last_day', '0'),
  (11, 'fit_to_workdays', '0'),
  (12, 'calculate_late_interest', '0');

-- General-meeting resolutions.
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
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Standing proxies.
CREATE TABLE `meghatalmazott` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `meghatalmazott_partner_id` int(11) NOT NULL DEFAULT 0,
  `meghatalmazott_albetet_id` int(11) NOT NULL DEFAULT 0,
  `meghatalmazott_tulajhanyad` decimal(7,2) NOT NULL DEFAULT 0.00,
  `meghatalmazott_torolve` timestamp NULL DEFAULT NULL,
  `meghatalmazott_ervkezd` date DEFAULT NULL,
  `meghatalmazott_ervvege` date DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Stored allocation prices.
CREATE TABLE `kktg_leoszt` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `kktg_leoszt_leoszt_num` int(11) NOT NULL,
  `kktg_leoszt_ervkezd` date DEFAULT NULL,
  `kktg_leoszt_ervvege` date DEFAULT NULL,
  `kktg_leoszt_tetel_id` int(11) NOT NULL,
  `kktg_leoszt_leoszt_arany_id` int(11) NOT NULL,
  `kktg_leoszt_arany` decimal(7,2) NOT NULL DEFAULT 0.00,
  `kktg_leoszt_arany_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

-- Consumption-based (type 3) and legal (type 4) charge items.
CREATE TABLE `fogy_tetel` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `fogy_tetel_nev` varchar(32) NOT NULL,
  `fogy_tetel_megj` text DEFAULT NULL,
  `fogy_tetel_tipus` int(3) NOT NULL DEFAULT 3,
  `fogy_tetel_jogcim1` int(3) DEFAULT NULL,
  `fogy_tetel_jogcim2` int(3) DEFAULT NULL,
  `fogy_tetel_torolve` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `fogy_tetel` (`id`, `fogy_tetel_nev`, `fogy_tetel_megj`, `fogy_tetel_tipus`, `fogy_tetel_jogcim1`, `fogy_tetel_jogcim2`, `fogy_tetel_torolve`) VALUES
  (1, 'Vízdíj', NULL, 3, NULL, NULL, NULL),
  (2, 'Felszólító levél díja', NULL, 4, NULL, NULL, NULL),
  (3, 'FMH díj', NULL, 4, NULL, NULL, NULL),
  (4, 'Ügyvédi munkadíj', NULL, 4, NULL, NULL, NULL),
  (5, 'Végrehajtási díj', NULL, 4, NULL, NULL, NULL),
  (6, 'Végrehajtási díjelőleg', NULL, 4, NULL, NULL, NULL),
  (7, 'Földhivatali költség', NULL, 4, NULL, NULL, NULL),
  (8, 'Nyitóegyenleg', NULL, 3, NULL, NULL, NULL);
