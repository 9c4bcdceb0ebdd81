/*
 * Builds the statistics lists over money-movement items and charges, each writing rows into a
 * ListTable after setting up its columns. The title statistics and the itemised list read items
 * joined up the title tree to the configured depth. Their rows are ordered so that each title's
 * rows are contiguous, and TitleWriter walks them recursively to write headings, subtotals and the
 * signed income-expense balance. Along the way the sums of the transfer titles go into a check
 * pair, which the bank transfer list fills from its own rows instead. RunStatistics and
 * RunItemisedStatistics choose the list by mode and return its title and check.
 */
#include "reports/Statistics.h"

#include "core/books/Codes.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/DateText.h"
#include "core/lists/ListColumns.h"
#include "reports/BalanceRun.h"
#include "reports/LateInterestSummary.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace reports {

namespace {

const QString kHeading = QStringLiteral("fejlecsor");
const QString kSubtotal = QStringLiteral("fsBold,SumLine,TopLine");
const QString kGroupTotal = QStringLiteral("fsBold,TopLine");
const QString kGrandTotal = QStringLiteral("fsBold,SumLine,TopLine,BottLine");
const QString kBalanceText = QStringLiteral("Bevétel-Kiadás egyenlege");
const QString kTotalSuffix = QStringLiteral(" összesen");

// The root whose group is preceded by the income-expense balance.
constexpr qint64 kBalanceBeforeRootOrder = 3;

// An amount column: whole forints, zeros shown in the total rows.
TsGridColProp Number(const QString &field, const QString &caption, int width)
{
    TsGridColProp c = NumberColumn(field, caption, width);
    c.ShowZeroInSum = true;
    return c;
}

// Appends a row with the given field values; an empty prop leaves the row's properties untouched.
void AddRow(ListTable &list, const QList<std::pair<QString, QVariant>> &values, const QString &prop = {})
{
    const int row = list.Append();
    for (const auto &[field, value] : values)
        list.SetValue(row, field, value);
    if (!prop.isEmpty())
        list.SetProp(row, prop);
}

void AddEmptyRow(ListTable &list)
{
    list.Append();
}

QVariant Amount(const Decimal &d)
{
    return QVariant::fromValue(d);
}

// One row of the title statistics: the title at every level, and the sums or the item.
struct TitleRow {
    // One entry per level, from the root at index 0 to the item's own title at the last index.
    QList<qint64> id;
    QList<qint64> order;
    QList<QString> name;
    Decimal amount;   // unsigned
    Decimal balance;  // signed (income positive)
    QString text, voucher, bankNumber, date, partner;
};

// Selects the id, order and name of each level's title under the aliases j0 to jN, ending with ',
// ' so the caller's next column follows directly. For claimLevel 2 that is nine columns from j0,
// j1 and j2.
QString TitleColumns(int claimLevel)
{
    QString sql;
    for (int k = 0; k <= claimLevel; ++k) {
        const QString j = QStringLiteral("j%1").arg(k);
        sql += QStringLiteral("%1.jogcim_id as %1_jogcim_id, %1.jogcim_sorrend as %1_jogcim_sorrend, "
                              "%1.jogcim_nev as %1_jogcim_nev, ")
                   .arg(j);
    }
    return sql;
}

QString TitleJoins(int claimLevel)
{
    // jN is the item's own title and each lower alias is the parent of the one above it; for level
    // 2, j2 comes from the item, j1 from j2's parent and j0 from j1's parent.
    QString sql = QStringLiteral(" left join jogcim j%1 on j%1.jogcim_id=pforgtet_jogcim_id").arg(claimLevel);
    for (int k = claimLevel - 1; k >= 0; --k)
        sql += QStringLiteral(" left join jogcim j%1 on j%1.jogcim_id=j%2.jogcim_eszintid").arg(k).arg(k + 1);
    return sql;
}

// Grouping by every level's id gives one row per distinct title path.
QString TitleIds(int claimLevel)
{
    QStringList parts;
    for (int k = 0; k <= claimLevel; ++k)
        parts << QStringLiteral("j%1_jogcim_id").arg(k);
    return parts.join(QLatin1Char(','));
}

// Siblings in their order, and siblings of equal order one after the other, so that the
// rows of one title always come together.
QString TitleOrder(int claimLevel)
{
    QStringList parts;
    for (int k = 0; k <= claimLevel; ++k)
        parts << QStringLiteral("j%1_jogcim_sorrend,j%1_jogcim_id").arg(k);
    return parts.join(QLatin1Char(','));
}

// The names of the title columns of each level, made once for a query's rows.
struct TitleColumnNames {
    QList<QByteArray> id, order, name;
};

TitleColumnNames TitleColumnNamesOf(int claimLevel)
{
    TitleColumnNames names;
    for (int k = 0; k <= claimLevel; ++k) {
        names.id << QByteArrayLiteral("j") + QByteArray::number(k) + QByteArrayLiteral("_jogcim_id");
        names.order << QByteArrayLiteral("j") + QByteArray::number(k) + QByteArrayLiteral("_jogcim_sorrend");
        names.name << QByteArrayLiteral("j") + QByteArray::number(k) + QByteArrayLiteral("_jogcim_nev");
    }
    return names;
}

// Appends one id, order and name per level, so the row's lists get as many entries as the column
// names given.
void ReadTitles(const db::RowReader &q, const TitleColumnNames &columns, TitleRow &row)
{
    for (qsizetype k = 0; k < columns.id.size(); ++k) {
        row.id << q.integer(columns.id[k].constData());
        row.order << q.integer(columns.order[k].constData());
        row.name << q.text(columns.name[k].constData());
    }
}

// Walks the rows ordered by the title tree and writes the groups of one level.
class TitleWriter {
public:
    // Holds references to rows and list, so both must outlive the writer. The cursor starts at 0
    // and is never reset, so a second run() writes nothing.
    TitleWriter(const QList<TitleRow> &rows, ListTable &list, int leafLevel, bool itemised)
        : m_rows(rows), m_list(list), m_leaf(leafLevel), m_itemised(itemised)
    {
    }

