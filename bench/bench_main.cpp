// omnar_bench: builds a large condominium on a private database server and measures the
// heavy operations on it. Every figure is printed with the figure of a reference measured
// in the same run, so that runs on different machines compare by their ratios.
#include "bank/Matching.h"
#include "bank/StatementFileImport.h"
#include "bench/Generator.h"
#include "bench/PeakMemory.h"
#include "bench/ReadReplay.h"
#include "bench/ReferenceRuns.h"
#include "bench/PerUnitProcedure.h"
#include "bench/StatementFile.h"
#include "reports/BalanceDocuments.h"
#include "reports/BalanceNotices.h"
#include "reports/BalanceRun.h"
#include "reports/LiveBalances.h"
#include "reports/UnitLedgers.h"
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/EstateList.h"
#include "core/db/SqlScript.h"
#include "core/dump/DatabaseDump.h"
#include "core/dump/DatabaseImport.h"
#include "core/books/DueDates.h"
#include "core/estate/EstateChoice.h"
#include "core/estate/EstateManagement.h"
#include "core/platform/Clock.h"
#include "core/platform/FileUtils.h"
#include "core/platform/LocalServerPlace.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ParameterFile.h"
#include "core/platform/ProgramValues.h"
#include "core/platform/ServerDefaults.h"
#include "core/upgrade/Upgrades.h"
#include "core/webexport/WebExport.h"
#include "core/webexport/WebExportDocuments.h"
#include "core/webexport/WebExporter.h"
#include "core/webexport/WebExportRuns.h"
#include "core/ui/ReportPrinter.h"
#include "starter/LocalDbServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr qint64 kLargeEstateId = 100001;
constexpr qint64 kSmallEstateId = 100002;
const QString kCommonDb = QStringLiteral("bench_kozos");
const QString kConfigDb = QStringLiteral("bench_config");
const QString kEstatePrefix = QStringLiteral("_haz_");

// The database server of a run: a private one in a temporary folder on a free port, gone at
// the end, or one already running on this machine (`--server`, its folder), which the bench then leaves
// running without its databases. A run under ThreadSanitizer takes the running one, so that
// no child process starts inside the process it watches.
class BenchServer {
public:
    explicit BenchServer(const QString &runningDir)
        : m_runningDir(runningDir)
        , m_dir(QDir::tempPath() + QStringLiteral("/omnar-bench-XXXXXX"))
    {
    }
    ~BenchServer()
    {
        if (m_server)
            m_server->stop();
    }
    bool start(QString *error)
    {
        if (!m_runningDir.isEmpty()) {
            // The data module reaches "localhost" through that server's socket.
            qputenv("OMNAR_DATA_DIR", QFile::encodeName(m_runningDir));
            return true;
        }
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_server = std::make_unique<LocalDbServer>(m_dir.path(), LocalDbServer::freePort(),
                                                       QString::fromLatin1(server_defaults::kRootPassword));
            if (m_server->start(error)) {
                // The data module and the program reach "localhost" through the socket of the
                // installation's own server: this one.
                qputenv("OMNAR_DATA_DIR", QFile::encodeName(m_dir.path()));
                return true;
            }
            m_server->stop();
        }
        return false;
    }
    bool running() const { return !m_runningDir.isEmpty(); }
    db::ConnectionSettings settings() const
    {
        db::ConnectionSettings s;
        s.host = QStringLiteral("localhost");
        s.port = m_server ? m_server->port() : 0;
        s.socket = m_server ? m_server->socketPath() : LocalServerSocket(m_runningDir);
        s.user = QStringLiteral("root");
        s.password = QString::fromLatin1(server_defaults::kRootPassword);
        return s;
    }

private:
    QString m_runningDir;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalDbServer> m_server;
};

// The databases the bench makes on a server: the common and configuration ones, and every
// condominium, all named "bench_...".
QStringList BenchDatabases(const QSqlDatabase &root)
{
    QStringList names;
    QSqlQuery rows = db::Exec(root, QStringLiteral("SHOW DATABASES LIKE 'bench\\_%'"));
    while (rows.next())
        names << rows.value(0).toString();
    return names;
}

// Drops the bench's databases from a server that stays running, however the run ends.
class BenchDatabasesDropped {
public:
    explicit BenchDatabasesDropped(db::ConnectionSettings settings) : m_settings(std::move(settings)) {}
    BenchDatabasesDropped(const BenchDatabasesDropped &) = delete;
    BenchDatabasesDropped &operator=(const BenchDatabasesDropped &) = delete;
    ~BenchDatabasesDropped()
    {
        const QString name = QStringLiteral("bench_drop_") + QUuid::createUuid().toString(QUuid::Id128);
        try {
            QSqlDatabase root = db::Connect(name, m_settings);
            for (const QString &database : BenchDatabases(root))
                db::Exec(root, QStringLiteral("DROP DATABASE ") + db::QuoteName(database));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "The bench's databases could not be dropped: %s\n", e.what());
        }
        db::Drop(name);
    }

private:
    db::ConnectionSettings m_settings;
};

struct BenchContext {
    QString workDir;
    QString largeDb;
    QString smallDb;
    bench::GeneratedEstate large;
    std::unique_ptr<TdmPartner> dm; // the large condominium, open as the program opens it
    DueDateRules rules;
    QString statementFile; // the statement of the import benchmark
    QSqlDatabase estate() const { return dm->connection(TdmPartner::dbEstate); }
    QSqlDatabase server;   // a server-level connection
    qint64 createdEstate = 0; // the identifier of the condominium the create benchmark made last
};

