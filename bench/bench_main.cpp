// omnar_bench: builds a large condominium on a private database server and measures the
// heavy operations on it. Every figure is printed with the figure of a reference measured
// in the same run, so that runs on different machines compare by their ratios.
#include "bench/Generator.h"
#include "reports/BalanceNotices.h"
#include "reports/BalanceRun.h"
#include "reports/UnitLedgers.h"
#include "core/DataModule.h"
#include "core/DatabaseSetup.h"
#include "core/DueDates.h"
#include "core/EstateChoice.h"
#include "core/ParameterFile.h"
#include "core/ProgramValues.h"
#include "core/ServerDefaults.h"
#include "core/Upgrades.h"
#include "core/WebExport.h"
#include "core/WebExportDocuments.h"
#include "core/WebExporter.h"
#include "core/ui/ReportPrinter.h"
#include "starter/LocalDbServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr qint64 kLargeEstateId = 100001;
constexpr qint64 kSmallEstateId = 100002;
const QString kCommonDb = QStringLiteral("bench_kozos");
const QString kConfigDb = QStringLiteral("bench_config");
const QString kEstatePrefix = QStringLiteral("_haz_");

// The private server of a run: its own data folder and a free port, gone at the end.
class PrivateServer {
public:
    PrivateServer()
        : m_dir(QDir::tempPath() + QStringLiteral("/omnar-bench-XXXXXX"))
    {
    }
    ~PrivateServer()
    {
        if (m_server)
            m_server->stop();
    }
    bool start(QString *error)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_server = std::make_unique<LocalDbServer>(m_dir.path(), LocalDbServer::freePort(),
                                                       QString::fromLatin1(server_defaults::kRootPassword));
            if (m_server->start(error))
                return true;
            m_server->stop();
        }
        return false;
    }
    db::ConnectionSettings settings() const
    {
        db::ConnectionSettings s;
        s.host = QStringLiteral("localhost");
        s.port = m_server->port();
        s.user = QStringLiteral("root");
        s.password = QString::fromLatin1(server_defaults::kRootPassword);
        return s;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LocalDbServer> m_server;
};

struct BenchContext {
    QString workDir;
    QString largeDb;
    QString smallDb;
    bench::GeneratedEstate large;
    std::unique_ptr<TdmPartner> dm; // the large condominium, open as the program opens it
    DueDateRules rules;
    QSqlDatabase estate() const { return dm->connection(TdmPartner::dbEstate); }
};

