#include "reports/BalanceDocuments.h"

#include "core/books/Codes.h"
#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/webexport/WebExportDocuments.h"
#include "reports/EstateReaders.h"
#include "reports/LiveBalances.h"
#include "reports/UnitLedgers.h"
#include "register/PartnerDetails.h"

#include <QSet>

#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace reports {

QList<OwnerRow> ExportOwnerRowsOf(const QSqlDatabase &estate)
{
    // The default mailing addresses are read on their own and joined here: the address table
    // has no index on the partner, and the server's join would scan it once per ownership.
    // A partner with more than one such address gives one row per address, as a join does.
    const QHash<qint64, QList<MailingAddress>> addresses = DefaultMailingAddresses(estate);

    QList<OwnerRow> rows;
    db::RowReader owners(db::Exec(
        estate,
        QStringLiteral(
            "SELECT partner_albetet_partner_id, partner_albetet_albetet_id, partner_nev, partner_jogcim_id, partner_kod, "
            "partner_email, partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, partner_albetet_ervkezd, "
            "partner_albetet_ervvege FROM partner_albetet "
            "JOIN partner ON partner_id = partner_albetet_partner_id "
            "JOIN albetetek ON albetet_id = partner_albetet_albetet_id AND albetet_torolve IS NULL "
            "WHERE partner_albetet_torolve IS NULL AND partner_albetet_tulajhanyad > 0 "
            "ORDER BY partner_albetet_albetet_id, partner_albetet.id")));
    const QList<MailingAddress> none{MailingAddress{}};
    while (owners.next()) {
        OwnerRow row;
        const QVariant partner = owners.value("partner_albetet_partner_id");
        row.partnerId = db::TextOrEmpty(partner);
        row.unitId = owners.integer("partner_albetet_albetet_id");
        row.name = db::TextOrEmpty(owners.value("partner_nev"));
        row.defaultTitleId = db::TextOrEmpty(owners.value("partner_jogcim_id"));
        row.phone = db::TextOrEmpty(owners.value("partner_kod"));
        row.email = db::TextOrEmpty(owners.value("partner_email"));
        row.share = owners.decimal("partner_albetet_tulajhanyad");
        row.payShare = owners.decimal("partner_albetet_kktgfizhanyad");
        row.from = owners.date("partner_albetet_ervkezd");
        row.to = owners.date("partner_albetet_ervvege");
        const auto found = addresses.constFind(partner.toLongLong());
        for (const MailingAddress &address : found != addresses.cend() ? *found : none) {
            row.hasMailingAddress = address.complete;
            row.zip = address.zip;
            row.city = address.city;
            row.street = address.street;
            rows << row;
        }
    }
    return rows;
}

UnitSummary SummaryOf(const UnitBalance &balance)
{
    UnitSummary summary;
    summary.opening = balance.opening;
    for (const BalanceRow &row : balance.rows) {
        if (row.opening)
            continue;
        if (row.titleId == kMonthlyChargeTitle || row.titleId == kSingleChargeTitle || row.titleId == kInterestTitle)
            summary.charges -= row.amount;
        else
            summary.credits += row.amount;
    }
    summary.closing = summary.opening + summary.credits - summary.charges;
    return summary;
}

UnitSummary SummaryBetween(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                           const QList<BookedInterest> &interest, const QDate &from, const QDate &to)
{
    auto inPeriod = [&](const QDate &date) { return date >= from && date <= to; };
    UnitSummary summary;
    summary.opening = OpeningBalance(ledger, months, interest, from);
    for (const ChargedMonth &month : months)
        if (inPeriod(month.due))
            summary.charges += month.amount;
    for (const LedgerCharge &charge : ledger.charges)
        if (inPeriod(charge.date))
            summary.charges += charge.amount;
    for (const BookedInterest &booked : interest)
        if (inPeriod(booked.date))
            summary.charges += booked.amount;
    for (const LedgerMovement &movement : ledger.movements)
        if (inPeriod(movement.date))
            summary.credits += movement.amount;
    summary.closing = summary.opening + summary.credits - summary.charges;
    return summary;
}