// The start-up road without windows: connect, prepare the configuration and common
// databases, then open the condominium with its settings (none when estateDb is empty).
std::unique_ptr<TdmPartner> StartAndOpen(const QString &workDir, const QString &estateDb)
{
    auto dm = std::make_unique<TdmPartner>(workDir, QStringList{QStringLiteral("-noupdate"), kCommonDb});
    // The web export needs a service address; this one keeps the documents as they were measured.
    dm->params.karvoServerName = QStringLiteral("https://egyenleg.omnar.example.org/omnar");
    dm->ConnectToConfigRootOrExit();
    dm->ConnectToCommonRootOrExit();
    dm->SetGlobalSQLVariables();
    dm->SetupConfigDatabase(dm->params.configDbName, ProgramVersion());
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    UpdateConfigDatabase(*dm, ProgramVersion(), BoxConversation());
    dm->StartConfigDatabase();
    dm->SetupCommonDatabase(dm->params.commonDbName, QString::fromLatin1(CommonDbVersion));
    dm->ConnectToCommonDatabaseOrExit();
    UpdateCommonDatabase(*dm, ProgramVersion(), BoxConversation());
    dm->StartCommonDatabase();
    if (!estateDb.isEmpty())
        ChooseEstate(*dm, estateDb);
    return dm;
}

// The reference of reading: every row of the tables fetched to the client, nothing more.
qint64 PlainRead(const QSqlDatabase &estate, const QStringList &tables)
{
    qint64 rows = 0;
    for (const QString &table : tables) {
        QSqlQuery query = db::Exec(estate, QStringLiteral("SELECT * FROM ") + table);
        while (query.next())
            ++rows;
    }
    return rows;
}

// The open condominium's export target; what the export tells is shown in boxes.
ExportTarget TargetOf(TdmPartner &dm)
{
    return ExportTargetOf(dm, BoxConversation());
}

// Builds web-export documents of the open condominium and returns the lines they hold;
// the exporter queues them and sends nothing.
qint64 ExportDocuments(TdmPartner &dm, const std::vector<std::function<void(TdmPartner &)>> &builders)
{
    BeginWebExport(dm, BoxConversation());
    for (const auto &build : builders)
        build(dm);
    const qint64 lines = dm.WebExporter->LineCount();
    dm.WebExporter->Reset();
    return lines;
}

// Every unit's balance up to the last day from its ledger, as the balance run will need
// it. The sum must be the generator's own, or the figures would be of wrong work.
qint64 Balances(const reports::UnitLedgers &ledgers, const BenchContext &context)
{
    Decimal total;
    for (const reports::UnitLedger &ledger : ledgers)
        total += reports::TotalsUpTo(ledger, context.rules, context.large.lastDay).balance();
    Decimal expected;
    for (const Decimal &balance : context.large.unitBalances)
        expected += balance;
    if (total != expected)
        throw std::runtime_error("the units' balances do not add up to the generated ones");
    return reports::RowCount(ledgers);
}

reports::BalanceSettings InterestSettings(const BenchContext &context)
{
    reports::BalanceSettings settings;
    settings.rules = context.rules;
    settings.lateInterest = true;
    settings.rates = reports::ReadRateChanges(context.estate());
    return settings;
}

// The balance run the balance windows make: all units that are not deleted, with late
// interest, for the whole history; the rows of every unit's history.
qint64 BalanceRun(const BenchContext &context)
{
    qint64 rows = 0;
    for (const reports::UnitBalance &balance :
         reports::RunLiveBalances(context.estate(), InterestSettings(context), context.large.firstDay,
                                  context.large.lastDay, std::nullopt))
        rows += balance.rows.size();
    return rows;
}

// The period of the notices and the summary: the last year of the history.
QDate PeriodStart(const BenchContext &context)
{
    return QDate(context.large.lastDay.year(), 1, 1);
}

// The summary of balances of the last year as the list window gets it: its rows.
qint64 SummaryOfBalances(const BenchContext &context)
{
    ListTable list;
    list.SetupBrowse(reports::SummaryColumns());
    reports::AppendSummary(list, reports::LoadSummary(context.estate(), InterestSettings(context), PeriodStart(context),
                                                      context.large.lastDay, std::nullopt));
    return list.rowCount();
}

// Every unit's notice of the last year as a report model: its pages.
report::Document NoticeModel(const BenchContext &context)
{
    const QList<reports::UnitNotice> notices = reports::LoadUnitNotices(
        context.estate(), InterestSettings(context), PeriodStart(context), context.large.lastDay, std::nullopt);
    reports::NoticeSettings settings;
    settings.estateName = context.dm->currentEstate.name;
    settings.estateCity = context.dm->currentEstate.city;
    settings.footnotes = context.dm->estateSettings.footnote;
    settings.printDate = context.large.lastDay;
    return reports::BuildNotices(notices, settings);
}

// The same model written as a PDF file: its pages.
qint64 NoticePdf(const BenchContext &context)
{
    const report::Document doc = NoticeModel(context);
    QTemporaryDir dir;
    if (!SaveReportPdf(doc, dir.filePath(QStringLiteral("notices.pdf"))))
        throw std::runtime_error("the notices could not be written as PDF");
    return doc.pages.size();
}

// The old per-unit procedure.
qint64 PerUnitSummary(const BenchContext &context)
{
    return bench::PerUnitSummaries(context.estate(), InterestSettings(context), PeriodStart(context), context.large.lastDay)
        .size();
}

// The per-unit procedure must give every unit the summary's figures, or the bench stops.
void CheckPerUnitEquivalence(const BenchContext &context)
{
    const QMap<qint64, bench::ProcedureSummary> old =
        bench::PerUnitSummaries(context.estate(), InterestSettings(context), PeriodStart(context), context.large.lastDay);
    const QList<reports::SummaryLine> summary = reports::LoadSummary(context.estate(), InterestSettings(context),
                                                                     PeriodStart(context), context.large.lastDay, std::nullopt);
    if (old.size() != summary.size())
        throw std::runtime_error("the per-unit procedure and the summary list other units");
    qsizetype i = 0;
    for (auto unit = old.begin(); unit != old.end(); ++unit, ++i) {
        const bench::ProcedureSummary &a = *unit;
        const reports::SummaryLine &line = summary[i];
        const reports::UnitSummary &b = line.sums;
        if (!(a == bench::ProcedureSummary{b.opening, b.charges, b.credits, b.closing, line.owners}))
            throw std::runtime_error(
                QStringLiteral("unit %1: per-unit procedure %2 / %3 / %4 / %5 (%6), summary %7 / %8 / %9 / %10 (%11)")
                    .arg(unit.key())
                    .arg(a.opening.toString(), a.charges.toString(), a.credits.toString(), a.closing.toString(), a.owners,
                         b.opening.toString(), b.charges.toString(), b.credits.toString(), b.closing.toString())
                    .arg(line.owners)
                    .toStdString());
    }
    std::printf("Per-unit procedure: the summary's figures for all %lld units.\n", static_cast<long long>(old.size()));
}