    StatisticsResult run()
    {
        // Each write(0, ...) consumes every row of one root title, so each pass starts one root
        // group. A root whose order is kBalanceBeforeRootOrder is preceded by the signed balance
        // of the leaf rows written so far.
        while (m_pos < m_rows.size()) {
            const TitleRow &row = m_rows[m_pos];
            if (row.order[0] == kBalanceBeforeRootOrder) {
                AddRow(m_list, {{textField(), kBalanceText}, {QStringLiteral("osszeg"), Amount(m_result.balance)}},
                       kGrandTotal);
                AddEmptyRow(m_list);
            }
            write(0, row.id[0]);
        }
        return m_result;
    }

private:
    QString textField() const { return m_itemised ? QStringLiteral("szoveg") : QStringLiteral("jogcim_nev"); }

    // Adds the amount to the income or expense side of the check when the title is one of the two
    // transfer titles; other titles are ignored.
    void count(qint64 title, const Decimal &amount)
    {
        if (title == ledger_titles::kTransfersIncome)
            m_result.check.first += amount;
        else if (title == ledger_titles::kTransfersExpense)
            m_result.check.second += amount;
    }

    // Writes the group of the given title at level k from the cursor and returns its unsigned
    // total. Below the leaf it recurses into each child, and each child call moves the shared
    // cursor past its rows. At the leaf it consumes rows directly. With leaf 1, rows (A,X) 100,
    // (A,X) 50 and (A,Y) 30 give heading A, X 150, Y 30, 'A összesen' 180 and a blank row.
    Decimal write(int k, qint64 title)
    {
        const QString name = m_rows[m_pos].name[k];
        const QString indent = m_itemised ? QString() : QString(2 * (k + 1), QLatin1Char(' '));
        if (k < m_leaf)
            AddRow(m_list, {{textField(), indent + name}},
                   m_itemised ? QStringLiteral("fejlecsor,BottLine") : kHeading);
        Decimal total;
        // Relies on the sort keeping one title's rows together; the first row with another id at
        // this level ends the group.
        while (m_pos < m_rows.size() && m_rows[m_pos].id[k] == title) {
            const TitleRow &row = m_rows[m_pos];
            if (k < m_leaf) {
                // The child id comes from the current row, and continue skips the cursor step
                // because the recursive call has already advanced it.
                total += write(k + 1, row.id[k + 1]);
                continue;
            }
            total += row.amount;
            m_result.balance += row.balance;
            // The transfer titles sit at level 1; their sums are taken at any breakdown.
            if (row.id.size() > 1)
                count(row.id[1], row.amount);
            if (m_itemised)
                AddRow(m_list, {{QStringLiteral("szoveg"), row.text},
                                {QStringLiteral("iktato"), row.voucher},
                                {QStringLiteral("szlsz"), row.bankNumber},
                                {QStringLiteral("datum"), row.date},
                                {QStringLiteral("partner"), row.partner},
                                {QStringLiteral("osszeg"), Amount(row.amount)}});
            ++m_pos;
        }
        // In the title statistics a leaf is one line of name and total with no heading. In the
        // itemised list the leaf, like every level above it, closes with a subtotal line and a
        // blank row.
        if (k == m_leaf && !m_itemised) {
            AddRow(m_list, {{textField(), indent + name}, {QStringLiteral("osszeg"), Amount(total)}});
        } else if (k < m_leaf || m_itemised) {
            AddRow(m_list, {{textField(), indent + name + kTotalSuffix}, {QStringLiteral("osszeg"), Amount(total)}},
                   kSubtotal);
            AddEmptyRow(m_list);
        }
        return total;
    }

