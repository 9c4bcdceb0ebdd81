/*
 * Upgrades one condominium's database to a target version, and also writes to the common list and
 * reads the configuration database through the context. UpgradeEstateDatabase first repairs a
 * legacy database that lacks the version table. It then reads the stored version, defaulting to
 * the oldest one, calls EndIfNewer, converts storage, hands the version-tagged steps from
 * EstateSteps to RunSteps, and finally ensures the indexes. The steps use small helpers for title
 * renames, charge items and estate_param rows, plus TryEach for statements whose failure is
 * tolerated. Two larger moves, of the due-date settings and of the last export time, take data out
 * of the other databases.
 */
#include "core/upgrade/Upgrades.h"

#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/books/DueDateSettings.h"
#include "core/db/EstateIndexes.h"
#include "core/db/EstateList.h"
#include "core/db/RowReader.h"
#include "core/db/StorageConversion.h"
#include "core/books/ObligationRepair.h"
#include "core/upgrade/UpgradeSteps.h"

#include <QSqlQuery>

// Tables are created and columns added only when missing, so that a step cut short by
// an error can run again in full at the next opening.

namespace {

// Appended right after the closing parenthesis of each CREATE TABLE, so new tables get InnoDB and
// latin2. The leading space keeps the concatenated statement valid.
const QString kTableOptions = QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=latin2");

void RenameTitle(const QSqlDatabase &estate, const QString &from, const QString &to)
{
    // Every title of that name.
    db::Exec(estate, QStringLiteral("UPDATE jogcim SET jogcim_nev = ? WHERE jogcim_nev = ?"), {to, from});
}

// Inserts with no check for an existing name, so running a step again adds a duplicate item of
// that kind.
void AddChargeItem(const QSqlDatabase &estate, const QString &name, int kind)
{
    db::Exec(estate, QStringLiteral("INSERT INTO fogy_tetel (fogy_tetel_nev, fogy_tetel_tipus) VALUES (?, ?)"), {name, kind});
}

bool HasEstateParam(const QSqlDatabase &estate, const QString &name)
{
    return db::Scalar(estate, QStringLiteral("SELECT COUNT(*) FROM estate_param WHERE bucket_name = ?"), {name}).toInt() > 0;
}

void AddEstateParam(const QSqlDatabase &estate, const QString &name, const QString &value)
{
    db::Exec(estate, QStringLiteral("INSERT INTO estate_param (bucket_name, bucket_value) VALUES (?, ?)"), {name, value});
}

// Acts as an upsert: updates the existing row, or inserts one if there is none. Running it again
// just writes the same value.
void SetEstateParam(const QSqlDatabase &estate, const QString &name, const QString &value)
{
    if (HasEstateParam(estate, name))
        db::Exec(estate, QStringLiteral("UPDATE estate_param SET bucket_value = ? WHERE bucket_name = ?"), {value, name});
    else
        AddEstateParam(estate, name, value);
}

// Each statement on its own, its error ignored, with a second's wait after it.
void TryEach(const QSqlDatabase &estate, const QStringList &statements)
{
    // Running each statement separately means one failure does not stop the rest. For example, on
    // a second run an ADD COLUMN without IF NOT EXISTS, or a DROP INDEX of a missing index, fails
    // and is swallowed.
    for (const QString &sql : statements) {
        try {
            db::Exec(estate, sql);
        } catch (const db::DbError &) {
        }
        Pause(1000);
    }
}

// The due-date settings move from the common list into the condominium. The late
// interest is switched on for every condominium; one that did not charge it gets a
// single rate of 0 % from 2000-01-01 instead.
void MoveDueDateSettings(const QSqlDatabase &common, const QString &estateDb, const QSqlDatabase &estate,
                         EstateSettings &s)
{
    // These defaults (day 26, 30 days' moratorium, no late interest) stay in force when no hazak
    // row matches estateDb, and in that case the rate table is reset below.
    int day = 26;
    int moratorium = 30;
    bool lateInterest = false;
    db::RowReader row(db::Exec(common,
                               QStringLiteral("SELECT haz_kktgterhelnap, haz_kktgfizhat, haz_kellkeskam FROM hazak "
                                              "WHERE haz_section_nev = ?"),
                               {estateDb}));
    // Only the first matching row is read.
    if (row.next()) {
        day = row.int32("haz_kktgterhelnap");
        moratorium = row.int32("haz_kktgfizhat");
        lateInterest = row.int32("haz_kellkeskam") != 0;
    }
    // IF NOT EXISTS lets a repeated run pass. Adding the key fails if estate_param already holds
    // two rows with the same bucket_name.
    db::Exec(estate, QStringLiteral("ALTER TABLE estate_param ADD UNIQUE KEY IF NOT EXISTS `bucket_name` (`bucket_name`);"));
    if (!lateInterest) {
        // Truncating first means a repeated run still leaves exactly one rate row.
        db::Exec(estate, QStringLiteral("TRUNCATE TABLE kamat;"));
        db::Exec(estate, QStringLiteral("INSERT INTO kamat (Datumtol, Datumig, Kamat) VALUES ('2000-01-01', NULL, 0);"));
    }
    s.commonExpenseDay = day;
    s.commonExpenseMoratorium = moratorium;
    s.commonExpenseOnLastDay = false;
    s.fitToWorkdays = false;
    s.calculateLateInterest = true;
    SaveDueDateSettings(estate, s);
    Pause(2000);
}

// The time of the last web export moves from the configuration database into the
// condominium's row of the common list.
void MoveLastExportTime(const QSqlDatabase &config, const QSqlDatabase &common, qint64 estateId)
{
    db::RowReader row(db::Exec(config,
                               QStringLiteral("SELECT bucket_value FROM config_param WHERE bucket_name = 'last_webexport_time'")));
    // With no stored export time, the condominium's row is stamped with the current time.
    if (!row.next()) {
        db::Exec(common, QStringLiteral("UPDATE hazak SET haz_last_webexport = NOW() WHERE haz_id = ?"), {estateId});
    } else {
        // An empty value means no export yet.
        const QString value = row.text("bucket_value").trimmed();
        db::Exec(common, QStringLiteral("UPDATE hazak SET haz_last_webexport = ? WHERE haz_id = ?"),
                 {value.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value), estateId});
    }
    Pause(500);
}