// Reading the statement file and building its items.
QList<StatementLine> ReadStatement(const BenchContext &context)
{
    const RecognisedStatementFile file = RecogniseStatementFile(context.statementFile, [](const QString &) {
        return std::optional<qint64>();
    });
    if (file.format != RecognisedStatementFile::Format::Text)
        throw std::runtime_error("the statement file was not recognised");
    return ReadRecognisedStatement(file, context.large.lastDay).lines;
}

qint64 ImportInBulk(const BenchContext &context)
{
    return BuildItems(context.estate(), ReadStatement(context)).size();
}

qint64 ImportLineByLine(const BenchContext &context)
{
    qint64 items = 0;
    for (const StatementLine &line : ReadStatement(context)) {
        MatchedItemOf(context.estate(), line);
        ++items;
    }
    return items;
}

// Both ways must give every line the same partner, title and unit.
void CheckImportEquivalence(const BenchContext &context)
{
    const QList<StatementLine> lines = ReadStatement(context);
    const QList<StatementItem> bulk = BuildItems(context.estate(), lines);
    int recognised = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const StatementItem one = MatchedItemOf(context.estate(), lines[i]);
        const StatementItem &b = bulk[i];
        if (one.partnerId != b.partnerId || one.partnerName != b.partnerName || one.titleId != b.titleId
            || one.titleName != b.titleName || one.unitId != b.unitId || one.unitName != b.unitName)
            throw std::runtime_error(QStringLiteral("statement line %1: matched in bulk as %2/%3/%4, line by line as %5/%6/%7")
                                         .arg(lines[i].id)
                                         .arg(b.partnerId).arg(b.titleId).arg(b.unitId)
                                         .arg(one.partnerId).arg(one.titleId).arg(one.unitId)
                                         .toStdString());
        recognised += one.partnerId >= 0;
    }
    std::printf("Statement of %lld lines: %d recognised, the same in bulk and line by line.\n",
                static_cast<long long>(lines.size()), recognised);
}

// A new condominium through the program's own road, made as a user makes one: the
// identifier of the last one made no longer stands in the way (PrepareCreation).
qint64 CreateCondominium(BenchContext &context)
{
    EstateData data;
    data.name = QStringLiteral("Új társasház");
    data.city = QStringLiteral("Budapest");
    const std::optional<qint64> id = CreateEstate(*context.dm, data);
    if (!id)
        throw std::runtime_error("the condominium was not created");
    context.createdEstate = *id;
    return 1;
}

// The identifiers come from the clock, each above the last one made: a creation that
// follows another within a second or so waits for the clock. A user makes one at a time;
// the bench waits here, outside the measuring, until the clock gives a free identifier.
void PrepareCreation(BenchContext &context)
{
    while (EstateIdAt(Now()) <= context.createdEstate + 1)
        QThread::msleep(5);
}

void DropCreatedCondominium(BenchContext &context)
{
    db::Exec(context.server,
             QStringLiteral("DROP DATABASE ") + db::QuoteName(EstateDatabaseName(context.dm->params, context.createdEstate)));
    db::Exec(context.dm->connection(TdmPartner::dbCommon), QStringLiteral("DELETE FROM hazak WHERE haz_id = ?"),
             {context.createdEstate});
}

const QString kPlainEstate = QStringLiteral("bench_plain_estate");

// The condominium's schema script, filled in as the program fills it, run plainly on the
// server connection.
qint64 RunEstateScript(BenchContext &context)
{
    static const QString script = sqlscript::FillPlaceholders(
        dbsetup::LoadScript(QStringLiteral(":/sql/estate.sql")),
        {{QStringLiteral("##ESTATE_DB_NAME"), kPlainEstate},
         {QStringLiteral("##CURRENT_Omnar_VERSION"), ProgramVersion()},
         {QStringLiteral("##CURRENT_DB_VERSION"), QString::fromLatin1(DbVersion)},
         {QStringLiteral("##CURRENT_Omnar_ID"), QStringLiteral("1")},
         {QStringLiteral("##ESTATE_ID"), QStringLiteral("1")}});
    db::Exec(context.server, QStringLiteral("CREATE DATABASE %1 CHARACTER SET latin2 COLLATE latin2_general_ci")
                                 .arg(db::QuoteName(kPlainEstate)));
    sqlscript::Run(context.server, script);
    return 1;
}

void DropPlainEstate(BenchContext &context)
{
    db::Exec(context.server, QStringLiteral("DROP DATABASE ") + db::QuoteName(kPlainEstate));
}

