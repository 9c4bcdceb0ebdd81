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
    const LiveLedgers live = ReadLiveLedgers(estate, unitId, ReadUnitLedgerSums);
    // What a unit's run leaves for the window: the rows of its phases, and its line.
    struct UnitRun {
        qsizetype months = 0;
        qsizetype interest = 0;
        UnitSummaryLine line;
    };
    const QList<UnitRun> runs = ComputeUnits(
        live.names, progress,
        [&](qsizetype i) {
            const UnitLedger &ledger = live.of(i);
            const QList<ChargedMonth> months = ChargedMonths(ledger, settings.rules, to);
            const QList<BookedInterest> interest =
                settings.lateInterest ? LateInterest(ledger, months, settings) : QList<BookedInterest>();
            return UnitRun{months.size(), interest.size(),
                           UnitSummaryLine{live.units[i], ledger.name, SummaryBetween(ledger, months, interest, from, to)}};
        },
        [&](const UnitRun &run) { TellUnitPhases(progress, settings, run.months, run.interest, 1); });
    QList<UnitSummaryLine> lines;
    lines.reserve(runs.size());
    for (const UnitRun &run : runs)
        lines << run.line;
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
QList<YearSummaryRow> YearSummaryRows(const QList<std::pair<QDate, QDate>> &blocks, const LiveLedgers &live,
                                      const QList<QList<UnitSummary>> &figures,
                                      const QList<SummaryOwnership> &ownerships)
{
    const QList<qint64> &units = live.units;
    QList<YearSummaryRow> rows;
    rows.reserve(blocks.size() * units.size());
    for (qsizetype k = 0; k < blocks.size(); ++k) {
        const QDate &to = blocks[k].second;
        const QHash<qint64, QString> owners = OwnersTextsOn(ownerships, to);
        for (qsizetype i = 0; i < units.size(); ++i) {
            const UnitSummary &s = figures[i][k];
            rows << YearSummaryRow{units[i], to, live.names[i], owners.value(units[i]), s.opening, s.charges, s.credits,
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

namespace {

// A unit's figures of the summary's blocks, out of its months and interest computed up to the
// last block's end.
QList<UnitSummary> BlockSummariesOf(qint64 unitId, const UnitLedger &ledger, const BalanceSettings &settings,
                                    const QList<std::pair<QDate, QDate>> &blocks)
{
    if (!CanReuseRuns(settings) || blocks.isEmpty())
        return UnitBlockSummaries(unitId, ledger, settings, nullptr, blocks);
    UnitRun run;
    run.months = ChargedMonths(ledger, settings.rules, blocks.last().second);
    if (settings.lateInterest)
        run.interest = LateInterest(ledger, run.months, settings);
    return UnitBlockSummaries(unitId, ledger, settings, &run, blocks);
}

} // namespace

QList<YearSummaryRow> YearSummaryRowsOf(const QSqlDatabase &estate, const BalanceSettings &settings,
                                        const QDate &today, int firstOffset)
{
    const LiveLedgers live =
        ReadLiveLedgers(estate, std::nullopt, [](const QSqlDatabase &db) { return ReadUnitLedgers(db); });
    const QList<std::pair<QDate, QDate>> blocks = SummaryBlocks(today, firstOffset);
    const QList<QList<UnitSummary>> figures = MapInOrder(
        live.units.size(), [&](qsizetype i) { return BlockSummariesOf(live.units[i], live.of(i), settings, blocks); });
    return YearSummaryRows(blocks, live, figures, ReadSummaryOwnerships(estate));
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

// The four documents out of the ledgers read (with the money movements of `items` when given):
// each unit is computed once, its history a run that ends today and its figures of the
// summary's blocks (the last one ends today too) out of the same months and interest.
void ExportBalanceDocumentsOf(const ExportTarget &target, const EstateSettings &estateSettings,
                              const QList<MoneyItem> *items)
{
    const QSqlDatabase estate = target.estate;
    const BalanceSettings settings = LoadBalanceSettings(estate, estateSettings);
    const QDate today = Now().date();
    const QDate from(today.year() - 1, 1, 1);
    const QList<std::pair<QDate, QDate>> blocks = SummaryBlocks(today, -5);

    ExportCommonCostItemsDocument(target, CommonCostItemRowsOf(estate, today));
    const LiveLedgers live = ReadLiveLedgers(estate, std::nullopt, [&](const QSqlDatabase &db) {
        return items ? ReadUnitLedgers(db, *items) : ReadUnitLedgers(db);
    });
    struct UnitFigures {
        QList<BalanceHistoryRow> history;
        QList<UnitSummary> years;
    };
    const QList<UnitFigures> figures = MapInOrder(
        live.units.size(),
        [&](qsizetype i) {
            const UnitLedger &ledger = live.of(i);
            const UnitBalance balance = ComputeUnitBalance(live.units[i], ledger, settings, from, today);
            const UnitRun run{balance.months, balance.interest};
            return UnitFigures{BalanceHistoryRowsOf({balance}),
                               UnitBlockSummaries(live.units[i], ledger, settings,
                                                  CanReuseRuns(settings) ? &run : nullptr, blocks)};
        });

    QList<BalanceHistoryRow> history;
    qsizetype rows = 0;
    for (const UnitFigures &unit : figures)
        rows += unit.history.size();
    history.reserve(rows);
    QList<QList<UnitSummary>> years;
    years.reserve(figures.size());
    for (const UnitFigures &unit : figures) {
        history.append(unit.history);
        years << unit.years;
    }
    ExportBalanceHistoryDocument(target, history);
    ExportOwnersDocument(target, ExportOwnerRowsOf(estate));
    ExportYearSummaryDocument(target, YearSummaryRows(blocks, live, years, ReadSummaryOwnerships(estate)));
}

} // namespace

void ExportBalanceDocuments(const ExportTarget &target, const EstateSettings &estateSettings)
{
    ExportBalanceDocumentsOf(target, estateSettings, nullptr);
}

void ExportBalanceDocuments(const ExportTarget &target, const EstateSettings &estateSettings,
                            const QList<MoneyItem> &items)
{
    ExportBalanceDocumentsOf(target, estateSettings, &items);
}

} // namespace reports