std::vector<upgrade::Step> EstateSteps(const EstateUpgradeContext &context)
{
    const QSqlDatabase estate = context.estate;
    // Holds its own copy of the connection; the bound values default to none.
    auto exec = [estate](const QString &sql, const QVariantList &values = {}) { db::Exec(estate, sql, values); };

    return {
        {"1.1.0.7",
         [estate, exec] {
             // Deleted ratios go for good, with the units' values for them.
             QVariantList deleted;
             db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT kktg_leoszt_arany_id FROM kktg_leoszt_arany "
                                                                "WHERE kktg_leoszt_arany_torolve IS NOT NULL")));
             // All ids are collected first, then each one is deleted: the units' rows in
             // albetet_leoszt_arany before the ratio row itself.
             while (rows.next())
                 deleted << rows.value("kktg_leoszt_arany_id");
             for (const QVariant &id : deleted) {
                 exec(QStringLiteral("DELETE FROM albetet_leoszt_arany WHERE albetet_leoszt_arany_leoszt_arany_id = ?"), {id});
                 exec(QStringLiteral("DELETE FROM kktg_leoszt_arany WHERE kktg_leoszt_arany_id = ?"), {id});
             }
             // The new columns are added after the deletion; with IF NOT EXISTS they survive a
             // rerun.
             exec(QStringLiteral("ALTER TABLE kktg_leoszt_arany "
                                 "ADD COLUMN IF NOT EXISTS kktg_leoszt_arany_default varchar(16) default NULL, "
                                 "ADD COLUMN IF NOT EXISTS kktg_leoszt_arany_default_ossz varchar(16) default NULL, "
                                 "ADD COLUMN IF NOT EXISTS kktg_leoszt_arany_option tinyint(3) NOT NULL default 0, "
                                 "ADD COLUMN IF NOT EXISTS kktg_leoszt_arany_megjegyzes text;"));
         }},
        {"1.1.1.7",
         [exec] {
             exec(QStringLiteral("CREATE TABLE IF NOT EXISTS fogy_tetel ("
                                 "`Id` int(11) NOT NULL AUTO_INCREMENT, "
                                 "`fogy_tetel_nev` varchar(32) NOT NULL, "
                                 "`fogy_tetel_megj` text, "
                                 "`fogy_tetel_tipus` int(3) NOT NULL DEFAULT 3, "
                                 "`fogy_tetel_jogcim1` int(3) DEFAULT NULL, "
                                 "`fogy_tetel_jogcim2` int(3) DEFAULT NULL, "
                                 "`fogy_tetel_torolve` timestamp NULL DEFAULT NULL, "
                                 "PRIMARY KEY (`Id`))")
                  + kTableOptions);
             // The fixed Id 1 with INSERT IGNORE keeps a rerun from adding a second default item
             // of type 3.
             exec(QStringLiteral("INSERT IGNORE INTO fogy_tetel (Id, fogy_tetel_nev, fogy_tetel_tipus) VALUES (1, ?, 3)"),
                  {QStringLiteral("Vízdíj")});
         }},
        {"1.1.3.4",
         [estate, &context] {
             if (!HasEstateParam(estate, QStringLiteral("Omnar_id")))
                 AddEstateParam(estate, QStringLiteral("Omnar_id"), QString::number(context.installationId));
         }},
        {"1.1.3.5",
         [estate, &context] {
             // The check keeps a single estate_id row, holding the current condominium's id.
             if (!HasEstateParam(estate, QStringLiteral("estate_id")))
                 AddEstateParam(estate, QStringLiteral("estate_id"), QString::number(context.current.id));
             Pause(500);
         }},
        {"1.1.5.6",
         [&context, estate] {
             // Passes the estate connection, the common list and the current condominium's id.
             UpdateCommonHazakWithCurrentEstate(estate, context.common, context.current.id);
         }},
        {"1.1.6.1",
         [exec] {
             exec(QStringLiteral("CREATE TABLE IF NOT EXISTS `partner_megj` ("
                                 "`id` int(11) NOT NULL AUTO_INCREMENT, "
                                 "`partner_megj_partner_id` int(11) NOT NULL DEFAULT 0, "
                                 "`partner_megj_jogcim_id` int(11) DEFAULT NULL, "
                                 "`partner_megj_megj` varchar(32) DEFAULT NULL, "
                                 "PRIMARY KEY (`id`), "
                                 "UNIQUE KEY `megj` (`partner_megj_megj`), "
                                 "KEY `partner_id` (`partner_megj_partner_id`))")
                  + kTableOptions);
         }},
        {"1.1.6.3",
         [estate, exec] {
             exec(QStringLiteral("CREATE TABLE IF NOT EXISTS `partner_partnermegj` ("
                                 "`id` int(11) NOT NULL AUTO_INCREMENT, "
                                 "`partner_partnermegj_partner_id` int(11) NOT NULL DEFAULT 0, "
                                 "`partner_partnermegj_jogcim_id` int(11) DEFAULT NULL, "
                                 "`partner_partnermegj_partnermegj` varchar(32) DEFAULT NULL, "
                                 "`partner_partnermegj_trtipus` char(1) DEFAULT 'M', "
                                 "PRIMARY KEY (`id`), "
                                 "UNIQUE KEY `megj` (`partner_partnermegj_partnermegj`,`partner_partnermegj_trtipus`), "
                                 "KEY `partner_id` (`partner_partnermegj_partner_id`))")
                  + kTableOptions);
             // The identification rules learn the direction of the transaction.
             TryEach(estate,
                     {QStringLiteral("ALTER TABLE partner_bankszla ADD COLUMN partner_bankszla_trtipus CHAR(1) default 'M', "
                                     "ADD COLUMN partner_bankszla_jogcim_id int(11) default NULL, DROP INDEX bankszlsz, "
                                     "ADD UNIQUE KEY `bankszlsz` (`partner_bankszla_bankszlsz`,`partner_bankszla_trtipus`,"
                                     "`partner_bankszla_torolve`);"),
                      QStringLiteral("ALTER TABLE partner_megj ADD COLUMN partner_megj_trtipus CHAR(1) default 'M', "
                                     "DROP INDEX megj, ADD UNIQUE KEY `megj` (`partner_megj_megj`, `partner_megj_trtipus`);"),
                      QStringLiteral("ALTER TABLE partner_tranzakcio ADD COLUMN partner_tranzakcio_trtipus CHAR(1) default 'M', "
                                     "DROP INDEX partner_tranzakcio_szoveg, ADD UNIQUE KEY `tranzakcio` "
                                     "(`partner_tranzakcio_szoveg`, `partner_tranzakcio_trtipus`, `partner_tranzakcio_torolve`);")});
         }},
        {"1.1.7.4",
         [exec] {
             exec(QStringLiteral("ALTER TABLE pforgfej ADD COLUMN IF NOT EXISTS pforgfej_ref INT(11) DEFAULT NULL;"));
             // Generated vouchers kept their statement's reference in the external number ("_B_" + id).
             exec(QStringLiteral("UPDATE pforgfej SET pforgfej_ref=SUBSTRING(pforgfej_ebsz FROM 4), pforgfej_ebsz=NULL "
                                 "WHERE pforgfej_ebsz LIKE ?"),
                  {QStringLiteral("\\_B\\_%")});
         }},
        {"1.1.7.6", [exec] { exec(QStringLiteral("ALTER TABLE kozoskoltseg ADD COLUMN IF NOT EXISTS kozoskoltseg_ref INT(11) DEFAULT NULL;")); }},
        {"1.1.7.7",
         [exec] {
             // Moves items from title 40 to 71 and from 65 to 70. The two updates do not
             // interfere, because neither target is the other's source.
             exec(QStringLiteral("UPDATE pforgtet SET pforgtet_jogcim_id=71 WHERE pforgtet_jogcim_id=40;"));
             exec(QStringLiteral("UPDATE pforgtet SET pforgtet_jogcim_id=70 WHERE pforgtet_jogcim_id=65;"));
         }},
        {"1.1.7.8",
         [exec] {
             exec(QStringLiteral("ALTER TABLE jogcim ADD COLUMN IF NOT EXISTS jogcim_csekkdij_datum datetime default NULL, "
                                 "ADD COLUMN IF NOT EXISTS jogcim_csekkdij_1 int(11) default 0, "
                                 "ADD COLUMN IF NOT EXISTS jogcim_csekkdij_2 int(11) default 0;"));
         }},
        {"1.1.7.9",
         [exec] {
             exec(QStringLiteral("ALTER TABLE jogcim ADD COLUMN IF NOT EXISTS jogcim_csekkdij_nev VARCHAR(60) default NULL;"));
             // Fee names for titles 11, 12 and 13.
             const QList<QPair<int, QString>> fees = {{11, QStringLiteral("Banki befiz. díja")},
                                                      {12, QStringLiteral("Postai befiz. díja")},
                                                      {13, QStringLiteral("Kp. befiz. díja")}};
             for (const auto &[id, name] : fees)
                 exec(QStringLiteral("UPDATE jogcim SET jogcim_csekkdij_nev = ? WHERE jogcim_id = ?"), {name, id});
         }},
        {"1.1.8.2",
         [&context, estate] {
             MoveDueDateSettings(context.common, context.current.db, estate, context.settings);
         }},
        {"1.1.8.5",
         [estate, exec] {
             RenameTitle(estate, QStringLiteral("Lift havi karbantartása"), QStringLiteral("Lift havi karbantartása, javítása"));
             // Moves this title under parent 77 at position 15. The insert below has no duplicate
             // check, so a rerun adds the new title again.
             exec(QStringLiteral("UPDATE jogcim SET jogcim_eszintid=77, jogcim_sorrend=15 WHERE jogcim_nev = ?"),
                  {QStringLiteral("Liftmentés ügyeleti díja")});
             exec(QStringLiteral("INSERT INTO jogcim (jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend) VALUES (2, 77, ?, 20)"),
                  {QStringLiteral("Kamera, vészjelző, riasztó üzemeltetése")});
         }},
        {"1.1.8.6",
         [exec] {
             // Rebuilds the unique key with torolve before trtipus. DROP INDEX fails if the index
             // is missing.
             exec(QStringLiteral("ALTER TABLE partner_tranzakcio DROP INDEX tranzakcio, ADD UNIQUE KEY `tranzakcio` "
                                 "(`partner_tranzakcio_szoveg`,`partner_tranzakcio_torolve`,`partner_tranzakcio_trtipus`);"));
         }},
        {"1.1.9.4", [estate] { RenameTitle(estate, QStringLiteral("Megtakarítás. Bank"), QStringLiteral("Megtakarítás, Bank")); }},
        {"1.2.0.7",
         [estate, exec] {
             RenameTitle(estate, QStringLiteral("Lift havi karbantartása, javítása"), QStringLiteral("Lift karbantartása, javítása"));
             exec(QStringLiteral("DROP TABLE IF EXISTS cegadat;"));
         }},
        {"1.2.0.9",
         [&context] {
             // Reads the configuration database, then writes the common list's row for the current
             // condominium.
             MoveLastExportTime(context.config, context.common,
                                context.current.id);
         }},
        {"1.2.1.1", [estate] { SetEstateParam(estate, QStringLiteral("common_expense_footnote"), QStringLiteral("")); }},
        {"1.2.2.3",
         [exec] {
             exec(QStringLiteral("ALTER TABLE albetetek ADD COLUMN IF NOT EXISTS albetet_hrsz VARCHAR(32) default NULL;"));
             Pause(500);
         }},
        {"1.2.2.8",
         [estate, exec] {
             // The two built-in partners of the bank statement.
             exec(QStringLiteral("INSERT INTO partner (partner_nev, partner_jogcim_id, partner_tip_id) VALUES (?, 12, 2), (?, 4, 2)"),
                  {QStringLiteral("Postai csekkbefizetések"), QStringLiteral("Ismeretlen banki befizetések")});
             RenameTitle(estate, QStringLiteral("Átvezetés másik üzemeltetési szla.-ról"), QStringLiteral("Átvezetés másik számláról"));
             RenameTitle(estate, QStringLiteral("Átvezetés másik üzemeltetési szla.-ra"), QStringLiteral("Átvezetés másik számlára"));
             Pause(500);
         }},
        {"1.2.2.9",
         [exec] {
             // Touches only money account 1, and only while its identifier is empty.
             exec(QStringLiteral("UPDATE penzeszkozok SET penzeszkoz_azonosito='1' WHERE penzeszkoz_id=1 AND penzeszkoz_azonosito='';"));
             Pause(500);
         }},
        {"1.2.3.5",
         [estate, exec] {
             exec(QStringLiteral("ALTER TABLE kozoskoltseg MODIFY kozoskoltseg_kottipus SMALLINT;"));
             // Each name is added as a charge item of kind 4, with no duplicate check.
             for (const char *name : {"Felszólító levél díja", "FMH díj", "Ügyvédi munkadíj", "Végrehajtási díj",
                                      "Végrehajtási díjelőleg", "Földhivatali költség"})
                 AddChargeItem(estate, QString::fromUtf8(name), 4);
             // Removes zero-amount rows whose kozoskoltseg_kottipus is above 2; rows of types 1
             // and 2 are kept even at zero.
             exec(QStringLiteral("DELETE FROM kozoskoltseg WHERE (kozoskoltseg_osszeg=0) AND (kozoskoltseg_kottipus>2);"));
             Pause(500);
         }},
        {"1.2.3.8",
         [exec] {
             exec(QStringLiteral("CREATE TABLE IF NOT EXISTS hatarozat ("
                                 "`id` int(11) NOT NULL AUTO_INCREMENT, "
                                 "`hatarozat_nev` varchar(20) NOT NULL, "
                                 "`hatarozat_erv_kezd` date DEFAULT NULL, "
                                 "`hatarozat_szoveg` varchar(150) DEFAULT NULL, "
                                 "`hatarozat_torolve` timestamp NULL DEFAULT NULL, "
                                 "PRIMARY KEY (`id`))")
                  + kTableOptions);
         }},
        {"1.2.3.9",
         [exec] {
             exec(QStringLiteral("ALTER TABLE hatarozat "
                                 "ADD COLUMN IF NOT EXISTS kozgyules_idopontja date DEFAULT NULL, "
                                 "ADD COLUMN IF NOT EXISTS hatarozat_szama varchar(15) DEFAULT NULL, "
                                 "ADD COLUMN IF NOT EXISTS jelenlevok smallint DEFAULT NULL, "
                                 "ADD COLUMN IF NOT EXISTS jelenlevok_igen smallint DEFAULT NULL, "
                                 "ADD COLUMN IF NOT EXISTS jelenlevok_nem smallint DEFAULT NULL, "
                                 "ADD COLUMN IF NOT EXISTS jelenlevok_tartozkodott smallint DEFAULT NULL, "
                                 "ADD COLUMN IF NOT EXISTS vegrehajtas varchar(150) DEFAULT NULL;"));
         }},
        {"1.2.4.6",
         [exec] {
             // Title 105 is soft-deleted by a timestamp. The fixed ids 51 to 53 with INSERT IGNORE
             // keep a rerun from duplicating the new titles.
             exec(QStringLiteral("UPDATE jogcim SET jogcim_torolve=NOW() WHERE jogcim_id=105;"));
             exec(QStringLiteral("UPDATE jogcim SET jogcim_sorrend=2 WHERE jogcim_id=22;"));
             exec(QStringLiteral("INSERT IGNORE INTO jogcim (jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend) "
                                 "VALUES (51, 2, 40, ?, 10), (52, 2, 65, ?, 10), (53, 2, 21, ?, 1)"),
                  {QStringLiteral("Átvezetés LTP számlára"), QStringLiteral("Átvezetés LTP számláról"),
                   QStringLiteral("Állami támogatás")});
         }},
        {"1.2.4.7",
         [exec] { exec(QStringLiteral("ALTER TABLE hatarozat MODIFY hatarozat_szoveg VARCHAR(400), MODIFY vegrehajtas VARCHAR(200);")); }},
        {"1.2.4.8",
         [exec] {
             exec(QStringLiteral("UPDATE jogcim SET jogcim_nev = ? WHERE jogcim_id=38;"), {QStringLiteral("Banki fizetett kamatok")});
             // Renames title 75 and moves it under parent 65 at position 10. Its counterpart 39 is
             // added under 40, with INSERT IGNORE keeping it single.
             exec(QStringLiteral("UPDATE jogcim SET jogcim_nev = ?, jogcim_eszintid=65, jogcim_sorrend=10 WHERE jogcim_id=75;"),
                  {QStringLiteral("Átvezetés Hitelszámláról (Hitelfelvétel)")});
             exec(QStringLiteral("INSERT IGNORE INTO jogcim (jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend) "
                                 "VALUES (39, 2, 40, ?, 15)"),
                  {QStringLiteral("Átvezetés Hitelszámlára (Hiteltörlesztés)")});
         }},
        {"1.2.5.5",
         [exec] {
             exec(QStringLiteral("CREATE TABLE IF NOT EXISTS meghatalmazott ("
                                 "`id` int(11) NOT NULL AUTO_INCREMENT, "
                                 "`meghatalmazott_partner_id` int(11) NOT NULL DEFAULT 0, "
                                 "`meghatalmazott_albetet_id` int(11) NOT NULL DEFAULT 0, "
                                 "`meghatalmazott_tulajhanyad` decimal(7,2) NOT NULL DEFAULT 0.00, "
                                 "`meghatalmazott_torolve` timestamp NULL DEFAULT NULL, "
                                 "`meghatalmazott_ervkezd` date DEFAULT NULL, "
                                 "`meghatalmazott_ervvege` date DEFAULT NULL, "
                                 "PRIMARY KEY (`id`))")
                  + kTableOptions);
         }},
        {"1.2.9.2",
         [exec] {
             // Soft-deletes only the top-level title of that name (jogcim_szint 0); same-named
             // titles at other levels stay.
             exec(QStringLiteral("UPDATE jogcim SET jogcim_torolve=NOW() WHERE jogcim_nev = ? AND jogcim_szint=0;"),
                  {QStringLiteral("Átvezetés")});
         }},
        // The opening balance is money: kept exact.
        {"1.3.1.0",
         [exec] { exec(QStringLiteral("ALTER TABLE penzeszkozok MODIFY penzeszkoz_nyito DECIMAL(15,2) NOT NULL DEFAULT 0;")); }},
        {"1.3.1.1", [exec] { exec(QStringLiteral("DELETE from jogcim WHERE (jogcim_eszintid=97) OR (jogcim_eszintid=25);")); }},
        {"1.3.1.2", [estate] { AddChargeItem(estate, QStringLiteral("Nyitóegyenleg"), 3); }},
        {"1.3.2.1",
         [exec] { exec(QStringLiteral("ALTER TABLE hatarozat MODIFY hatarozat_szoveg VARCHAR(800), MODIFY hatarozat_szama VARCHAR(20);")); }},
        {"1.3.2.3",
         [&context, estate] {
             // Passes the estate connection, the common list and the current condominium's id.
             UpdateCommonHazakWithBalanceOfCurrentEstate(estate, context.common, context.current.id);
         }},
        {"1.3.3.0",
         [exec] {
             exec(QStringLiteral("CREATE TABLE IF NOT EXISTS kktg_leoszt ("
                                 "`id` int(11) NOT NULL AUTO_INCREMENT, "
                                 "`kktg_leoszt_leoszt_num` int(11) NOT NULL, "
                                 "`kktg_leoszt_ervkezd` date DEFAULT NULL, "
                                 "`kktg_leoszt_ervvege` date DEFAULT NULL, "
                                 "`kktg_leoszt_tetel_id` int(11) NOT NULL, "
                                 "`kktg_leoszt_leoszt_arany_id` int(11) NOT NULL, "
                                 "`kktg_leoszt_arany` decimal(7,2) NOT NULL DEFAULT 0.00, "
                                 "`kktg_leoszt_arany_torolve` timestamp NULL DEFAULT NULL, "
                                 "PRIMARY KEY (`id`))")
                  + kTableOptions);
         }},
        {"1.3.4.2", [estate] { DeleteOrphanOwnerCostItems(estate); }},
        {"1.3.4.3",
         [exec] {
             // One live mailing address per partner: the oldest stays.
             exec(QStringLiteral("UPDATE partner_cimek SET partner_cimek_torolve=NOW() "
                                 "WHERE partner_cimek_torolve IS NULL AND partner_cimek_cimtip_id=2 AND partner_cimek.id NOT IN ("
                                 " SELECT min_id FROM ("
                                 "  SELECT partner_cimek_partner_id, MIN(id) as min_id FROM partner_cimek"
                                 "  WHERE partner_cimek_torolve IS NULL AND partner_cimek_cimtip_id=2"
                                 "  GROUP BY partner_cimek_partner_id) as D);"));
         }},
        {"1.3.4.7",
         [exec] {
             // A partner whose live addresses are all home addresses gets its first one as mailing address.
             exec(QStringLiteral("UPDATE partner_cimek SET partner_cimek_cimtip_id=2 WHERE partner_cimek.id IN ("
                                 " SELECT MIN(id) FROM ("
                                 "  SELECT MIN(id) AS id, partner_cimek_partner_id as p_id, max(partner_cimek_cimtip_id) as M"
                                 "  from partner_cimek WHERE partner_cimek_torolve IS NULL"
                                 "  GROUP BY partner_cimek_partner_id) AS x WHERE x.M=1 GROUP BY p_id);"));
         }},
        {"1.3.5.7",
         [estate] {
             // Three independent renames; each one applies only where the old name is still
             // present.
             RenameTitle(estate, QStringLiteral("Adózott bérleti díjas bevételek"), QStringLiteral("Bérleti díjbevételek"));
             RenameTitle(estate, QStringLiteral("Gondnoki bérjárulékok"), QStringLiteral("Bérjárulékok"));
             RenameTitle(estate, QStringLiteral("Helyi adó"), QStringLiteral("Adók"));
         }},
        {"1.3.6.5",
         [exec] { exec(QStringLiteral("ALTER TABLE hatarozat MODIFY hatarozat_nev VARCHAR(250) NOT NULL, MODIFY hatarozat_szama VARCHAR(50);")); }},
    };
}

} // namespace

