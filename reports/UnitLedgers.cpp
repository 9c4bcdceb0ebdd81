#include "reports/UnitLedgers.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "reports/BalanceRun.h"
#include "core/platform/InParts.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace reports {
namespace {

// Amounts are read as their decimal text (CAST ... AS CHAR): the driver would otherwise
// turn every DECIMAL into a double on the way.
//
// A unit's periods with their monthly totals, as the balance run reads them unit by unit.
const QString kUnitPeriods = QStringLiteral(
    "SELECT tulajkktg_albetet_id, dattol, datig, CAST(SUM(osszeg) AS CHAR) AS total FROM tulajkktg "
    "LEFT JOIN tulajkktg_tetel ON tulajkktg_id = tulajkktg.id WHERE tulajkktg_albetet_id = ? "
    "GROUP BY tulajkktg.id ORDER BY dattol, tulajkktg.id");
// Every period and every period's total, one query per table. The bulk reads bind a value
// to a condition that always holds (kAlways): with a bound value the server answers in its
// binary form, and numbers and dates reach the client as they are instead of as texts the
// driver parses one by one.
const QString kAllPeriods = QStringLiteral(
    "SELECT tulajkktg_albetet_id, dattol, datig, id FROM tulajkktg WHERE ? = 1 ORDER BY tulajkktg_albetet_id, dattol, id");
const QVariantList kAlways{1};
const QString kCharges = QStringLiteral(
    "SELECT kozoskoltseg_albetet_id, kozoskoltseg_datum, CAST(kozoskoltseg_osszeg AS CHAR) AS amount, kozoskoltseg_jogcim "
    "FROM kozoskoltseg %1 "
    "ORDER BY kozoskoltseg_albetet_id, kozoskoltseg_datum, id");
const QString kMovements = QStringLiteral(
    "SELECT pforgtet_albetet_id, pforgtet_datum, CAST(pforgtet_szorzo*pforgtet_osszeg AS CHAR) AS amount, partner_nev, jogcim_nev, "
    "pforgtet_jogcim_id FROM pforgtet "
    "LEFT JOIN partner ON partner_id = pforgtet_partner_id "
    "LEFT JOIN jogcim ON jogcim_id = pforgtet_jogcim_id "
    "WHERE pforgtet_storno IS NULL AND %1 "
    "ORDER BY pforgtet_albetet_id, pforgtet_datum, pforgtet.id");

// Adds the single charges and the money movements to the ledgers of units that exist.
void ReadChargesAndMovements(UnitLedgers &ledgers, const QSqlDatabase &estate, const QString &chargeFilter,
                             const QString &movementFilter, const QVariantList &values)
{
    db::RowReader charges(db::Exec(estate, kCharges.arg(chargeFilter), values));
    while (charges.next()) {
        const auto ledger = ledgers.find(charges.integer("kozoskoltseg_albetet_id"));
        if (ledger != ledgers.end())
            ledger->charges << LedgerCharge{charges.date("kozoskoltseg_datum"), charges.decimal("amount"),
                                            charges.text("kozoskoltseg_jogcim")};
    }
    db::RowReader movements(db::Exec(estate, kMovements.arg(movementFilter), values));
    while (movements.next()) {
        const auto ledger = ledgers.find(movements.integer("pforgtet_albetet_id"));
        if (ledger != ledgers.end())
            ledger->movements << LedgerMovement{movements.date("pforgtet_datum"), movements.decimal("amount"),
                                                movements.text("partner_nev"), movements.text("jogcim_nev"),
                                                movements.integer("pforgtet_jogcim_id")};
    }
}

// An identifier read in bulk: the key columns are INT, and a QVariant holding an int gives
// it without the general conversion that toLongLong() goes through.
qint64 IdOf(const QVariant &value)
{
    return value.typeId() == QMetaType::Int ? *static_cast<const int *>(value.constData()) : value.toLongLong();
}

// An amount read as whole fillér (NULL: 0). The amount columns are DECIMAL(12,2), so an
// amount or a sum of them times 100 is a whole number and reaches the client as an integer.
Decimal FillerOf(const QVariant &value)
{
    return Decimal::fromFiller(value.isNull() ? 0 : value.toLongLong());
}

// Every period's total in fillér by period, summed here from the items as they come.
QHash<qint64, qint64> PeriodTotals(const QSqlDatabase &estate)
{
    QHash<qint64, qint64> totals;
    db::RowReader rows(db::Exec(
        estate, QStringLiteral("SELECT tulajkktg_id, CAST(osszeg * 100 AS SIGNED) AS filler FROM tulajkktg_tetel WHERE ? = 1"),
        kAlways));
    const int periodAt = rows.index("tulajkktg_id"), fillerAt = rows.index("filler");
    QSqlQuery &items = rows.query();
    while (items.next())
        totals[IdOf(items.value(periodAt))] += items.value(fillerAt).toLongLong();
    return totals;
}

// Hands rows, in the order they were read, to the `list` of the ledgers of the units that
// exist. The rows are first listed by unit in one pass, then the units are shared out among
// threads, each going over its own units' rows: every ledger's list is written by one thread,
// made room for once and filled in one stretch, with no sort of all rows. A unit's rows go in the order of `less` (by day, then
// what tells the rows of a day apart): as a rule they come in that order, and a unit's rows that
// do not are put in order after. Each thread makes its appender with makeAppend();
// append(list, row, same) appends a row, `same` telling that `less` puts it level with the
// unit's row before it (rows that a sum takes together).
template <typename Row, typename Less, typename List, typename MakeAppend>
void HandOutRows(UnitLedgers &ledgers, const std::vector<Row> &rows, Less less, List UnitLedger::*list,
                 MakeAppend makeAppend)
{
    std::vector<UnitLedger *> targets;
    std::vector<qint64> ids;
    targets.reserve(size_t(ledgers.size()));
    ids.reserve(size_t(ledgers.size()));
    for (auto ledger = ledgers.begin(); ledger != ledgers.end(); ++ledger) {
        targets.push_back(&*ledger);
        ids.push_back(ledger.key());
    }
    if (targets.empty())
        return;
    // Each row's ledger by its place in `targets` (-1: a unit that does not exist), looked up
    // in a table when the units' identifiers lie close together, as a rule they do.
    std::vector<int> at(rows.size(), -1);
    const qint64 low = ids.front(), high = ids.back();
    if (high - low <= qint64(4 * ids.size()) + 1024) {
        std::vector<int> byId(size_t(high - low) + 1, -1);
        for (size_t k = 0; k < ids.size(); ++k)
            byId[size_t(ids[k] - low)] = int(k);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].unit >= low && rows[i].unit <= high)
                at[i] = byId[size_t(rows[i].unit - low)];
    } else {
        QHash<qint64, int> byId;
        for (size_t k = 0; k < ids.size(); ++k)
            byId.insert(ids[k], int(k));
        for (size_t i = 0; i < rows.size(); ++i)
            at[i] = byId.value(rows[i].unit, -1);
    }
    // The rows of each ledger, in the order they were read: the rows of ledger k are
    // mine[begins[k]] .. mine[begins[k + 1] - 1]. One pass counts them, one places them, and
    // each run then goes over its own ledgers' rows alone.
    std::vector<size_t> begins(targets.size() + 1, 0);
    for (const int k : at)
        if (k >= 0)
            ++begins[size_t(k) + 1];
    for (size_t k = 0; k < targets.size(); ++k)
        begins[k + 1] += begins[k];
    std::vector<size_t> mine(begins.back());
    {
        std::vector<size_t> next(begins.begin(), begins.end() - 1);
        for (size_t i = 0; i < rows.size(); ++i)
            if (at[i] >= 0)
                mine[next[size_t(at[i])]++] = i;
    }
    InParts(qsizetype(targets.size()), [&](qsizetype first, qsizetype last) {
        auto append = makeAppend();
        std::vector<size_t> order;
        for (qsizetype k = first; k < last; ++k) {
            const size_t *own = mine.data() + begins[size_t(k)];
            const size_t count = begins[size_t(k) + 1] - begins[size_t(k)];
            if (count == 0)
                continue;
            // A unit's rows that did not come in order are put in order, those of a day as read.
            const auto rowLess = [&](size_t a, size_t b) { return less(rows[a], rows[b]); };
            if (!std::is_sorted(own, own + count, rowLess)) {
                order.assign(own, own + count);
                std::stable_sort(order.begin(), order.end(), rowLess);
                own = order.data();
            }
            List &into = (*targets[size_t(k)]).*list;
            into.reserve(into.size() + qsizetype(count));
            for (size_t n = 0; n < count; ++n)
                append(into, rows[own[n]], n > 0 && !less(rows[own[n - 1]], rows[own[n]]));
        }
    });
}