    const QList<TitleRow> &m_rows;
    ListTable &m_list;
    int m_leaf;
    bool m_itemised;
    qsizetype m_pos = 0;
    StatisticsResult m_result;
};

} // namespace

// The difference is rounded with RoundPositiveHalfUp before it is shown in forints.
QString TransferCheck::warning() const
{
    return QStringLiteral("A megadott időszakban a számlák közötti átvezetések nem egyenlítik ki egymást!\r\n"
                          "A különbség: ")
        + RoundPositiveHalfUp(difference()).toString() + QStringLiteral(" Ft.");
}

QString PeriodLine(const QDate &from, const QDate &to)
{
    return QStringLiteral("Időszak: ") + DateText(from) + QLatin1Char('-') + DateText(to);
}

// The first column's field is always jogcim_nev; byTitle only changes its caption.
QList<TsGridColProp> TitleStatisticsColumns(bool byTitle)
{
    TsGridColProp amount = Number(QStringLiteral("osszeg"), QStringLiteral("Összeg"), 12);
    amount.Align = QStringLiteral("R");
    return {TextColumn(QStringLiteral("jogcim_nev"), byTitle ? QStringLiteral("Jogcím") : QStringLiteral("Tétel"), 80),
            amount};
}

StatisticsResult TitleStatistics(const QSqlDatabase &estate, int claimLevel, int level, const QDate &from,
                                 const QDate &to, ListTable &list)
{
    list.SetupBrowse(TitleStatisticsColumns(true));
    // The leaf level is kept between 1 and the configured depth, and is 1 when that depth is below
    // 1.
    level = std::clamp(level, 1, std::max(1, claimLevel));
    // Items of a cancelled voucher are left out as well as cancelled items.
    const QString sql = QStringLiteral("select ") + TitleColumns(claimLevel)
        + QStringLiteral(" sum(pforgtet_osszeg) as osszeg, sum(pforgtet_osszeg*pforgtet_szorzo) as egyenleg"
                         " from pforgtet left join pforgfej on pforgtet_pforgfej_id=pforgfej_id")
        + TitleJoins(claimLevel)
        + QStringLiteral(" where pforgtet_storno is null and pforgfej_storno is null"
                         " and pforgtet_datum>=? and pforgtet_datum<=? group by ")
        + TitleIds(claimLevel) + QStringLiteral(" order by ") + TitleOrder(claimLevel);
    // Each row holds one title path's sums. osszeg is the plain total, and egyenleg weights each
    // amount by its multiplier, giving the signed balance.
    db::RowReader q(db::Exec(estate, sql, {from, to}));
    const TitleColumnNames titleColumns = TitleColumnNamesOf(claimLevel);
    QList<TitleRow> rows;
    while (q.next()) {
        TitleRow row;
        ReadTitles(q, titleColumns, row);
        row.amount = q.decimal("osszeg");
        row.balance = q.decimal("egyenleg");
        rows << row;
    }
    return TitleWriter(rows, list, level, false).run();
}

bool IsChargeSummaryMode(int mode)
{
    return mode == 2 || mode == 4 || mode == 5;
}