void UpgradeEstateDatabase(const EstateUpgradeContext &context, const QString &target)
{
    const upgrade::DatabaseKind kind = upgrade::EstateKind();
    const QSqlDatabase estate = context.estate;
    bool legacy = false;
    try {
        // A missing version table marks a legacy database, which is repaired before its version is
        // read.
        legacy = !upgrade::TableExists(estate, kind.table);
    } catch (const db::DbError &) {
        upgrade::EndUnreadable(context.estateServer, kind);
    }
    if (legacy)
        RepairLegacyEstateDatabase(estate, context.current);

    // A condominium without the row counts as the oldest version.
    QString stored = QStringLiteral("0.0.0.0");
    try {
        // An empty result keeps the default of 0.0.0.0.
        if (const std::optional<QString> value = upgrade::ReadStoredVersion(estate, kind.table))
            stored = *value;
    } catch (const db::DbError &) {
        upgrade::EndUnreadable(context.estateServer, kind);
    }
    upgrade::EndIfNewer(stored, kind);
    // Runs after the version check and before any step.
    storage::ConvertShowingProgress(estate, storage::BookKind::Estate);
    upgrade::RunSteps(estate, kind.table, stored, target, EstateSteps(context));
    // Called after RunSteps returns, so it sees the tables the steps created.
    EnsureEstateIndexes(estate);
}