// A thread's own copies of the names its rows take. Threads that copied one shared text into
// rows at once would all change the count of its references on every row.
class NameCopies {
public:
    explicit NameCopies(const QHash<qint64, QString> &names)
        : m_names(&names)
    {
    }
    // The name of `id`; none (kNoId or unknown): an empty text.
    const QString &of(qint64 id)
    {
        if (id == m_lastId)
            return m_last;
        auto found = m_copies.constFind(id);
        if (found == m_copies.cend()) {
            const QString name = m_names->value(id);
            found = m_copies.insert(id, name.isEmpty() ? name : QString(name.constData(), name.size()));
        }
        m_lastId = id;
        m_last = *found;
        return m_last;
    }

private:
    const QHash<qint64, QString> *m_names;
    QHash<qint64, QString> m_copies;
    qint64 m_lastId = kNoId;
    QString m_last;
};

// The rows a bulk read takes by their day: every row, the rows of a period, or the rows
// outside it (a row without a day counts as before every period).
struct DayFilter {
    enum Kind { All, Inside, Outside } kind = All;
    QDate from, to;
    QString condition(const QString &column) const
    {
        switch (kind) {
        case Inside:
            return column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?");
        case Outside:
            return QStringLiteral("(") + column + QStringLiteral(" < ? OR ") + column + QStringLiteral(" > ? OR ") + column
                   + QStringLiteral(" IS NULL)");
        default:
            return QStringLiteral("? = 1");
        }
    }
    QVariantList values() const { return kind == All ? kAlways : QVariantList{from, to}; }
};

