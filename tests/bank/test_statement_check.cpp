/*
 * Tests CheckStatement, which takes posting facts, a statement header and its items. It returns
 * faults of three kinds, a refusal() result, warnings, fee charges and mirror vouchers. Facts,
 * Header and Item build the inputs, while Described and Fault write faults as the same 'kind item
 * focus: text' strings, so whole lists can be compared. The first test lists every fault of every
 * item, the second shows which single refusal wins, and the third checks fees and mirrors.
 */
#include "bank/StatementCheck.h"
#include "bank/StatementPosting.h"
#include "core/books/Codes.h"
#include "tests/bank/PostingItems.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pt = postingtexts;
namespace lt = ledger_titles;

namespace {

// Partners 50 and 51 serve as the unknown payer and the cheque partner in Facts; 3 and 1 are an
// ordinary owner and unit; title 300 lies in neither title tree.
constexpr qint64 kUnknown = 50;
constexpr qint64 kCheque = 51;
constexpr qint64 kOwner = 3;
constexpr qint64 kUnit = 1;
constexpr qint64 kExpenseTitle = 16;
constexpr qint64 kOutsideTitle = 300;

// Titles 4, 11, 12, 66 and 117 in the income tree, 16 and 42 in the expense tree; title 4 charges a
// fee of 100 before 1 March 2026 and 150 from then on; a cash desk with short id 2.
StatementPostingFacts Facts()
{
    StatementPostingFacts facts;
    facts.unknownPartner = kUnknown;
    facts.chequePartner = kCheque;
    facts.cash = CashAccount{2, QStringLiteral("2")};
    for (qint64 title : {lt::kCommonCostTransfer, lt::kCommonCostBankDeposit, lt::kCommonCostPostalPayment, lt::kCommonCostRefund})
        IncludeInByteSet(facts.titles.income, title);
    IncludeInByteSet(facts.titles.income, lt::kCashDeposit);
    IncludeInByteSet(facts.titles.expense, kExpenseTitle);
    IncludeInByteSet(facts.titles.expense, lt::kCashWithdrawal);
    // The fee's start time is inclusive: an item dated 2026-03-01 is charged 150, one a day
    // earlier 100.
    facts.fees[lt::kCommonCostTransfer] = CheckFee{QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 100, 150, QStringLiteral("Csekkdíj")};
    return facts;
}

StatementHeader Header(const char *number = "2026/3")
{
    // The fourth date, 2026-03-31, bounds the item dates, since an item of 2026-04-01 is refused;
    // its year 2026 is the earliest item year allowed.
    return {1, QString::fromLatin1(number), QDate(2026, 4, 2), QDate(2026, 3, 31)};
}

StatementItem Item(qint64 title, const char *amount, int direction, qint64 partner = -1, qint64 unit = -1,
                   QDate date = QDate(2026, 3, 10))
{
    return PostingItem(title, amount, direction, partner, unit, date);
}

// "kind item focus: text" for each fault.
QStringList Described(const QList<StatementFault> &faults)
{
    // The array is indexed by the fault kind, so the kind must be 0, 1 or 2.
    static const char *const kinds[] = {"refusal", "note", "warning"};
    QStringList out;
    for (const StatementFault &fault : faults)
        out << QStringLiteral("%1 %2 %3: %4").arg(QLatin1String(kinds[fault.kind])).arg(fault.item).arg(fault.focus).arg(fault.text);
    return out;
}

QString Fault(const char *kind, int item, StatementPostingResult::Focus focus, const QString &text)
{
    return QStringLiteral("%1 %2 %3: %4").arg(QLatin1String(kind)).arg(item).arg(focus).arg(text);
}

} // namespace