QString ChargeSummaryWord(int mode)
{
    switch (mode) {
    case 2: return QStringLiteral("tranzakciós");
    case 4: return QStringLiteral("jogi");
    case 5: return QStringLiteral("fogyasztásfüggő");
    default: return {};
    }
}

QString ChargeSummaryTitle(int mode)
{
    return QStringLiteral("Terhelt ") + ChargeSummaryWord(mode) + QStringLiteral(" költség összesítő");
}

void ChargeSummary(const QSqlDatabase &estate, int mode, int level, const QDate &from, const QDate &to,
                   ListTable &list)
{
    // Columns are set before the mode check, so an unknown mode leaves an empty list with columns.
    list.SetupBrowse(TitleStatisticsColumns(false));
    if (!IsChargeSummaryMode(mode))
        return;
    using namespace obligation_kinds;
    // Each mode selects an inclusive range of obligation kinds: mode 2 the individual kind only, 4
    // the legal range, 5 the consumption range. Mode 2 also keeps only charges with a
    // kozoskoltseg_ref.
    const int firstKind = mode == 2 ? kIndividual : mode == 4 ? kLegalFirst : kConsumptionFirst;
    const int lastKind = mode == 2 ? kIndividual : mode == 4 ? kLegalLast : kConsumptionLast;
    const QString onlyVoucher = mode == 2 ? QStringLiteral(" and kozoskoltseg_ref is not null") : QString();
    // From level 2, each unit is listed under its title, with a heading, an ' összesen' subtotal
    // and a blank row per title; level 1 gives one plain line per title.
    const bool units = level >= 2;
    const QString suffix = units ? kTotalSuffix : QString();
    const QString groupFormat = units ? kGroupTotal : QString();
    const QString word = ChargeSummaryWord(mode);

    // The to-date belongs to the period, as in every other list of the period.
    db::RowReader q(db::Exec(estate,
                             QStringLiteral("select albetet_nev, kozoskoltseg_jogcim as jogcim,"
                                            " sum(kozoskoltseg_osszeg) as osszeg from kozoskoltseg"
                                            " left join albetetek on kozoskoltseg_albetet_id=albetet_id"
                                            " where kozoskoltseg_kottipus>=? and kozoskoltseg_kottipus<=?")
                                 + onlyVoucher
                                 + QStringLiteral(" and kozoskoltseg_datum>=? and kozoskoltseg_datum<=?"
                                                  " group by kozoskoltseg_albetet_id, jogcim"
                                                  " order by jogcim, albetet_nev, kozoskoltseg_albetet_id"),
                             {firstKind, lastKind, from, to}));
    AddRow(list, {{QStringLiteral("jogcim_nev"), QStringLiteral("Terhelt ") + word + QStringLiteral(" költség tételek")}},
           kHeading);
    Decimal group, grand;
    bool any = false;
    QString previous;
    // Writes the group held in previous and group, so it must run before they are reset for the
    // next title.
    auto closeGroup = [&] {
        AddRow(list, {{QStringLiteral("jogcim_nev"), QStringLiteral("    ") + previous + suffix},
                      {QStringLiteral("osszeg"), Amount(group)}},
               groupFormat);
        if (units)
            AddEmptyRow(list);
    };
    // Rows come ordered by title, so a change of name starts a new group. At level 2, title T with
    // units a 10 and b 20, then U with a 5, gives T's heading, the two unit rows, T total 30, U's
    // heading, a 5, U total 5 and a grand total of 35. At level 1 only T 30, U 5 and 35 appear.
    while (q.next()) {
        const QString name = q.text("jogcim");
        const Decimal sum = q.decimal("osszeg");
        if (!any || name != previous) {
            if (any)
                closeGroup();
            if (units)
                AddRow(list, {{QStringLiteral("jogcim_nev"), QStringLiteral("    ") + name}}, kHeading);
            group = Decimal();
            previous = name;
            any = true;
        }
        if (units)
            AddRow(list, {{QStringLiteral("jogcim_nev"), QString(8, QLatin1Char(' ')) + q.text("albetet_nev")},
                          {QStringLiteral("osszeg"), Amount(sum)}});
        group += sum;
        grand += sum;
    }
    // With no rows no group is closed, and the list holds only the heading and a zero grand total.
    if (any)
        closeGroup();
    AddRow(list, {{QStringLiteral("jogcim_nev"), QStringLiteral("Terhelt ") + word + QStringLiteral(" költségek összesen")},
                  {QStringLiteral("osszeg"), Amount(grand)}},
           kGrandTotal);
}