// A valid money movement booked to a unit, as read, before its names are looked up.
struct RawMovement {
    qint64 unit;
    QDate date;
    qint64 id;
    qint64 filler;  // pforgtet_szorzo * pforgtet_osszeg in fillér
    qint64 partner; // kNoId: none
    qint64 title;   // kNoId: none
};

const auto byUnitDateId = [](const auto &a, const auto &b) {
    return std::tie(a.unit, a.date, a.id) < std::tie(b.unit, b.date, b.id);
};

// The valid movements booked to units on the filter's days, in the order the server gives them.
std::vector<RawMovement> ReadRawMovements(const QSqlDatabase &estate, const DayFilter &filter)
{
    std::vector<RawMovement> rows;
    db::RowReader reader(db::Exec(estate, QStringLiteral(
        "SELECT pforgtet_albetet_id, pforgtet_datum, CAST(pforgtet_szorzo * pforgtet_osszeg * 100 AS SIGNED) AS filler, "
        "pforgtet_partner_id, pforgtet_jogcim_id, id FROM pforgtet WHERE pforgtet_storno IS NULL AND pforgtet_albetet_id IS NOT NULL AND ")
        + filter.condition(QStringLiteral("pforgtet_datum")), filter.values()));
    // The positions are found by name once; the rows are many.
    const int unitAt = reader.index("pforgtet_albetet_id"), dateAt = reader.index("pforgtet_datum"),
              fillerAt = reader.index("filler"), partnerAt = reader.index("pforgtet_partner_id"),
              titleAt = reader.index("pforgtet_jogcim_id"), idAt = reader.index("id");
    QSqlQuery &query = reader.query();
    if (query.size() > 0)
        rows.reserve(size_t(query.size()));
    auto idOrNone = [](const QVariant &value) { return value.isNull() ? kNoId : IdOf(value); };
    while (query.next()) {
        const QVariant amount = query.value(fillerAt);
        rows.push_back(RawMovement{IdOf(query.value(unitAt)), query.value(dateAt).toDate(), IdOf(query.value(idAt)),
                                   amount.isNull() ? 0 : amount.toLongLong(), idOrNone(query.value(partnerAt)),
                                   idOrNone(query.value(titleAt))});
    }
    return rows;
}

