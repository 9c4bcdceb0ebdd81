/*
 * Tests CheckCashVoucher, which turns a voucher input and a set of facts into faults, an optional
 * refusal and fee charges. Facts() places the titles in the expense and income trees and attaches
 * a dated fee to one title. Line() and Voucher() build inputs dated 28 February 2026, and
 * Described() renders faults as "kind line focus: text" so that whole lists can be compared. Cases
 * cover refusals versus notes, which fault decides the result, the balance tolerance and how the
 * fee date selects the amount.
 */
#include "bank/CashVoucherCheck.h"
#include "core/books/Codes.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace lt = ledger_titles;

namespace {

// The expense title 16 and the income title 20 come from Facts(); 300 is in neither tree.
constexpr qint64 kExpenseTitle = 16;
constexpr qint64 kIncomeTitle = 20;
constexpr qint64 kOutsideTitle = 300;
constexpr qint64 kOwner = 3;
constexpr qint64 kUnit = 1;

// Title 16 in the expense tree, 13, 20 and 117 in the income tree; title 13 charges a fee of
// 100 before 1 March 2026 and 150 from then on.
CashVoucherFacts Facts()
{
    // Membership in a tree decides the sign a line's title expects within the voucher's kind.
    CashVoucherFacts facts;
    IncludeInByteSet(facts.titles.expense, kExpenseTitle);
    for (qint64 title : {lt::kCommonCostCashPayment, kIncomeTitle, lt::kCommonCostRefund})
        IncludeInByteSet(facts.titles.income, title);
    // The switch time is midnight at the start of 1 March, so 1 March itself already takes 150.
    facts.fees[lt::kCommonCostCashPayment] =
        CheckFee{QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 100, 150, QStringLiteral("Kezelési díj")};
    return facts;
}

// A partner or unit of -1 means none, which titles that require a partner or unit refuse.
CashVoucherLine Line(qint64 title, const char *amount, qint64 partner = -1, qint64 unit = -1)
{
    CashVoucherLine line;
    line.titleId = title;
    line.titleName = QStringLiteral("J%1").arg(title);
    // Dereferences the parse result unchecked, so only valid decimal literals may be passed.
    line.amount = *Decimal::parse(QString::fromLatin1(amount));
    line.partnerId = partner;
    line.unitId = unit;
    line.text = QStringLiteral("sor");
    // The same day as Voucher()'s date, just before the fee switch.
    line.date = QDate(2026, 2, 28);
    return line;
}

// Account 2 and cashier 7 unless told otherwise; a cashier of -1 stands for no cashier.
CashVoucherInput Voucher(const char *kind, const QList<CashVoucherLine> &lines, qint64 cashier = 7)
{
    return CashVoucherInput{2, QString::fromLatin1(kind), QDate(2026, 2, 28), cashier, QStringLiteral("anna"), lines};
}

// Line -1 marks a fault of the voucher as a whole rather than of one item.
QString Fault(const char *kind, int line, CashVoucherResult::Focus focus, const QString &text)
{
    return QStringLiteral("%1 %2 %3: %4").arg(QLatin1String(kind)).arg(line).arg(focus).arg(text);
}

QStringList Described(const QList<CashVoucherFault> &faults)
{
    QStringList out;
    // Only the two fault kinds exist, so anything that is not a refusal prints as a note.
    for (const CashVoucherFault &fault : faults)
        out << Fault(fault.kind == CashVoucherFault::Refusal ? "refusal" : "note", fault.line, fault.focus, fault.text);
    return out;
}

} // namespace

// Each case lists every fault CheckCashVoucher reports, in order, so a missing, extra or reordered
// fault fails.
TEST(CashVoucherCheck, EveryFaultOfEveryLine)
{
    using R = CashVoucherResult;
    // The sign note for the 10 Ft expense-title line; notes begin with CR LF so that they can be
    // appended to a message.
    const QString sign = QStringLiteral("\r\nElőjel hiba: 2026.02.28. J16 sor, 10 Ft");
    // Covers a clean voucher, voucher-wide refusals, bank titles, a missing partner or unit, the
    // wrong sign and a missing title.
    const struct {
        const char *name;
        CashVoucherInput input;
        QStringList faults;
    } cases[] = {
        {"clean", Voucher("L", {Line(kIncomeTitle, "10"), Line(lt::kCommonCostCashPayment, "5", kOwner, kUnit)}), {}},
        {"zero sum and no cashier", Voucher("K", {Line(kExpenseTitle, "10"), Line(kExpenseTitle, "-10")}, -1),
         {Fault("refusal", -1, R::Amount, cashtexts::kZeroVoucher), Fault("refusal", -1, R::Cashier, cashtexts::kNoCashier)}},
        {"bank titles, each line its own",
         Voucher("K", {Line(lt::kCommonCostPostalPayment, "1"), Line(lt::kCashDeposit, "1"), Line(lt::kTransferToOwnAccount, "1")}),
         {Fault("refusal", 0, R::Title, cashtexts::kBankPayment), Fault("refusal", 1, R::None, cashtexts::kBankTransfer),
          Fault("refusal", 2, R::None, cashtexts::kTransferTitles)}},
        {"owner payment without partner and unit", Voucher("L", {Line(lt::kCommonCostCashPayment, "1")}),
         {Fault("refusal", 0, R::None, cashtexts::kPartnerRequired), Fault("refusal", 0, R::None, cashtexts::kUnitRequired)}},
        {"refund with the wrong sign and without unit", Voucher("K", {Line(lt::kCommonCostRefund, "10", kOwner)}),
         {Fault("refusal", 0, R::None, cashtexts::kUnitRequired),
          Fault("note", 0, R::None, "\r\nElőjel hiba: 2026.02.28. J117 sor, 10 Ft")}},
        {"no title is the line's one note", Voucher("L", {Line(kExpenseTitle, "10"), Line(0, "7")}),
         {Fault("note", 0, R::None, sign), Fault("note", 1, R::None, "\r\nNincs jogcím: 2026.02.28. sor, 7 Ft")}},
    };
    // Facts() is rebuilt for each case, so no case sees another's state.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the rendered faults are compared; refusal and charges are tested separately.
        EXPECT_EQ(Described(CheckCashVoucher(Facts(), c.input).faults), c.faults);
    }
}