QList<UnitSummaryLine> LiveUnitSummaries(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                         const QDate &to, std::optional<qint64> unitId, const RunProgress &progress)
{
    StartPhase(progress, kPhaseCharges);
    const auto [units, ledgers] = ReadLiveLedgers(estate, unitId, ReadUnitLedgerSums);
    QList<UnitSummaryLine> lines;
    lines.reserve(units.size());
    const int total = int(units.size());
    const UnitLedger none;
    std::vector<const UnitLedger *> inOrder;
    inOrder.reserve(size_t(total));
    for (const qint64 unit : units) {
        const auto found = ledgers.constFind(unit);
        inOrder.push_back(found != ledgers.cend() ? &*found : &none);
    }
    // What a unit's run leaves for the window: the rows of its phases, and its sums.
    struct UnitRun {
        qsizetype months = 0;
        qsizetype interest = 0;
        UnitSummary sums;
    };
    // The units are computed ahead in threads of their own; the window is told of each unit
    // and its phases in order here, and a stop asked before a unit gives up the rest.
    UnitsAhead<UnitRun> ahead(total, [&](int i) {
        const UnitLedger &ledger = *inOrder[size_t(i)];
        const UnitCharges charges = ChargeUnit(ledger, settings, to, RunProgress());
        return UnitRun{charges.months.size(), charges.interest.size(),
                       SummaryBetween(ledger, charges.months, charges.interest, from, to)};
    });
    for (int i = 0; i < total; ++i) {
        const UnitLedger &ledger = *inOrder[size_t(i)];
        StartUnit(progress, ledger.name, i, total);
        const UnitRun run = ahead.Take(i);
        StartPhase(progress, kPhaseCharges);
        PhaseRows(progress, run.months);
        if (settings.lateInterest) {
            StartPhase(progress, kPhaseInterest);
            PhaseRows(progress, run.interest);
        }
        StartPhase(progress, kPhaseMerge);
        lines << UnitSummaryLine{units[i], ledger.name, run.sums};
        PhaseRows(progress, 1);
    }
    if (progress.unit)
        progress.unit(QString(), total, total);
    return lines;
}

namespace {

// A unit's months and booked interest, computed up to the summary's last day.
struct UnitRun {
    QList<ChargedMonth> months;
    QList<BookedInterest> interest;
};

// One unit's figures for blocks of days that follow each other without a gap, out of its
// months and interest computed up to the last block's end: the same as SummaryBetween for
// each block, with one pass over the rows. Each amount is added to the stretch its day falls
// in (before the first block, one of the blocks, after the last), and a block opens with
// what came before it; the sums are exact, so their order does not matter.
QList<UnitSummary> SummariesOfBlocks(const UnitLedger &ledger, const UnitRun &run,
                                     const QList<std::pair<QDate, QDate>> &blocks)
{
    const qsizetype n = blocks.size();
    auto stretch = [&blocks, n](const QDate &day) {
        if (day < blocks.first().first) // a row without a day counts before every block
            return qsizetype(0);
        for (qsizetype k = 0; k < n; ++k)
            if (day <= blocks[k].second)
                return k + 1;
        return n + 1;
    };
    struct Sums {
        Decimal monthly, single, payments, interest;
    };
    std::vector<Sums> sums(size_t(n + 2));
    for (const ChargedMonth &month : run.months)
        sums[size_t(stretch(month.due))].monthly += month.amount;
    for (const LedgerCharge &charge : ledger.charges)
        sums[size_t(stretch(charge.date))].single += charge.amount;
    for (const LedgerMovement &movement : ledger.movements)
        sums[size_t(stretch(movement.date))].payments += movement.amount;
    for (const BookedInterest &booked : run.interest)
        sums[size_t(stretch(booked.date))].interest += booked.amount;

    QList<UnitSummary> summaries;
    summaries.reserve(n);
    Sums before = sums[0];
    for (qsizetype k = 0; k < n; ++k) {
        const Sums &in = sums[size_t(k + 1)];
        UnitSummary summary;
        summary.opening = RoundAmount(before.payments) - before.monthly - before.single - before.interest;
        summary.charges = in.monthly + in.single + in.interest;
        summary.credits = in.payments;
        summary.closing = summary.opening + summary.credits - summary.charges;
        summaries << summary;
        before.monthly += in.monthly;
        before.single += in.single;
        before.payments += in.payments;
        before.interest += in.interest;
    }
    return summaries;
}

// The blocks of the summary: whole calendar years from `firstOffset` years before today's,
// then the current one up to today.
QList<std::pair<QDate, QDate>> SummaryBlocks(const QDate &today, int firstOffset)
{
    QList<std::pair<QDate, QDate>> blocks;
    for (int k = firstOffset; k <= 0; ++k) {
        const int year = today.year() + k;
        blocks << std::pair{QDate(year, 1, 1), k == 0 ? today : QDate(year, 12, 31)};
    }
    return blocks;
}

// One unit's figures for each block: out of its months and interest computed up to the last
// block's end when `run` holds them (see CanReuseRuns), else out of a run ending with each block.
QList<UnitSummary> UnitBlockSummaries(qint64 unitId, const UnitLedger &ledger, const BalanceSettings &settings,
                                      const UnitRun *run, const QList<std::pair<QDate, QDate>> &blocks)
{
    if (blocks.isEmpty())
        return {};
    if (run)
        return SummariesOfBlocks(ledger, *run, blocks);
    QList<UnitSummary> figures;
    for (const auto &[from, to] : blocks)
        figures << SummaryOf(ComputeUnitBalance(unitId, ledger, settings, from, to));
    return figures;
}

// The summary's rows block by block, the units in their order within each, with the owners
// on the block's last day; `figures` holds each unit's UnitBlockSummaries, in the units' order.
QList<YearSummaryRow> YearSummaryRows(const QList<std::pair<QDate, QDate>> &blocks, const QList<qint64> &units,
                                      const UnitLedgers &ledgers, const std::vector<QList<UnitSummary>> &figures,
                                      const QList<SummaryOwnership> &ownerships)
{
    QList<YearSummaryRow> rows;
    rows.reserve(blocks.size() * units.size());
    QStringList names;
    names.reserve(units.size());
    for (qint64 unitId : units) {
        const auto ledger = ledgers.constFind(unitId);
        names << (ledger != ledgers.cend() ? ledger->name : QString());
    }
    for (qsizetype k = 0; k < blocks.size(); ++k) {
        const QDate &to = blocks[k].second;
        const QHash<qint64, QString> owners = OwnersTextsOn(ownerships, to);
        for (qsizetype i = 0; i < units.size(); ++i) {
            const UnitSummary &s = figures[size_t(i)][k];
            rows << YearSummaryRow{units[i], to, names[i], owners.value(units[i]), s.opening, s.charges, s.credits,
                                   s.closing};
        }
    }
    return rows;
}

// The months after a year's end have their deadlines after it (with a payment period of
// no days or more), so the interest booked up to that end is the same as a run ending
// there would book: months and interest computed once, up to today, serve every year.
bool CanReuseRuns(const BalanceSettings &settings)
{
    return settings.rules.commonExpenseMoratorium >= 0;
}

} // namespace