QList<TsGridColProp> ItemStatisticsColumns()
{
    return {TextColumn(QStringLiteral("szoveg"), QStringLiteral("Szöveg"), 30),
            TextColumn(QStringLiteral("iktato"), QStringLiteral("Iktatószám"), 20),
            TextColumn(QStringLiteral("szlsz"), QStringLiteral("Bsz"), 12),
            TextColumn(QStringLiteral("datum"), QStringLiteral("Dátum"), 12),
            TextColumn(QStringLiteral("partner"), QStringLiteral("Partner"), 20),
            Number(QStringLiteral("osszeg"), QStringLiteral("Összeg"), 12)};
}

StatisticsResult ItemStatistics(const QSqlDatabase &estate, int claimLevel, const QDate &from, const QDate &to,
                                ListTable &list)
{
    list.SetupBrowse(ItemStatisticsColumns());
    // At least level 1, so every row has a level-1 id for the transfer check and the leaf is never
    // the root.
    claimLevel = std::max(1, claimLevel);
    // Each item is its own row, ordered within its title by date and then id.
    const QString sql = QStringLiteral("select ") + TitleColumns(claimLevel)
        + QStringLiteral(" pforgtet_szoveg, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgfej_bsz,"
                         " pforgfej_ebsz, partner_nev from pforgtet"
                         " left join pforgfej on pforgtet_pforgfej_id=pforgfej_id"
                         " left join partner on pforgtet_partner_id=partner_id")
        + TitleJoins(claimLevel)
        + QStringLiteral(" where pforgfej_storno is null and pforgtet_storno is null"
                         " and pforgtet_datum>=? and pforgtet_datum<=? order by ")
        + TitleOrder(claimLevel) + QStringLiteral(", pforgtet_datum, pforgtet.id");
    db::RowReader q(db::Exec(estate, sql, {from, to}));
    const TitleColumnNames titleColumns = TitleColumnNamesOf(claimLevel);
    QList<TitleRow> rows;
    while (q.next()) {
        TitleRow row;
        ReadTitles(q, titleColumns, row);
        row.amount = q.decimal("pforgtet_osszeg");
        row.balance = row.amount * Decimal(q.int32("pforgtet_szorzo"));
        row.text = q.text("pforgtet_szoveg");
        row.voucher = q.text("pforgfej_bsz");
        row.bankNumber = q.text("pforgfej_ebsz");
        row.date = DateText(q.date("pforgtet_datum"));
        row.partner = q.text("partner_nev");
        rows << row;
    }
    // The leaf is the full depth, and itemised mode writes every item, a heading per level above
    // the leaf and a subtotal per title at every level.
    return TitleWriter(rows, list, claimLevel, true).run();
}

QList<TsGridColProp> BankTransferColumns()
{
    return {TextColumn(QStringLiteral("szoveg"), QStringLiteral("Szöveg"), 20),
            TextColumn(QStringLiteral("iktato"), QStringLiteral("Iktatószám"), 21),
            TextColumn(QStringLiteral("datum"), QStringLiteral("Dátum"), 14),
            TextColumn(QStringLiteral("partner"), QStringLiteral("Partner"), 24),
            Number(QStringLiteral("kiadas"), QStringLiteral("Átvezetés másik számlára"), 30),
            Number(QStringLiteral("bevetel"), QStringLiteral("Átvezetés másik számláról"), 30)};
}

