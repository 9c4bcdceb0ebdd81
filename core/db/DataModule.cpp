/*
 * Owns the program's database connections and shared datasets. Construction reads the parameter
 * file and the command line, checks the database names used as SQL identifiers, configures five
 * named connections and registers the datasets. The other methods open, retry, create, switch,
 * report on and drop the configuration, common and condominium databases. The setup methods use
 * the matching root connection and close it when done. StartCurrentEstateDatabase expects the
 * common and condominium connections to be open. The global dmPartner points at the instance.
 */
#include "core/db/DataModule.h"

#include "core/platform/Clock.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/EstateList.h"
#include "core/db/RowReader.h"
#include "core/platform/FileUtils.h"
#include "core/platform/ProgramEnd.h"
#include "core/platform/ProgramValues.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

// Set by the constructor and cleared by the destructor, but only while it still points at that
// instance.
TdmPartner *dmPartner = nullptr;

namespace {

// Installation ids are counted from this moment; see NewInstallationId.
const QDateTime kInstallationEpoch(QDate(2015, 8, 1), QTime(0, 0));

} // namespace

TdmPartner::TdmPartner(const QString &workDir, const QStringList &arguments, QObject *parent)
    : QObject(parent)
    , m_instanceTag(QUuid::createUuid().toString(QUuid::Id128).left(12))
    , m_datasets([this](const QString &component) { return connection(component); })
{
    dmPartner = this;
    WorkDir = QDir(workDir).absolutePath();
    // The trailing slash lets file names be appended directly, as in WorkDir + "DMP/".
    if (!WorkDir.endsWith('/'))
        WorkDir += '/';

    params = LoadParameterFile(WorkDir);
    ReconcileEstateWithCommon(params);
    // The mismatch notice is only queued in startNotices here, not shown.
    if (params.estateSettingsReplaced)
        startNotices << PlainNotice(QString::fromUtf8(kEstateServerMismatchText));
    ApplyCommandLine(params, arguments);
    webExport.simulation = params.demoMode;
    webExport.dumpDir = WorkDir + QStringLiteral("DMP/");

    // These names go into SQL as identifiers: only letters, digits and "_".
    const QList<QPair<QString, QString>> names = {
        {QStringLiteral("A közös adatbázis neve"), params.commonDbName},
        {QStringLiteral("A ház-adatbázisok előtagja"), params.estateDbPrefix},
        {QStringLiteral("A konfigurációs adatbázis neve"), params.configDbName},
    };
    // On a bad name, the program ends with the notices gathered so far plus this error.
    for (const auto &[what, name] : names) {
        if (!db::IsSafeName(name))
            throw ProgramEnd(
                startNotices
                << ErrorNotice(QStringLiteral("%1 (\"%2\") csak betűket, számjegyeket és \"_\" jelet tartalmazhat!\r\n"
                                              "A program most kilép.")
                                   .arg(what, name)));
    }

    // -1 means no installation id is loaded. CloseConfigDatabase sets it back.
    InstallationId = -1;
    // Connections are only configured here. connect() configures again just before opening, so
    // values set later, such as currentEstate.db, take effect.
    for (const QString &component : {dbConfigRoot, dbCommonRoot, dbConfig, dbCommon, dbEstate})
        db::Configure(qtName(component), settingsOf(component));
    registerDatasets();
}

TdmPartner::~TdmPartner()
{
    // A component's datasets are closed before its connection is removed.
    for (const QString &component : {dbConfigRoot, dbCommonRoot, dbConfig, dbCommon, dbEstate}) {
        m_datasets.closeAllOf(component);
        db::Drop(qtName(component));
    }
    if (dmPartner == this)
        dmPartner = nullptr;
}

QString TdmPartner::qtName(const QString &component) const
{
    // For example, "dbEstate" with tag "a1b2c3d4e5f6" gives "dbEstate_a1b2c3d4e5f6" when the
    // constant holds that text.
    return component + '_' + m_instanceTag;
}

QSqlDatabase TdmPartner::connection(const QString &component) const
{
    // Passing false keeps this lookup from opening the connection.
    return QSqlDatabase::database(qtName(component), false);
}