// The same out of the condominium's items read for an export.
std::vector<RawMovement> RawMovementsOf(const QList<MoneyItem> &items)
{
    std::vector<RawMovement> rows;
    rows.reserve(size_t(items.size()));
    for (const MoneyItem &item : items)
        if (!item.cancelled && item.unit != kNoId)
            rows.push_back(RawMovement{item.unit, item.date, item.id, item.filler * item.multiplier, item.partner,
                                       item.title});
    return rows;
}

// Adds the single charges and the money movements (of the filter's days) to the ledgers of
// the units that exist. The movements come from `items` when given, else from the read
// `alongside` on a connection of its own when given, else from a read on this connection.
// The bulk reads leave the order and the names to the client: the rows come in the table's
// own order, each unit's rows are sorted here by date and id as the server would sort them,
// and the partners' and titles' names come from two small maps instead of a join on every
// movement.
void ReadAllChargesAndMovements(UnitLedgers &ledgers, const QSqlDatabase &estate, const DayFilter &filter = {},
                                const QList<MoneyItem> *items = nullptr,
                                db::Alongside<std::vector<RawMovement>> *alongside = nullptr)
{
    struct ChargeRow {
        qint64 unit;
        QDate date;
        qint64 id;
        LedgerCharge charge;
    };
    std::vector<ChargeRow> chargeRows;
    db::RowReader chargeRead(db::Exec(estate, QStringLiteral(
        "SELECT kozoskoltseg_albetet_id, kozoskoltseg_datum, CAST(kozoskoltseg_osszeg * 100 AS SIGNED) AS filler, kozoskoltseg_jogcim, "
        "id FROM kozoskoltseg WHERE kozoskoltseg_albetet_id IS NOT NULL AND ") + filter.condition(QStringLiteral("kozoskoltseg_datum")),
        filter.values()));
    const int unitAt = chargeRead.index("kozoskoltseg_albetet_id"), dateAt = chargeRead.index("kozoskoltseg_datum"),
              fillerAt = chargeRead.index("filler"), titleAt = chargeRead.index("kozoskoltseg_jogcim"),
              idAt = chargeRead.index("id");
    QSqlQuery &chargeQuery = chargeRead.query();
    while (chargeQuery.next()) {
        const QDate date = chargeQuery.value(dateAt).toDate();
        chargeRows.push_back({IdOf(chargeQuery.value(unitAt)), date, IdOf(chargeQuery.value(idAt)),
                              LedgerCharge{date, FillerOf(chargeQuery.value(fillerAt)), chargeQuery.value(titleAt).toString()}});
    }

    QHash<qint64, QString> partnerNames, titleNames;
    db::RowReader partners(db::Exec(estate, QStringLiteral("SELECT partner_id, partner_nev FROM partner")));
    while (partners.next())
        partnerNames.insert(partners.integer("partner_id"), partners.text("partner_nev"));
    db::RowReader titles(db::Exec(estate, QStringLiteral("SELECT jogcim_id, jogcim_nev FROM jogcim")));
    while (titles.next())
        titleNames.insert(titles.integer("jogcim_id"), titles.text("jogcim_nev"));

    const std::vector<RawMovement> movements = items       ? RawMovementsOf(*items)
                                               : alongside ? alongside->get()
                                                           : ReadRawMovements(estate, filter);
    HandOutRows(ledgers, chargeRows, byUnitDateId, &UnitLedger::charges, [] {
        return [](QList<LedgerCharge> &list, const ChargeRow &row, bool) { list.append(row.charge); };
    });
    HandOutRows(ledgers, movements, byUnitDateId, &UnitLedger::movements, [&] {
        return [partners = NameCopies(partnerNames), titles = NameCopies(titleNames)](
                   QList<LedgerMovement> &list, const RawMovement &m, bool) mutable {
            list.emplaceBack(LedgerMovement{m.date, Decimal::fromFiller(m.filler), partners.of(m.partner),
                                            titles.of(m.title), m.title == kNoId ? 0 : m.title});
        };
    });
}