// The program started as a user starts it, up to its condominium chooser, where it ends.
// Its lock file lives in a folder of the bench's own, so that another copy running on the
// machine does not end it at once.
qint64 StartProgram(const BenchContext &context)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Omnar"));
    if (!QFileInfo(program).isExecutable())
        throw std::runtime_error("the program is not built beside the bench");
    QTemporaryDir temp;
    // The program records its version for the updater just before the chooser.
    const QString updaterSettings = QDir(context.workDir).filePath(QStringLiteral("zirozaz.ini"));
    QFile::remove(updaterSettings);
    // The updater lies beside the program, as it does where the program is installed;
    // without it the program would try to download it first.
    const QString updater = QDir(context.workDir).filePath(QStringLiteral("zirozaz"));
    if (!QFileInfo::exists(updater)
        && !QFile::link(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zirozaz")), updater))
        throw std::runtime_error("the updater could not be linked into the work folder");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    environment.insert(QStringLiteral("OMNAR_BENCH_STOP_AT_CHOOSER"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(context.workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {QStringLiteral("-noupdate"), kCommonDb});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        throw std::runtime_error("the program did not reach its chooser within a minute: "
                                 + process.readAll().toStdString());
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo::exists(updaterSettings))
        throw std::runtime_error("the program did not reach its chooser: " + process.readAll().toStdString());
    return 1;
}

using Operation = std::function<qint64(BenchContext &)>;
using Step = std::function<void(BenchContext &)>;

// A measured operation and what it is compared with. The reference is the operation's own
// reads replayed (bench/ReadReplay.h) unless the benchmark names another; a second
// reference, when given, is printed beside it (the plain reads of earlier runs, the old ways).
struct Benchmark {
    QString name;  // for --only
    QString title;
    Operation run; // returns the rows or lines it handled
    QString referenceTitle; // empty: the operation's reads replayed
    Operation reference;
    QString secondTitle;
    Operation second;
    int runs = 0;      // 0: as many as asked; the slow ones are run this many times
    Step prepare;      // before each run, outside the measuring
    Step cleanup;      // after each run, outside the measuring
    Step referenceCleanup; // after each run of the reference, outside the measuring
    bool scaling = false; // one of the lines of the scaling run
};

const QStringList kExportTables = {QStringLiteral("pforgtet"), QStringLiteral("pforgfej"), QStringLiteral("partner"),
                                   QStringLiteral("albetetek"), QStringLiteral("albetet_leoszt_arany"),
                                   QStringLiteral("jogcim"), QStringLiteral("penzeszkozok"),
                                   QStringLiteral("meghatalmazott"), QStringLiteral("hatarozat")};
const QStringList kLedgerTables = {QStringLiteral("tulajkktg"), QStringLiteral("tulajkktg_tetel"),
                                   QStringLiteral("kozoskoltseg"), QStringLiteral("pforgtet")};
const QStringList kBalanceDocumentTables = {QStringLiteral("albetetek"), QStringLiteral("tulajkktg"),
                                            QStringLiteral("tulajkktg_tetel"), QStringLiteral("kozoskoltseg"),
                                            QStringLiteral("pforgtet"), QStringLiteral("kamat"), QStringLiteral("partner"),
                                            QStringLiteral("partner_albetet"), QStringLiteral("partner_cimek"),
                                            QStringLiteral("kktg_tetelek")};

// A benchmark compared with the replay of its own reads, and with a second reference.
Benchmark Replayed(const QString &name, const QString &title, Operation run, const QString &secondTitle = QString(),
                   Operation second = {})
{
    Benchmark b;
    b.name = name;
    b.title = title;
    b.run = std::move(run);
    b.secondTitle = secondTitle;
    b.second = std::move(second);
    return b;
}

// A benchmark compared with a reference of its own.
Benchmark Compared(const QString &name, const QString &title, Operation run, const QString &referenceTitle,
                   Operation reference)
{
    Benchmark b = Replayed(name, title, std::move(run));
    b.referenceTitle = referenceTitle;
    b.reference = std::move(reference);
    return b;
}

Operation PlainReadOf(const QStringList &tables)
{
    return [tables](BenchContext &c) { return PlainRead(c.estate(), tables); };
}

// The heavy operations of the program.
std::vector<Benchmark> Benchmarks()
{
    // The documents of an export of the condominium, as the program's export run builds them.
    const std::vector<std::function<void(TdmPartner &)>> allDocuments = {
        [](TdmPartner &dm) { ExportHazakDocument(TargetOf(dm), true); },
        [](TdmPartner &dm) {
            ExportEstateDocuments(TargetOf(dm), dm.estateSettings,
                                  [](const ExportTarget &target, const EstateSettings &settings,
                                     const QList<MoneyItem> &items) {
                                      reports::ExportBalanceDocuments(target, settings, items);
                                  });
        }};
    const QString oldPlainRead = QStringLiteral("old: plain read of their tables");
    std::vector<Benchmark> list;
    list.push_back(Compared(QStringLiteral("startup"), QStringLiteral("start-up: open the condominium"),
                            [](BenchContext &c) {
                                StartAndOpen(c.workDir, c.largeDb);
                                return qint64(1);
                            },
                            QStringLiteral("the same on a 5-unit condominium"), [](BenchContext &c) {
                                StartAndOpen(c.workDir, c.smallDb);
                                return qint64(1);
                            }));
    list.push_back(Compared(QStringLiteral("startup-process"), QStringLiteral("start-up of the program to the chooser"),
                            [](BenchContext &c) { return StartProgram(c); },
                            QStringLiteral("the same road in-process, no windows"), [](BenchContext &c) {
                                StartAndOpen(c.workDir, QString());
                                return qint64(1);
                            }));
    list.push_back(Replayed(QStringLiteral("export"), QStringLiteral("web export: all documents"),
                            [allDocuments](BenchContext &c) { return ExportDocuments(*c.dm, allDocuments); },
                            QStringLiteral("old: plain read of 9 of its tables"), PlainReadOf(kExportTables)));
    list.back().scaling = true;
    list.push_back(Replayed(QStringLiteral("export-naplo"), QStringLiteral("web export: exp_naplo"),
                            [](BenchContext &c) {
                                return ExportDocuments(
                                    *c.dm, {[](TdmPartner &dm) { ExportNaploDocument(TargetOf(dm)); }});
                            },
                            QStringLiteral("old: plain read of pforgtet, pforgfej"),
                            PlainReadOf({QStringLiteral("pforgtet"), QStringLiteral("pforgfej")})));
    list.push_back(Replayed(QStringLiteral("export-units"), QStringLiteral("web export: exp_es (units)"),
                            [](BenchContext &c) {
                                return ExportDocuments(
                                    *c.dm, {[](TdmPartner &dm) { ExportUnitsDocument(TargetOf(dm)); }});
                            },
                            QStringLiteral("old: plain read of units, ratio values"),
                            PlainReadOf({QStringLiteral("albetetek"), QStringLiteral("albetet_leoszt_arany")})));
    list.push_back(Replayed(QStringLiteral("ledgers"), QStringLiteral("balance inputs: bulk read + totals"),
                            [](BenchContext &c) { return Balances(reports::ReadUnitLedgers(c.estate()), c); },
                            oldPlainRead, PlainReadOf(kLedgerTables)));
    list.push_back(Replayed(QStringLiteral("ledgers-per-unit"), QStringLiteral("balance inputs: unit by unit + totals"),
                            [](BenchContext &c) { return Balances(bench::ReadUnitLedgersOneByOne(c.estate()), c); },
                            oldPlainRead, PlainReadOf(kLedgerTables)));
    list.back().runs = 3;
    list.push_back(Replayed(QStringLiteral("balance-run"), QStringLiteral("balance run: all units, interest"),
                            [](BenchContext &c) { return BalanceRun(c); }, oldPlainRead, PlainReadOf(kLedgerTables)));
    list.back().scaling = true;
    list.push_back(Replayed(QStringLiteral("summary"), QStringLiteral("summary of balances: last year"),
                            [](BenchContext &c) { return SummaryOfBalances(c); }, oldPlainRead,
                            PlainReadOf(kLedgerTables)));
    list.back().scaling = true;
    list.push_back(Replayed(QStringLiteral("notices"), QStringLiteral("balance notices: last year, model"),
                            [](BenchContext &c) { return qint64(NoticeModel(c).pages.size()); }, oldPlainRead,
                            PlainReadOf(kLedgerTables)));
    list.back().scaling = true;
    list.push_back(Compared(QStringLiteral("notices-pdf"), QStringLiteral("balance notices: last year, PDF"),
                            [](BenchContext &c) { return NoticePdf(c); }, QStringLiteral("the notices' model alone"),
                            [](BenchContext &c) { return qint64(NoticeModel(c).pages.size()); }));
    list.back().runs = 3;
    list.push_back(Compared(QStringLiteral("summary-per-unit"), QStringLiteral("summary: per-unit work tables (old)"),
                            [](BenchContext &c) { return PerUnitSummary(c); },
                            QStringLiteral("summary of balances: last year"),
                            [](BenchContext &c) { return SummaryOfBalances(c); }));
    list.back().runs = 3;
    list.push_back(Replayed(QStringLiteral("balance-documents"), QStringLiteral("web export: the 4 balance documents"),
                            [](BenchContext &c) {
                                return ExportDocuments(*c.dm, {[](TdmPartner &dm) {
                                    reports::ExportBalanceDocuments(TargetOf(dm), dm.estateSettings);
                                }});
                            },
                            QStringLiteral("old: plain read of their tables"), PlainReadOf(kBalanceDocumentTables)));
    list.push_back(Replayed(QStringLiteral("import"), QStringLiteral("statement import: read + match"),
                            [](BenchContext &c) { return ImportInBulk(c); },
                            QStringLiteral("old way: matched line by line"),
                            [](BenchContext &c) { return ImportLineByLine(c); }));
    list.back().runs = 3;
    Benchmark create = Compared(QStringLiteral("create"), QStringLiteral("create a condominium"), CreateCondominium,
                                QStringLiteral("its schema script, plain connection"), RunEstateScript);
    create.prepare = PrepareCreation;
    create.cleanup = DropCreatedCondominium;
    create.referenceCleanup = DropPlainEstate;
    list.push_back(create);
    return list;
}

struct Timing {
    double medianMs = 0;
    double minMs = 0;
    qint64 rows = 0;
};

// One run to warm up (unless told not to), then `runs` measured ones; the steps before
// and after each run are not measured.
Timing Measure(const Operation &operation, BenchContext &context, int runs, bool warmUp = true,
               const Step &prepare = {}, const Step &cleanup = {})
{
    auto once = [&](QElapsedTimer *timer) {
        if (prepare)
            prepare(context);
        if (timer)
            timer->start();
        const qint64 rows = operation(context);
        const double ms = timer ? static_cast<double>(timer->nsecsElapsed()) / 1e6 : 0;
        if (cleanup)
            cleanup(context);
        return std::pair{rows, ms};
    };
    if (warmUp)
        once(nullptr);
    std::vector<double> times;
    qint64 rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const auto [handled, ms] = once(&timer);
        rows = handled;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {median, times.front(), rows};
}

// The reference of a benchmark: the one it names, or the replay of the reads its operation
// makes (recorded here, outside the measuring).
std::pair<QString, Operation> ReferenceOf(const Benchmark &benchmark, BenchContext &context)
{
    if (benchmark.reference)
        return {benchmark.referenceTitle, benchmark.reference};
    const bench::ReadRecording recording = bench::RecordReads([&] { benchmark.run(context); });
    const QString title = QStringLiteral("its %1 reads replayed%2")
                              .arg(recording.statements())
                              .arg(recording.aside.isEmpty() ? QString()
                                                             : QStringLiteral(" (%1 aside)").arg(recording.aside.size()));
    const QString estate = context.estate().connectionName();
    return {title, [recording, estate](BenchContext &) { return bench::ReplayReads(recording, estate); }};
}

struct Measured {
    Timing run, reference, second;
    QString referenceTitle;
};

Measured MeasureBenchmark(const Benchmark &benchmark, BenchContext &context, int runs)
{
    const int n = benchmark.runs > 0 ? benchmark.runs : runs;
    Measured m;
    const auto [title, reference] = ReferenceOf(benchmark, context);
    m.referenceTitle = title;
    m.run = Measure(benchmark.run, context, n, true, benchmark.prepare, benchmark.cleanup);
    m.reference = Measure(reference, context, n, true, {}, benchmark.referenceCleanup);
    if (benchmark.second)
        m.second = Measure(benchmark.second, context, n, benchmark.runs == 0);
    return m;
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

void PrintHead()
{
    std::printf("%-38s %7s %9s %9s   %-30s %9s %6s   %-38s %9s %6s\n", "benchmark", "rows", "median ms", "min ms",
                "reference", "median ms", "ratio", "second reference", "median ms", "ratio");
    std::printf("%s\n", QByteArray(38 + 1 + 7 + 1 + 9 + 1 + 9 + 3 + 30 + 1 + 9 + 1 + 6 + 3 + 38 + 1 + 9 + 1 + 6, '-')
                            .constData());
}

void PrintLine(const Benchmark &benchmark, const Measured &m)
{
    std::printf("%-38s %7lld %9.1f %9.1f   %-30s %9.1f %6.2f", qPrintable(benchmark.title),
                static_cast<long long>(m.run.rows), m.run.medianMs, m.run.minMs, qPrintable(m.referenceTitle),
                m.reference.medianMs, Ratio(m.run.medianMs, m.reference.medianMs));
    if (benchmark.second)
        std::printf("   %-38s %9.1f %6.2f", qPrintable(benchmark.secondTitle), m.second.medianMs,
                    Ratio(m.run.medianMs, m.second.medianMs));
    std::printf("\n");
    std::fflush(stdout);
}

void WriteWorkDir(const QString &path, const db::ConnectionSettings &server)
{
    ProgramParameters parameters;
    parameters.kozos = ServerParams{server.host, server.port, server.user, server.password};
    parameters.estate = parameters.kozos;
    parameters.config = parameters.kozos;
    parameters.commonDbName = kCommonDb;
    parameters.estateDbPrefix = kEstatePrefix;
    parameters.configDbName = kConfigDb;
    WriteParameterFile(QDir(path).filePath(QString::fromLatin1(kParameterFileName)), parameters);
}

void PrintGenerated(const bench::GeneratedEstate &g, double seconds)
{
    std::printf("Generated in %.1f s (%s to %s):\n", seconds, qPrintable(g.firstDay.toString(Qt::ISODate)),
                qPrintable(g.lastDay.toString(Qt::ISODate)));
    std::printf("  %d units, %d ratio values, %d partners (%d owners), %d ownership periods, %d proxies\n", g.units,
                g.ratioValues, g.partners, g.owners, g.ownerships, g.proxies);
    std::printf("  %d obligation periods with %d item amounts, %d single charges (%d fees of statements)\n", g.periods,
                g.periodItems, g.charges, g.feeCharges);
    std::printf("  %d bank statements with %d lines, %d cash vouchers (%d mirrors, %d cancelled) with %d lines\n\n",
                g.statements, g.statementItems, g.vouchers, g.mirrorVouchers, g.cancelledVouchers, g.voucherItems);
}

// The large condominium of one size, generated and opened as the program opens it.
void OpenLarge(BenchContext &context, const QSqlDatabase &root, const bench::GeneratorOptions &options, qint64 estateId)
{
    context.dm.reset();
    context.largeDb = kCommonDb + kEstatePrefix + QString::number(estateId);
    std::printf("Generating %d units over %d years (seed %llu)...\n", options.units, options.years,
                static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    context.large = bench::CreateGeneratedEstate(root, kCommonDb, estateId, context.largeDb,
                                                 QStringLiteral("Nagy társasház"), options);
    const double generationSeconds = static_cast<double>(timer.elapsed()) / 1000;
    db::Exec(root, QStringLiteral("ANALYZE TABLE ") + db::QuoteName(context.largeDb) + QStringLiteral(".pforgtet"));
    PrintGenerated(context.large, generationSeconds);

    context.dm = StartAndOpen(context.workDir, context.largeDb);
    context.dm->StartupDateText = context.large.lastDay.toString(QStringLiteral("yyyy.MM.dd."));
    context.dm->webExport.packetMode = 2; // queue everything, send nothing
    context.rules = DueDateRulesOf(context.dm->estateSettings);
    bench::AddMatchingRules(context.estate());
    context.statementFile = QDir(context.workDir).filePath(QStringLiteral("kivonat.csv"));
    QFile file(context.statementFile);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bench::StatementFileOf(context.estate(), 10000, context.large.lastDay.year())) < 0)
        throw std::runtime_error("the statement file could not be written");
    file.close();
    BeginWebExport(*context.dm, BoxConversation());
    context.dm->WebExporter->post = [](const QString &, const QByteArray &) -> QString {
        throw WebExportError(QStringLiteral("the benchmarks send nothing"));
    };
}

// The scaling lines at every size: the time per unit, and the slope of the largest size
// against the smallest (1.00: the cost grows with the units and no faster).
void PrintScaling(const QList<int> &sizes, const QList<QMap<QString, Measured>> &results)
{
    std::printf("\nScaling: milliseconds per unit at each size, and the slope (per unit at %d / per unit at %d)\n",
                sizes.last(), sizes.first());
    std::printf("%-38s", "benchmark");
    for (int units : sizes)
        std::printf(" %11s", qPrintable(QStringLiteral("%1 units").arg(units)));
    std::printf(" %7s   %s\n", "slope", "ratio to its reference at each size");
    for (const Benchmark &benchmark : Benchmarks()) {
        if (!benchmark.scaling || !results.first().contains(benchmark.name))
            continue;
        std::printf("%-38s", qPrintable(benchmark.title));
        for (qsizetype k = 0; k < sizes.size(); ++k)
            std::printf(" %11.4f", results[k][benchmark.name].run.medianMs / sizes[k]);
        const double first = results.first()[benchmark.name].run.medianMs / sizes.first();
        const double last = results.last()[benchmark.name].run.medianMs / sizes.last();
        std::printf(" %7.2f  ", Ratio(last, first));
        for (qsizetype k = 0; k < sizes.size(); ++k) {
            const Measured &m = results[k][benchmark.name];
            std::printf(" %5.2f", Ratio(m.run.medianMs, m.reference.medianMs));
        }
        std::printf("\n");
    }
}

const QString kDumpMemory = QStringLiteral("dump-memory");

// Keeps quiet about what it is told and answers no.
class Quiet final : public Conversation {
public:
    void tell(const Notice &notice) override { m_texts << notice.text; }
    bool ask(const QString &) override { return false; }
    QString text() const { return m_texts.join(QLatin1Char(' ')); }

private:
    QStringList m_texts;
};

// The peak memory of a dump of the installation, its file's size the reference: the export,
// which reads its text back as the import would, and the import's check of the file. Their
// times beside the work they start from: the dump tool's own run on the same databases, and
// reading the file's text; and the time of loading the file over the installation beside the
// server's client tool loading it.
void PrintDumpMemory(const BenchContext &context)
{
    const QString file = QDir(context.workDir).filePath(QStringLiteral("bench.Omnar"));
    const bench::PeakMemory exporting;
    if (!exporting.available()) {
        std::printf("%s: the kernel does not let the peak memory be measured\n\n", qPrintable(kDumpMemory));
        return;
    }
    const DumpSource source = InstallationDumpSource(*context.dm);
    QElapsedTimer timer;
    timer.start();
    const QString error = ExportToFile(source, file);
    const double exportMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!error.isEmpty())
        throw std::runtime_error("the export failed: " + error.toStdString());
    const qint64 exported = exporting.growth();
    const double size = static_cast<double>(QFileInfo(file).size());
    const bench::PeakMemory checking;
    Quiet told;
    timer.restart();
    if (!CheckDataBase(file, true, told))
        throw std::runtime_error("the import refused the export: " + told.text().toStdString());
    const double checkMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const qint64 checked = checking.growth();

    // The references: the dump tool alone, as the export runs it, and the file's text read.
    const QString raw = QDir(context.workDir).filePath(QStringLiteral("bench.raw"));
    QStringList arguments{QStringLiteral("--comments=FALSE"), QStringLiteral("--default-character-set=utf8mb4"),
                          QStringLiteral("--add-drop-database=TRUE"), QStringLiteral("--hex-blob"),
                          QStringLiteral("--result-file=") + raw, QStringLiteral("--databases")};
    arguments << ListDatabaseNames(source.common, source.commonDbName);
    timer.restart();
    if (!RunTool(FindTool(QString::fromLatin1(kDumpTool)), arguments, source.server).ok)
        throw std::runtime_error("the dump tool failed");
    const double toolMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    const QString text = LoadTextFile(file);
    const double readMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QFile::remove(raw);
    QFile::remove(file);

    // The load of the file over the installation (the same books again, as the same account): its
    // statements sent one by one, beside the server's client tool fed the same text, as loads ran
    // before.
    const QString named = QDir(context.workDir).filePath(QStringLiteral("bench.sql"));
    {
        QFile out(named);
        if (!out.open(QIODevice::WriteOnly)
            || out.write(QString(text).replace(QLatin1String(kCommonPlaceholder), db::QuoteName(source.commonDbName)).toUtf8()) < 0)
            throw std::runtime_error("the reference's file cannot be written");
    }
    timer.restart();
    const bool toolLoaded = RunTool(FindTool(QStringLiteral("mariadb")),
                                    {QStringLiteral("--default-character-set=utf8mb4"),
                                     QStringLiteral("--init-command=SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'")},
                                    source.server, named)
                                .ok;
    const double toolLoadMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QFile::remove(named);
    if (!toolLoaded)
        throw std::runtime_error("the client tool did not load the file");
    timer.restart();
    if (const QString failed = LoadCheckedText(source.server, text, DumpTextKind::File, source.commonDbName); !failed.isEmpty())
        throw std::runtime_error("the load failed: " + failed.toStdString());
    const double loadMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const qsizetype characters = text.size();

    constexpr double kMegabyte = 1024 * 1024;
    std::printf("%-38s %12s   %-30s %9s %6s\n", "memory", "peak MB", "reference", "MB", "ratio");
    for (const auto &[title, peak] : {std::pair{"dump-memory: the export's read-back", exported},
                                      std::pair{"dump-memory: the import's check", checked}})
        std::printf("%-38s %12.1f   %-30s %9.1f %6.2f\n", title, static_cast<double>(peak) / kMegabyte, "the file's size",
                    size / kMegabyte, Ratio(static_cast<double>(peak), size));
    std::printf("%-38s %12s   %-30s %9s %6s\n", "time", "ms", "reference", "ms", "ratio");
    std::printf("%-38s %12.1f   %-30s %9.1f %6.2f\n", "dump-memory: the export", exportMs, "the dump tool alone", toolMs,
                Ratio(exportMs, toolMs));
    std::printf("%-38s %12.1f   %-30s %9.1f %6.2f\n", "dump-memory: the import's check", checkMs,
                qPrintable(QStringLiteral("the file read (%1 M characters)").arg(characters / 1000000)), readMs, Ratio(checkMs, readMs));
    std::printf("%-38s %12.1f   %-30s %9.1f %6.2f\n", "dump-memory: the import's load", loadMs, "the client tool loading it",
                toolLoadMs, Ratio(loadMs, toolLoadMs));
    std::printf("\n");
    std::fflush(stdout);
}

int Run(const QCommandLineParser &parser, const QList<int> &sizes, const bench::GeneratorOptions &options, int runs)
{
    QStringList only = parser.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList known{kDumpMemory};
    for (const Benchmark &benchmark : Benchmarks())
        known << benchmark.name;
    for (const QString &name : only)
        if (!known.contains(name)) {
            std::fprintf(stderr, "No benchmark is called %s (see --list).\n", qPrintable(name));
            return 2;
        }
    // Several sizes: the scaling lines unless others are named.
    if (sizes.size() > 1 && only.isEmpty())
        for (const Benchmark &benchmark : Benchmarks())
            if (benchmark.scaling)
                only << benchmark.name;

    if (parser.value(QStringLiteral("server")).isEmpty()) {
        std::printf("Starting a private database server...\n");
        std::fflush(stdout);
    }
    BenchServer server(parser.value(QStringLiteral("server")));
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "The database server did not start: %s\n", qPrintable(error));
        return 1;
    }
    const QString connectionName = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase root = db::Connect(connectionName, server.settings());
    if (server.running() && !BenchDatabases(root).isEmpty()) {
        std::fprintf(stderr, "The server already holds databases named bench_...: is another bench running on it?\n");
        return 1;
    }
    std::optional<BenchDatabasesDropped> dropped;
    if (server.running())
        dropped.emplace(server.settings());

    QTemporaryDir work;
    BenchContext context;
    context.workDir = work.path();
    context.server = root;
    WriteWorkDir(work.path(), server.settings());
    CreateCommonDatabase(root, kCommonDb, ProgramVersion(), QString::fromLatin1(CommonDbVersion), 1);
    context.smallDb = kCommonDb + kEstatePrefix + QString::number(kSmallEstateId);
    bench::GeneratorOptions small = options;
    small.units = 5;
    small.years = 1;
    bench::CreateGeneratedEstate(root, kCommonDb, kSmallEstateId, context.smallDb, QStringLiteral("Kis társasház"), small);

    QList<QMap<QString, Measured>> results;
    for (qsizetype k = 0; k < sizes.size(); ++k) {
        bench::GeneratorOptions sized = options;
        sized.units = sizes[k];
        OpenLarge(context, root, sized, kLargeEstateId + 10 * k);
        if (only.isEmpty() || only.contains(QStringLiteral("import")))
            CheckImportEquivalence(context);
        if (only.isEmpty() || only.contains(QStringLiteral("summary-per-unit")))
            CheckPerUnitEquivalence(context);
        const bool timed = only.isEmpty() || only != QStringList{kDumpMemory};
        if (timed)
            PrintHead();
        QMap<QString, Measured> measured;
        for (const Benchmark &benchmark : Benchmarks()) {
            if (!only.isEmpty() && !only.contains(benchmark.name))
                continue;
            const Measured m = MeasureBenchmark(benchmark, context, runs);
            PrintLine(benchmark, m);
            measured.insert(benchmark.name, m);
        }
        results << measured;
        if (timed)
            std::printf("\n");
        if (only.isEmpty() || only.contains(kDumpMemory))
            PrintDumpMemory(context);
        if (k + 1 < sizes.size()) {
            context.dm.reset();
            db::Exec(root, QStringLiteral("DROP DATABASE ") + db::QuoteName(context.largeDb));
        }
    }
    if (sizes.size() > 1)
        PrintScaling(sizes, results);
    context.dm.reset();
    context.server = QSqlDatabase();
    root = QSqlDatabase();
    db::Drop(connectionName);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The notices measure their texts with the fonts of a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("omnar_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Builds a large condominium on a private database server and measures the heavy operations on it."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("units"),
         QStringLiteral("Units of the condominium (default 400); several sizes separated by commas run the benchmarks "
                        "at each size (only the scaling ones unless --only names others) and print how they scale."),
         QStringLiteral("n[,n...]"), QStringLiteral("400")},
        {QStringLiteral("years"), QStringLiteral("Years of history (default 15)."), QStringLiteral("n"), QStringLiteral("15")},
        {QStringLiteral("last-year"), QStringLiteral("The last year of the history (default 2025)."), QStringLiteral("year"),
         QStringLiteral("2025")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generator (default 1)."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("runs"), QStringLiteral("Measured runs of each benchmark, after one to warm up (default 5)."),
         QStringLiteral("n"), QStringLiteral("5")},
        {QStringLiteral("only"), QStringLiteral("Run only these benchmarks (comma-separated names, see --list)."),
         QStringLiteral("names")},
        {QStringLiteral("server"),
         QStringLiteral("Use the database server already running on this machine from this folder, through "
                        "its socket (root with the private servers' password, as the tests' server has), "
                        "instead of starting one; its databases named bench_... are dropped at the end."),
         QStringLiteral("folder")},
        {QStringLiteral("list"), QStringLiteral("List the benchmarks and end.")},
    });
    parser.process(app);

    if (parser.isSet(QStringLiteral("list"))) {
        for (const Benchmark &benchmark : Benchmarks())
            std::printf("%-18s %s (reference: %s%s)\n", qPrintable(benchmark.name), qPrintable(benchmark.title),
                        benchmark.reference ? qPrintable(benchmark.referenceTitle) : "its reads replayed",
                        benchmark.second ? qPrintable(QStringLiteral("; second: ") + benchmark.secondTitle) : "");
        std::printf("%-18s the peak memory of a dump's read-back in the export and of the import's check (reference: the "
                    "file's size)\n",
                    qPrintable(kDumpMemory));
        return 0;
    }

    bool ok = true;
    auto number = [&](const char *name) {
        bool good = false;
        const qint64 value = parser.value(QString::fromLatin1(name)).toLongLong(&good);
        ok = ok && good;
        return value;
    };
    QList<int> sizes;
    for (const QString &size : parser.value(QStringLiteral("units")).split(QLatin1Char(','))) {
        bool good = false;
        sizes << size.trimmed().toInt(&good);
        ok = ok && good && sizes.last() > 0;
    }
    bench::GeneratorOptions options;
    options.years = static_cast<int>(number("years"));
    options.lastYear = static_cast<int>(number("last-year"));
    options.seed = static_cast<std::uint64_t>(number("seed"));
    const int runs = static_cast<int>(number("runs"));
    if (!ok || runs < 1) {
        std::fprintf(stderr, "The parameters must be whole numbers, --units and --runs at least 1.\n");
        return 2;
    }
    try {
        return Run(parser, sizes, options, runs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "omnar_bench: %s\n", e.what());
        return 1;
    }
}
