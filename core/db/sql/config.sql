-- Configuration database of an installation. The database itself is created by
-- the program; this script fills it.

USE `##CONFIG_DB_NAME`;

-- Menu permissions of an earlier program generation; kept as they were, read by nothing.
CREATE TABLE `menu` (
  `MenuID` tinyint(3) NOT NULL AUTO_INCREMENT,
  `Nev` varchar(30) DEFAULT NULL,
  `Items0` tinyint(3) DEFAULT -1,
  `Items1` tinyint(3) DEFAULT -1,
  `Items2` tinyint(3) DEFAULT -1,
  `Items3` tinyint(3) DEFAULT -1,
  `Engedely` varchar(30) DEFAULT NULL,
  PRIMARY KEY (`MenuID`),
  KEY `Nev` (`Nev`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `menu` (`MenuID`, `Nev`, `Items0`, `Items1`, `Items2`, `Items3`, `Engedely`) VALUES
  (1,'mnuTorzsadatok',-1,-1,-1,-1,'01'),
  (2,'mnuFizmodok',-1,-1,-1,-1,'0'),
  (3,'mnuUzletkotok',-1,-1,-1,-1,'01'),
  (4,'mnuHirdetesek',-1,-1,-1,-1,'01'),
  (5,'mnuKiadvanyok',-1,-1,-1,-1,'0'),
  (6,'mnuCimszavak',-1,-1,-1,-1,'01'),
  (7,'mnuJutaleksavok',-1,-1,-1,-1,'0'),
  (8,'mnuPartnerek',-1,-1,-1,-1,'012369'),
  (9,'mnuAdatfelvitel',-1,-1,-1,-1,'0169'),
  (10,'mnuMuveletek',-1,-1,-1,-1,'016'),
  (11,'mnuSzerzRogzit',-1,-1,-1,-1,'016'),
  (12,'mnuGrDatRogzit',-1,-1,-1,-1,'01'),
  (13,'mnuSzamlazas',-1,-1,-1,-1,'01'),
  (14,'mnuBankRogzit',-1,-1,-1,-1,'01'),
  (15,'mnuLekerdezes',-1,-1,-1,-1,'01239'),
  (16,'mnuSzlaIdoszak',-1,-1,-1,-1,'01'),
  (17,'mnuSzlaKiegy',-1,-1,-1,-1,'0123'),
  (18,'mnuJutalek',-1,-1,-1,-1,'01239'),
  (19,'mnuPartLista',-1,-1,-1,-1,'019'),
  (20,'mnuListak',-1,-1,-1,-1,'01'),
  (21,'mnuBejovoSzla',-1,-1,-1,-1,'01'),
  (22,'mnuBankrogzit1',-1,-1,-1,-1,'01'),
  (23,'mnuBankrogzit2',-1,-1,-1,-1,'01'),
  (24,'mnuUsers',-1,-1,-1,-1,'01'),
  (25,'mnuBetelefonSzla',-1,-1,-1,-1,'01'),
  (26,'mnuJutalekSzla',-1,-1,-1,-1,'01'),
  (27,'mnuTeltovSzla',-1,-1,-1,-1,'01'),
  (28,'mnuSzlaFej',-1,-1,-1,-1,'0123'),
  (29,'mnuBankfej',-1,-1,-1,-1,'01'),
  (30,'mnuPtBevetel',-1,-1,-1,-1,'01'),
  (31,'mnuPtKiadas',-1,-1,-1,-1,'01'),
  (32,'mnuSzerzLek',-1,-1,-1,-1,'0123'),
  (33,'mnuNapitet',-1,-1,-1,-1,'01'),
  (34,'mnuSzerzelsz',-1,-1,-1,-1,'01'),
  (35,'mnuTechnm',-1,-1,-1,-1,'01'),
  (36,'mnuBizsorsz',-1,-1,-1,-1,'0'),
  (37,'mnuEgykiszla',-1,-1,-1,-1,'01'),
  (38,'mnuCimlista',-1,-1,-1,-1,'012396'),
  (39,'mnuPtnaplo',-1,-1,-1,-1,'01'),
  (40,'mnuElszam',-1,-1,-1,-1,'0123'),
  (41,'mnuEloleg',-1,-1,-1,-1,'01'),
  (42,'mnuStat',-1,-1,-1,-1,'01'),
  (43,'mnuFizutemStat',-1,-1,-1,-1,'01'),
  (44,'mnuBanatPenzSzla',-1,-1,-1,-1,'01'),
  (45,'mnuModHirdSzla',-1,-1,-1,-1,'01'),
  (46,'mnuEgyebKifSzla',-1,-1,-1,-1,'01'),
  (47,'mnuCimszoStat',-1,-1,-1,-1,'01'),
  (48,'mnuHirdetTipStat',-1,-1,-1,-1,'01'),
  (49,'mnuBankiStat',-1,-1,-1,-1,'01'),
  (50,'mnuPenztar',-1,-1,-1,-1,'01'),
  (51,'mnuPenztar',-1,-1,-1,-1,'01'),
  (52,'mnuPtKeziKiad',-1,-1,-1,-1,'01'),
  (53,'mnuPtKeziBevet',-1,-1,-1,-1,'01'),
  (54,'mnuKamat',-1,-1,-1,-1,'01'),
  (55,'mnuTeljErtek',-1,-1,-1,-1,'01'),
  (56,'mnuHetiJelent',-1,-1,-1,-1,'01'),
  (57,'mnuVidek',-1,-1,-1,-1,''),
  (58,'mnuWebExport',-1,-1,-1,-1,'01'),
  (59,'mnuFizStat',-1,-1,-1,-1,'0'),
  (60,'mnuIntSzerz',-1,-1,-1,-1,'01'),
  (61,'mnuKerkat',-1,-1,-1,-1,'01'),
  (62,'mnuKktgStat',-1,-1,-1,-1,'0'),
  (63,'mniKotelezfelgyujt',-1,-1,-1,-1,'0'),
  (64,'mniKotelezfelvitel',-1,-1,-1,-1,'0'),
  (65,'mniKktgEgyenleg',-1,-1,-1,-1,'0'),
  (66,'mnuMuvelet',-1,-1,-1,-1,'01'),
  (67,'mniThazValt',-1,-1,-1,-1,'01'),
  (68,'mniOsszKktgEgyenleg',-1,-1,-1,-1,'01'),
  (69,'mniJogcim',-1,-1,-1,-1,'01'),
  (70,'mniKktgTetelek',-1,-1,-1,-1,'01'),
  (71,'mniKktgKotelez',-1,-1,-1,-1,'01'),
  (72,'mniAlbetetek',-1,-1,-1,-1,'01'),
  (73,'mniPartnerek',-1,-1,-1,-1,'01'),
  (74,'mniParameterek',-1,-1,-1,-1,'0'),
  (75,'mniStat1',-1,-1,-1,-1,'01'),
  (76,'mniEgyszSzamla',-1,-1,-1,-1,'01'),
  (77,'mniPartnerFolyo',-1,-1,-1,-1,'01'),
  (78,'mniOsszFolyo',-1,-1,-1,-1,'01'),
  (79,'mniNaplo',-1,-1,-1,-1,'01'),
  (80,'mniTetJogcimStat',-1,-1,-1,-1,'01'),
  (81,'mniKktgLeoszt',-1,-1,-1,-1,'01'),
  (82,'mniKktgLeosztarany',-1,-1,-1,-1,'01');

CREATE TABLE `config_param` (
  `Id` int(11) NOT NULL AUTO_INCREMENT,
  `bucket_name` varchar(50) NOT NULL DEFAULT '',
  `bucket_value` varchar(255) DEFAULT NULL,
  PRIMARY KEY (`Id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `config_param` (`Id`, `bucket_name`, `bucket_value`) VALUES
  (1, 'Omnar_version', '##CURRENT_Omnar_VERSION'),
  (2, 'Omnar_database_version', '##CURRENT_DB_VERSION'),
  (3, 'Omnar_database_created', DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')),
  (4, 'Omnar_id', '##CURRENT_Omnar_ID');

-- Users of an earlier program generation; read by nothing.
CREATE TABLE `users` (
  `user_id` int(11) NOT NULL AUTO_INCREMENT,
  `UserID` char(3) NOT NULL DEFAULT '',
  `UserName` varchar(20) DEFAULT NULL,
  `Password` varchar(20) DEFAULT NULL,
  `Name` varchar(30) DEFAULT NULL,
  `Level` varchar(5) DEFAULT NULL,
  `AgentID` char(3) DEFAULT NULL,
  `Email` char(40) DEFAULT NULL,
  `Omnar_Id` char(30) DEFAULT NULL,
  `Master` char(1) NOT NULL DEFAULT 'N',
  `Options` tinyint(3) DEFAULT NULL,
  PRIMARY KEY (`user_id`),
  KEY `userid` (`UserID`),
  KEY `UserName` (`UserName`)
) ENGINE=InnoDB DEFAULT CHARSET=latin2;

INSERT INTO `users` (`user_id`, `UserID`, `UserName`, `Password`, `Name`, `Level`, `AgentID`, `Email`, `Omnar_Id`, `Master`, `Options`) VALUES
  (1, '001', 'admin', '', 'Admin', '0', NULL, NULL, NULL, 'N', NULL);