// The amounts of one unit and day (and sign, when summed by sign), in fillér.
struct DaySum {
    qint64 unit;
    QDate date; // a row without a date keeps the null date
    int sign;
    qint64 filler;
};

// The rows (`unit`, `day`, amount in fillér as `filler`) of a query, each with the amount's sign
// when `bySign` (else 0), in the order the server gives them; HandOutSums sums them.
std::vector<DaySum> DaySums(const QSqlDatabase &estate, const QString &sql, const QVariantList &values, bool bySign)
{
    std::vector<DaySum> rows;
    db::RowReader reader(db::Exec(estate, sql, values));
    const int unitAt = reader.index("unit"), dayAt = reader.index("day"), fillerAt = reader.index("filler");
    QSqlQuery &query = reader.query();
    if (query.size() > 0)
        rows.reserve(query.size());
    while (query.next()) {
        const qint64 filler = query.value(fillerAt).toLongLong();
        rows.push_back(DaySum{IdOf(query.value(unitAt)), query.value(dayAt).toDate(),
                              bySign ? (filler > 0) - (filler < 0) : 0, filler});
    }
    return rows;
}

// Hands the rows to the ledgers of the units that exist summed by unit, day and sign, in that
// order: `make` makes each sum into a row of the ledger's `list`.
template <typename List, typename Make>
void HandOutSums(UnitLedgers &ledgers, const std::vector<DaySum> &rows, List UnitLedger::*list, Make make)
{
    const auto byDayAndSign = [](const DaySum &a, const DaySum &b) {
        return std::tie(a.date, a.sign) < std::tie(b.date, b.sign);
    };
    HandOutRows(ledgers, rows, byDayAndSign, list, [&make] {
        return [&make](List &sums, const DaySum &row, bool same) {
            if (same)
                sums.last().amount += Decimal::fromFiller(row.filler);
            else
                sums.append(make(row));
        };
    });
}

UnitLedgers EmptyLedgers(const QSqlDatabase &estate)
{
    UnitLedgers ledgers;
    db::RowReader units(db::Exec(estate, QStringLiteral("SELECT albetet_id, albetet_nev, albetet_torolve IS NOT NULL AS deleted "
                                                       "FROM albetetek ORDER BY albetet_id")));
    while (units.next()) {
        UnitLedger ledger;
        ledger.name = units.text("albetet_nev");
        ledger.deleted = units.integer("deleted") != 0;
        ledgers.insert(units.integer("albetet_id"), ledger);
    }
    return ledgers;
}

// Every unit's periods with their totals.
void ReadAllPeriods(UnitLedgers &ledgers, const QSqlDatabase &estate)
{
    const QHash<qint64, qint64> totals = PeriodTotals(estate);
    db::RowReader reader(db::Exec(estate, kAllPeriods, kAlways));
    const int unitAt = reader.index("tulajkktg_albetet_id"), fromAt = reader.index("dattol"),
              toAt = reader.index("datig"), idAt = reader.index("id");
    QSqlQuery &periods = reader.query();
    while (periods.next()) {
        const auto ledger = ledgers.find(IdOf(periods.value(unitAt)));
        if (ledger != ledgers.end())
            ledger->periods << LedgerPeriod{periods.value(fromAt).toDate(), periods.value(toAt).toDate(),
                                            Decimal::fromFiller(totals.value(IdOf(periods.value(idAt))))};
    }
}

