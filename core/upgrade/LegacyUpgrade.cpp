/*
 * Brings databases of the older program generation up to where the step tables take over. The
 * common database gets its fixed tables and rows, and then its key/value table. The condominium
 * database first runs its own short step list, keyed by the "dbver" row of parameterek. It then
 * carries one value into its new key/value table and drops the old tables. Both repairs finish
 * with upgrade::RecordVersion. That call only updates rows, so it depends on CreateKeyValueTable
 * having inserted the two version rows.
 */
#include "core/upgrade/Upgrades.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/platform/ProgramEnd.h"
#include "core/platform/ProgramValues.h"
#include "core/upgrade/UpgradeSteps.h"

#include <QSqlQuery>

// Databases of the older program generation keep no key/value table. Their repair
// brings them to version 1.0.4.1, the first version the step tables start from, and
// records exactly that: a repair cut short leaves the database to be repaired again,
// and steps cut short resume at the step after the last one recorded.

namespace {

// Appended to every CREATE TABLE here, so each new table gets the same engine and character set.
const QString kTableOptions = QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=latin2");
// Written as the database version both when the key/value table is created and again by
// RecordVersion; the step tables start above it.
const QString kRepairedVersion = QStringLiteral("1.0.4.1");

// Creates the key/value table with its first rows. A failure leaves no table behind,
// so the repair runs again at the next start.
void CreateKeyValueTable(const QSqlDatabase &database, const QString &table, const QString &idColumn,
                         const QString &idColumnType, const QList<QPair<QString, QString>> &moreRows)
{
    // The CREATE stands outside the try: if it fails there is nothing to drop, and the exception
    // goes straight up. %2 is both the id column and the primary key.
    db::Exec(database, QStringLiteral("CREATE TABLE %1 ("
                                      "%2 %3 NOT NULL AUTO_INCREMENT, "
                                      "`bucket_name` varchar(50) NOT NULL DEFAULT '', "
                                      "`bucket_value` varchar(255) DEFAULT NULL, "
                                      "PRIMARY KEY (%2))")
                               .arg(db::QuoteName(table), db::QuoteName(idColumn), idColumnType)
                           + kTableOptions);
    // From here on the table exists, so any failed insert must drop it before rethrowing; a
    // half-filled table would otherwise pass for a finished repair.
    try {
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, bucket_name, bucket_value) VALUES (?, ?, ?)")
                                   .arg(db::QuoteName(table), db::QuoteName(idColumn));
        // Rows 1 and 2 must exist because RecordVersion only updates rows by name and never
        // inserts them.
        db::Exec(database, insert, {1, QStringLiteral("Omnar_version"), ProgramVersion()});
        db::Exec(database, insert, {2, QStringLiteral("Omnar_database_version"), kRepairedVersion});
        // The creation time comes from the server's clock, formatted as text inside the SQL, so
        // this insert takes no parameters.
        db::Exec(database,
                 QStringLiteral("INSERT INTO %1 (%2, bucket_name, bucket_value) "
                                "VALUES (3, 'Omnar_database_created', DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s'))")
                     .arg(db::QuoteName(table), db::QuoteName(idColumn)));
        // Extra rows take ids after the three fixed ones: the single row the condominium repair
        // passes gets id 4.
        int id = 4;
        for (const auto &[name, value] : moreRows)
            db::Exec(database, insert, {id++, name, value});
    } catch (...) {
        db::Exec(database, QStringLiteral("DROP TABLE IF EXISTS %1").arg(db::QuoteName(table)));
        throw;
    }
}

// A whole number from the legacy parameter table, or the fallback when there is none.
QString WholeNumberText(const QVariant &value, int fallback)
{
    // A missing or NULL value gives the fallback as text, e.g. 2 gives "2".
    if (!value.isValid() || value.isNull())
        return QString::number(fallback);
    bool ok = false;
    // Integer text parses after trimming, so " 3 " gives "3". Anything else is read as a double
    // and truncated toward zero: "2.7" gives "2", and text that is no number gives "0".
    const qint64 whole = value.toString().trimmed().toLongLong(&ok);
    return QString::number(ok ? whole : static_cast<qint64>(value.toDouble()));
}

// Like upgrade::Step, but the action gets the connection, and there is no pause after recording.
struct LegacyStep {
    const char *version;
    std::function<void(const QSqlDatabase &)> action;
};