TEST(StatementCheck, EveryFaultOfEveryItem)
{
    using R = StatementPostingResult;
    // Every note ends with this text for the items built here.
    const QString tail = QStringLiteral(" Utalás, 10 Ft");
    const QString yearBefore = QStringLiteral("A tétel dátumának éve nem lehet korábbi mint a kivonat dátumának éve (2026)!");
    const struct {
        const char *name;
        QList<StatementItem> items;
        QStringList faults;
    } cases[] = {
        {"clean", {Item(lt::kCommonCostTransfer, "10", 1, kOwner, kUnit), Item(kExpenseTitle, "10", -1)}, {}},
        {"no items", {}, {Fault("refusal", -1, R::ItemDate, pt::kNoItems)}},
        {"date after the statement and a cash payment title in one item",
         {Item(lt::kCommonCostCashPayment, "10", 1, kOwner, kUnit, QDate(2026, 4, 1))},
         {Fault("refusal", 0, R::ItemDate, pt::kDateAfterStatement), Fault("refusal", 0, R::Title, pt::kCashPayment)}},
        {"year before, wrong sign and a unit for the unknown payer",
         {Item(lt::kCommonCostTransfer, "10", -1, kUnknown, kUnit, QDate(2025, 12, 31))},
         {Fault("refusal", 0, R::ItemDate, yearBefore),
          Fault("note", 0, R::None, "\r\nElőjel hiba: 2025.12.31. J4" + tail),
          Fault("refusal", 0, R::Unit, pt::kUnknownPartnerWithUnit)}},
        {"bank payment without unit, cheque partner with unit",
         {Item(lt::kCommonCostBankDeposit, "10", 1, kOwner), Item(lt::kCommonCostPostalPayment, "10", 1, kCheque, kUnit)},
         {Fault("refusal", 0, R::Unit, pt::kUnknownPartnerMissing), Fault("refusal", 1, R::Unit, pt::kChequePartnerWithUnit)}},
        {"cheque without partner, unknown payer alone",
         {Item(lt::kCommonCostPostalPayment, "10", 1, -1, kUnit), Item(lt::kCommonCostTransfer, "10", 1, kUnknown)},
         {Fault("refusal", 0, R::Unit, pt::kChequePartnerMissing)}},
        {"cash desk side titles", {Item(lt::kCashDeskIncomeFromBank, "10", 1), Item(lt::kCashDeskExpenseToBank, "10", -1)},
         {Fault("refusal", 0, R::Title, pt::kCashTransfer), Fault("refusal", 1, R::Title, pt::kCashTransfer)}},
        {"notes of several items",
         {Item(kExpenseTitle, "5", -1), Item(kExpenseTitle, "10", 1), Item(0, "10", 1), Item(lt::kCommonCostRefund, "10", 1)},
         {Fault("note", 1, R::None, "\r\nElőjel hiba: 2026.03.10. J16" + tail),
          Fault("note", 2, R::None, "\r\nNincs jogcím: 2026.03.10." + tail),
          Fault("note", 3, R::None, "\r\nA közös költség visszafizetése jogcímhez nincs albetét hozzárendelve: 2026.03.10." + tail)}},
    };
    // Faults come in item order and, within an item, as date, then title or sign, then unit. A
    // lone unknown payer without a unit raises nothing, and a title of 0 is only a note.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Described(CheckStatement(Facts(), Header(), c.items).faults), c.faults);
    }
}

