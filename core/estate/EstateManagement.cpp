/*
 * Checks, creates, lists, edits and deletes condominiums. Each condominium is a database whose
 * name is built from the common database's name, a prefix and an identifier, and a row in the
 * common hazak table lists it. Creation and tidying run over a server-level connection that
 * RootConnection holds for the length of one call. Creation takes a lock on the database name,
 * makes a marked database, writes its row and clears the mark. TidyUnfinishedEstates uses the same
 * lock and mark to finish or drop what a killed creation left.
 */
#include "core/estate/EstateManagement.h"

#include "core/platform/Clock.h"
#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/EstateList.h"
#include "core/platform/ProgramValues.h"


namespace {

const char *const kSupportAddress = "tamogatas@omnar.example.org";

// A parenthesis of either kind counts. Both the dialog check and the check of the listed rows use
// this test.
bool HasParenthesis(const QString &text)
{
    return text.contains('(') || text.contains(')');
}

// The server-level connection for making and dropping databases, closed when it goes.
class RootConnection {
public:
    // The constructor connects and the destructor disconnects, so the server-level connection is
    // closed on every way out of the calling function, thrown exceptions included.
    explicit RootConnection(TdmPartner &dm)
        : m_dm(dm)
    {
        dm.ConnectToCommonRootOrExit();
    }
    ~RootConnection() { m_dm.disconnect(TdmPartner::dbCommonRoot); }
    // Copying is deleted because a copy's destructor would close the connection while the original
    // still relies on it.
    RootConnection(const RootConnection &) = delete;
    RootConnection &operator=(const RootConnection &) = delete;

private:
    TdmPartner &m_dm;
};

} // namespace

std::optional<EstateDataFault> CheckEstateData(const EstateData &d)
{
    // The empty name is tested first, so it is reported even when other fields also hold a
    // parenthesis.
    if (d.name.isEmpty())
        return EstateDataFault{QStringLiteral("Kérem a nevet kitölteni!"), QStringLiteral("name")};
    // The fields are tested in this order and only the first one with a parenthesis is reported.
    // With the name "Ház (A)" and the city "X(Y)", only the name's message comes back. Empty
    // fields other than the name are accepted.
    const struct {
        const QString &value;
        const char *message;
        const char *field;
    } checks[] = {
        {d.name, "A név nem megengedett karaktert tartalmaz! Kérem módosítsa!", "name"},
        {d.zip, "Az irányítószám nem megengedett karaktert tartalmaz! Kérem módosítsa!", "zip"},
        {d.city, "A város nem megengedett karaktert tartalmaz! Kérem módosítsa!", "city"},
        {d.address, "A cím nem megengedett karaktert tartalmaz! Kérem módosítsa!", "address"},
        {d.taxNumber, "Az adószám nem megengedett karaktert tartalmaz! Kérem módosítsa!", "taxNumber"},
        {d.parcel, "A helyrajzi szám nem megengedett karaktert tartalmaz! Kérem módosítsa!", "parcel"},
    };
    for (const auto &c : checks)
        if (HasParenthesis(c.value))
            return EstateDataFault{QString::fromUtf8(c.message), QString::fromLatin1(c.field)};
    return std::nullopt;
}

QString EstateDatabaseName(const ProgramParameters &params, qint64 id)
{
    // No separator is added between the parts: commonDbName "tdm", prefix "_h" and id 42 give
    // "tdm_h42".
    return params.commonDbName + params.estateDbPrefix + QString::number(id);
}

Verdict CheckServerCharacterSet(const QSqlDatabase &common)
{
    const QString server = db::Scalar(common, QStringLiteral("SELECT @@character_set_server")).toString();
    // The comparison ignores case, so "LATIN2" also passes. The refusal quotes the server's value
    // as it came back.
    if (server.compare(QLatin1String("latin2"), Qt::CaseInsensitive) == 0)
        return Verdict::Pass();
    return Verdict::Refuse(
        {ErrorNotice(QStringLiteral(" A szerver karakterkészlete latin2 helyett %1.").arg(server)
                     + QStringLiteral("\r\nEz a későbbiekben problémát okozhat. Kérem állítsa be a karakterkészletet latin2-re,\r\n"
                                      "vagy vegye fel a kapcsolatot a Tervik Kft.-vel az ")
                     + QString::fromLatin1(kSupportAddress) + QStringLiteral(" címen!"))});
}

