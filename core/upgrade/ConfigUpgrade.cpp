/*
 * Brings the configuration database up to a target version. UpdateConfigDatabase reads the stored
 * version and sends an unreadable or missing one to EndUnreadable. It then calls EndIfNewer,
 * converts storage, and passes the version-tagged steps from ConfigSteps to RunSteps. A step
 * either alters configuration tables, downloads the updater, or rewrites the "upgrade" section of
 * the updater's zirozaz.ini through WriteUpdaterSettings. The key lists for that section are built
 * with Server1, Server2 and Both.
 */
#include "core/upgrade/Upgrades.h"

#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "core/db/StorageConversion.h"
#include "core/platform/IniFile.h"
#include "core/update/UpdateDownloads.h"
#include "core/upgrade/UpgradeSteps.h"
#include "core/platform/pswcrypt.h"

#include <stdexcept>
#include <utility>

namespace {

// The update servers and their accounts.
const char *const kHost1 = "ftp1.omnar.example.org";
const char *const kHost2 = "ftp2.omnar.example.org";
const char *const kHost3 = "ftp3.omnar.example.org";
const char *const kHost4 = "ftp4.omnar.example.org";
const char *const kHost5 = "ftp5.omnar.example.org";
const char *const kUser1 = "omnarupd";
const char *const kUser2 = "omnarftp";
const char *const kUser3 = "omnarmirror";
const char *const kPassword1 = "Tomb4429";
const char *const kPassword2 = "Xq5Lr0+mNf3V";
const char *const kPassword3 = "Zorkatuvem8HLQ461pd2Rsb";

// One key of the updater's section "upgrade".
struct UpdaterKey {
    const char *name;
    const char *value;
    // When true, WriteUpdaterSettings passes the value through pswcrypt::Scramble before writing
    // it; host entries use false, user names and passwords use true.
    bool scrambled;
};

using UpdaterKeys = std::vector<UpdaterKey>;

UpdaterKeys Server1(const char *host, const char *user, const char *password)
{
    return {{"FTP_szerver", host, false}, {"FTP_username", user, true}, {"FTP_jelszo", password, true}};
}

// Holds the same three kinds of value as Server1, but under the second slot's key names, each
// ending in 2, so both slots can sit in one section.
UpdaterKeys Server2(const char *host, const char *user, const char *password)
{
    return {{"FTP_szerver2", host, false}, {"FTP_username2", user, true}, {"FTP_jelszo2", password, true}};
}

// first is taken by value and second is appended to it, so the combined list writes the first
// slot's keys before the second's.
UpdaterKeys Both(UpdaterKeys first, const UpdaterKeys &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Writes the keys in the order given into workDir + "zirozaz.ini"; host names plainly,
// user names and passwords scrambled.
void WriteUpdaterSettings(const QString &workDir, const UpdaterKeys &keys)
{
    IniFile ini(workDir + QStringLiteral("zirozaz.ini"));
    for (const UpdaterKey &key : keys) {
        const QByteArray value(key.value);
        ini.writeString(QStringLiteral("upgrade"), QString::fromLatin1(key.name),
                        QString::fromLatin1(key.scrambled ? pswcrypt::Scramble(value) : value));
    }
    // A failed save throws std::runtime_error naming the file, so the calling step ends with an
    // error.
    if (!ini.save())
        throw std::runtime_error(QStringLiteral("Nem sikerült írni: %1").arg(ini.path()).toStdString());
}

std::vector<upgrade::Step> ConfigSteps(TdmPartner &dm, Conversation &talk)
{
    const QSqlDatabase config = dm.connection(TdmPartner::dbConfig);
    auto ini = [&dm](UpdaterKeys keys) {
        // Each call yields a step action that owns its moved key list. dm is held by reference, so
        // it must outlive the returned steps, and WorkDir is read when the step runs, not when the
        // list is built.
        return [&dm, keys = std::move(keys)] { WriteUpdaterSettings(dm.WorkDir, keys); };
    };
    // Shared by three steps; ini takes its list by value, so each of them gets its own copy.
    const UpdaterKeys latestPair = Both(Server1(kHost4, kUser2, kPassword1), Server2(kHost3, kUser2, kPassword1));

    return {
        {"1.1.0.8",
         [config] {
             db::Exec(config, QStringLiteral("ALTER TABLE users ADD COLUMN IF NOT EXISTS Omnar_Id char(30) default NULL, "
                                             "ADD COLUMN IF NOT EXISTS Master char(1) NOT NULL default 'N', "
                                             "ADD COLUMN IF NOT EXISTS Options TINYINT(3) default NULL;"));
         }},
        {"1.1.3.4",
         [config, &dm] {
             // If the row is already present the step ends here, so a repeated run neither renews
             // the id nor inserts a second row.
             if (db::Scalar(config, QStringLiteral("SELECT COUNT(*) FROM config_param WHERE bucket_name = 'Omnar_id'")).toInt() > 0)
                 return;
             // Renewed before the insert so that the stored number is the new InstallationId.
             dm.RenewInstallationId();
             db::Exec(config, QStringLiteral("INSERT INTO config_param (bucket_name, bucket_value) VALUES ('Omnar_id', ?)"),
                      {QString::number(dm.InstallationId)});
         }},
        {"1.1.9.4", [config] { db::Exec(config, QStringLiteral("UPDATE users SET Master='N' WHERE users.Master='Y';")); }},
        {"1.2.3.7", ini(Server2(kHost1, kUser1, kPassword2))},
        {"1.2.4.1", ini({{"FTP_szerver", kHost2, false}})},
        {"1.3.3.3", ini(Server1(kHost3, kUser2, kPassword1))},
        {"1.3.4.8", ini(Server2(kHost2, kUser3, kPassword3))},
        {"1.3.5.6", ini(Both(Server1(kHost3, kUser2, kPassword1), Server2(kHost2, kUser3, kPassword3)))},
        {"1.3.6.2", ini(latestPair)},
        {"1.3.6.3", ini(latestPair)},
        {"1.3.7.6", ini(latestPair)},
        {"1.3.9.2",
         [&dm, &talk] {
             // A failed download is only reported to the user through talk; the step still
             // finishes.
             if (const auto error = DownloadUpdater(dm.WorkDir))
                 talk.tell(*error);
         }},
        {"1.3.9.7", ini(Both(Server1(kHost4, kUser2, kPassword1), Server2(kHost5, kUser2, kPassword1)))},
    };
}

} // namespace

void UpdateConfigDatabase(TdmPartner &dm, const QString &target, Conversation &talk)
{
    const upgrade::DatabaseKind kind = upgrade::ConfigKind();
    const QSqlDatabase config = dm.connection(kind.component);
    std::optional<QString> stored;
    try {
        // A database error while reading and a missing version row (checked below) both go to
        // EndUnreadable with the component's settings.
        stored = upgrade::ReadStoredVersion(config, kind.table);
    } catch (const db::DbError &) {
        upgrade::EndUnreadable(dm.settingsOf(kind.component), kind);
    }
    if (!stored)
        upgrade::EndUnreadable(dm.settingsOf(kind.component), kind);
    upgrade::EndIfNewer(*stored, kind);
    // Runs after the version check and before any step.
    storage::ConvertShowingProgress(config, storage::BookKind::Config);
    upgrade::RunSteps(config, kind.table, *stored, target, ConfigSteps(dm, talk));
}