// Built once on first call and kept in ascending version order, because UpdateLegacyEstateDatabase
// records each step's version as it finishes and later resumes above it.
const std::vector<LegacyStep> &LegacySteps()
{
    static const std::vector<LegacyStep> steps = {
        {"1.0.1.2",
         [](const QSqlDatabase &estate) {
             // IF NOT EXISTS lets the step run again on a database where the column was added but
             // the version was not yet recorded.
             db::Exec(estate, QStringLiteral("ALTER TABLE penzeszkozok "
                                             "ADD COLUMN IF NOT EXISTS penzeszkoz_nyito DECIMAL(12,2) NOT NULL DEFAULT 0"));
         }},
        {"1.0.2.4",
         [](const QSqlDatabase &estate) {
             db::Exec(estate, QStringLiteral("ALTER TABLE albetetek "
                                             "ADD COLUMN IF NOT EXISTS albetet_vizora tinyint(3) NOT NULL DEFAULT 0 AFTER albetet_legkobm"));
         }},
        {"1.0.2.6",
         [](const QSqlDatabase &estate) {
             // Ownership periods get their bounds; every existing one starts in 2013.
             db::Exec(estate, QStringLiteral("ALTER TABLE partner_albetet "
                                             "ADD COLUMN IF NOT EXISTS partner_albetet_ervkezd date NULL, "
                                             "ADD COLUMN IF NOT EXISTS partner_albetet_ervvege date NULL"));
             // No WHERE, so every row gets the start date; the end column stays NULL, which the
             // next step reads as a period still open.
             db::Exec(estate, QStringLiteral("update partner_albetet set partner_albetet_ervkezd='2013-01-01'"));
         }},
        {"1.0.2.7",
         [](const QSqlDatabase &estate) {
             // Money movements learn their unit: the one the partner owned on the item's date.
             db::Exec(estate, QStringLiteral("ALTER TABLE pforgtet "
                                             "ADD COLUMN IF NOT EXISTS pforgtet_albetet_id int(11) NULL AFTER pforgtet_partner_id"));
             db::Exec(estate, QStringLiteral("update pforgtet set pforgtet_albetet_id=(select partner_albetet_albetet_id "
                                             "from partner_albetet where partner_albetet_partner_id=pforgtet_partner_id "
                                             "and partner_albetet_ervkezd<=pforgtet_datum and (partner_albetet_ervvege>=pforgtet_datum "
                                             "or partner_albetet_ervvege is null) limit 1)"));
         }},
        {"1.0.3.0",
         [](const QSqlDatabase &estate) {
             db::Exec(estate, QStringLiteral("ALTER TABLE partner ADD COLUMN IF NOT EXISTS partner_torolve timestamp NULL DEFAULT NULL"));
         }},
        {"1.0.3.1",
         [](const QSqlDatabase &estate) {
             // Counts the root rows by stepping through the result. The extra root row is inserted
             // only while fewer than three exist, so a rerun after three are present adds nothing.
             QSqlQuery roots = db::Exec(estate, QStringLiteral("select * from jogcim where jogcim_szint=0"));
             int count = 0;
             while (roots.next())
                 ++count;
             if (count < 3)
                 db::Exec(estate, QStringLiteral("insert into jogcim set jogcim_szint=0, jogcim_eszintid=0, jogcim_nev=?, jogcim_sorrend=3"),
                          {QStringLiteral("Átvezetés")});
         }},
    };
    return steps;
}

// Only updates; UpdateLegacyEstateDatabase inserts the dbver row when it is missing, before any
// step runs.
void WriteDbver(const QSqlDatabase &estate, const QString &version)
{
    db::Exec(estate, QStringLiteral("UPDATE parameterek SET parameter_ertek_szoveg = ? WHERE parameter_nev = 'dbver'"), {version});
}

} // namespace