// Checks which fault becomes the voucher's single refusal, with its focus, the line it points at
// and whether it refuses the voucher as a whole.
TEST(CashVoucherCheck, TheFirstRefusalWinsOverTheBalance)
{
    using R = CashVoucherResult;
    // An empty error means the voucher may be written; the other fields then go unchecked.
    const struct {
        const char *name;
        CashVoucherInput input;
        QString error; // empty: may be written
        R::Focus focus;
        int faultyLine;
        bool asAWhole;
    } cases[] = {
        {"no cashier before a bank title", Voucher("K", {Line(lt::kCommonCostTransfer, "1")}, -1), cashtexts::kNoCashier,
         R::Cashier, -1, true},
        {"a later line's refusal over an earlier note", Voucher("K", {Line(0, "1"), Line(lt::kCashWithdrawal, "1")}),
         cashtexts::kBankTransfer, R::None, -1, false},
        {"notes name the first faulty line", Voucher("K", {Line(kExpenseTitle, "10"), Line(kIncomeTitle, "50")}),
         cashtexts::kBalanceCheck + "\r\nElőjel hiba: 2026.02.28. J20 sor, 50 Ft", R::None, 1, false},
        {"outside both trees above the tolerance", Voucher("L", {Line(kOutsideTitle, "0.51")}), cashtexts::kBalanceCheck,
         R::None, -1, false},
        {"outside both trees within the tolerance", Voucher("L", {Line(kIncomeTitle, "5"), Line(kOutsideTitle, "0.5")}), {},
         R::None, -1, false},
    };
    // The case list shows the order: a missing cashier is refused before a bank title is looked
    // at, and a refusal from a later line wins over a note on an earlier one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CashVoucherCheck check = CheckCashVoucher(Facts(), c.input);
        // Only the missing-cashier case refuses as a whole; line refusals and the balance check do
        // not.
        EXPECT_EQ(check.refusedAsAWhole(), c.asAWhole);
        const std::optional<CashVoucherResult> refused = check.refusal();
        // Nothing is refused when the only line outside both trees is 0.5 beside a valid income
        // line; 0.51 alone is refused.
        if (c.error.isEmpty()) {
            // The message is printed only if a refusal wrongly exists, so dereferencing it there
            // is only reached on failure.
            EXPECT_FALSE(refused) << refused->error.toStdString();
            continue;
        }
        // ASSERT because the fields below are read from the optional.
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->recorded);
        EXPECT_EQ(refused->error, c.error);
        EXPECT_EQ(refused->focus, c.focus);
        EXPECT_EQ(refused->faultyLine, c.faultyLine);
    }
}

// One charge per owner-payment line, chosen by the voucher date against the fee's switch time.
TEST(CashVoucherCheck, FeesOfTheVoucherDate)
{
    // Two owner-payment lines on units 1 and 2, so two charges are expected, in line order.
    CashVoucherInput before = Voucher("L", {Line(lt::kCommonCostCashPayment, "10", kOwner, kUnit),
                                            Line(lt::kCommonCostCashPayment, "10", kOwner, 2)});
    CashVoucherInput from = before;
    // Moving the date onto the switch day itself picks the later fee of 150.
    from.date = QDate(2026, 3, 1);
    const struct {
        const char *name;
        CashVoucherInput input;
        QStringList fees;
    } cases[] = {
        {"before the fee date", before, {"1 100 Kezelési díj", "2 100 Kezelési díj"}},
        {"from the fee date", from, {"1 150 Kezelési díj", "2 150 Kezelési díj"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList fees;
        // Each charge is rendered as "unit fee name", so the unit, the amount and the name are all
        // checked.
        for (const CashVoucherFee &fee : CheckCashVoucher(Facts(), c.input).charges)
            fees << QStringLiteral("%1 %2 %3").arg(fee.unitId).arg(fee.fee).arg(fee.name);
        EXPECT_EQ(fees, c.fees);
    }
}