db::ConnectionSettings TdmPartner::settingsOf(const QString &component) const
{
    db::ConnectionSettings s;
    const bool config = component == dbConfig || component == dbConfigRoot;
    const bool estate = component == dbEstate;
    // Config and config root use params.config, the condominium uses params.estate, and common and
    // common root use params.kozos.
    const ServerParams &server = config ? params.config : estate ? params.estate : params.kozos;
    s.host = server.host;
    s.port = server.port;
    s.user = server.user;
    s.password = server.password;
    // The root components get no database name, so they connect to the server without selecting a
    // database.
    if (component == dbConfig)
        s.database = params.configDbName;
    else if (component == dbCommon)
        s.database = params.commonDbName;
    else if (component == dbEstate)
        s.database = currentEstate.db;
    // All components except the condominium connection use compression.
    s.compress = !estate;
    // Each attempt gives up after 10 s, so the retry policies keep their length.
    s.connectTimeoutSeconds = 10;
    // The read timeout is 0 for the condominium, 30 s for the configuration components and 300 s
    // for the common ones.
    s.readTimeoutSeconds = estate ? 0 : config ? 30 : 300;
    return s;
}

void TdmPartner::registerDatasets()
{
    // The common database name is backquoted for qryPartner's cross-database join. The constructor
    // has already checked it with IsSafeName.
    const QString common = QStringLiteral("`%1`").arg(params.commonDbName);
    auto add = [this](const char *name, const QString &component, const QString &sql) {
        m_datasets.add(QString::fromLatin1(name), component, sql);
    };
    add("tblHazak", dbCommon, QStringLiteral("SELECT * FROM hazak ORDER BY haz_nev"));
    add("tblCommonParam", dbCommon, QStringLiteral("SELECT * FROM common_param"));
    add("tblPartnerTip", dbCommon, QStringLiteral("SELECT * FROM partnertipus"));
    add("qryPtJogcim", dbCommon, QStringLiteral("select * from ptjogcim order by ptjogcim_nev"));
    // Datasets registered with empty SQL get no statement here.
    add("qryCommon", dbCommon, {});
    add("qryCommon2", dbCommon, {});
    add("tblConfigParam", dbConfig, QStringLiteral("SELECT * FROM config_param"));
    add("tblMenu", dbConfig, QStringLiteral("SELECT * FROM menu"));
    add("tblUsers", dbConfig, QStringLiteral("SELECT * FROM users"));
    add("qryUsers", dbConfig, QStringLiteral("SELECT * FROM Users ORDER BY user_id"));
    add("qryConfig", dbConfig, {});
    add("qryCommonRoot", dbCommonRoot, {});
    add("qryConfigRoot", dbConfigRoot, {});
    add("tblEstateParam", dbEstate, QStringLiteral("SELECT * FROM estate_param"));
    add("tblJogcim", dbEstate, QStringLiteral("SELECT * FROM jogcim"));
    add("tblKktgTetelek", dbEstate, QStringLiteral("SELECT * FROM kktg_tetelek"));
    add("tblKktgLeosztArany", dbEstate, QStringLiteral("SELECT * FROM kktg_leoszt_arany"));
    add("tblBankok", dbEstate, QStringLiteral("SELECT * FROM penzeszkozok"));
    add("tblAfakodok", dbEstate, QStringLiteral("SELECT * FROM afakodok"));
    add("tblFizmod", dbEstate, QStringLiteral("SELECT * FROM fizmod"));
    add("qryFizmod", dbEstate, QStringLiteral("select * from fizmod where fizmod_torolve is null order by fizmod_id"));
    add("tblSzlatip", dbEstate, QStringLiteral("SELECT * FROM szlatip"));
    add("qryPartner", dbEstate,
        QStringLiteral("SELECT partner.*, partner_cimek_irsz, partner_cimek_varos, partner_cimek_cim, partnertip_nev "
                       "FROM partner "
                       "LEFT JOIN partner_cimek ON partner_cimek_partner_id = partner_id "
                       "AND partner_cimek_default = 1 AND partner_cimek_cimtip_id = 2 AND partner_cimek_torolve IS NULL "
                       "LEFT JOIN %1.partnertipus ON partnertip_id = partner_tip_id "
                       "WHERE partner_torolve IS NULL")
            .arg(common));
    add("qryAlbetetek", dbEstate, QStringLiteral("select * from albetetek where albetet_torolve is null order by albetet_id"));
    for (const char *name : {"qryEstate", "qryEstate2", "qryPenzeszkozok", "cmdModule", "qryStruct"})
        add(name, dbEstate, {});
    // Tables of the legacy schema; only the legacy upgrade opens them.
    add("tblParameterek", dbEstate, QStringLiteral("SELECT * FROM parameterek"));
    add("qryKamat", dbEstate, QStringLiteral("SELECT * FROM Kamat"));
    add("qryBankok", dbEstate, QStringLiteral("SELECT * FROM Bankok"));
    add("qryJogcim", dbEstate, {});
}