void ReadOne(const QSqlDatabase &estate, qint64 unitId, UnitLedger &ledger)
{
    const QVariantList unit{unitId};
    db::RowReader periods(db::Exec(estate, kUnitPeriods, unit));
    while (periods.next())
        ledger.periods << LedgerPeriod{periods.date("dattol"), periods.date("datig"), periods.decimal("total")};
    UnitLedgers one{{unitId, UnitLedger()}};
    ReadChargesAndMovements(one, estate, QStringLiteral("WHERE kozoskoltseg_albetet_id = ?"),
                            QStringLiteral("pforgtet_albetet_id = ?"), unit);
    ledger.charges = one.first().charges;
    ledger.movements = one.first().movements;
}

} // namespace

UnitLedgers ReadUnitLedgers(const QSqlDatabase &estate)
{
    // The money movements, the largest of the reads, come on a connection of their own while
    // this one reads the rest.
    auto movements = db::ReadAlongside(estate, [](const QSqlDatabase &aside) { return ReadRawMovements(aside, DayFilter{}); });
    UnitLedgers ledgers = EmptyLedgers(estate);
    ReadAllPeriods(ledgers, estate);
    ReadAllChargesAndMovements(ledgers, estate, DayFilter{}, nullptr, &movements);
    return ledgers;
}

namespace {

// The periods, and the single charges and money movements the filter takes summed by day
// (see ReadUnitLedgerSums). `meanwhile` reads more on this connection while the payments
// still come on theirs.
UnitLedgers ReadSummed(const QSqlDatabase &estate, const DayFilter &filter,
                       const std::function<void(const UnitLedgers &)> &meanwhile = {})
{
    // The amounts are DECIMAL(12,2): times 100 they are whole fillér and reach the client as
    // plain integers. The charges and movements come in the tables' own order; sorting them
    // here by unit and day costs less than the server's sorting.
    // The payments are the largest of the reads: they come on a connection of their own
    // while this one reads the rest.
    auto movements = db::ReadAlongside(estate, [filter](const QSqlDatabase &aside) {
        return DaySums(aside, QStringLiteral(
            "SELECT pforgtet_albetet_id AS unit, pforgtet_datum AS day, "
            "CAST(pforgtet_szorzo * pforgtet_osszeg * 100 AS SIGNED) AS filler FROM pforgtet WHERE pforgtet_storno IS NULL AND pforgtet_albetet_id IS NOT NULL AND ")
            + filter.condition(QStringLiteral("pforgtet_datum")), filter.values(), false);
    });
    UnitLedgers ledgers = EmptyLedgers(estate);
    ReadAllPeriods(ledgers, estate);
    // A positive charge counts for the interest from a later day than a credit, and only a
    // charge that is not 0 starts a ledger: the charges are summed by sign too.
    const std::vector<DaySum> charges = DaySums(estate, QStringLiteral(
        "SELECT kozoskoltseg_albetet_id AS unit, kozoskoltseg_datum AS day, "
        "CAST(kozoskoltseg_osszeg * 100 AS SIGNED) AS filler FROM kozoskoltseg WHERE kozoskoltseg_albetet_id IS NOT NULL AND ")
        + filter.condition(QStringLiteral("kozoskoltseg_datum")), filter.values(), true);
    if (meanwhile)
        meanwhile(ledgers);
    HandOutSums(ledgers, charges, &UnitLedger::charges, [](const DaySum &sum) {
        return LedgerCharge{sum.date, Decimal::fromFiller(sum.filler), QString()};
    });
    HandOutSums(ledgers, movements.get(), &UnitLedger::movements, [](const DaySum &sum) {
        return LedgerMovement{sum.date, Decimal::fromFiller(sum.filler), QString(), QString(), 0};
    });
    return ledgers;
}

// Puts the period's rows (all dated within it) among the rows outside it, both in date
// order: after the rows before the period, before those after it.
template <typename Row>
void InsertPeriodRows(QList<Row> &rows, QList<Row> &period, const QDate &to)
{
    if (period.isEmpty())
        return;
    QList<Row> merged;
    merged.reserve(rows.size() + period.size());
    qsizetype i = 0;
    while (i < rows.size() && !(rows[i].date.isValid() && rows[i].date > to))
        merged << std::move(rows[i++]);
    for (Row &row : period)
        merged << std::move(row);
    while (i < rows.size())
        merged << std::move(rows[i++]);
    rows = std::move(merged);
}

} // namespace

