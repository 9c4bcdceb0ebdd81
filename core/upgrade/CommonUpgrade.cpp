/*
 * Brings the installation's common database up to the program's version. UpdateCommonDatabase
 * repairs a legacy database that lacks the version table, reads the stored version and stops on a
 * newer or unreadable one. It then converts storage, and RunSteps applies the CommonSteps that lie
 * between the stored version and the target. Several steps change the hazak table and then cascade
 * the same version into every live condominium database, which the data module opens as the
 * current estate one at a time.
 */
#include "core/upgrade/Upgrades.h"

#include "core/platform/Clock.h"
#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/db/EstateList.h"
#include "core/db/StorageConversion.h"
#include "core/platform/ProgramEnd.h"
#include "core/upgrade/UpgradeSteps.h"


#include <optional>
#include <stdexcept>

namespace {

// Condominiums numbered by hand in the early days (identifiers below 100000) get
// identifiers of the generator, in the order of their database names. Their database
// names and the "estate_id" rows inside them stay as they were.
void RenumberEstates(const QSqlDatabase &common, bool demoMode)
{
    constexpr int kMaxFailedWrites = 30;
    QList<qint64> oldIds;
    // Rows come in database-name order, so the old identifiers are renumbered in that order.
    db::RowReader rows(db::Exec(common, QStringLiteral("SELECT haz_id FROM hazak ORDER BY haz_section_nev")));
    while (rows.next())
        if (rows.integer("haz_id") < 100000)
            oldIds << rows.integer("haz_id");

    std::optional<qint64> assigned; // the identifier given just before
    for (const qint64 oldId : oldIds) {
        // Each failed update waits 100 ms and retries with a fresh identifier; failures counts
        // them per condominium, and the 31st failure throws with both identifiers.
        for (int failures = 0;;) {
            qint64 newId = NewEstateId(demoMode);
            // Keeps the new identifiers strictly increasing in list order: if 500 was given last
            // and the generator returns 480, 501 is used.
            if (assigned && newId <= *assigned)
                newId = *assigned + 1;
            try {
                db::Exec(common, QStringLiteral("UPDATE hazak SET haz_id = ? WHERE haz_id = ?"), {newId, oldId});
            } catch (const db::DbError &) {
                Pause(100);
                if (++failures > kMaxFailedWrites)
                    throw std::runtime_error(QStringLiteral("Nem sikerült új id-t generálni! Régi id: %1, új id: %2")
                                                 .arg(oldId)
                                                 .arg(newId)
                                                 .toStdString());
                continue;
            }
            assigned = newId;
            Pause(100);
            break;
        }
    }
}

// Upgrades every live condominium to version, each opened as the current one in turn.
void Cascade(TdmPartner &dm, const QString &version)
{
    struct Estate {
        QString id, db, name;
    };
    QList<Estate> estates;
    // The whole list is read before any condominium is opened; deleted ones (haz_torolve set) are
    // skipped, and the order is by identifier.
    db::RowReader rows(db::Exec(dm.connection(TdmPartner::dbCommon),
                                QStringLiteral("SELECT haz_id, haz_section_nev, haz_nev FROM hazak WHERE haz_torolve is NULL "
                                               "ORDER BY haz_id")));
    while (rows.next())
        estates.append({rows.text("haz_id"), rows.text("haz_section_nev"), rows.text("haz_nev")});
    for (const Estate &estate : estates) {
        dm.OpenEstateDatabase(estate.id, estate.name, estate.db);
        UpdateCurrentEstateDatabase(dm, version);
        dm.CloseCurrentEstateDatabase();
        Pause(500);
    }
}

std::vector<upgrade::Step> CommonSteps(TdmPartner &dm, Conversation &talk)
{
    const QSqlDatabase common = dm.connection(TdmPartner::dbCommon);
    // common is captured by value, while dm and talk are captured by reference and must outlive
    // the returned steps.
    return {
        {"1.1.3.3",
         [common] {
             db::Exec(common, QStringLiteral("ALTER TABLE hazak MODIFY haz_id BIGINT NOT NULL;"));
             Pause(1000);
         },
         500},
        {"1.1.3.4",
         [common, &dm] {
             // Inserting only when no Omnar_id row exists lets the step run again without creating
             // a duplicate.
             if (db::Scalar(common, QStringLiteral("SELECT COUNT(*) FROM common_param WHERE bucket_name = 'Omnar_id'")).toInt() > 0)
                 return;
             db::Exec(common, QStringLiteral("INSERT INTO common_param (bucket_name, bucket_value) VALUES ('Omnar_id', ?)"),
                      {QString::number(dm.InstallationId)});
         },
         500},
        {"1.1.3.5",
         [common, &dm] {
             db::Exec(common, QStringLiteral("ALTER TABLE hazak MODIFY haz_section_nev VARCHAR(80) NOT NULL;"));
             Pause(500);
             RenumberEstates(common, dm.params.demoMode);
         }},
        {"1.1.5.6",
         [common, &dm] {
             db::Exec(common, QStringLiteral("ALTER TABLE hazak ADD COLUMN IF NOT EXISTS haz_ossz_m2 int(11) default NULL, "
                                             "ADD COLUMN IF NOT EXISTS haz_ossz_albetet int(11) default NULL, "
                                             "ADD COLUMN IF NOT EXISTS haz_info1 int(11) default NULL;"));
             Pause(1000);
             Cascade(dm, QStringLiteral("1.1.5.6"));
         },
         500},
        {"1.2.0.9",
         [common, &dm] {
             db::Exec(common, QStringLiteral("ALTER TABLE hazak ADD COLUMN IF NOT EXISTS haz_last_webexport DATETIME default NULL;"));
             Pause(1000);
             Cascade(dm, QStringLiteral("1.2.0.9"));
         }},
        {"1.3.2.3",
         [common, &dm, &talk] {
             // Columns already there mean an earlier run of this step was cut short: say so, and go on.
             try {
                 db::Exec(common, QStringLiteral("ALTER TABLE hazak ADD COLUMN haz_uz_egyenleg int(11) default 0, "
                                                 "ADD COLUMN haz_pt_egyenleg int(11) default 0;"));
             } catch (const db::DbError &) {
                 talk.tell(InfoNotice(QStringLiteral("Félbemaradt frissítés(?) (1174). A program a frissíti az adatbázisokat, "
                                                     "kérem ne zárja be a programot!!!")));
             }
             Pause(1000);
             // A condominium that fails leaves the rest of the list for its next opening.
             try {
                 Cascade(dm, QStringLiteral("1.3.2.3"));
             } catch (const ProgramEnd &) {
                 throw;
             } catch (const std::exception &) {
                 dm.CloseCurrentEstateDatabase();
                 talk.tell(InfoNotice(QStringLiteral("Hiba a frissités közben (1175) de a munkát folytatjuk!")));
             }
         },
         500},
    };
}

} // namespace