// The start-up road without windows: connect, prepare the configuration and common
// databases, then open the condominium with its settings.
std::unique_ptr<TdmPartner> StartAndOpen(const QString &workDir, const QString &estateDb)
{
    auto dm = std::make_unique<TdmPartner>(workDir, QStringList{QStringLiteral("-noupdate"), kCommonDb});
    dm->ConnectToConfigRootOrExit();
    dm->ConnectToCommonRootOrExit();
    dm->SetGlobalSQLVariables();
    dm->SetupConfigDatabase(dm->params.configDbName, ProgramVersion());
    dm->ConnectToConfigDatabaseOrExit();
    UpdateConfigDatabase(*dm, ProgramVersion());
    dm->StartConfigDatabase();
    dm->SetupCommonDatabase(dm->CommonDbName, QString::fromLatin1(CommonDbVersion));
    dm->ConnectToCommonDatabaseOrExit();
    UpdateCommonDatabase(*dm, ProgramVersion());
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

// Builds web-export documents of the open condominium and returns the lines they hold;
// the exporter queues them and sends nothing.
qint64 ExportDocuments(TdmPartner &dm, const std::vector<std::function<void(TdmPartner &)>> &builders)
{
    BeginWebExport(dm);
    for (const auto &build : builders)
        build(dm);
    const qint64 lines = dm.WebExporter->Buffer().count(QLatin1String("\r\n"));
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

// The balance run over all units with late interest, for the whole history: the rows of
// every unit's history.
qint64 BalanceRun(const BenchContext &context)
{
    reports::BalanceSettings settings;
    settings.rules = context.rules;
    settings.lateInterest = true;
    settings.rates = reports::ReadRateChanges(context.estate());
    qint64 rows = 0;
    for (const reports::UnitBalance &balance :
         reports::RunBalances(context.estate(), settings, context.large.firstDay, context.large.lastDay))
        rows += balance.rows.size();
    return rows;
}

reports::BalanceSettings InterestSettings(const BenchContext &context)
{
    reports::BalanceSettings settings;
    settings.rules = context.rules;
    settings.lateInterest = true;
    settings.rates = reports::ReadRateChanges(context.estate());
    return settings;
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

using Operation = std::function<qint64(BenchContext &)>;

struct Benchmark {
    QString name;  // for --only
    QString title;
    Operation run; // returns the rows or lines it handled
    QString referenceTitle;
    Operation reference;
    int maxRuns = 0; // 0: as many as asked; the slow ones are run fewer times
};

const QStringList kExportTables = {QStringLiteral("pforgtet"), QStringLiteral("pforgfej"), QStringLiteral("partner"),
                                   QStringLiteral("albetetek"), QStringLiteral("albetet_leoszt_arany"),
                                   QStringLiteral("jogcim"), QStringLiteral("penzeszkozok"),
                                   QStringLiteral("meghatalmazott"), QStringLiteral("hatarozat")};
const QStringList kLedgerTables = {QStringLiteral("tulajkktg"), QStringLiteral("tulajkktg_tetel"),
                                   QStringLiteral("kozoskoltseg"), QStringLiteral("pforgtet")};

// The heavy operations of the program. The balance run over all units and the statement
// import with its matching join this table as they are built.
std::vector<Benchmark> Benchmarks()
{
    const std::vector<std::function<void(TdmPartner &)>> allDocuments = {
        [](TdmPartner &dm) { ExportHazakDocument(dm, true); }, ExportJogcimDocument, ExportPenzeszkozDocument,
        ExportMeghatalmazottDocument, ExportNaploDocument, ExportHatarozatDocument, ExportUnitsDocument};
    return {
        {QStringLiteral("startup"), QStringLiteral("start-up: open the condominium"),
         [](BenchContext &c) {
             StartAndOpen(c.workDir, c.largeDb);
             return qint64(1);
         },
         QStringLiteral("the same on a 5-unit condominium"),
         [](BenchContext &c) {
             StartAndOpen(c.workDir, c.smallDb);
             return qint64(1);
         }},
        {QStringLiteral("export"), QStringLiteral("web export: all documents"),
         [allDocuments](BenchContext &c) { return ExportDocuments(*c.dm, allDocuments); },
         QStringLiteral("plain read of their tables"), [](BenchContext &c) { return PlainRead(c.estate(), kExportTables); }},
        {QStringLiteral("export-naplo"), QStringLiteral("web export: exp_naplo"),
         [](BenchContext &c) { return ExportDocuments(*c.dm, {ExportNaploDocument}); },
         QStringLiteral("plain read of pforgtet, pforgfej"),
         [](BenchContext &c) { return PlainRead(c.estate(), {QStringLiteral("pforgtet"), QStringLiteral("pforgfej")}); }},
        {QStringLiteral("export-units"), QStringLiteral("web export: exp_es (units)"),
         [](BenchContext &c) { return ExportDocuments(*c.dm, {ExportUnitsDocument}); },
         QStringLiteral("plain read of units and ratio values"),
         [](BenchContext &c) {
             return PlainRead(c.estate(), {QStringLiteral("albetetek"), QStringLiteral("albetet_leoszt_arany")});
         }},
        {QStringLiteral("ledgers"), QStringLiteral("balance inputs: bulk read + totals"),
         [](BenchContext &c) { return Balances(reports::ReadUnitLedgers(c.estate()), c); },
         QStringLiteral("plain read of their tables"), [](BenchContext &c) { return PlainRead(c.estate(), kLedgerTables); }},
        {QStringLiteral("ledgers-per-unit"), QStringLiteral("balance inputs: unit by unit + totals"),
         [](BenchContext &c) { return Balances(reports::ReadUnitLedgersOneByOne(c.estate()), c); },
         QStringLiteral("plain read of their tables"), [](BenchContext &c) { return PlainRead(c.estate(), kLedgerTables); },
         2},
        {QStringLiteral("balance-run"), QStringLiteral("balance run: all units, interest"),
         [](BenchContext &c) { return BalanceRun(c); },
         QStringLiteral("plain read of their tables"), [](BenchContext &c) { return PlainRead(c.estate(), kLedgerTables); }},
        {QStringLiteral("summary"), QStringLiteral("summary of balances: last year"),
         [](BenchContext &c) { return SummaryOfBalances(c); },
         QStringLiteral("plain read of their tables"), [](BenchContext &c) { return PlainRead(c.estate(), kLedgerTables); }},
        {QStringLiteral("notices"), QStringLiteral("balance notices: last year, model"),
         [](BenchContext &c) { return qint64(NoticeModel(c).pages.size()); },
         QStringLiteral("plain read of their tables"), [](BenchContext &c) { return PlainRead(c.estate(), kLedgerTables); }},
        {QStringLiteral("notices-pdf"), QStringLiteral("balance notices: last year, PDF"),
         [](BenchContext &c) { return NoticePdf(c); },
         QStringLiteral("the notices' model alone"), [](BenchContext &c) { return qint64(NoticeModel(c).pages.size()); },
         2},
    };
}

struct Timing {
    double medianMs = 0;
    double minMs = 0;
    qint64 rows = 0;
};

// One run to warm up, then `runs` measured ones.
Timing Measure(const Operation &operation, BenchContext &context, int runs)
{
    operation(context);
    std::vector<double> times;
    qint64 rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        rows = operation(context);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {median, times.front(), rows};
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

int Run(const QCommandLineParser &parser, const bench::GeneratorOptions &options, int runs)
{
    const QStringList only = parser.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList known;
    for (const Benchmark &benchmark : Benchmarks())
        known << benchmark.name;
    for (const QString &name : only)
        if (!known.contains(name)) {
            std::fprintf(stderr, "No benchmark is called %s (see --list).\n", qPrintable(name));
            return 2;
        }

    std::printf("Starting a private database server...\n");
    std::fflush(stdout);
    PrivateServer server;
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "The database server did not start: %s\n", qPrintable(error));
        return 1;
    }
    const QString connectionName = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase root = db::Connect(connectionName, server.settings());

    QTemporaryDir work;
    BenchContext context;
    context.workDir = work.path();
    WriteWorkDir(work.path(), server.settings());
    CreateCommonDatabase(root, kCommonDb, ProgramVersion(), QString::fromLatin1(CommonDbVersion), 1);
    context.largeDb = kCommonDb + kEstatePrefix + QString::number(kLargeEstateId);
    context.smallDb = kCommonDb + kEstatePrefix + QString::number(kSmallEstateId);

    std::printf("Generating %d units over %d years (seed %llu)...\n", options.units, options.years,
                static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    context.large = bench::CreateGeneratedEstate(root, kCommonDb, kLargeEstateId, context.largeDb,
                                                 QStringLiteral("Nagy társasház"), options);
    const double generationSeconds = static_cast<double>(timer.elapsed()) / 1000;
    bench::GeneratorOptions small = options;
    small.units = 5;
    small.years = 1;
    bench::CreateGeneratedEstate(root, kCommonDb, kSmallEstateId, context.smallDb, QStringLiteral("Kis társasház"), small);
    db::Exec(root, QStringLiteral("ANALYZE TABLE ") + db::QuoteName(context.largeDb) + QStringLiteral(".pforgtet"));
    PrintGenerated(context.large, generationSeconds);

    context.dm = StartAndOpen(context.workDir, context.largeDb);
    context.dm->StartupDateText = context.large.lastDay.toString(QStringLiteral("yyyy.MM.dd."));
    context.dm->webExport.packetMode = 2; // queue everything, send nothing
    context.rules = DueDateRulesOf(context.dm->estateSettings);
    BeginWebExport(*context.dm);
    context.dm->WebExporter->post = [](const QString &, const QByteArray &) -> QString {
        throw WebExportError(QStringLiteral("the benchmarks send nothing"));
    };

    std::printf("%-40s %9s %10s %10s   %-38s %10s %8s\n", "benchmark", "rows", "median ms", "min ms", "reference",
                "median ms", "ratio");
    std::printf("%s\n", QByteArray(40 + 1 + 9 + 1 + 10 + 1 + 10 + 3 + 38 + 1 + 10 + 1 + 8, '-').constData());
    for (const Benchmark &benchmark : Benchmarks()) {
        if (!only.isEmpty() && !only.contains(benchmark.name))
            continue;
        const int n = benchmark.maxRuns > 0 ? std::min(runs, benchmark.maxRuns) : runs;
        const Timing measured = Measure(benchmark.run, context, n);
        const Timing reference = Measure(benchmark.reference, context, n);
        std::printf("%-40s %9lld %10.1f %10.1f   %-38s %10.1f %8.2f\n", qPrintable(benchmark.title),
                    static_cast<long long>(measured.rows), measured.medianMs, measured.minMs,
                    qPrintable(benchmark.referenceTitle), reference.medianMs,
                    reference.medianMs > 0 ? measured.medianMs / reference.medianMs : 0.0);
        std::fflush(stdout);
    }
    context.dm.reset();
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
        {QStringLiteral("units"), QStringLiteral("Units of the condominium (default 400)."), QStringLiteral("n"), QStringLiteral("400")},
        {QStringLiteral("years"), QStringLiteral("Years of history (default 15)."), QStringLiteral("n"), QStringLiteral("15")},
        {QStringLiteral("last-year"), QStringLiteral("The last year of the history (default 2025)."), QStringLiteral("year"),
         QStringLiteral("2025")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generator (default 1)."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("runs"), QStringLiteral("Measured runs of each benchmark, after one to warm up (default 5)."),
         QStringLiteral("n"), QStringLiteral("5")},
        {QStringLiteral("only"), QStringLiteral("Run only these benchmarks (comma-separated names, see --list)."),
         QStringLiteral("names")},
        {QStringLiteral("list"), QStringLiteral("List the benchmarks and end.")},
    });
    parser.process(app);

    if (parser.isSet(QStringLiteral("list"))) {
        for (const Benchmark &benchmark : Benchmarks())
            std::printf("%-18s %s (reference: %s)\n", qPrintable(benchmark.name), qPrintable(benchmark.title),
                        qPrintable(benchmark.referenceTitle));
        return 0;
    }

    bool ok = true;
    auto number = [&](const char *name) {
        bool good = false;
        const qint64 value = parser.value(QString::fromLatin1(name)).toLongLong(&good);
        ok = ok && good;
        return value;
    };
    bench::GeneratorOptions options;
    options.units = static_cast<int>(number("units"));
    options.years = static_cast<int>(number("years"));
    options.lastYear = static_cast<int>(number("last-year"));
    options.seed = static_cast<std::uint64_t>(number("seed"));
    const int runs = static_cast<int>(number("runs"));
    if (!ok || runs < 1) {
        std::fprintf(stderr, "The parameters must be whole numbers, --runs at least 1.\n");
        return 2;
    }
    try {
        return Run(parser, options, runs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "omnar_bench: %s\n", e.what());
        return 1;
    }
}