// Each statement survives a rerun after an interruption: drops use IF EXISTS, creates use IF NOT
// EXISTS, and the fixed rows use INSERT IGNORE with set ids.
void RepairLegacyCommonDatabase(const QSqlDatabase &common)
{
    db::Exec(common, QStringLiteral("DROP TABLE IF EXISTS kozos_param;"));
    db::Exec(common, QStringLiteral("CREATE TABLE IF NOT EXISTS unnepnapok ("
                                    "`Id` int(6) unsigned NOT NULL AUTO_INCREMENT, "
                                    "`datum` date DEFAULT NULL, "
                                    "`szoveg` varchar(80) DEFAULT NULL, "
                                    "PRIMARY KEY (`Id`))")
                         + kTableOptions);
    const QString newYear = QStringLiteral("Újév");
    // The fixed ids make INSERT IGNORE skip rows already present; the same text fills all five
    // placeholders.
    db::Exec(common, QStringLiteral("INSERT IGNORE INTO unnepnapok (Id, datum, szoveg) VALUES "
                                    "(1, '2011-01-01', ?), (2, '2012-01-01', ?), (3, '2013-01-01', ?), "
                                    "(4, '2014-01-01', ?), (5, '2015-01-01', ?)"),
             {newYear, newYear, newYear, newYear, newYear});
    db::Exec(common, QStringLiteral("CREATE TABLE IF NOT EXISTS penzeszkoztip ("
                                    "`penzeszkoztip_id` int(11) NOT NULL AUTO_INCREMENT, "
                                    "`penzeszkoztip_nev` varchar(32) DEFAULT NULL, "
                                    "`penzeszkoztip_jel` char(1) DEFAULT '', "
                                    "PRIMARY KEY (`penzeszkoztip_id`), "
                                    "KEY `penzeszkoztip_jel` (`penzeszkoztip_jel`))")
                         + kTableOptions);
    db::Exec(common, QStringLiteral("INSERT IGNORE INTO penzeszkoztip (penzeszkoztip_id, penzeszkoztip_nev, penzeszkoztip_jel) "
                                    "VALUES (1, 'Bank', 'B'), (2, ?, 'P')"),
             {QStringLiteral("Pénztár")});
    db::Exec(common, QStringLiteral("DROP TABLE IF EXISTS menu;"));
    // The key/value table comes last: once it is there, the repair is done.
    CreateKeyValueTable(common, QStringLiteral("common_param"), QStringLiteral("id"), QStringLiteral("int(5)"), {});
    // Writes the same version the table was created with, refreshes Omnar_version, and waits a
    // second.
    upgrade::RecordVersion(common, QStringLiteral("common_param"), kRepairedVersion);
}

void UpdateLegacyEstateDatabase(const QSqlDatabase &estate, const CurrentEstateValues &current)
{
    if (!upgrade::TableExists(estate, QStringLiteral("parameterek"))) {
        throw ProgramEnd({ErrorNotice(QStringLiteral("Kritikus hiba: nem sikerült megnyitni az adatbázist!\r\nAdatbázis: ")
                                      + current.db + QStringLiteral("\r\nNév: ") + current.name)});
    }
    QString version = QStringLiteral("0.0.0.0");
    db::RowReader row(
        db::Exec(estate, QStringLiteral("SELECT parameter_ertek_szoveg FROM parameterek WHERE parameter_nev = 'dbver'")));
    if (row.next())
        version = row.text("parameter_ertek_szoveg");
    else
        db::Exec(estate, QStringLiteral("INSERT INTO parameterek (parameter_nev, parameter_ertek_szoveg) VALUES ('dbver', ?)"), {version});

    // Each step is recorded in "dbver" as it completes, like the later steps.
    for (const LegacyStep &step : LegacySteps()) {
        const QString stepVersion = QString::fromLatin1(step.version);
        if (!VersionLess(version, stepVersion))
            continue;
        step.action(estate);
        WriteDbver(estate, stepVersion);
    }
    // Afterwards dbver holds the program's version, not the last step's.
    WriteDbver(estate, ProgramVersion());
}

void RepairLegacyEstateDatabase(const QSqlDatabase &estate, const CurrentEstateValues &current)
{
    // Must come before the read below and the drops further down: the steps need parameterek, and
    // jogcim_szint is read from it.
    UpdateLegacyEstateDatabase(estate, current);
    // Carries the jogcim_szint number over as claim_level, or 2 when that value reads as invalid
    // or NULL.
    const QString claimLevel = WholeNumberText(
        db::Scalar(estate, QStringLiteral("SELECT parameter_ertek_szam FROM parameterek WHERE parameter_nev = 'jogcim_szint'")), 2);
    CreateKeyValueTable(estate, QStringLiteral("estate_param"), QStringLiteral("Id"), QStringLiteral("int(11)"),
                        {{QStringLiteral("claim_level"), claimLevel}});
    // Dropped only after the key/value table holds claim_level, since parameterek is among these
    // tables.
    for (const char *table : {"parameterek", "irszam", "unnepnapok", "arfolyam", "menu", "penzeszkoztip"})
        db::Exec(estate, QStringLiteral("DROP TABLE IF EXISTS %1;").arg(QLatin1String(table)));
    // The version row already holds this value from its creation; this call also refreshes
    // Omnar_version and waits a second.
    upgrade::RecordVersion(estate, QStringLiteral("estate_param"), kRepairedVersion);
}