void UpdateCommonDatabase(TdmPartner &dm, const QString &target, Conversation &talk)
{
    const upgrade::DatabaseKind kind = upgrade::CommonKind();
    const QSqlDatabase common = dm.connection(kind.component);
    bool legacy = false;
    try {
        // A missing version table marks a legacy database, which must be repaired before its
        // version can be read.
        legacy = !upgrade::TableExists(common, kind.table);
    } catch (const db::DbError &) {
        upgrade::EndUnreadable(dm.settingsOf(kind.component), kind);
    }
    if (legacy)
        RepairLegacyCommonDatabase(common);

    std::optional<QString> stored;
    try {
        stored = upgrade::ReadStoredVersion(common, kind.table);
    } catch (const db::DbError &) {
        upgrade::EndUnreadable(dm.settingsOf(kind.component), kind);
    }
    // A readable table with no stored version is treated like an unreadable database.
    if (!stored)
        upgrade::EndUnreadable(dm.settingsOf(kind.component), kind);
    upgrade::EndIfNewer(*stored, kind);
    // Storage is converted before any step runs, so the steps work on the converted tables.
    storage::ConvertShowingProgress(common, storage::BookKind::Common);
    // CommonSteps is built here, so its steps capture this dm and this talk, which both live for
    // the whole call.
    upgrade::RunSteps(common, kind.table, *stored, target, CommonSteps(dm, talk));
}