TEST(StatementCheck, TheFirstRefusalWinsOverTheBalance)
{
    using R = StatementPostingResult;
    const QString tail = QStringLiteral(" Utalás, 10 Ft");
    // Without the built-in partners, the check refuses with kNoUnknownPartner instead of a
    // per-item fault.
    StatementPostingFacts noPartners = Facts();
    noPartners.unknownPartner.reset();
    noPartners.chequePartner.reset();
    StatementPostingFacts noCash = Facts();
    // A default CashAccount gives one kNoCashDesk warning for each cash item.
    noCash.cash = CashAccount{};
    const struct {
        const char *name;
        StatementPostingFacts facts;
        StatementHeader header;
        QList<StatementItem> items;
        QString error; // empty: may be written
        R::Focus focus;
        int faultyItem;
        QStringList warnings;
    } cases[] = {
        {"no number before a faulty item", Facts(), Header(""), {Item(lt::kCashDeskIncomeFromBank, "10", 1)}, pt::kNoNumber,
         R::Number, -1, {}},
        {"missing built-in partners", noPartners, Header(), {Item(lt::kCommonCostTransfer, "10", 1, kUnknown, kUnit)},
         pt::kNoUnknownPartner, R::None, -1, {}},
        {"a refusal of a later item over an earlier note", Facts(), Header(),
         {Item(0, "10", 1), Item(lt::kCommonCostCashPayment, "10", 1, kOwner, kUnit)}, pt::kCashPayment, R::Title, 1, {}},
        {"notes with the first faulty item", Facts(), Header(), {Item(kExpenseTitle, "5", -1), Item(kExpenseTitle, "10", 1)},
         pt::kBalanceCheck + "\r\nElőjel hiba: 2026.03.10. J16" + tail, R::None, 1, {}},
        {"outside both trees within the tolerance", Facts(), Header(),
         {Item(kOutsideTitle, "0.25", 1), Item(kOutsideTitle, "0.25", 1), Item(kOutsideTitle, "0.50", -1)}, {}, R::None, -1, {}},
        {"outside both trees above the tolerance", Facts(), Header(), {Item(kOutsideTitle, "0.26", 1), Item(kOutsideTitle, "0.25", 1)},
         pt::kBalanceCheck, R::None, -1, {}},
        {"the balance refusal keeps the cash desk warnings", noCash, Header(),
         {Item(lt::kCashWithdrawal, "10", -1), Item(kOutsideTitle, "1", 1)}, pt::kBalanceCheck, R::None, -1, {pt::kNoCashDesk}},
        {"a cash item without a cash desk goes in with its warning", noCash, Header(),
         {Item(lt::kCashWithdrawal, "10", -1), Item(lt::kCashDeposit, "10", 1)}, {}, R::None, -1,
         {pt::kNoCashDesk, pt::kNoCashDesk}},
    };
    // A missing number wins before any item. Next come the missing partners, then the first item
    // refusal, even after earlier notes. Notes alone become a balance refusal carrying the note
    // text and the noted item. Titles outside both trees pass at 0.25 + 0.25 - 0.50 but fail at
    // 0.26 + 0.25.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const StatementCheck check = CheckStatement(c.facts, c.header, c.items);
        const std::optional<StatementPostingResult> refused = check.refusal();
        EXPECT_EQ(check.warnings(), c.warnings);
        if (c.error.isEmpty()) {
            // The streamed text is built only when the expectation fails, that is when refused
            // holds a value.
            EXPECT_FALSE(refused) << refused->error.toStdString();
            continue;
        }
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->posted);
        EXPECT_EQ(refused->error, c.error);
        EXPECT_EQ(refused->focus, c.focus);
        EXPECT_EQ(refused->faultyItem, c.faultyItem);
        // A refusal carries the warnings only when it is the balance refusal.
        EXPECT_EQ(refused->warnings, c.error == pt::kBalanceCheck ? c.warnings : QStringList());
    }
}

TEST(StatementCheck, FeesAndMirrorVouchers)
{
    const QList<StatementItem> items{
        Item(lt::kCommonCostTransfer, "10", 1, kOwner, kUnit, QDate(2026, 2, 28)),
        Item(lt::kCommonCostTransfer, "10", 1, kOwner, kUnit, QDate(2026, 3, 1)),
        Item(lt::kCommonCostTransfer, "10", 1, kUnknown), // no unit: no fee
        Item(lt::kCashWithdrawal, "10", -1, kOwner),
        Item(lt::kCashDeposit, "10", 1),
    };
    const StatementCheck check = CheckStatement(Facts(), Header(), items);
    QStringList fees;
    // A fee is dated one day after its item and priced by the item's date; the item without a unit
    // gets none.
    for (const StatementFeeCharge &charge : check.charges)
        fees << QStringLiteral("%1 %2 %3 %4").arg(charge.unitId).arg(charge.date.toString(Qt::ISODate)).arg(charge.fee).arg(charge.name);
    EXPECT_EQ(fees, QStringList({"1 2026-03-01 100 Csekkdíj", "1 2026-03-02 150 Csekkdíj"}));
    QStringList mirrors;
    // Each cash desk item, the withdrawal at index 3 and the deposit at index 4, gets one mirror
    // with its own kind and title.
    for (const StatementMirror &mirror : check.mirrors)
        mirrors << QStringLiteral("%1 %2 %3").arg(mirror.kind).arg(mirror.title).arg(mirror.item);
    EXPECT_EQ(mirrors, QStringList({"L 70 3", "K 71 4"}));
    // Charges and mirrors come with a statement that may be written.
    EXPECT_FALSE(check.refusal());
}
