/*
 * Fills a newly created estate database with a repeatable synthetic history: units and their
 * ratios, owners and proxies, yearly cost periods, charges, owner payments, supplier invoices,
 * cash vouchers, bank statements, meeting resolutions and settings. GenerateEstate checks the
 * options and runs one Generator, whose run() works inside one transaction: partners, then units,
 * owners and periods per unit, then per year a meeting and twelve months. Each table's rows go
 * through its own BulkInsert; running balances of each unit and of the cash desk decide payments
 * and cash transfers. Seeded streams make one seed yield the same data, and counters and totals
 * return as GeneratedEstate.
 */
#include "bench/Generator.h"

#include "bench/BulkInsert.h"
#include "core/books/Codes.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/books/DueDates.h"
#include "core/db/EstateSettings.h"
#include "core/platform/ProgramValues.h"

#include <QList>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

// SplitMix64: a tiny generator whose sequence is fixed by its seed on every platform
// (the standard library's distributions are not).
class Random {
public:
    // The start state depends on both seed and stream, which lets each part of the generator draw
    // from a stream of its own.
    Random(std::uint64_t seed, std::uint64_t stream)
        : m_state(seed * 0x9E3779B97F4A7C15ULL + stream * 0xD1B54A32D192ED03ULL + 1)
    {
    }
    std::uint64_t next()
    {
        // Advances the state by a fixed step and scrambles the result; the output depends only on
        // the state, so the sequence is fixed by seed and stream.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    qint64 between(qint64 lo, qint64 hi) { return lo + static_cast<qint64>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    // true in perMille cases out of 1000.
    bool chance(int perMille) { return between(0, 999) < perMille; }
    // Picks an index with between(0, count - 1); count must be at least one.
    template <typename T>
    const T &pick(const T *items, size_t count) { return items[between(0, static_cast<qint64>(count) - 1)]; }

private:
    std::uint64_t m_state;
};

// Streams of the generator, so that one part's draws do not shift another's.
enum Stream : std::uint64_t { kLayoutStream = 1, kSupplierStream = 2, kCashStream = 3, kUnitStreamBase = 1000 };

// Built-in rows of a new condominium that the generated rows refer to.
constexpr qint64 kBankAccount = 1;
constexpr qint64 kCashDesk = 2;
constexpr qint64 kPostalPartner = 1;  // "Postai csekkbefizetések"
constexpr qint64 kUnknownPartner = 2; // "Ismeretlen banki befizetések"
constexpr qint64 kItemCommonCost = 1;
constexpr qint64 kItemRenovationFund = 2;
// Allocation ratio ids; addUnits writes them per unit, and CreateGeneratedEstate sums the
// kRatioArea values for the building's floor area.
constexpr qint64 kRatioCount = 1, kRatioShare = 2, kRatioArea = 3, kRatioVolume = 4, kRatioDryArea = 5;

namespace titles = ledger_titles;

// Kinds of single charges: an individual charge, water (consumption item 1) and a reminder (legal item 2).
constexpr int kKindIndividual = obligation_kinds::kIndividual;
constexpr int kKindWater = 1 + obligation_kinds::kConsumptionOffset;
constexpr int kKindReminder = 2 + obligation_kinds::kLegalOffset;

constexpr qint64 kPostalFeeBefore = 120; // forints per postal payment before the fee change
constexpr qint64 kPostalFeeAfter = 180;
// Name of the fee charge that addMonth adds after each postal payment.
const QString kPostalFeeName = QStringLiteral("Postai befiz. díja");

const char *const kSurnames[] = {"Nagy", "Kovács", "Tóth", "Szabó", "Horváth", "Varga", "Kiss", "Molnár", "Németh",
                                 "Farkas", "Balogh", "Papp", "Takács", "Juhász", "Lakatos", "Mészáros", "Oláh",
                                 "Simon", "Rácz", "Fekete", "Szilágyi", "Török", "Fehér", "Balázs", "Gál", "Szűcs",
                                 "Kocsis", "Pintér", "Fodor", "Sipos", "Vörös", "Bíró"};
const char *const kGivenNames[] = {"Anna", "Zsófia", "Éva", "Katalin", "Erzsébet", "Ildikó", "Márta", "Judit",
                                   "Ágnes", "Noémi", "Tünde", "Emőke", "László", "István", "József", "János",
                                   "Zoltán", "Sándor", "Gábor", "Ferenc", "Attila", "Péter", "Tamás", "Győző",
                                   "Ödön", "Bálint", "Levente", "Ürmös"};
const char *const kCities[] = {"Budapest", "Debrecen", "Szeged", "Pécs", "Győr", "Érd", "Szentendre", "Gödöllő"};

// The suppliers and service providers, each with the ledger title of its invoices.
struct SupplierKind {
    const char *name;
    // Ledger title of this supplier's invoice lines and of its bank rule.
    qint64 title;
    int type; // partner_kinds: a service provider or a supplier
};
constexpr int kProvider = partner_kinds::kServiceProvider, kSupplier = partner_kinds::kSupplier;
// Order matters: SupplierIndex names positions in this table, m_supplierIds and m_supplierAccounts
// follow it, and the maintenance jobs draw any index from kFirstJob to kLastJob.
const SupplierKind kSuppliers[] = {
    {"Városi Vízmű Zrt.", titles::kWater, kProvider},                       // 0
    {"Csatornaművek Zrt.", titles::kSewage, kProvider},                     // 1
    {"Áramszolgáltató Zrt.", titles::kElectricity, kProvider},              // 2
    {"Földgázszolgáltató Zrt.", titles::kGas, kProvider},                   // 3
    {"Hulladékkezelő Nonprofit Kft.", titles::kWasteCollection, kProvider}, // 4
    {"Gondnokság Szolgáltató Kft.", titles::kCaretaker, kSupplier},         // 5
    {"Tisztaság Takarító Bt.", titles::kCleaning, kSupplier},               // 6
    {"Közös Képviselő Iroda Kft.", titles::kManagementFee, kSupplier},      // 7
    {"Számviteli Iroda Kft.", titles::kBookkeeping, kSupplier},             // 8
    {"Lift-Szerviz Kft.", titles::kLiftMaintenance, kSupplier},             // 9
    {"Biztosító Zrt.", titles::kInsurance, kProvider},                      // 10
    {"Kéményseprő Kft.", titles::kChimneySweeping, kProvider},              // 11
    {"Távközlési Zrt.", titles::kTelephone, kProvider},                     // 12
    {"Villanyszerelő Bt.", titles::kElectricalWork, kSupplier},             // 13: first of the maintenance jobs
    {"Lakatos és Zárszerviz Bt.", titles::kLocksmith, kSupplier},           // 14
    {"Vízszerelő és Duguláselhárító Kft.", titles::kPlumbing, kSupplier},
    {"Festő és Üvegező Bt.", titles::kPaintingAndGlazing, kSupplier},
    {"Tetőfedő és Homlokzatjavító Kft.", titles::kRoofAndFacade, kSupplier},
    {"Kapuszerviz Bt.", titles::kGateRepair, kSupplier},
    {"Fűtésszerelő Kft.", titles::kHeatingMaintenance, kSupplier},
    {"Zöldterület Kft.", titles::kGardening, kSupplier},
    {"Kártevőirtó Kft.", titles::kPestControl, kSupplier},                  // 21: last of the maintenance jobs
    {"Építőipari Felújító Zrt.", titles::kRenovationWork, kSupplier},       // 22
    {"Számlavezető Bank Zrt.", titles::kBankCharges, kProvider},            // 23
    {"Irodaszer és Háztartási Bolt Bt.", titles::kStationery, kSupplier},   // 24: the cash desk's shop
};
constexpr int kSupplierCount = sizeof(kSuppliers) / sizeof(kSuppliers[0]);
// Must stay in step with the order of kSuppliers.
enum SupplierIndex {
    kWater = 0, kSewage = 1, kPower = 2, kGas = 3, kWaste = 4, kCaretaker = 5, kCleaning = 6, kManagement = 7,
    kAccounting = 8, kLift = 9, kInsurance = 10, kChimney = 11, kPhone = 12, kFirstJob = 13, kLastJob = 21,
    kRenovation = 22, kBank = 23, kShop = 24
};

// How an owner pays the monthly common cost.
enum class Payer { Transfer, RoundUp, Postal, Cash, Late, Debtor };

// Cumulative thresholds on a draw of 0..99: 60% transfer, 10% round-up, 10% postal, 5% cash, 10%
// late, 5% debtor; a draw of 72 gives Postal.
Payer DrawPayer(Random &random)
{
    const qint64 p = random.between(0, 99);
    if (p < 60)
        return Payer::Transfer;
    if (p < 70)
        return Payer::RoundUp;
    if (p < 80)
        return Payer::Postal;
    if (p < 85)
        return Payer::Cash;
    if (p < 95)
        return Payer::Late;
    return Payer::Debtor;
}

// One run of ownership of a unit: one partner, or two with half shares each, and the way the run
// pays.
struct Ownership {
    QDate from;
    QDate to; // invalid: still owned
    QList<qint64> partners;
    Payer payer = Payer::Transfer;
};

// A unit's cost period with its two monthly items, common cost and renovation fund.
struct Period {
    qint64 id = 0;
    QDate from;
    QDate to; // invalid: running
    Decimal commonCost;
    Decimal renovationFund;
    Decimal total() const { return commonCost + renovationFund; }
};

struct Unit {
    qint64 id = 0;
    QString name;
    QString address;
    Decimal area;
    Decimal share;
    bool waterMeter = false;
    QList<Ownership> owners;
    QList<Period> periods;
    // Index of the period monthlyCharge used last; it only moves forward, as months are generated
    // in date order.
    int periodCursor = 0;
    Decimal balance; // the owner's side: payments minus charges
};

struct Owner {
    QString name;
    QString account; // counter-account number of the owner's bank
};

// One money movement, used for bank statement lines and cash voucher lines: sign +1 for money in,
// -1 for money out; unit is 0 when the line belongs to no unit.
struct BankLine {
    QDate date;
    qint64 title = 0;
    qint64 partner = 0;
    qint64 unit = 0;
    Decimal amount;
    int sign = 1;
    QString account;
    QString text;
    QString remark;
};

// Amounts in fillér, hundredths of a forint: Filler(499000) is 4 990 forints.
Decimal Filler(qint64 filler)
{
    return Decimal::fromFiller(filler);
}

Decimal Forints(qint64 forints)
{
    return Decimal(forints);
}

// A day of the month, never past its end.
QDate Day(int year, int month, int day)
{
    // Day(2023, 2, 31) is 28 February 2023, so 31 stands for the last day of any month.
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

// As in 2023.05, used in payment remarks.
QString MonthText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy.MM"));
}

// Reads every estate parameter into a map, applies it to default settings and derives the due-date
// rules once, before any row is generated.
DueDateRules ReadDueDateRules(const QSqlDatabase &estate)
{
    QMap<QString, QString> rows;
    QSqlQuery query = db::Exec(estate, QStringLiteral("SELECT bucket_name, bucket_value FROM estate_param"));
    while (query.next())
        rows.insert(query.value(0).toString(), query.value(1).toString());
    EstateSettings settings;
    ApplyEstateParams(settings, rows);
    return DueDateRulesOf(settings);
}

class Generator {
public:
    // m_feeChange uses m_firstYear, which is set first because members initialise in declaration
    // order; with lastYear 2024 and 5 years the history starts in 2020 and the postal fee changes
    // on 1 January 2022.
    Generator(const QSqlDatabase &estate, const GeneratorOptions &options)
        : m_db(estate)
        , m_options(options)
        , m_rules(ReadDueDateRules(estate))
        , m_firstYear(options.lastYear - options.years + 1)
        , m_feeChange(m_firstYear + options.years / 2, 1, 1)
        , m_layout(options.seed, kLayoutStream)
        , m_supplierRandom(options.seed, kSupplierStream)
        , m_cashRandom(options.seed, kCashStream)
        , m_unitRows(estate, QStringLiteral("albetetek (albetet_id, albetet_nev, albetet_irsz, albetet_varos, albetet_cim, "
                                            "albetet_vizora, albetet_hrsz)"))
        , m_ratios(estate, QStringLiteral("albetet_leoszt_arany (albetet_leoszt_arany_albetet_id, "
                                          "albetet_leoszt_arany_leoszt_arany_id, albetet_leoszt_arany_szam)"))
        , m_partners(estate, QStringLiteral("partner (partner_id, partner_kod, partner_nev, partner_email, partner_adoszam, "
                                            "partner_jogcim_id, partner_tip_id)"))
        , m_addresses(estate, QStringLiteral("partner_cimek (partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, "
                                             "partner_cimek_cim, partner_cimek_cimtip_id, partner_cimek_default)"))
        , m_bankRules(estate, QStringLiteral("partner_bankszla (partner_bankszla_partner_id, partner_bankszla_bankszlsz, "
                                             "partner_bankszla_nev, partner_bankszla_trtipus, partner_bankszla_jogcim_id)"))
        , m_ownerships(estate, QStringLiteral("partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                                              "partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, "
                                              "partner_albetet_ervkezd, partner_albetet_ervvege)"))
        , m_proxies(estate, QStringLiteral("meghatalmazott (meghatalmazott_partner_id, meghatalmazott_albetet_id, "
                                           "meghatalmazott_tulajhanyad, meghatalmazott_ervkezd, meghatalmazott_ervvege)"))
        , m_periods(estate, QStringLiteral("tulajkktg (id, tulajkktg_albetet_id, dattol, datig)"))
        , m_periodItems(estate, QStringLiteral("tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg)"))
        , m_charges(estate, QStringLiteral("kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                                           "kozoskoltseg_jogcim, kozoskoltseg_kottipus, kozoskoltseg_ref)"))
        , m_headers(estate, QStringLiteral("pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, "
                                           "pforgfej_partner_id, pforgfej_rdatum, pforgfej_tdatum, pforgfej_ebsz, "
                                           "pforgfej_ruser_id, pforgfej_storno, pforgfej_ref)"))
        , m_items(estate, QStringLiteral("pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_partner_id, "
                                         "pforgtet_albetet_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, "
                                         "pforgtet_bankszla, pforgtet_szoveg, pforgtet_megjegyzes, pforgtet_storno)"))
        , m_resolutions(estate, QStringLiteral("hatarozat (hatarozat_nev, hatarozat_erv_kezd, hatarozat_szoveg, "
                                               "kozgyules_idopontja, hatarozat_szama, jelenlevok, jelenlevok_igen, "
                                               "jelenlevok_nem, jelenlevok_tartozkodott, vegrehajtas)"))
    {
        m_result.firstDay = QDate(m_firstYear, 1, 1);
        m_result.lastDay = QDate(options.lastYear, 12, 31);
    }

    GeneratedEstate run()
    {
        // Everything written below, including the rows the buffers send, is committed together at
        // the end.
        db::Transaction transaction(m_db);
        // Partner ids are handed out in call order: the cashier gets 3, the 25 suppliers 4 to 28,
        // then owners and proxies unit by unit.
        addCashierAndSuppliers();
        addUnits();
        // All owners come before any period, and each unit's stream serves both passes and the
        // months, so the order of these loops fixes every unit's draws.
        for (Unit &unit : m_units)
            addOwnersAndProxies(unit);
        for (Unit &unit : m_units)
            addPeriods(unit);
        for (int year = m_firstYear; year <= m_options.lastYear; ++year) {
            addMeeting(year);
            for (int month = 1; month <= 12; ++month)
                addMonth(year, month);
        }
        // Must precede commit, since rows still held in a buffer are not yet in the database.
        for (BulkInsert *table : {&m_unitRows, &m_ratios, &m_partners, &m_addresses, &m_bankRules, &m_ownerships,
                                  &m_proxies, &m_periods, &m_periodItems, &m_charges, &m_headers, &m_items,
                                  &m_resolutions})
            table->finish();
        addSettings();
        transaction.commit();

        // Unit balances are stored per unit id; the row counts come from the buffers' counters,
        // while owners, vouchers and statements were counted as they were made.
        for (const Unit &unit : m_units)
            m_result.unitBalances.insert(unit.id, unit.balance);
        m_result.units = static_cast<int>(m_unitRows.rows());
        m_result.ratioValues = static_cast<int>(m_ratios.rows());
        m_result.partners = static_cast<int>(m_partners.rows());
        m_result.ownerships = static_cast<int>(m_ownerships.rows());
        m_result.proxies = static_cast<int>(m_proxies.rows());
        m_result.periods = static_cast<int>(m_periods.rows());
        m_result.periodItems = static_cast<int>(m_periodItems.rows());
        m_result.charges = static_cast<int>(m_charges.rows());
        m_result.resolutions = static_cast<int>(m_resolutions.rows());
        return m_result;
    }

private:
    // ---- partners ----------------------------------------------------------------------

    qint64 addPartner(const QString &name, qint64 title, int type, const QString &code, const QString &email,
                      const QString &taxNumber)
    {
        const qint64 id = m_nextPartner++;
        m_partners.add({SqlInt(id), SqlText(code), SqlText(name), SqlText(email), SqlText(taxNumber), SqlIdOrNull(title),
                        SqlInt(type)});
        return id;
    }

    static QString AccountNumber(qint64 bank, qint64 id)
    {
        // An eight-digit prefix and the id padded to sixteen digits: AccountNumber(10918001, 4) is
        // 10918001 followed by fifteen zeros and 4.
        return QStringLiteral("%1%2").arg(bank, 8, 10, QLatin1Char('0')).arg(id, 16, 10, QLatin1Char('0'));
    }

    void addCashierAndSuppliers()
    {
        // The cashier is the first partner added, so it gets id 3; its title 0 is written as NULL
        // by SqlIdOrNull.
        m_cashier = addPartner(QStringLiteral("Pénztáros Piroska"), 0, partner_kinds::kOwner, QString(), QString(), QString());
        for (int i = 0; i < kSupplierCount; ++i) {
            const SupplierKind &kind = kSuppliers[i];
            const QString name = QString::fromUtf8(kind.name);
            // A tax-number shaped text per supplier: i = 0 gives 10007919-2-41, i = 1 gives
            // 10015838-2-42.
            const QString tax = QStringLiteral("%1-2-%2").arg(10000000 + 7919 * (i + 1)).arg(41 + i % 3);
            const qint64 id = addPartner(name, kind.title, kind.type, QString(), QString(), tax);
            m_supplierIds[i] = id;
            m_supplierAccounts[i] = AccountNumber(10918001, id);
            // Each supplier's account is registered with its invoice title, linking the account to
            // the partner.
            m_bankRules.add({SqlInt(id), SqlText(m_supplierAccounts[i]), SqlText(name), SqlText(QStringLiteral("M")),
                             SqlInt(kind.title)});
            // Postal code from the index: i = 0 gives 1100, i = 2 gives 1114.
            m_addresses.add({SqlInt(id), SqlText(QStringLiteral("1%1").arg(100 + i * 7)), SqlText(QStringLiteral("Budapest")),
                             SqlText(QStringLiteral("Ipar utca %1.").arg(i + 1)), SqlInt(address_kinds::kSeat), SqlInt(1)});
        }
    }

    qint64 addOwner(Random &random, const Unit &unit)
    {
        // Surname, given name and then the 3% title draw, all from the unit's stream.
        QString name = QString::fromUtf8(random.pick(kSurnames, std::size(kSurnames))) + QLatin1Char(' ')
            + QString::fromUtf8(random.pick(kGivenNames, std::size(kGivenNames)));
        if (random.chance(30))
            name = QStringLiteral("dr. ") + name;
        // Read before addPartner so the e-mail number equals the id the partner gets.
        const qint64 number = m_nextPartner;
        static const int kNetworks[] = {20, 30, 70};
        const QString phone = QStringLiteral("+36 %1 %2 %3")
                                  .arg(random.pick(kNetworks, std::size(kNetworks)))
                                  .arg(random.between(100, 999))
                                  .arg(random.between(1000, 9999));
        // 80% of owners have an e-mail address; the rest store a null text.
        const QString email = random.chance(800) ? QStringLiteral("tulaj%1@example.org").arg(number) : QString();
        const qint64 id = addPartner(name, titles::kCommonCostTransfer, partner_kinds::kOwner, phone, email, QString());
        ++m_result.owners;
        // The prefix comes from a draw and the tail is the unique partner id, so owners' accounts
        // differ from one another.
        const QString account = AccountNumber(11700000 + random.between(1, 9999), id);
        // Kept for the transfer lines, which copy the owner's account.
        m_ownerData.insert(id, Owner{name, account});
        m_bankRules.add({SqlInt(id), SqlText(account), SqlText(name), SqlText(QStringLiteral("M")), SqlInt(titles::kCommonCostTransfer)});
        // Most owners live in the building; the others get their letters elsewhere.
        if (random.chance(800))
            m_addresses.add({SqlInt(id), SqlText(QStringLiteral("1134")), SqlText(QStringLiteral("Budapest")),
                             SqlText(unit.address), SqlInt(address_kinds::kMailing), SqlInt(1)});
        else
            m_addresses.add({SqlInt(id), SqlText(QString::number(random.between(1000, 9999))),
                             SqlText(QString::fromUtf8(random.pick(kCities, std::size(kCities)))),
                             SqlText(QStringLiteral("Fő utca %1.").arg(random.between(1, 120))), SqlInt(address_kinds::kMailing), SqlInt(1)});
        return id;
    }

    // ---- units -------------------------------------------------------------------------

    void addUnits()
    {
        Decimal totalArea;
        for (int i = 0; i < m_options.units; ++i) {
            Unit unit;
            // Ids run 1..units; unitRandom and the unit lookups in addItem and addMonth index by
            // id - 1.
            unit.id = i + 1;
            // Forty units per staircase, four per floor, floors 0 to 9: i = 45 is staircase B,
            // floor 1, door 2, named B/1/2.
            const int staircase = i / 40;
            const int floor = (i % 40) / 4;
            const int door = i % 4 + 1;
            // After Z the letters repeat with a number: staircase 27 is B1.
            QString label = QString(QChar(u'A' + staircase % 26));
            if (staircase >= 26)
                label += QString::number(staircase / 26);
            const QString floorText = floor == 0 ? QStringLiteral("fsz") : QString::number(floor);
            const QString floorWords = floor == 0 ? QStringLiteral("fsz.") : QStringLiteral("%1. em.").arg(floor);
            unit.name = QStringLiteral("%1/%2/%3").arg(label, floorText).arg(door);
            // House numbers step by two per staircase: staircase 0 is number 12, staircase 1 is
            // 14.
            unit.address = QStringLiteral("Minta utca %1. %2 lh. %3 %4.").arg(12 + staircase * 2).arg(label, floorWords).arg(door);
            // Two decimals: 2800 to 12000 hundredths give 28.00 to 120.00 square metres.
            unit.area = Decimal::fromUnits(m_layout.between(2800, 12000), 2);
            // 70% of units have a water meter.
            unit.waterMeter = m_layout.chance(700);
            totalArea += unit.area;
            m_units << unit;
            // Pushed in id order so unit id - 1 finds the unit's stream; unit streams are 1000 +
            // id, so with at most 5000 units they run from 1001 to 6000, clear of the three fixed
            // streams.
            m_unitRandoms.emplace_back(m_options.seed, kUnitStreamBase + static_cast<std::uint64_t>(unit.id));
        }
        // Ownership shares in ten-thousandths by floor area, the rounding remainder on the last unit.
        Decimal shares;
        for (Unit &unit : m_units) {
            // area × 10000 / total, to two decimals: 50 of 5000 gives 100.00; rounding can make
            // the sum miss 10000, so the last unit takes the difference and the shares add up
            // exactly.
            unit.share = Decimal::divide(unit.area * Decimal(10000), totalArea, 2);
            shares += unit.share;
        }
        if (!m_units.isEmpty())
            m_units.last().share += Decimal(10000) - shares;

        for (const Unit &unit : m_units) {
            m_unitRows.add({SqlInt(unit.id), SqlText(unit.name), SqlText(QStringLiteral("1134")),
                            SqlText(QStringLiteral("Budapest")), SqlText(unit.address), SqlInt(unit.waterMeter ? 1 : 0),
                            SqlText(QStringLiteral("28431/A/%1").arg(unit.id))});
            // Area times 2.70, to two decimals: 50 gives 135.00.
            const Decimal volume = (unit.area * Decimal::fromUnits(270, 2)).rounded(2);
            addRatio(unit.id, kRatioCount, Decimal(1));
            addRatio(unit.id, kRatioShare, unit.share);
            addRatio(unit.id, kRatioArea, unit.area);
            addRatio(unit.id, kRatioVolume, volume);
            // The dry-area ratio is written only for units without a meter.
            if (!unit.waterMeter)
                addRatio(unit.id, kRatioDryArea, unit.area);
        }
    }

    void addRatio(qint64 unit, qint64 ratio, const Decimal &value)
    {
        m_ratios.add({SqlInt(unit), SqlInt(ratio), SqlAmount(value)});
    }

    // Each unit draws from a stream of its own.
    Random &unitRandom(const Unit &unit) { return m_unitRandoms[static_cast<size_t>(unit.id - 1)]; }

    void addOwnersAndProxies(Unit &unit)
    {
        Random &random = unitRandom(unit);
        // Each ownership gets one owner, a second one in 15% of cases, and a payer drawn once for
        // the whole run.
        auto newOwnership = [&](const QDate &from) {
            Ownership ownership;
            ownership.from = from;
            ownership.partners << addOwner(random, unit);
            if (random.chance(150))
                ownership.partners << addOwner(random, unit);
            ownership.payer = DrawPayer(random);
            unit.owners << ownership;
        };
        newOwnership(m_result.firstDay);
        // From the second year on, a 4% chance each year of one sale on day 1 to 28 of a random
        // month; the previous run ends the day before and the last run stays open.
        for (int year = m_firstYear + 1; year <= m_options.lastYear; ++year) {
            if (!random.chance(40))
                continue;
            const QDate sale(year, static_cast<int>(random.between(1, 12)), static_cast<int>(random.between(1, 28)));
            unit.owners.last().to = sale.addDays(-1);
            newOwnership(sale);
        }
        for (const Ownership &ownership : unit.owners) {
            // One owner holds 100, two hold 50 each; the same value goes into both share columns.
            const Decimal share = ownership.partners.size() == 1 ? Decimal(100) : Decimal(50);
            for (qint64 partner : ownership.partners)
                m_ownerships.add({SqlInt(partner), SqlInt(unit.id), SqlAmount(share), SqlAmount(share),
                                  SqlDate(ownership.from), SqlDate(ownership.to)});
        }
        // 3% of units get a proxy from 1 January of a random year, with share 0 and no end date.
        if (random.chance(30)) {
            const QString name = QStringLiteral("Meghatalmazott ")
                + QString::fromUtf8(random.pick(kSurnames, std::size(kSurnames)));
            const qint64 proxy = addPartner(name, 0, partner_kinds::kOwner, QString(), QString(), QString());
            const QDate from(static_cast<int>(random.between(m_firstYear, m_options.lastYear)), 1, 1);
            m_proxies.add({SqlInt(proxy), SqlInt(unit.id), SqlAmount(Decimal(0)), SqlDate(from), kSqlNull});
        }
    }

    const Ownership &ownershipOn(const Unit &unit, const QDate &day) const
    {
        // The first run whose dates contain the day; for a day outside all runs the first run is
        // returned, and addOwnersAndProxies adds that run before any other.
        for (const Ownership &ownership : unit.owners)
            if (ownership.from <= day && (!ownership.to.isValid() || day <= ownership.to))
                return ownership;
        return unit.owners.first();
    }

    // ---- monthly obligations -----------------------------------------------------------

    void addPeriods(Unit &unit)
    {
        Random &random = unitRandom(unit);
        for (int year = m_firstYear; year <= m_options.lastYear; ++year) {
            const int k = year - m_firstYear;
            // The yearly allocation: the common cost by floor area, the renovation fund by share.
            const Decimal perSquareMetre(160 + 12 * k);
            // fund is a building total in forints: with 100 units and k = 0 it is 250 000, and a
            // unit with share 100.00 gets 100 × 250 000 × 0.0001 = 2 500 before RoundAmount.
            const Decimal fund(static_cast<qint64>(m_options.units) * (2500 + 150 * k));
            Period period;
            period.from = QDate(year, 1, 1);
            // Floor area times the yearly rate: 50 m² at k = 0 gives 8 000 before RoundAmount.
            period.commonCost = RoundAmount(unit.area * perSquareMetre);
            period.renovationFund = RoundAmount(unit.share * fund * Decimal::fromUnits(1, 4));
            // Now and then a unit's amount is corrected during the year.
            if (k > 0 && random.chance(30)) {
                const QDate change(year, static_cast<int>(random.between(4, 12)), 1);
                Period first = period;
                first.to = change.addDays(-1);
                addPeriod(unit, first);
                period.from = change;
                period.commonCost = RoundAmount(period.commonCost * Decimal::fromUnits(11, 1));
            }
            // The last year's final period is left open as the running one.
            period.to = year == m_options.lastYear ? QDate() : QDate(year, 12, 31);
            addPeriod(unit, period);
        }
    }

    void addPeriod(Unit &unit, Period period)
    {
        // Period ids are sequential over all units.
        period.id = m_nextPeriod++;
        m_periods.add({SqlInt(period.id), SqlInt(unit.id), SqlDate(period.from), SqlDate(period.to)});
        // Zero items are not written.
        if (!period.commonCost.isZero())
            m_periodItems.add({SqlInt(period.id), SqlInt(kItemCommonCost), SqlAmount(period.commonCost)});
        if (!period.renovationFund.isZero())
            m_periodItems.add({SqlInt(period.id), SqlInt(kItemRenovationFund), SqlAmount(period.renovationFund)});
        unit.periods << period;
    }

    // The monthly charge due on this day: the amount of the period running then.
    Decimal monthlyCharge(Unit &unit, const QDate &due)
    {
        // Skips periods that ended before the due date: with periods 1 Jan–30 Jun and 1 Jul–open,
        // a due date of 10 August moves the cursor to the second. Past the last period, or before
        // the current one starts, the charge is zero.
        while (unit.periodCursor < unit.periods.size() && unit.periods[unit.periodCursor].to.isValid()
               && unit.periods[unit.periodCursor].to < due)
            ++unit.periodCursor;
        if (unit.periodCursor >= unit.periods.size())
            return Decimal();
        const Period &period = unit.periods[unit.periodCursor];
        return period.from <= due ? period.total() : Decimal();
    }

    void addCharge(Unit &unit, const QDate &date, const Decimal &amount, const QString &name, int kind, qint64 ref)
    {
        // Charges lower the unit's balance, and a negative amount such as a credit raises it; only
        // fee charges carry a ref, the statement header, and only those are counted as fee
        // charges.
        m_charges.add({SqlInt(unit.id), SqlDate(date), SqlAmount(amount), SqlText(name), SqlInt(kind), SqlIdOrNull(ref)});
        unit.balance -= amount;
        m_result.singleChargeTotal += amount;
        if (ref > 0)
            ++m_result.feeCharges;
    }

    // ---- money movements ---------------------------------------------------------------

    qint64 addHeader(qint64 account, const QString &kind, const QString &number, qint64 partner, const QDate &recorded,
                     const QDate &date, const QString &bankNumber, const QString &user, const QDateTime &storno, qint64 ref)
    {
        // Header ids are shared by bank statements and cash vouchers, in the order they are made.
        const qint64 id = m_nextHeader++;
        m_headers.add({SqlInt(id), SqlInt(account), SqlText(kind), SqlText(number), SqlIdOrNull(partner), SqlDate(recorded),
                       SqlDate(date), SqlText(bankNumber), SqlText(user), SqlDateTime(storno), SqlIdOrNull(ref)});
        return id;
    }

    void addItem(qint64 header, qint64 account, const BankLine &line, const QDateTime &storno = {})
    {
        // A cancelled line is written with multiplier 0 and changes no account, cash or unit
        // balance.
        const int sign = storno.isValid() ? 0 : line.sign;
        m_items.add({SqlInt(header), SqlIdOrNull(line.title), SqlIdOrNull(line.partner), SqlIdOrNull(line.unit),
                     SqlDate(line.date), SqlAmount(line.amount), SqlInt(sign),
                     line.account.isEmpty() ? kSqlNull : SqlText(line.account),
                     line.text.isEmpty() ? kSqlNull : SqlText(line.text), line.remark.isEmpty() ? kSqlNull : SqlText(line.remark),
                     SqlDateTime(storno)});
        if (sign == 0)
            return;
        // Signed value: an owner's payment adds to the account and to the unit's balance; lines
        // with unit 0 touch no unit.
        const Decimal value = line.sign > 0 ? line.amount : -line.amount;
        m_result.accountMovements[account] += value;
        if (account == kCashDesk)
            m_cashBalance += value;
        if (line.unit > 0)
            m_units[line.unit - 1].balance += value;
    }

    QString nextCashNumber(const QString &kind)
    {
        // Each kind counts on its own: the third expense voucher is /2/K/000003; any kind other
        // than K uses the income counter.
        int &counter = kind == QLatin1String("K") ? m_expenseNumber : m_incomeNumber;
        return QStringLiteral("/2/%1/%2").arg(kind).arg(++counter, 6, 10, QLatin1Char('0'));
    }

    // A cash voucher of one line issued at the cash desk; cancelled when storno is valid.
    void addCashVoucher(const QString &kind, const BankLine &line, const QDateTime &storno = {})
    {
        // Recorded and dated on the line's date, with the cashier as partner and no reference.
        const qint64 header = addHeader(kCashDesk, kind, nextCashNumber(kind), m_cashier, line.date, line.date, QString(),
                                        QStringLiteral("2"), storno, 0);
        addItem(header, kCashDesk, line, storno);
        ++m_result.vouchers;
        ++m_result.voucherItems;
        if (storno.isValid())
            ++m_result.cancelledVouchers;
    }

    // The cash desk's side of money taken from or paid into the bank by a statement.
    void addMirrorVoucher(qint64 statement, const QDate &statementDate, const QDate &recorded, const BankLine &bankLine)
    {
        // A withdrawal from the bank is income at the cash desk (L), anything else an expense (K);
        // the mirrored line takes the cash-desk title and the opposite sign, drops the bank
        // account, and its header refers to the statement.
        const bool intoCash = bankLine.title == titles::kCashWithdrawal;
        const QString kind = intoCash ? QStringLiteral("L") : QStringLiteral("K");
        const qint64 header = addHeader(kCashDesk, kind, nextCashNumber(kind), bankLine.partner, recorded, statementDate,
                                        QString(), QStringLiteral("1"), QDateTime(), statement);
        BankLine line = bankLine;
        line.title = intoCash ? titles::kCashDeskIncomeFromBank : titles::kCashDeskExpenseToBank;
        line.sign = -bankLine.sign;
        line.account.clear();
        addItem(header, kCashDesk, line);
        ++m_result.vouchers;
        ++m_result.mirrorVouchers;
        ++m_result.voucherItems;
    }

    // An outgoing bank transfer to a supplier for an amount given in fillér, with the invoice text
    // as remark.
    BankLine supplierLine(int supplier, const QDate &date, qint64 filler, const QString &remark) const
    {
        BankLine line;
        line.date = date;
        line.title = kSuppliers[supplier].title;
        line.partner = m_supplierIds[supplier];
        line.amount = Filler(filler);
        line.sign = -1;
        line.account = m_supplierAccounts[supplier];
        line.text = QStringLiteral("Átutalás");
        line.remark = remark;
        return line;
    }

    // Between lo and hi per cent of base (fillér), to the fillér.
    qint64 around(qint64 base, int lo, int hi)
    {
        // base 1 000 000 with a draw of 90 to 110 gives 900 000 to 1 100 000; integer division
        // drops any fraction of a fillér.
        return base * m_supplierRandom.between(lo, hi) / 100;
    }

    void addSupplierInvoices(int year, int month, QList<BankLine> &lines)
    {
        // Amounts grow by a fixed step with each year of the history.
        const int k = year - m_firstYear;
        const qint64 units = m_options.units;
        // One lift per 40 units, rounded up: 41 units need 2.
        const qint64 lifts = (units + 39) / 40;
        const QString invoice = QStringLiteral("Számla %1/%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
        // Both lambdas draw from the supplier stream, so the order of the calls below fixes every
        // amount and day.
        auto day = [&](int lo, int hi) { return Day(year, month, static_cast<int>(m_supplierRandom.between(lo, hi))); };
        auto add = [&](int supplier, const QDate &date, qint64 filler) { lines << supplierLine(supplier, date, filler, invoice); };

        // Utilities scale with the unit count and vary by some per cent around it; gas follows
        // only in January to April and October to December.
        add(kWater, day(5, 12), around(units * (150000 + 4000 * k), 90, 110));
        add(kSewage, day(5, 12), around(units * (120000 + 3000 * k), 90, 110));
        add(kPower, day(8, 15), around(units * (26000 + 800 * k), 85, 115));
        if (month <= 4 || month >= 10)
            add(kGas, day(8, 15), around(units * (90000 + 2000 * k), 80, 120));
        // Waste quarterly: January, April, July and October.
        if (month % 3 == 1)
            add(kWaste, day(10, 20), units * (2600 + 90 * k) * 100);
        // Fixed fees are given in forints per unit and multiplied by 100 to get fillér.
        add(kCaretaker, day(1, 5), units * (450 + 15 * k) * 100);
        add(kCleaning, day(1, 5), units * (320 + 10 * k) * 100);
        add(kManagement, day(1, 5), units * (1200 + 50 * k) * 100);
        add(kAccounting, day(1, 5), units * (110 + 5 * k) * 100);
        add(kLift, day(10, 20), lifts * (35000 + 1000 * k) * 100);
        add(kPhone, day(15, 20), 499000);
        if (month == 2)
            add(kInsurance, day(1, 10), units * (8500 + 250 * k) * 100);
        if (month == 9)
            add(kChimney, day(10, 25), units * (1200 + 40 * k) * 100);
        if (month == 3) {
            // The March lift inspection goes to the lift supplier's account under its own title.
            BankLine line = supplierLine(kLift, day(10, 25), lifts * 95000 * 100, invoice);
            line.title = titles::kLiftInspection;
            lines << line;
        }
        // Between 0 and 1 + units / 150 jobs a month: 300 units give 0 to 3.
        const qint64 jobs = m_supplierRandom.between(0, 1 + units / 150);
        for (qint64 i = 0; i < jobs; ++i) {
            const int supplier = static_cast<int>(m_supplierRandom.between(kFirstJob, kLastJob));
            add(supplier, day(1, 28), m_supplierRandom.between(12, 450) * 1000 * 100);
        }
        // A renovation invoice in July and in August of every fourth year, from the fourth on.
        if (k % 4 == 3 && (month == 7 || month == 8))
            add(kRenovation, day(20, 28), units * 40000 * 100);
        // Payments nobody could place.
        if (m_supplierRandom.chance(150)) {
            // In 15% of months an income from an unknown account, booked to the unknown-payments
            // partner; its sign stays +1.
            BankLine line;
            line.date = day(1, 28);
            line.title = titles::kCommonCostTransfer;
            line.partner = kUnknownPartner;
            line.amount = Forints(m_supplierRandom.between(5, 30) * 1000);
            line.account = AccountNumber(11600006, 900000 + m_supplierRandom.between(0, 99999));
            line.text = QStringLiteral("Jóváírás");
            line.remark = QStringLiteral("Befizetés");
            lines << line;
        }
    }

    // What an owner pays this month, or 0.
    Decimal payment(Payer payer, Random &random, const Decimal &owed)
    {
        // Nothing when the balance already covers the charge.
        if (owed.signum() <= 0)
            return Decimal();
        const qint64 filler = owed.toFiller();
        switch (payer) {
        case Payer::Transfer:
        case Payer::Postal:
        case Payer::Cash:
            return owed;
        case Payer::RoundUp:
            // Round-up payers pay to the next thousand forints: owed 8 123.45 is 812 345 fillér,
            // paid as 900 000, that is 9 000 forints.
            return Filler((filler + 99999) / 100000 * 100000);
        case Payer::Late:
            // A late payer skips 35% of months, and the next month's owed amount includes what was
            // skipped.
            return random.chance(650) ? owed : Decimal();
        case Payer::Debtor:
            // A debtor pays in 30% of months, half the debt in whole forints: 812 345 fillér
            // halves to 406 172, truncated to 406 100.
            return random.chance(300) ? Filler(filler / 2 / 100 * 100) : Decimal();
        }
        return Decimal();
    }

    // One unit's month: the payment, the monthly charge, then the occasional water, individual and
    // reminder charges, all from the unit's stream; the reminder costs 3 000 forints in December
    // when the debt exceeds six months' charge, as with a charge of 10 000 and a balance below -60
    // 000.
    void addUnitMonth(Unit &unit, int year, int month, QList<BankLine> &bankLines, QList<BankLine> &postalLines)
    {
        Random &random = unitRandom(unit);
        // The due day comes from the estate's due-date rules.
        const QDate due = CommonCostDueDay(m_rules, year, month);
        const Decimal charge = monthlyCharge(unit, due);

        // The payment comes before the due date and settles what the owner owes by then.
        const QDate paid = Day(year, month, static_cast<int>(random.between(1, 18)));
        // Payment falls on day 1 to 18; the ownership on that day decides the payer kind and whose
        // name and account the payment carries.
        const Ownership &ownership = ownershipOn(unit, paid);
        // owed is the charge minus the balance: a charge of 10 500 with a balance of -3 000 makes
        // 13 500.
        const Decimal amount = payment(ownership.payer, random, charge - unit.balance);
        if (!amount.isZero()) {
            const qint64 owner = ownership.partners.first();
            BankLine line;
            line.date = paid;
            line.unit = unit.id;
            line.amount = amount;
            line.remark = QStringLiteral("Közös költség %1 %2").arg(MonthText(paid), unit.name);
            // Cash payments become an income voucher at once and move the cash balance; postal
            // payments go to the statement and to postalLines for their fee; every other kind is a
            // transfer from the owner's account.
            switch (ownership.payer) {
            case Payer::Cash:
                line.title = titles::kCommonCostCashPayment;
                line.partner = owner;
                addCashVoucher(QStringLiteral("L"), line);
                break;
            case Payer::Postal:
                line.title = titles::kCommonCostPostalPayment;
                line.partner = kPostalPartner;
                line.text = QStringLiteral("Postai befizetés");
                bankLines << line;
                postalLines << line;
                break;
            default:
                line.title = titles::kCommonCostTransfer;
                line.partner = owner;
                line.account = m_ownerData.value(owner).account;
                line.text = QStringLiteral("Átutalás");
                bankLines << line;
                break;
            }
        }

        // The charge falls after the payment, so a month ends at old balance + payment − charge.
        unit.balance -= charge;
        m_result.monthlyChargeTotal += charge;

        // Water by the meter twice a year, to the fillér.
        if (unit.waterMeter && (month == 5 || month == 11)) {
            // Metered units get water in May and November: 8.0 to 45.0 cubic metres times a price
            // in fillér that rises each year, to the fillér, on the last day of the month.
            const Decimal cubicMetres = Decimal::fromUnits(random.between(80, 450), 1);
            const Decimal price = Filler(52035 + 1850 * (year - m_firstYear));
            addCharge(unit, Day(year, month, 31), (cubicMetres * price).rounded(2), QStringLiteral("Vízdíj"), kKindWater, 0);
        }
        // Individual charges and credits.
        if (random.chance(4)) {
            // 0.4% a month; the credit entry has a negative amount and raises the balance.
            static const std::pair<const char *, qint64> kIndividual[] = {
                {"Kulcsmásolás", 2500}, {"Lomtalanítás díja", 4000}, {"Túlfizetés jóváírása", -5000}};
            const auto &[name, forints] = random.pick(kIndividual, std::size(kIndividual));
            addCharge(unit, Day(year, month, static_cast<int>(random.between(1, 28))), Forints(forints),
                      QString::fromUtf8(name), kKindIndividual, 0);
        }
        // A reminder at the end of the year for six months' debt.
        if (month == 12 && charge.signum() > 0 && unit.balance < -(charge * Decimal(6)))
            addCharge(unit, Day(year, month, 10), Forints(3000), QStringLiteral("Felszólító levél díja"), kKindReminder, 0);
    }

    // One bank statement per month: unit payments and charges, supplier invoices, cash expenses,
    // cash transfers, then the bank fee and interest, with all items sorted by date.
    void addMonth(int year, int month)
    {
        // Dated the last day of the month and recorded three days later.
        const QDate statementDate = Day(year, month, 31);
        const QDate recorded = statementDate.addDays(3);
        // Made first so its id can serve as the reference of the mirror vouchers and the fee
        // charges.
        const qint64 statement = addHeader(kBankAccount, QStringLiteral("B"),
                                           QStringLiteral("/1/B/%1").arg(++m_statementNumber, 6, 10, QLatin1Char('0')),
                                           0, recorded, statementDate,
                                           QStringLiteral("%1/%2").arg(year).arg(month, 2, 10, QLatin1Char('0')), QString(),
                                           QDateTime(), 0);
        ++m_result.statements;

        QList<BankLine> lines;
        QList<BankLine> postalLines;
        // Only cash vouchers move m_cashBalance, so its change over the unit loop is this month's
        // cash income.
        const Decimal cashAtStart = m_cashBalance;
        for (Unit &unit : m_units)
            addUnitMonth(unit, year, month, lines, postalLines);
        const Decimal cashIncome = m_cashBalance - cashAtStart;
        addSupplierInvoices(year, month, lines);

        // The cash desk's own expenses, now and then cancelled and issued again.
        Decimal cashExpenses;
        auto expense = [&](qint64 title, qint64 forints, const QString &remark) {
            BankLine line;
            line.date = Day(year, month, static_cast<int>(m_cashRandom.between(3, 28)));
            line.title = title;
            line.partner = m_supplierIds[kShop];
            line.amount = Forints(forints);
            line.sign = -1;
            line.remark = remark;
            // In 2% of cases a voucher is issued, cancelled the next day at 10:00, and reissued
            // for 100 to 2 000 forints more; only the reissued amount counts as expense.
            if (m_cashRandom.chance(20)) {
                addCashVoucher(QStringLiteral("K"), line, QDateTime(line.date.addDays(1), QTime(10, 0)));
                line.amount = Forints(forints + m_cashRandom.between(1, 20) * 100);
            }
            addCashVoucher(QStringLiteral("K"), line);
            cashExpenses += line.amount;
        };
        // 250 units give a scale of 3.
        const qint64 scale = 1 + m_options.units / 100;
        expense(titles::kStationery, m_cashRandom.between(20, 120) * 100 * scale, QStringLiteral("Irodaszer"));
        expense(titles::kCleaning, m_cashRandom.between(30, 90) * 100 * scale, QStringLiteral("Tisztítószer"));
        if (m_cashRandom.chance(200))
            expense(titles::kLocksmith, m_cashRandom.between(50, 250) * 100, QStringLiteral("Kulcsmásolás, zárcsere"));

        // Cash from the bank when the desk would run short, and surplus cash into the bank.
        const Decimal need = cashExpenses - cashIncome - cashAtStart + Forints(20000);
        // need equals 20 000 minus the cash balance after this month's vouchers: with 5 000 left,
        // 15 000 is needed and rounded up to 20 000, the next multiple of 10 000 forints,
        // withdrawn on day 2.
        if (need.signum() > 0) {
            BankLine line;
            line.date = Day(year, month, 2);
            line.title = titles::kCashWithdrawal;
            line.partner = m_cashier;
            line.amount = Filler((need.rounded(0).toFiller() + 999999) / 1000000 * 1000000);
            line.sign = -1;
            line.text = QStringLiteral("Készpénzfelvétel");
            line.remark = QStringLiteral("Házipénztár");
            lines << line;
            // The mirror voucher adds the withdrawal to the cash balance before the surplus check
            // below.
            addMirrorVoucher(statement, statementDate, recorded, line);
        }
        // Above 300 000 forints of cash, everything over 50 000 is deposited, rounded down to
        // whole thousands: 362 500 in the desk gives a surplus of 312 500 and a deposit of 312
        // 000.
        const Decimal surplus = m_cashBalance - Forints(50000);
        if (surplus > Forints(250000)) {
            BankLine line;
            line.date = Day(year, month, 28);
            line.title = titles::kCashDeposit;
            line.partner = m_cashier;
            line.amount = Filler(surplus.toFiller() / 100000 * 100000);
            line.sign = 1;
            line.text = QStringLiteral("Készpénzbefizetés");
            line.remark = QStringLiteral("Házipénztárból");
            lines << line;
            addMirrorVoucher(statement, statementDate, recorded, line);
        }

        // The bank's charges and interest close the statement.
        BankLine charges = supplierLine(kBank, statementDate, 250000 + 1250 * static_cast<qint64>(lines.size()),
                                        QStringLiteral("Számlavezetési díj"));
        // The fee line carries no counter-account; its amount is 2 500 forints plus 12.50 per line
        // gathered so far, not counting itself or the interest line.
        charges.account.clear();
        charges.text = QStringLiteral("Díj");
        lines << charges;
        // Copied from the fee line, then turned into an income of 50 to 900 forints.
        BankLine interest = charges;
        interest.title = titles::kBankInterestReceived;
        interest.amount = Filler(m_supplierRandom.between(5000, 90000));
        interest.sign = 1;
        interest.text = QStringLiteral("Kamatjóváírás");
        interest.remark = QStringLiteral("Kamat");
        lines << interest;

        // A stable sort keeps same-day lines in the order they were gathered, so item order is
        // fixed by the seed.
        std::stable_sort(lines.begin(), lines.end(), [](const BankLine &a, const BankLine &b) { return a.date < b.date; });
        for (const BankLine &line : lines)
            addItem(statement, kBankAccount, line);
        m_result.statementItems += static_cast<int>(lines.size());

        // Postal payments carry their fee, charged to the unit the next day.
        for (const BankLine &line : postalLines) {
            // The fee depends on whether the payment falls before the change date; the charge
            // refers to this statement.
            const qint64 fee = line.date < m_feeChange ? kPostalFeeBefore : kPostalFeeAfter;
            addCharge(m_units[line.unit - 1], line.date.addDays(1), Forints(fee), kPostalFeeName, kKindIndividual, statement);
        }
    }

    // ---- the rest ----------------------------------------------------------------------

    void addMeeting(int year)
    {
        // The meeting falls in May, day 10 to 28, drawn from the layout stream after the unit
        // layout.
        const QDate meeting(year, 5, static_cast<int>(m_layout.between(10, 28)));
        // 35 to 70% of the units attend, at least 3; a tenth vote against, and on the second
        // resolution one abstains.
        const qint64 present = std::max<qint64>(3, m_options.units * m_layout.between(35, 70) / 100);
        const qint64 against = present / 10;
        m_resolutions.add({SqlText(QStringLiteral("Az %1. évi beszámoló elfogadása").arg(year - 1)), SqlDate(meeting),
                           SqlText(QStringLiteral("A közgyűlés a beszámolót elfogadja.")), SqlDate(meeting),
                           SqlText(QStringLiteral("1/%1").arg(year)), SqlInt(present), SqlInt(present - against),
                           SqlInt(against), SqlInt(0), SqlText(QStringLiteral("Azonnal"))});
        // The second resolution takes effect on 1 January of the next year.
        m_resolutions.add({SqlText(QStringLiteral("A %1. évi közös költség megállapítása").arg(year + 1)),
                           SqlDate(QDate(year + 1, 1, 1)), SqlText(QStringLiteral("A közös költség a tervezet szerint.")),
                           SqlDate(meeting), SqlText(QStringLiteral("2/%1").arg(year)), SqlInt(present),
                           SqlInt(present - against - 1), SqlInt(against), SqlInt(1),
                           SqlText(QStringLiteral("%1. január 1.").arg(year + 1))});
    }

    void addSettings()
    {
        // Late-interest rates, one a year, and the postal fee's change.
        BulkInsert rates(m_db, QStringLiteral("kamat (Datumtol, Datumig, Kamat)"));
        // One open-ended rate a year from 1 January: 8.00 plus ((year − first) × 37 mod 500)
        // hundredths, so the third year gives 8.74.
        for (int year = m_firstYear; year <= m_options.lastYear; ++year)
            rates.add({SqlDate(QDate(year, 1, 1)), kSqlNull,
                       SqlAmount(Decimal::fromUnits(800 + (year - m_firstYear) * 37 % 500, 2))});
        rates.finish();
        // Stores the fee change date and both fees on the postal payment title, the same values
        // addMonth charged.
        db::Exec(m_db,
                 QStringLiteral("UPDATE jogcim SET jogcim_csekkdij_datum = ?, jogcim_csekkdij_1 = ?, jogcim_csekkdij_2 = ? "
                                "WHERE jogcim_id = ?"),
                 {QDateTime(m_feeChange, QTime(0, 0)), kPostalFeeBefore, kPostalFeeAfter, titles::kCommonCostPostalPayment});
        // Opening balances of the bank account and the cash desk, and the bank account's number.
        db::Exec(m_db, QStringLiteral("UPDATE penzeszkozok SET penzeszkoz_nyito = ?, penzeszkoz_szla = ? WHERE penzeszkoz_id = ?"),
                 {QStringLiteral("1250000.00"), QStringLiteral("117730161111111122222222"), kBankAccount});
        db::Exec(m_db, QStringLiteral("UPDATE penzeszkozok SET penzeszkoz_nyito = ? WHERE penzeszkoz_id = ?"),
                 {QStringLiteral("35000.00"), kCashDesk});
    }

    QSqlDatabase m_db;
    GeneratorOptions m_options;
    DueDateRules m_rules;
    int m_firstYear;
    QDate m_feeChange;
    Random m_layout;
    Random m_supplierRandom;
    Random m_cashRandom;
    std::vector<Random> m_unitRandoms;

    BulkInsert m_unitRows, m_ratios, m_partners, m_addresses, m_bankRules, m_ownerships, m_proxies, m_periods,
        m_periodItems, m_charges, m_headers, m_items, m_resolutions;

    QList<Unit> m_units;
    QMap<qint64, Owner> m_ownerData;
    std::array<qint64, kSupplierCount> m_supplierIds{};
    std::array<QString, kSupplierCount> m_supplierAccounts;
    qint64 m_cashier = 0;
    qint64 m_nextPartner = 3; // after the two built-in partners
    qint64 m_nextPeriod = 1;
    qint64 m_nextHeader = 1;
    int m_statementNumber = 0;
    int m_expenseNumber = 0;
    int m_incomeNumber = 0;
    Decimal m_cashBalance; // the cash desk's movements so far
    GeneratedEstate m_result;
};

} // namespace

GeneratedEstate GenerateEstate(const QSqlDatabase &estate, const GeneratorOptions &options)
{
    // Option limits; a rejected option throws before anything is written.
    if (options.units < 1 || options.units > 5000)
        throw std::invalid_argument("units must be between 1 and 5000");
    if (options.years < 1 || options.years > 100)
        throw std::invalid_argument("years must be between 1 and 100");
    // The first year is lastYear − years + 1: lastYear 2024 with 40 years starts in 1985 and is
    // rejected.
    if (options.lastYear - options.years + 1 < 1990 || options.lastYear > 2100)
        throw std::invalid_argument("the history must lie between 1990 and 2100");
    Generator generator(estate, options);
    return generator.run();
}

GeneratedEstate CreateGeneratedEstate(const QSqlDatabase &server, const QString &commonDb, qint64 estateId,
                                      const QString &estateDb, const QString &name, const GeneratorOptions &options)
{
    const QString version = QString::fromLatin1(DbVersion);
    // A false return from creation throws DbError, and nothing is generated.
    if (!CreateEstateDatabase(server, estateDb, estateId, ProgramVersion(), version, 1))
        throw db::DbError(QStringLiteral("A database named %1 exists already").arg(estateDb));
    // USE makes the new database the connection's default, so the generator's unqualified table
    // names land there.
    db::Exec(server, QStringLiteral("USE ") + db::QuoteName(estateDb));
    const GeneratedEstate result = GenerateEstate(server, options);
    // Total floor area from the area ratios, rounded to whole square metres, for the building's
    // row in the common database.
    const QVariant area = db::Scalar(server, QStringLiteral("SELECT ROUND(SUM(albetet_leoszt_arany_szam)) FROM albetet_leoszt_arany "
                                                            "WHERE albetet_leoszt_arany_leoszt_arany_id = ?"),
                                     {kRatioArea});
    // The common database name is quoted into the text, as a bound value cannot stand for a name.
    db::Exec(server,
             QStringLiteral("INSERT INTO %1.hazak (haz_id, haz_nev, haz_section_nev, haz_irsz, haz_varos, haz_cim, haz_adoszam, "
                            "haz_hrsz, haz_ossz_m2, haz_ossz_albetet, haz_info1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                 .arg(db::QuoteName(commonDb)),
             {estateId, name, estateDb, QStringLiteral("1134"), QStringLiteral("Budapest"), QStringLiteral("Minta utca 12-20."),
              QStringLiteral("18000000-1-41"), QStringLiteral("28431/A"), area.toLongLong(), result.units, 0});
    return result;
}

} // namespace bench