Verdict CheckEstateNames(const QSqlDatabase &common)
{
    db::RowReader rows(db::Exec(common,
                                QStringLiteral("SELECT haz_nev, haz_varos, haz_cim, haz_hrsz, haz_irsz, haz_adoszam FROM hazak "
                                               "ORDER BY haz_nev")));
    // columns and fields are parallel arrays: fields[i] is the phrase that names columns[i] in the
    // message. The loop bound of 6 is their length.
    const char *columns[] = {"haz_nev", "haz_varos", "haz_cim", "haz_hrsz", "haz_irsz", "haz_adoszam"};
    const char *fields[] = {"a társasház neve", "a város", "a cím", "a helyrajzi szám", "az irányító szám", "az adószám"};
    // Rows are read in name order. With several offending rows, the first estate by name is
    // reported, and within it the first offending column in array order.
    while (rows.next()) {
        for (int i = 0; i < 6; ++i) {
            const QString value = rows.text(columns[i]);
            if (!HasParenthesis(value))
                continue;
            return Verdict::Refuse({ErrorNotice(QStringLiteral("A ") + rows.text("haz_nev")
                                                + QStringLiteral(" ház exportja/importja nem engedélyezett mivel ")
                                                + QString::fromUtf8(fields[i])
                                                + QStringLiteral(" \r\nnem megengedett karaktereket tartalamaz: ") + value
                                                + QStringLiteral("\r\nKérem nevezze át!"))});
        }
    }
    return Verdict::Pass();
}

std::optional<qint64> CreateEstate(TdmPartner &dm, const EstateData &data,
                                   const std::function<void(EstateCreationStep)> &reached)
{
    // rootConnection lives until the inner CreateEstate returns or throws, so the server-level
    // connection stays open for the whole creation.
    const RootConnection rootConnection(dm);
    return CreateEstate(EstateServer{dm.connection(TdmPartner::dbCommon), dm.connection(TdmPartner::dbCommonRoot),
                                     dm.params, dm.InstallationId},
                        data, reached);
}