UnitLedgers ReadUnitLedgers(const QSqlDatabase &estate, const QList<MoneyItem> &items)
{
    UnitLedgers ledgers = EmptyLedgers(estate);
    ReadAllPeriods(ledgers, estate);
    ReadAllChargesAndMovements(ledgers, estate, DayFilter{}, &items);
    return ledgers;
}

UnitLedgers ReadUnitLedgerSums(const QSqlDatabase &estate)
{
    return ReadSummed(estate, DayFilter{});
}

UnitLedgers ReadUnitLedgersOfPeriod(const QSqlDatabase &estate, const QDate &from, const QDate &to)
{
    // The period's rows in full are read while the sums of the payments outside it come on
    // a connection of their own, then put among the sums unit by unit.
    UnitLedgers inside;
    UnitLedgers ledgers = ReadSummed(estate, DayFilter{DayFilter::Outside, from, to}, [&](const UnitLedgers &outside) {
        for (auto ledger = outside.cbegin(); ledger != outside.cend(); ++ledger)
            inside.insert(inside.cend(), ledger.key(), UnitLedger());
        ReadAllChargesAndMovements(inside, estate, DayFilter{DayFilter::Inside, from, to});
    });
    std::vector<std::pair<UnitLedger *, UnitLedger *>> units; // outside, inside
    units.reserve(size_t(ledgers.size()));
    for (auto ledger = ledgers.begin(), period = inside.begin(); ledger != ledgers.end(); ++ledger, ++period)
        units.emplace_back(&*ledger, &*period);
    InParts(qsizetype(units.size()), [&](qsizetype first, qsizetype last) {
        for (qsizetype k = first; k < last; ++k) {
            auto [outside, period] = units[size_t(k)];
            InsertPeriodRows(outside->charges, period->charges, to);
            InsertPeriodRows(outside->movements, period->movements, to);
        }
    });
    return ledgers;
}

UnitLedger ReadUnitLedger(const QSqlDatabase &estate, qint64 unitId)
{
    UnitLedger ledger;
    db::RowReader unit(db::Exec(estate, QStringLiteral("SELECT albetet_nev, albetet_torolve IS NOT NULL AS deleted "
                                                       "FROM albetetek WHERE albetet_id = ?"),
                                {unitId}));
    if (unit.next()) {
        ledger.name = unit.text("albetet_nev");
        ledger.deleted = unit.integer("deleted") != 0;
    }
    ReadOne(estate, unitId, ledger);
    return ledger;
}

qint64 RowCount(const UnitLedgers &ledgers)
{
    qint64 rows = 0;
    for (const UnitLedger &ledger : ledgers)
        rows += ledger.periods.size() + ledger.charges.size() + ledger.movements.size();
    return rows;
}

UnitTotals TotalsUpTo(const UnitLedger &ledger, const DueDateRules &rules, const QDate &to)
{
    UnitTotals totals;
    for (const ChargedMonth &month : ChargedMonths(ledger, rules, to))
        totals.monthlyCharges += month.amount;
    for (const LedgerCharge &charge : ledger.charges)
        if (charge.date <= to)
            totals.singleCharges += charge.amount;
    for (const LedgerMovement &movement : ledger.movements)
        if (movement.date <= to)
            totals.payments += movement.amount;
    return totals;
}

} // namespace reports