StatisticsResult BankTransfers(const QSqlDatabase &estate, const QDate &from, const QDate &to, ListTable &list)
{
    list.SetupBrowse(BankTransferColumns());
    // Only items of the two own-account transfer titles are read. A positive multiplier makes the
    // absolute amount incoming, a negative one outgoing, and multiplier 0 leaves both at 0.
    // Sorting by multiplier puts outgoing before incoming on the same date.
    db::RowReader q(db::Exec(
        estate,
        QStringLiteral("select pforgtet_datum, pforgfej_bsz, partner_nev,"
                       " IF(pforgtet_szorzo>0, ABS(pforgtet_osszeg), 0) as bejovo,"
                       " IF(pforgtet_szorzo<0, ABS(pforgtet_osszeg), 0) as kimeno"
                       " from pforgtet left join pforgfej on pforgtet_pforgfej_id=pforgfej_id"
                       " left join partner on pforgtet_partner_id=partner_id"
                       " where pforgfej_storno is null and pforgtet_storno is null"
                       " and pforgtet_datum>=? and pforgtet_datum<=? and pforgtet_jogcim_id in (?, ?)"
                       " order by pforgtet_datum, pforgtet_szorzo, pforgtet.id"),
        {from, to, ledger_titles::kTransferFromOwnAccount, ledger_titles::kTransferToOwnAccount}));
    StatisticsResult result;
    AddRow(list, {{QStringLiteral("szoveg"), QStringLiteral("Banki átvezetések")}}, kGrandTotal);
    while (q.next()) {
        const Decimal in = q.decimal("bejovo");
        const Decimal out = q.decimal("kimeno");
        AddRow(list, {{QStringLiteral("datum"), DateText(q.date("pforgtet_datum"))},
                      {QStringLiteral("iktato"), q.text("pforgfej_bsz")},
                      {QStringLiteral("partner"), q.text("partner_nev")},
                      {QStringLiteral("bevetel"), Amount(in)},
                      {QStringLiteral("kiadas"), Amount(out)}});
        // The check pair is filled directly, first incoming and second outgoing, the same sides
        // TitleWriter uses for transfer income and expense.
        result.check.first += in;
        result.check.second += out;
    }
    AddEmptyRow(list);
    AddRow(list, {{QStringLiteral("szoveg"), QStringLiteral("Összesen")},
                  {QStringLiteral("bevetel"), Amount(result.check.first)},
                  {QStringLiteral("kiadas"), Amount(result.check.second)}},
           kGrandTotal);
    return result;
}

QStringList BreakdownLevels(int mode, int claimLevel)
{
    // The title statistics offer one level per configured depth and every other mode offers two; a
    // depth of 3 gives three items, a depth of 0 none.
    const int levels = mode == 1 ? claimLevel : 2;
    QStringList items;
    for (int level = 1; level <= levels; ++level)
        items << QString::number(level) + QStringLiteral(" alábontási szint");
    return items;
}

std::optional<StatisticsRun> RunStatistics(const QSqlDatabase &estate, const EstateSettings &settings, int mode, int level,
                                           const QDate &from, const QDate &to, ListTable &list)
{
    const int claimLevel = settings.claimLevel;
    // Mode 1 is the title statistics, 2, 4 and 5 the charge summaries, and 3 the late-interest
    // summary; only mode 1 returns a transfer check. Any other mode returns nothing and leaves the
    // list as it was.
    if (mode == 1) {
        const StatisticsResult result = TitleStatistics(estate, claimLevel, level, from, to, list);
        return StatisticsRun{kTitleStatisticsTitle, result.check};
    }
    if (IsChargeSummaryMode(mode)) {
        ChargeSummary(estate, mode, level, from, to, list);
        return StatisticsRun{ChargeSummaryTitle(mode), std::nullopt};
    }
    if (mode == 3) {
        list.SetupBrowse(TitleStatisticsColumns(false));
        // Columns are set here before the summary writes its rows. Its settings come from the
        // estate's due-date rules, its late-interest flag and the rate changes read from the
        // database.
        const BalanceSettings balance{DueDateRulesOf(settings), settings.calculateLateInterest, ReadRateChanges(estate)};
        LateInterestSummary(estate, balance, level, from, to, list);
        return StatisticsRun{kLateInterestTitle, std::nullopt};
    }
    return std::nullopt;
}

StatisticsRun RunItemisedStatistics(const QSqlDatabase &estate, bool transfers, int claimLevel, const QDate &from,
                                    const QDate &to, ListTable &list)
{
    // Both itemised lists return a transfer check: the bank transfer list from its own rows, and
    // the item list from the transfer titles' sums.
    if (transfers)
        return {kBankTransfersTitle, BankTransfers(estate, from, to, list).check};
    return {kItemStatisticsTitle, ItemStatistics(estate, claimLevel, from, to, list).check};
}

} // namespace reports