bool TdmPartner::connect(const QString &component, QString *error)
{
    // Configuring again with the settings of this moment is what lets a switched condominium open
    // its new database.
    QSqlDatabase database = db::Configure(qtName(component), settingsOf(component));
    return db::Open(database, error);
}

void TdmPartner::disconnect(const QString &component)
{
    m_datasets.closeAllOf(component);
    QSqlDatabase database = connection(component);
    // The connection is only closed, not removed, so a later connect() can reuse its name.
    if (database.isValid())
        database.close();
}

bool TdmPartner::isConnected(const QString &component) const
{
    return connection(component).isOpen();
}

Notice TdmPartner::connectionFault(const QString &firstLine, const QString &component, bool withDatabase,
                                   const QString &message) const
{
    const db::ConnectionSettings s = settingsOf(component);
    // Lines are separated by a bare CR. The password is never part of the text.
    QString text = firstLine + QStringLiteral("\rHost: ") + s.host + QStringLiteral("\rPort: ") + QString::number(s.port)
        + QStringLiteral("\rusername: ") + s.user;
    if (withDatabase)
        text += QStringLiteral("\rdatabase: ") + s.database;
    text += QStringLiteral("\rhibaüzenet: ") + message;
    return ErrorNotice(text);
}

void TdmPartner::ConnectToConfigRootOrExit()
{
    // Disconnecting first replaces any stale open connection.
    disconnect(dbConfigRoot);
    QString error;
    if (!connect(dbConfigRoot, &error))
        throw ProgramEnd(
            {connectionFault(QStringLiteral("Nem lehet a fő konfigurációs adatbázishoz kapcsolódni!"), dbConfigRoot, false, error)});
}

void TdmPartner::ConnectToCommonRootOrExit()
{
    disconnect(dbCommonRoot);
    QString error;
    if (!connect(dbCommonRoot, &error))
        throw ProgramEnd(
            {connectionFault(QStringLiteral("Nem lehet a fő közös adatbázishoz kapcsolódni!"), dbCommonRoot, false, error)});
}

void TdmPartner::ConnectToConfigDatabaseOrExit(Conversation &talk)
{
    constexpr int kAttempts = 15;
    // Up to 15 attempts, 1 s apart. After the 15th failure the program ends with no further
    // notice, since every failure was already told.
    for (int attempt = 1;; ++attempt) {
        disconnect(dbConfig);
        QString error;
        if (connect(dbConfig, &error))
            return;
        // Every failed connect of the configuration database is reported.
        talk.tell(connectionFault(QStringLiteral("Nem lehet a konfigurációs adatbázishoz kapcsolódni!"), dbConfig, true, error));
        if (attempt >= kAttempts)
            throw ProgramEnd();
        Pause(1000);
    }
}

void TdmPartner::ConnectToCommonDatabaseOrExit()
{
    constexpr int kAttempts = 90;
    // Up to 90 failures with an 8 s pause after each, which is 12 minutes of pauses plus the
    // connect timeouts. Only the last failure is reported.
    for (int failures = 0;;) {
        disconnect(dbCommon);
        QString error;
        if (connect(dbCommon, &error))
            return;
        Pause(8000);
        // The pause also follows the last failure, before giving up.
        if (++failures >= kAttempts)
            throw ProgramEnd({connectionFault(QStringLiteral("Nem lehet a közös adatbázishoz kapcsolódni!"), dbCommon, true, error)});
    }
}

void TdmPartner::StartConfigDatabase()
{
    LoadInstallationId();
}

void TdmPartner::CloseConfigDatabase()
{
    disconnect(dbConfig);
    InstallationId = -1;
}

void TdmPartner::CloseCommonDatabase()
{
    disconnect(dbCommon);
}

void TdmPartner::SetGlobalSQLVariables()
{
    // 67108864 bytes is 64 MiB. Because it is set as GLOBAL, it applies to connections opened
    // afterwards.
    db::Exec(connection(dbCommonRoot), QStringLiteral("SET GLOBAL max_allowed_packet=67108864;"));
}