QList<YearSummaryRow> YearSummaryRowsOf(const QSqlDatabase &estate, const BalanceSettings &settings,
                                        const QDate &today, int firstOffset)
{
    const QList<qint64> units = LiveUnits(estate);
    const UnitLedgers ledgers = ReadUnitLedgers(estate);
    const QList<std::pair<QDate, QDate>> blocks = SummaryBlocks(today, firstOffset);
    std::vector<QList<UnitSummary>> figures;
    figures.reserve(size_t(units.size()));
    const UnitLedger none;
    for (qint64 unitId : units) {
        const auto found = ledgers.constFind(unitId);
        const UnitLedger &ledger = found != ledgers.cend() ? *found : none;
        std::optional<UnitRun> run;
        if (CanReuseRuns(settings)) {
            run.emplace();
            run->months = ChargedMonths(ledger, settings.rules, today);
            if (settings.lateInterest)
                run->interest = LateInterest(ledger, run->months, settings);
        }
        figures.push_back(UnitBlockSummaries(unitId, ledger, settings, run ? &*run : nullptr, blocks));
    }
    return YearSummaryRows(blocks, units, ledgers, figures, ReadSummaryOwnerships(estate));
}

void ExportUnitBalanceDocuments(const ExportTarget &target, const BalanceSettings &settings, const QDate &from,
                                const QDate &to, const RunProgress &progress)
{
    const QSqlDatabase estate = target.estate;
    ExportCommonCostItemsDocument(target, CommonCostItemRowsOf(estate, to));
    ExportBalanceHistoryDocument(target,
                                 BalanceHistoryRowsOf(RunLiveBalances(estate, settings, from, to, std::nullopt, progress)));
    ExportOwnersDocument(target, ExportOwnerRowsOf(estate));
}

