#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/EstateList.h"
#include "core/estate/EstateManagement.h"
#include "core/platform/ProgramValues.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QSet>
#include <QThread>

#include <memory>
#include <vector>

namespace {

struct ManagementFixture {
    ScratchDatabases scratch;
    TestWorkDir work{scratch};
    FakeClock clock{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890))};
    std::unique_ptr<TdmPartner> dm;

    ManagementFixture()
    {
        CreateCommonDatabase(scratch.server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 5);
        dm = work.dataModule();
        dm->ConnectToCommonDatabaseOrExit();
    }

    int HazakRows() const
    {
        return db::Scalar(dm->connection(TdmPartner::dbCommon), "SELECT COUNT(*) FROM hazak").toInt();
    }

    int Tables(const QString &database) const
    {
        return db::Scalar(scratch.server(), "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?", {database}).toInt();
    }
};

// Keeps the names the main window was told to show.
struct NameRecorder : EstateWindows {
    QStringList names;
    void CloseEstateForms() override {}
    void ShowEstateName(const QString &name) override { names << name; }
};

EstateData Data(const QString &name)
{
    EstateData d;
    d.name = name;
    d.zip = "1011";
    d.city = "Budapest";
    d.address = "Fő utca 1.";
    return d;
}

} // namespace

TEST(EstateManagement, DialogChecksInOrder)
{
    const struct {
        EstateData data;
        const char *field; // "" when it passes
    } cases[] = {
        {EstateData{}, "name"},
        {Data("Ház (régi)"), "name"},
        {[] { auto d = Data("Ház"); d.zip = "(1011"; d.city = "Buda)"; return d; }(), "zip"},
        {[] { auto d = Data("Ház"); d.city = "Buda)"; return d; }(), "city"},
        {[] { auto d = Data("Ház"); d.parcel = "12/(3)"; return d; }(), "parcel"},
        {Data("Ház"), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        const auto fault = CheckEstateData(c.data);
        EXPECT_EQ(fault ? fault->field : QString(), QString::fromLatin1(c.field));
    }
    EXPECT_EQ(CheckEstateData(EstateData{})->message, "Kérem a nevet kitölteni!");
    EXPECT_EQ(CheckEstateData(Data("a(b"))->message, "A név nem megengedett karaktert tartalmaz! Kérem módosítsa!");
}

TEST(EstateManagement, CreateEditAndDelete)
{
    ManagementFixture f;
    MessageRecorder boxes;
    EXPECT_TRUE(CheckServerCharacterSet(f.dm->connection(TdmPartner::dbCommon)));

    const auto id = CreateEstate(*f.dm, Data("Fő utca 1."));
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, EstateIdAt(f.clock.now()));
    const QString dbName = f.work.commonDbName() + "_haz_" + QString::number(*id);
    EXPECT_EQ(EstateDatabaseName(f.dm->params, *id), dbName);
    EXPECT_EQ(f.Tables(dbName), 31);
    EXPECT_EQ(db::Scalar(f.dm->connection(TdmPartner::dbCommon), "SELECT haz_section_nev FROM hazak WHERE haz_id = ?", {*id}).toString(), dbName);

    // A second one in the same moment still gets a greater identifier.
    const auto second = CreateEstate(*f.dm, Data("Kis utca 2."));
    ASSERT_TRUE(second);
    EXPECT_GT(*second, *id);

    // Editing keeps the other bits of haz_info1; another condominium's values stay as they were.
    const QSqlDatabase common = f.dm->connection(TdmPartner::dbCommon);
    db::Exec(common, "UPDATE hazak SET haz_info1 = 6 WHERE haz_id = ?", {*id});
    EstateData changed = Data("Fő utca 1/A");
    changed.housingCooperative = true;
    CurrentEstateValues other;
    other.id = *second;
    other.db = EstateDatabaseName(f.dm->params, *second);
    other.name = "Kis utca 2.";
    NameRecorder windows;
    UpdateEstate(common, *id, changed, other, &windows);
    EXPECT_EQ(db::Scalar(common, "SELECT haz_info1 FROM hazak WHERE haz_id = ?", {*id}).toInt(), 7);
    EXPECT_EQ(LoadEstate(common, *id).name, "Fő utca 1/A");
    EXPECT_TRUE(LoadEstate(common, *id).housingCooperative);
    EXPECT_EQ(other.name, "Kis utca 2.");
    EXPECT_TRUE(windows.names.isEmpty());

    // Editing the open condominium: its values and the main window's name follow.
    CurrentEstateValues open;
    open.id = *id;
    open.db = dbName;
    changed.city = "Szeged";
    UpdateEstate(common, *id, changed, open, &windows);
    EXPECT_EQ(open.name, "Fő utca 1/A");
    EXPECT_EQ(open.city, "Szeged");
    EXPECT_TRUE(open.isHousingCooperative);
    EXPECT_EQ(windows.names, QStringList({"Fő utca 1/A"}));

    // Deleting the open condominium closes it first.
    f.dm->SwitchToEstateDatabase(QString::number(*id), "Fő utca 1/A", dbName);
    EXPECT_EQ(DeleteEstateQuestion(f.dm->currentEstate, *id), "Ez az aktuális ház! A ház összes adata visszavonhatatlanul törlődni fog, folytatja?");
    EXPECT_EQ(DeleteEstateQuestion(f.dm->currentEstate, *second), "A ház összes adata visszavonhatatlanul törlődni fog, folytatja?");
    DeleteEstate(*f.dm, *id);
    EXPECT_TRUE(f.dm->currentEstate.db.isEmpty());
    EXPECT_FALSE(db::DatabaseExists(f.scratch.server(), dbName));
    EXPECT_EQ(f.HazakRows(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Another workstation took the identifier from its clock at the same moment and got there
// first, before the creation looked or while it made the database, or the list gives the
// database to another identifier: a later one is taken, and what the other made is left as it is.
TEST(EstateManagement, AnIdentifierAnotherWorkstationTookIsSkipped)
{
    ManagementFixture f;
    MessageRecorder boxes;
    const QSqlDatabase common = f.dm->connection(TdmPartner::dbCommon);
    const struct {
        const char *what;
        bool row;       // a hazak row naming its database is there
        bool database;  // its database is there (empty: it is still being filled)
        bool otherId;   // the row has another identifier
        bool whileMade; // the row comes while the database is made, naming a database of its own: the insert meets its key
    } cases[] = {
        {"its row", true, false, false, false},
        {"its database", false, true, false, false},
        {"both", true, true, false, false},
        {"a row naming its database under another identifier", true, false, true, false},
        {"its row, written while the database is made", true, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        f.clock.set(f.clock.now().addDays(1)); // later than any identifier this process gave
        const qint64 taken = EstateIdAt(f.clock.now());
        const QString takenDb = EstateDatabaseName(f.dm->params, taken);
        const auto writeRow = [&] {
            db::Exec(common, "INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES (?, 'Másik gép háza', ?)",
                     {c.otherId ? taken - 1 : taken, c.whileMade ? f.scratch.name("masik") : takenDb});
        };
        if (c.row && !c.whileMade)
            writeRow();
        if (c.database)
            db::Exec(f.scratch.server(), "CREATE DATABASE " + db::QuoteName(takenDb));
        const int rowsBefore = f.HazakRows();

        bool written = false;
        std::optional<qint64> id;
        ASSERT_NO_THROW(id = CreateEstate(*f.dm, Data("Fő utca 1."), [&](EstateCreationStep step) {
            if (c.whileMade && step == EstateCreationStep::DatabaseMade && !written) {
                writeRow();
                written = true;
            }
        }));
        ASSERT_TRUE(id);
        EXPECT_GT(*id, taken);
        EXPECT_EQ(f.HazakRows(), rowsBefore + (c.whileMade ? 2 : 1));
        EXPECT_EQ(f.Tables(EstateDatabaseName(f.dm->params, *id)), 31);
        EXPECT_EQ(db::DatabaseExists(f.scratch.server(), takenDb), c.database);
        EXPECT_EQ(f.Tables(takenDb), 0);
        EXPECT_EQ(db::Scalar(common, "SELECT COUNT(*) FROM hazak WHERE haz_id = ?", {taken}).toInt(), c.row && !c.otherId ? 1 : 0);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Twelve bookkeepers create a condominium at the same moment, their clocks reading the same:
// every one is made whole and listed, each under an identifier of its own.
TEST(EstateManagement, TwelveCreationsAtOnceAreAllMade)
{
    ManagementFixture f;
    const QString helper = QDir(QCoreApplication::applicationDirPath()).filePath("estate_creation_run");
    const QString moment = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 120)).toString(Qt::ISODateWithMs);
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 12; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(helper, {f.work.path(), f.work.commonDbName(), "none", moment});
    }
    QSet<qint64> ids;
    for (const auto &run : runs) {
        ASSERT_TRUE(run->waitForFinished(240000));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        ids.insert(run->readAllStandardOutput().trimmed().toLongLong());
    }
    EXPECT_EQ(ids.size(), 12);
    const QSqlDatabase common = f.dm->connection(TdmPartner::dbCommon);
    for (const qint64 id : ids) {
        const QString name = EstateDatabaseName(f.dm->params, id);
        EXPECT_EQ(db::Scalar(common, "SELECT haz_section_nev FROM hazak WHERE haz_id = ?", {id}).toString(), name) << id;
        EXPECT_EQ(f.Tables(name), 31) << id;
        EXPECT_EQ(dbsetup::DatabaseComment(f.scratch.server(), name), "") << id;
    }
    EXPECT_EQ(f.HazakRows(), 12);
}

TEST(EstateManagement, DemoIdentifiersAndFailedCreationsLeaveNothing)
{
    ManagementFixture f;
    MessageRecorder boxes;
    f.dm->params.demoMode = true;
    const auto demo = CreateEstate(*f.dm, Data("Demó ház"));
    ASSERT_TRUE(demo);
    EXPECT_LT(*demo, 100000);
    f.dm->params.demoMode = false;
    EXPECT_EQ(kEstateNotCreatedText, "Nem sikerült létrehozni a ház adatbázist");

    // The server refuses the database: no row and no database remain.
    f.dm->params.estateDbPrefix = QString(60, '_');
    f.clock.advanceSeconds(10);
    EXPECT_THROW(CreateEstate(*f.dm, Data("Hosszú nevű ház")), db::DbError);
    EXPECT_EQ(f.HazakRows(), 1);
}

TEST(EstateManagement, NamesWithParenthesesBlockExportAndImport)
{
    ManagementFixture f;
    MessageRecorder boxes;
    EXPECT_TRUE(CheckEstateNames(f.dm->connection(TdmPartner::dbCommon)));
    db::Exec(f.dm->connection(TdmPartner::dbCommon),
             "INSERT INTO hazak (haz_id, haz_nev, haz_section_nev, haz_varos, haz_cim) VALUES (1, 'Ház', 'x', 'Pécs', 'Kert (hátsó) utca')");
    EXPECT_FALSE(ShowVerdict(CheckEstateNames(f.dm->connection(TdmPartner::dbCommon))));
    EXPECT_EQ(boxes.texts(), QStringList({"A Ház ház exportja/importja nem engedélyezett mivel a cím \r\nnem megengedett karaktereket "
                                          "tartalamaz: Kert (hátsó) utca\r\nKérem nevezze át!"}));
}

TEST(EstateManagement, AKilledCreationLeavesNoHalfMadeCondominiumAndTheStartTidiesIt)
{
    ManagementFixture f;
    MessageRecorder boxes;
    const QSqlDatabase server = f.scratch.server();
    const QSqlDatabase common = f.dm->connection(TdmPartner::dbCommon);
    const QString estatePrefix = f.work.commonDbName() + "_haz_";
    const auto ourDatabases = [&] {
        QSqlQuery rows = db::Exec(server, "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE LEFT(SCHEMA_NAME, ?) = ? "
                                          "ORDER BY SCHEMA_NAME",
                                  {estatePrefix.size(), estatePrefix});
        QStringList names;
        while (rows.next())
            names << rows.value(0).toString();
        return names;
    };
    const auto listed = [&] {
        QSqlQuery rows = db::Exec(common, "SELECT haz_section_nev FROM hazak ORDER BY haz_section_nev");
        QStringList names;
        while (rows.next())
            names << rows.value(0).toString();
        return names;
    };
    const auto comment = [&](const QString &name) { return dbsetup::DatabaseComment(server, name); };

    // A whole condominium made before; the tidy leaves it alone.
    const auto kept = CreateEstate(*f.dm, Data("Megmaradó ház"));
    ASSERT_TRUE(kept);
    const QString keptDb = EstateDatabaseName(f.dm->params, *kept);
    // An unfinished condominium of another installation, whose common database's name differs
    // only in letter case, is not this one's to tidy.
    const QString foreign = f.scratch.name("masik_haz");
    db::Exec(server, "CREATE DATABASE " + db::QuoteName(foreign) + " COMMENT "
                         + db::QuoteText(dbsetup::UnfinishedMark(f.work.commonDbName().toUpper())));

    const struct {
        const char *what;
        const char *stopAt; // the step the helper waits at
        int killAtTables;   // kill as soon as the new database has this many tables; 0: at the step
        bool listedAfter;
    } cases[] = {
        {"first table", "made", 1, false},
        {"8 tables", "made", 8, false},
        {"17 tables", "made", 17, false},
        {"whole, not yet listed", "made", 0, false},
        {"listed, mark not yet cleared", "listed", 0, true},
    };
    const QString helper = QDir(QCoreApplication::applicationDirPath()).filePath("estate_creation_run");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = ourDatabases();
        QProcess creation;
        creation.start(helper, {f.work.path(), f.work.commonDbName(), QString::fromLatin1(c.stopAt)});
        ASSERT_TRUE(creation.waitForStarted());
        QString made;
        const auto newDatabase = [&] {
            for (const QString &name : ourDatabases())
                if (!before.contains(name))
                    return name;
            return QString();
        };
        if (c.killAtTables > 0) {
            ASSERT_TRUE(WaitUntil([&] {
                made = newDatabase();
                return !made.isEmpty() && f.Tables(made) >= c.killAtTables;
            })) << creation.readAllStandardError().toStdString();
        } else {
            ASSERT_TRUE(WaitUntil([&] { return creation.canReadLine() || creation.waitForReadyRead(1); }))
                << creation.readAllStandardError().toStdString();
            EXPECT_EQ(creation.readLine().trimmed(), QByteArray(c.stopAt));
            made = newDatabase();
            // Another program's start while it is being made leaves it alone.
            EXPECT_EQ(TidyUnfinishedEstates(*f.dm), 0);
            EXPECT_TRUE(db::DatabaseExists(server, made));
        }
        creation.kill(); // SIGKILL
        ASSERT_TRUE(creation.waitForFinished(30000));
        ASSERT_FALSE(made.isEmpty());

        // Nothing half made is listed, killed wherever it was.
        for (const QString &name : listed())
            EXPECT_EQ(f.Tables(name), 31) << name.toStdString();
        EXPECT_EQ(listed().contains(made), c.listedAfter);
        EXPECT_EQ(comment(made), dbsetup::UnfinishedMark(f.work.commonDbName()));

        // The server frees the dead program's lock once it has seen its connection go.
        ASSERT_TRUE(WaitUntil([&] {
            return db::Scalar(server, "SELECT IS_FREE_LOCK(?)", {dbsetup::CreationLockName(made)}).toInt() == 1;
        }));
        EXPECT_EQ(TidyUnfinishedEstates(*f.dm), c.listedAfter ? 0 : 1);
        EXPECT_EQ(ourDatabases(), listed());
        EXPECT_TRUE(listed().contains(keptDb));
        EXPECT_EQ(f.Tables(keptDb), 31);
        EXPECT_TRUE(db::DatabaseExists(server, foreign));
        if (c.listedAfter) {
            EXPECT_EQ(f.Tables(made), 31);
            EXPECT_EQ(comment(made), "");
        }
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}