void TdmPartner::SetupConfigDatabase(const QString &name, const QString &version)
{
    const QSqlDatabase root = connection(dbConfigRoot);
    dbsetup::DropIfUnfinished(root, name); // left half made by a killed start
    if (!db::DatabaseExists(root, name)) {
        // A new id is made only when the configuration database is created, and before creation,
        // so it goes into the new database.
        RenewInstallationId();
        CreateConfigDatabase(root, name, ProgramVersion(), version, InstallationId);
    }
    disconnect(dbConfigRoot);
}

void TdmPartner::SetupCommonDatabase(const QString &name, const QString &version)
{
    const QSqlDatabase root = connection(dbCommonRoot);
    dbsetup::DropIfUnfinished(root, name);
    if (!db::DatabaseExists(root, name))
        CreateCommonDatabase(root, name, ProgramVersion(), version, InstallationId);
    disconnect(dbCommonRoot);
}

qint64 TdmPartner::NewInstallationId(const QDateTime &now)
{
    const qint64 ms = kInstallationEpoch.msecsTo(now);
    // Whole seconds, rounded to nearest; the millisecond part is added to seconds x 100.
    const qint64 seconds = ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
    return seconds * 100 + now.time().msec();
}

void TdmPartner::RenewInstallationId()
{
    InstallationId = NewInstallationId(Now());
}

void TdmPartner::LoadInstallationId()
{
    OpenTables(QStringLiteral("tblConfigParam"));
    const QSqlDatabase config = connection(dbConfig);
    db::RowReader row(db::Exec(config, QStringLiteral("SELECT bucket_value FROM config_param WHERE bucket_name = 'Omnar_id'")));
    // A missing Omnar_id row ends the program. The table is closed first.
    if (!row.next()) {
        CloseTables(QStringLiteral("tblConfigParam"));
        throw ProgramEnd({ErrorNotice(QStringLiteral("Kritikus hiba az inicializáció során: Nem lehet betölteni a Omnar "
                                                     "azonosítóját a configurációs adatbázisból.\r\nA program most kilép."))});
    }
    const QVariant value = row.value("bucket_value");
    bool ok = false;
    // A stored value that is not a whole number is replaced by a fresh id, which is written back.
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    if (ok) {
        InstallationId = id;
    } else {
        RenewInstallationId();
        db::Exec(config, QStringLiteral("UPDATE config_param SET bucket_value = ? WHERE bucket_name = 'Omnar_id'"),
                 {QString::number(InstallationId)});
    }
    CloseTables(QStringLiteral("tblConfigParam"));
}

void TdmPartner::SaveWorkingTimeInfo()
{
    // Seconds since StartTime, or 0 when it was never set.
    const qint64 elapsed = StartTime.isValid() ? StartTime.secsTo(Now()) : 0;
    const QSqlDatabase config = connection(dbConfig);
    db::RowReader row(db::Exec(config, QStringLiteral("SELECT bucket_value FROM config_param WHERE bucket_name = 'working_time'")));
    // The elapsed time is added to the stored total. The row is created when it is missing.
    if (row.next()) {
        // A value that is not a whole number (an older writer's "00:00") counts as 0.
        bool ok = false;
        qint64 stored = row.text("bucket_value").trimmed().toLongLong(&ok);
        if (!ok)
            stored = 0;
        db::Exec(config, QStringLiteral("UPDATE config_param SET bucket_value = ? WHERE bucket_name = 'working_time'"),
                 {QString::number(stored + elapsed)});
    } else {
        db::Exec(config, QStringLiteral("INSERT INTO config_param (bucket_name, bucket_value) VALUES ('working_time', ?)"),
                 {QString::number(elapsed)});
    }
}

void TdmPartner::CleanUpFiles()
{
    // WEBEXPORT.DAT is looked for in the current directory, not in WorkDir.
    QFile::remove(QDir::current().filePath(QStringLiteral("WEBEXPORT.DAT")));
    DeleteFilesByPrefix(WorkDir, QStringLiteral("Omnar_v"), QStringLiteral("exe"));
}

QStringList TdmPartner::ListDatabaseNames()
{
    // The :: prefix calls the free function of the same name, not this member.
    return ::ListDatabaseNames(connection(dbCommon), params.commonDbName);
}