void ExportSummaryDocument(const ExportTarget &target, const BalanceSettings &settings, const QDate &today,
                           int firstOffset)
{
    ExportYearSummaryDocument(target, YearSummaryRowsOf(target.estate, settings, today, firstOffset));
}

namespace {

// What the four documents are made of once the database has been read, shared by the step
// that reads and the thread that writes.
struct UnitFigures {
    QList<BalanceHistoryRow> history;
    QList<UnitSummary> years;
};
struct BalanceWork {
    BalanceSettings settings;
    QDate today;
    QList<qint64> units;
    UnitLedgers ledgers;
    QList<std::pair<QDate, QDate>> blocks;
    UnitLedger none;
    std::future<QList<CommonCostItemRow>> commonCostRows;
    std::future<QList<OwnerRow>> ownerRows;
    std::future<QList<SummaryOwnership>> ownerships;
    // Last, so that it ends its threads before what they compute from goes.
    std::optional<UnitsAhead<UnitFigures>> ahead;
};

// Each unit's history (a run that ends today) and its figures of the summary's blocks (the
// last one ends today too), out of its months and interest computed once.
UnitFigures FiguresOf(const BalanceWork &work, int i)
{
    const qint64 unitId = work.units[i];
    const auto found = work.ledgers.constFind(unitId);
    const UnitLedger &ledger = found != work.ledgers.cend() ? *found : work.none;
    const UnitBalance balance =
        ComputeUnitBalance(unitId, ledger, work.settings, QDate(work.today.year() - 1, 1, 1), work.today);
    const UnitRun run{balance.months, balance.interest};
    return UnitFigures{BalanceHistoryRowsOf({balance}),
                       UnitBlockSummaries(unitId, ledger, work.settings,
                                          CanReuseRuns(work.settings) ? &run : nullptr, work.blocks)};
}

// Writes the four documents onto `held` in their order, the units taken as they are computed;
// returns what made a document fail (the documents before it are held).
std::exception_ptr WriteBalanceDocuments(BalanceWork &work, const ExportTarget &held)
{
    ExportCommonCostItemsDocument(held, work.commonCostRows.get());
    // The owners are written while the units are still computed, and held for after the history.
    HeldDocuments later(held);
    std::exception_ptr failed;
    try {
        ExportOwnersDocument(later.target(), work.ownerRows.get());
    } catch (...) {
        failed = std::current_exception();
    }
    // The history's items are written in threads of their own: each sixteenth of the units as
    // soon as it is taken, numbered on from the rows before it, its rows freed there. The last
    // part is written after every unit was taken: it is kept short.
    std::vector<std::future<JsonItems>> historyParts;
    QList<BalanceHistoryRow> part;
    qint64 rowsBefore = 0;
    const int count = int(work.units.size());
    constexpr int kHistoryParts = 16;
    int partsStarted = 0;
    // The summary's items are written here as the units come: its rows run block by block, the
    // units in their order within each, so a row's number is known from its block and unit.
    const QString estateIdText = QString::number(held.estateId);
    std::vector<JsonItems> summaryBlocks(size_t(work.blocks.size()));
    std::vector<QHash<qint64, QString>> owners; // each block's, once the ownerships are read
    bool ownersRead = false;
    for (int i = 0; i < count; ++i) {
        UnitFigures figures = work.ahead->Take(i);
        part.append(std::move(figures.history));
        if (!failed) {
            try {
                if (!ownersRead) {
                    ownersRead = true;
                    const QList<SummaryOwnership> ownerships = work.ownerships.get();
                    for (const auto &block : work.blocks)
                        owners.push_back(OwnersTextsOn(ownerships, block.second));
                }
                const qint64 unitId = work.units[i];
                const auto ledger = work.ledgers.constFind(unitId);
                const QString name = ledger != work.ledgers.cend() ? ledger->name : QString();
                for (qsizetype k = 0; k < work.blocks.size(); ++k) {
                    const UnitSummary &s = figures.years[k];
                    summaryBlocks[size_t(k)] << YearSummaryItem(
                        estateIdText, k * count + i,
                        YearSummaryRow{unitId, work.blocks[k].second, name, owners[size_t(k)].value(unitId), s.opening,
                                       s.charges, s.credits, s.closing});
                }
            } catch (...) {
                failed = std::current_exception();
            }
        }
        if (i + 1 < qint64(count) * (partsStarted + 1) / kHistoryParts)
            continue;
        const qsizetype partRows = part.size();
        historyParts.push_back(std::async(std::launch::async, [estateId = held.estateId, rows = std::move(part),
                                                               first = rowsBefore]() mutable {
            JsonItems written = BalanceHistoryItems(estateId, rows, first);
            rows = {};
            return written;
        }));
        part = {};
        rowsBefore += partRows;
        while (partsStarted < kHistoryParts && i + 1 >= qint64(count) * (partsStarted + 1) / kHistoryParts)
            ++partsStarted;
    }
    if (!failed) {
        JsonItems summary;
        for (JsonItems &block : summaryBlocks)
            summary << std::move(block);
        QueueYearSummaryDocument(later.target(), std::move(summary));
    }
    JsonItems history;
    for (std::future<JsonItems> &written : historyParts)
        history << written.get();
    QueueBalanceHistoryDocument(held, std::move(history));
    later.release();
    return failed;
}

// Reads what the four documents need (the ledgers' money movements from `items` when given,
// else from a read of their own) and computes and writes them in threads of their own; the
// step it returns waits for them and queues them in their order.
std::function<void()> StartBalanceDocuments(const ExportTarget &target, const EstateSettings &estateSettings,
                                            const QList<MoneyItem> *items)
{
    const QSqlDatabase estate = target.estate;
    auto work = std::make_shared<BalanceWork>();
    work->settings = LoadBalanceSettings(estate, estateSettings);
    work->today = Now().date();
    work->units = LiveUnits(estate);
    work->blocks = SummaryBlocks(work->today, -5);
    // The other documents' rows are read while the ledgers' money movements still come on a
    // connection of their own, or, with the items given, while the units are computed. A read
    // that fails tells it where its document is made, so the documents before it are queued
    // all the same.
    const QDate today = work->today;
    std::packaged_task<QList<CommonCostItemRow>()> readCommonCosts([&] { return CommonCostItemRowsOf(estate, today); });
    std::packaged_task<QList<OwnerRow>()> readOwners([&] { return ExportOwnerRowsOf(estate); });
    std::packaged_task<QList<SummaryOwnership>()> readOwnerships([&] { return ReadSummaryOwnerships(estate); });
    work->commonCostRows = readCommonCosts.get_future();
    work->ownerRows = readOwners.get_future();
    work->ownerships = readOwnerships.get_future();
    const auto readOthers = [&] {
        readCommonCosts();
        readOwners();
        readOwnerships();
    };
    work->ledgers = items ? ReadUnitLedgers(estate, *items) : ReadUnitLedgers(estate, readOthers);
    // The units are computed in threads of their own, from here on.
    work->ahead.emplace(int(work->units.size()), [&work = *work](int i) { return FiguresOf(work, i); });
    if (items)
        readOthers();

    // The documents are written in a thread of their own onto a holder; the step returned
    // queues what it holds as soon as they are written, while that thread frees what they were
    // made of (the step, when it goes, waits for that).
    HeldDocuments held(target);
    auto result = std::make_shared<std::promise<std::exception_ptr>>();
    auto written = std::make_shared<std::future<std::exception_ptr>>(result->get_future());
    auto writing = std::make_shared<std::future<void>>(
        std::async(std::launch::async, [work = std::move(work), onto = held.target(), result]() mutable {
            try {
                result->set_value(WriteBalanceDocuments(*work, onto));
            } catch (...) {
                result->set_exception(std::current_exception());
            }
            work.reset();
        }));
    return [held, written, writing]() mutable {
        // What was written before a failure is queued all the same, also when the writing
        // itself stopped (a unit that could not be computed).
        std::exception_ptr failed;
        try {
            failed = written->get();
        } catch (...) {
            failed = std::current_exception();
        }
        held.release();
        if (failed)
            std::rethrow_exception(failed);
    };
}

} // namespace

void ExportBalanceDocuments(const ExportTarget &target, const EstateSettings &estateSettings)
{
    StartBalanceDocuments(target, estateSettings, nullptr)();
}

void ExportBalanceDocuments(const ExportTarget &target, const EstateSettings &estateSettings,
                            const QList<MoneyItem> &items)
{
    StartBalanceDocuments(target, estateSettings, &items)();
}

std::function<void()> StartBalanceDocuments(const ExportTarget &target, const EstateSettings &estateSettings,
                                            const QList<MoneyItem> &items)
{
    return StartBalanceDocuments(target, estateSettings, &items);
}

} // namespace reports