std::optional<qint64> CreateEstate(const EstateServer &server, const EstateData &d,
                                   const std::function<void(EstateCreationStep)> &reached)
{
    // The database is made whole before its row lists it; until the row is there it carries
    // the mark of an unfinished condominium of this common database, which a start after a
    // kill finds (TidyUnfinishedEstates). When another workstation took the identifier from
    // its clock at the same moment (its database or its row is there once its creation lock
    // is free, or it still holds the lock), a later one is taken and that database is left alone.
    constexpr int kIdTries = 20;
    constexpr int kLockWaitSeconds = 30;
    const QSqlDatabase &common = server.common;
    const QSqlDatabase &root = server.root;

    // Each attempt takes a new identifier. After kIdTries identifiers that were all taken, the
    // function gives up with nullopt.
    for (int attempt = 1;; ++attempt) {
        const bool lastTry = attempt >= kIdTries;
        const qint64 id = NewEstateId(server.params.demoMode);
        const QString dbName = EstateDatabaseName(server.params, id);
        // The wait for the lock on this name lasts at most kLockWaitSeconds. held() is checked
        // below before anything is made under that name.
        const dbsetup::CreationLock lock(root, dbName, kLockWaitSeconds);
        // An identifier counts as taken when its lock could not be had, when its database already
        // exists, or when hazak already has a row with that id or that database name.
        const bool taken = !lock.held() || db::DatabaseExists(root, dbName)
            || db::Scalar(common, QStringLiteral("SELECT COUNT(*) FROM hazak WHERE haz_id = ? OR haz_section_nev = ?"),
                          {id, dbName})
                    .toInt()
                > 0;
        if (taken) {
            if (lastTry)
                return std::nullopt;
            continue;
        }
        // A false result ends creation with nullopt and no further attempt. Only a taken
        // identifier or a duplicate key on the insert moves on to a new one.
        if (!CreateEstateDatabase(root, dbName, id, ProgramVersion(), QString::fromLatin1(DbVersion), server.installationId,
                                  server.params.commonDbName))
            return std::nullopt;
        // The database is ours until its row is written: a failure drops it (or, failing that,
        // the next start, as it keeps its mark).
        auto dropDatabase = [&] {
            try {
                db::Exec(root, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db::QuoteName(dbName)));
            } catch (const db::DbError &) {
            }
        };
        try {
            // The callback runs inside the try block, so an exception it throws also drops the
            // database and is rethrown.
            if (reached)
                reached(EstateCreationStep::DatabaseMade);
            db::Exec(common,
                     QStringLiteral("INSERT INTO hazak (haz_id, haz_nev, haz_section_nev, haz_irsz, haz_varos, haz_cim, "
                                    "haz_adoszam, haz_hrsz, haz_info1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {id, d.name, dbName, d.zip, d.city, d.address, d.taxNumber, d.parcel, d.housingCooperative ? 1 : 0});
        } catch (const db::DbError &error) {
            dropDatabase();
            // A duplicate key means that another workstation wrote a row with the same id or name
            // between the count and this insert. The loop then retries with a new identifier. On
            // the last attempt, or for any other error, the error is rethrown.
            if (error.nativeCode() != db::kErrDuplicateEntry || lastTry)
                throw;
            continue;
        } catch (...) {
            dropDatabase();
            throw;
        }
        // Listed is reported once the row is written and before the mark is cleared.
        if (reached)
            reached(EstateCreationStep::Listed);
        try {
            dbsetup::ClearUnfinishedMark(root, dbName);
        } catch (const db::DbError &) {
            // Listed and whole: the next start clears a mark left here.
        }
        // The identifier is returned even when clearing the mark failed.
        return id;
    }
}

int TidyUnfinishedEstates(TdmPartner &dm)
{
    const RootConnection rootConnection(dm);
    return TidyUnfinishedEstates(EstateServer{dm.connection(TdmPartner::dbCommon),
                                              dm.connection(TdmPartner::dbCommonRoot), dm.params, dm.InstallationId});
}

int TidyUnfinishedEstates(const EstateServer &server)
{
    const QSqlDatabase &common = server.common;
    const QSqlDatabase &root = server.root;
    const QString mark = dbsetup::UnfinishedMark(server.params.commonDbName);
    int dropped = 0;
    // Only databases that carry this common database's unfinished mark are visited.
    for (const QString &name : dbsetup::DatabasesMarked(root, mark)) {
        // A name that is not a safe identifier is skipped, never dropped.
        if (!db::IsSafeName(name))
            continue;
        // With a wait of 0 the lock is taken only if it is free at once. A held lock means a
        // creation is still running.
        const dbsetup::CreationLock lock(root, name, 0);
        if (!lock.held())
            continue; // a running program is making it
        // The comment is read again after locking, because the creator may have finished and
        // cleared the mark after the list was read.
        if (dbsetup::DatabaseComment(root, name) != mark)
            continue; // finished meanwhile
        // A listed database is kept and only loses its mark. An unlisted one is dropped and
        // counted.
        if (db::Scalar(common, QStringLiteral("SELECT COUNT(*) FROM hazak WHERE haz_section_nev = ?"), {name}).toInt() > 0) {
            // A row is written only once its database is whole.
            dbsetup::ClearUnfinishedMark(root, name);
        } else {
            db::Exec(root, QStringLiteral("DROP DATABASE %1").arg(db::QuoteName(name)));
            ++dropped;
        }
    }
    // Only dropped databases are counted, not those whose mark was cleared.
    return dropped;
}

EstateData LoadEstate(const QSqlDatabase &common, qint64 id)
{
    db::RowReader row(db::Exec(common,
                               QStringLiteral("SELECT haz_nev, haz_irsz, haz_varos, haz_cim, haz_adoszam, haz_hrsz, haz_info1 "
                                              "FROM hazak WHERE haz_id = ?"),
                               {id}));
    EstateData d;
    // An unknown id leaves the default EstateData: empty texts and housingCooperative false.
    if (row.next()) {
        d.name = row.text("haz_nev");
        d.zip = row.text("haz_irsz");
        d.city = row.text("haz_varos");
        d.address = row.text("haz_cim");
        d.taxNumber = row.text("haz_adoszam");
        d.parcel = row.text("haz_hrsz");
        // Only bit 0 is read; the other bits of haz_info1 do not affect the dialog.
        d.housingCooperative = (row.integer("haz_info1") & 1) != 0;
    }
    return d;
}

void UpdateEstate(const QSqlDatabase &common, qint64 id, const EstateData &d, CurrentEstateValues &current,
                  EstateWindows *windows)
{
    // The other bits of haz_info1 are kept. With a stored value of 6 and housingCooperative true,
    // the result is (6 & ~1) | 1 = 7. A NULL is first taken as 0, so it ends as 0 or 1.
    db::Exec(common,
             QStringLiteral("UPDATE hazak SET haz_nev = ?, haz_irsz = ?, haz_varos = ?, haz_cim = ?, haz_adoszam = ?, "
                            "haz_hrsz = ?, haz_info1 = (IFNULL(haz_info1, 0) & ~1) | ? WHERE haz_id = ?"),
             {d.name, d.zip, d.city, d.address, d.taxNumber, d.parcel, d.housingCooperative ? 1 : 0, id});
    // The in-memory values follow only when id is the open condominium. An empty current.db means
    // that no condominium is open.
    if (id != current.id || current.db.isEmpty())
        return;
    current.name = d.name;
    current.zip = d.zip;
    current.city = d.city;
    current.address = d.address;
    current.taxNumber = d.taxNumber;
    current.isHousingCooperative = d.housingCooperative;
    if (windows)
        windows->ShowEstateName(d.name);
}

QString DeleteEstateQuestion(const CurrentEstateValues &current, qint64 id)
{
    const QString question = QStringLiteral("A ház összes adata visszavonhatatlanul törlődni fog, folytatja?");
    // The warning prefix is added only when the condominium is the open one.
    return id == current.id && !current.db.isEmpty() ? QStringLiteral("Ez az aktuális ház! ") + question : question;
}

void DeleteEstate(TdmPartner &dm, qint64 id)
{
    const QSqlDatabase common = dm.connection(TdmPartner::dbCommon);
    // A non-empty refusal is thrown before anything is closed or dropped.
    const QString refused = UndroppableDatabase(common, dm.params.configDbName, dm.params.commonDbName, id);
    if (!refused.isEmpty())
        throw db::DbError(refused);
    const QString dbName = db::Scalar(common, QStringLiteral("SELECT haz_section_nev FROM hazak WHERE haz_id = ?"), {id}).toString();
    // Closing first means the current condominium never refers to a database that has already been
    // dropped.
    if (id == dm.currentEstate.id && !dm.currentEstate.db.isEmpty())
        dm.CloseCurrentEstateDatabase();
    // A name that is no identifier cannot be a database of ours: only the row goes.
    if (db::IsSafeName(dbName)) {
        // This connection is opened and closed by hand. The catch closes it on failure before
        // rethrowing, so it is not left open.
        dm.ConnectToCommonRootOrExit();
        try {
            db::Exec(dm.connection(TdmPartner::dbCommonRoot), QStringLiteral("DROP DATABASE IF EXISTS %1;").arg(db::QuoteName(dbName)));
        } catch (...) {
            dm.disconnect(TdmPartner::dbCommonRoot);
            throw;
        }
        dm.disconnect(TdmPartner::dbCommonRoot);
    }
    Pause(1000);
    // The row is deleted only after the drop succeeded. A failed drop throws, and the row still
    // lists the condominium.
    db::Exec(common, QStringLiteral("DELETE FROM hazak WHERE haz_id = ?"), {id});
}