void TdmPartner::OpenEstateDatabase(const QString &idText, const QString &name, const QString &dbName)
{
    currentEstate.db = dbName;
    currentEstate.name = name;
    // Text that is not a number gives 0. StartCurrentEstateDatabase later replaces the id with the
    // one in hazak.
    currentEstate.id = idText.trimmed().toLongLong();
    QString error;
    // currentEstate already holds the new values when the open fails.
    if (!connect(dbEstate, &error))
        throw db::DbError(error);
}

void TdmPartner::CloseCurrentEstateDatabase()
{
    // Windows are closed before the connection goes. currentEstate then returns to its defaults
    // and the shown name is cleared.
    if (estateWindows)
        estateWindows->CloseEstateForms();
    disconnect(dbEstate);
    currentEstate = CurrentEstateValues();
    if (estateWindows)
        estateWindows->ShowEstateName(QString());
}

void TdmPartner::SwitchToEstateDatabase(const QString &idText, const QString &name, const QString &dbName)
{
    CloseCurrentEstateDatabase();
    OpenEstateDatabase(idText, name, dbName);
}

void TdmPartner::StartCurrentEstateDatabase()
{
    OpenTables(QStringLiteral("tblHazak, tblEstateParam"));
    try {
        // The condominium row is matched by haz_section_nev equal to the database name.
        QSqlQuery row = db::Exec(connection(dbCommon), QStringLiteral("SELECT * FROM hazak WHERE haz_section_nev = ?"),
                                 {currentEstate.db});
        // A row not found leaves no earlier condominium's identifier or address behind.
        currentEstate.id = -1;
        currentEstate.zip.clear();
        currentEstate.city.clear();
        currentEstate.address.clear();
        currentEstate.taxNumber.clear();
        currentEstate.lastExport = QDateTime();
        currentEstate.isHousingCooperative = false;
        if (row.next()) {
            const QSqlRecord record = row.record();
            // A column missing from hazak yields a null QVariant, which reads as empty text, 0 or
            // false.
            auto field = [&](const char *name) {
                const int at = record.indexOf(QString::fromLatin1(name));
                return at < 0 ? QVariant() : row.value(at);
            };
            currentEstate.id = field("haz_id").toLongLong();
            currentEstate.zip = field("haz_irsz").toString();
            currentEstate.city = field("haz_varos").toString();
            currentEstate.address = field("haz_cim").toString();
            currentEstate.taxNumber = field("haz_adoszam").toString();
            currentEstate.lastExport = field("haz_last_webexport").toDateTime();
            currentEstate.isHousingCooperative = IsHousingCooperativeInfo(field("haz_info1").toLongLong());
        }
        if (estateWindows)
            estateWindows->ShowEstateName(currentEstate.name);

        // This local params hides the member of the same name within this block.
        QMap<QString, QString> params;
        db::RowReader rows(db::Exec(connection(dbEstate), QStringLiteral("SELECT bucket_name, bucket_value FROM estate_param")));
        while (rows.next())
            params.insert(rows.text("bucket_name"), rows.text("bucket_value"));
        ApplyEstateParams(estateSettings, params);
    } catch (...) {
        CloseTables(QStringLiteral("tblHazak, tblEstateParam"));
        throw;
    }
    CloseTables(QStringLiteral("tblHazak, tblEstateParam"));
}

bool TdmPartner::DropAllDatabases()
{
    // A refusal throws before any connection is closed.
    const QString refused = UndroppableDatabase(connection(dbCommon), params.configDbName, params.commonDbName);
    if (!refused.isEmpty())
        throw db::DbError(refused);
    // The names are read while the common connection is still open, because listing uses it.
    const QStringList names = ListDatabaseNames();
    CloseCurrentEstateDatabase();
    CloseCommonDatabase();
    ConnectToCommonRootOrExit();
    const QSqlDatabase root = connection(dbCommonRoot);
    // The last listed name is left out of this loop. The common database is dropped separately
    // afterwards.
    for (const QString &name : names.mid(0, names.size() - 1)) {
        // A name that is no identifier cannot be a database of ours; it is left alone.
        if (db::IsSafeName(name))
            db::Exec(root, QStringLiteral("DROP DATABASE IF EXISTS %1;").arg(db::QuoteName(name)));
        Pause(100);
    }
    db::Exec(root, QStringLiteral("DROP DATABASE IF EXISTS %1;").arg(db::QuoteName(params.commonDbName)));
    Pause(2000);
    // Success only when none of the listed names remains, including the last one.
    for (const QString &name : names)
        if (db::DatabaseExists(root, name))
            return false;
    return true;
}
