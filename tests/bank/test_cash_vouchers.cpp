/*
 * Tests the cash voucher service and its window against a scratch estate database. CashFixture
 * seeds a cashier partner and a unit, and builds voucher input for the seeded cash desk dated
 * 2026.02.28. The free-function tests record vouchers through RecordCashVoucher and check what
 * pforgfej, pforgtet and kozoskoltseg then hold: numbering, refusals, fee charges, storno,
 * balances and defaults. The frmPtBizonylatExpense fixture drives TfrmPtBizonylat through its
 * widgets instead. There MessageRecorder captures and answers message boxes, and ClosePreview is
 * queued before every click that prints.
 */
#include "bank/CashVouchers.h"
#include "bank/ui/frmPtBizonylat.h"
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/platform/ProgramValues.h"
#include "register/Ownership.h"
#include "core/text/StorableText.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PrinterDialogAnswer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QPrintPreviewDialog>

namespace {

// The expected voucher numbers below, such as "/2/K/000001", carry this identifier between their
// first two slashes.
constexpr qint64 kCashDesk = 2;          // the seeded cash account, short identifier "2"
constexpr qint64 kIncomeTitle = 6;       // under the income tree
constexpr qint64 kExpenseTitle = 16;     // under the expense tree
constexpr qint64 kOwnerPaymentTitle = 13; // income, needs a partner and a unit

// Dereferences the parse result without a check, so it is called only with dot-decimal literals
// that parse.
Decimal Amount(const char *text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// Partner and unit default to -1, the value a stored line also reads back when it has none. The
// title name is "J" plus the id, so Line(6, "50") gives "J6", which the sign error quotes as "J6
// sor, 50 Ft".
CashVoucherLine Line(qint64 title, const char *amount, qint64 partner = -1, qint64 unit = -1)
{
    CashVoucherLine line;
    line.titleId = title;
    line.titleName = QStringLiteral("J%1").arg(title);
    line.amount = Amount(amount);
    line.partnerId = partner;
    line.unitId = unit;
    line.text = QStringLiteral("sor");
    line.date = QDate(2026, 2, 28);
    return line;
}

// The preview is modal and opens inside the click that prints, so the rejecting handler must be
// registered before that click.
void ClosePreview()
{
    WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog &preview) { preview.reject(); });
}

// cashier and unit are the ids of the rows just inserted, read back with MAX right after each
// insert.
struct CashFixture {
    ScratchEstate estate;
    qint64 cashier = -1;
    qint64 unit = -1;

    CashFixture()
    {
        estate.exec("INSERT INTO partner (partner_nev, partner_tip_id) VALUES ('Pénztáros Panni', 2)");
        cashier = db::Scalar(estate.db(), "SELECT MAX(partner_id) FROM partner").toLongLong();
        estate.exec("INSERT INTO albetetek (albetet_nev) VALUES ('A/1')");
        unit = db::Scalar(estate.db(), "SELECT MAX(albetet_id) FROM albetetek").toLongLong();
    }

    // Every voucher is for cash desk 2, dated 2026.02.28, recorded by user "kati". Tests that need
    // another date change input.date afterwards.
    CashVoucherInput voucher(const QString &kind, QList<CashVoucherLine> lines) const
    {
        return {kCashDesk, kind, QDate(2026, 2, 28), cashier, QStringLiteral("kati"), lines};
    }
    // The table name is spliced into the SQL text, so only fixed literal table names are passed.
    qint64 count(const char *table) const
    {
        return db::Scalar(estate.db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
    }
};

} // namespace

// Numbers run per cash desk and kind, zero-padded to six digits. K and L keep separate series, so
// the first income voucher is again 000001.
TEST(CashVouchers, NumbersItemsAndBalances)
{
    CashFixture f;
    const CashVoucherResult first =
        RecordCashVoucher(f.estate.db(), f.voucher("K", {Line(kExpenseTitle, "1234.56"), Line(kExpenseTitle, "0.44")}));
    ASSERT_TRUE(first.recorded) << first.error.toStdString();
    EXPECT_EQ(first.number, "/2/K/000001");
    EXPECT_EQ(RecordCashVoucher(f.estate.db(), f.voucher("K", {Line(kExpenseTitle, "100")})).number, "/2/K/000002");
    const CashVoucherResult income =
        RecordCashVoucher(f.estate.db(), f.voucher("L", {Line(kIncomeTitle, "25000001.01")}));
    EXPECT_EQ(income.number, "/2/L/000001");

    QSqlQuery header = db::Exec(f.estate.db(),
                                "SELECT pforgfej_biztip, pforgfej_partner_id, pforgfej_tdatum, pforgfej_ruser_id, "
                                "pforgfej_megjegyzes, pforgfej_storno, pforgfej_ref FROM pforgfej WHERE pforgfej_id=?",
                                {first.id});
    ASSERT_TRUE(header.next());
    EXPECT_EQ(header.value(0).toString(), "K");
    EXPECT_EQ(header.value(1).toLongLong(), f.cashier);
    EXPECT_EQ(header.value(2).toDate(), QDate(2026, 2, 28));
    EXPECT_EQ(header.value(3).toString(), "kati");
    EXPECT_TRUE(header.value(4).isNull() && header.value(5).isNull() && header.value(6).isNull());

    const auto stored = LoadCashVoucher(f.estate.db(), first.id);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->lines.size(), 2);
    EXPECT_EQ(stored->lines[0].amount, Amount("1234.56"));
    EXPECT_EQ(stored->lines[0].partnerId, -1);
    EXPECT_EQ(stored->lines[0].unitId, -1);
    EXPECT_EQ(stored->lines[0].text, "sor");
    EXPECT_EQ(stored->cashierName, "Pénztáros Panni");
    // The single income line is stored with multiplier 1.
    EXPECT_EQ(db::Scalar(f.estate.db(), "SELECT MIN(pforgtet_szorzo) FROM pforgtet WHERE pforgtet_pforgfej_id=?",
                         {income.id}).toInt(), 1);

    // The second voucher's id is first.id + 1 because nothing else was inserted in between. A
    // lookup matches the number only within the given kind, so the same number under "L" yields
    // -1.
    EXPECT_EQ(FindCashVoucher(f.estate.db(), kCashDesk, "K", "/2/K/000002"), first.id + 1);
    EXPECT_EQ(FindCashVoucher(f.estate.db(), kCashDesk, "L", "/2/K/000002"), -1);

    // Balances: all movements for a new voucher; only lower identifiers for a stored one,
    // even when a later voucher carries an earlier date.
    f.estate.exec("UPDATE penzeszkozok SET penzeszkoz_nyito=10 WHERE penzeszkoz_id=2");
    // The income voucher is the newest by id, but it is dated back to 2020. This shows that the
    // stored-voucher balance follows identifiers, not dates.
    f.estate.exec("UPDATE pforgfej SET pforgfej_tdatum='2020-01-01' WHERE pforgfej_id=?", {income.id});
    // Worked: opening 10 + 25000001.01 income − 1235 (1234.56 + 0.44) − 100 = 24998676.01.
    EXPECT_EQ(CashOpeningBalance(f.estate.db(), kCashDesk), Amount("25000001.01") - Amount("1235") - 100 + 10);
    // Only the two lower-id expense vouchers count: 10 − 1235 − 100 = −1325. The earlier date of
    // the income voucher does not pull it in.
    EXPECT_EQ(CashOpeningBalance(f.estate.db(), kCashDesk, income.id), Amount("-1325"));
    EXPECT_EQ(CashOpeningBalance(f.estate.db(), kCashDesk, first.id), Amount("10"));
    // Arguments are opening, total, kind and cancelled: L adds (10 + 3 = 13), K subtracts (10 − 3
    // = 7), and a cancelled voucher leaves the opening (10).
    EXPECT_EQ(CashClosingBalance(10, 3, "L", false), 13);
    EXPECT_EQ(CashClosingBalance(10, 3, "K", false), 7);
    EXPECT_EQ(CashClosingBalance(10, 3, "K", true), 10);
}

TEST(CashVouchers, RefusalsWriteNothingButTheCashier)
{
    CashFixture f;
    const qint64 p = f.cashier, u = f.unit;
    // The sign error quotes the line's date, title name, text and amount.
    const QString sign = QStringLiteral("\r\nElőjel hiba: 2026.02.28. J6 sor, 50 Ft");
    // faultyLine is the index of the line the check blames, or -1 when no single line is blamed.
    const struct {
        const char *kind;
        QList<CashVoucherLine> lines;
        QString error;
        int faultyLine;
    } cases[] = {
        {"K", {Line(kExpenseTitle, "100"), Line(kExpenseTitle, "-100")}, cashtexts::kZeroVoucher, -1},
        {"K", {Line(kExpenseTitle, "10"), Line(4, "10")}, cashtexts::kBankPayment, -1},
        {"L", {Line(66, "10")}, cashtexts::kBankTransfer, -1},
        {"K", {Line(94, "10")}, cashtexts::kTransferTitles, -1},
        {"L", {Line(kOwnerPaymentTitle, "10", -1, u)}, cashtexts::kPartnerRequired, -1},
        {"L", {Line(kOwnerPaymentTitle, "10", p, -1)}, cashtexts::kUnitRequired, -1},
        {"K", {Line(kExpenseTitle, "10"), Line(kIncomeTitle, "50")}, cashtexts::kBalanceCheck + sign, 1},
        {"L", {Line(300, "0.51")}, cashtexts::kBalanceCheck, -1}, // outside both trees: unexplained
        {"L", {Line(0, "7")}, cashtexts::kBalanceCheck + "\r\nNincs jogcím: 2026.02.28. sor, 7 Ft", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        // The stored cashier is cleared before each attempt, so the check at the loop's end shows
        // whether this attempt stored it.
        f.estate.exec("DELETE FROM estate_param WHERE bucket_name='default_cashier'");
        const CashVoucherResult result = RecordCashVoucher(f.estate.db(), f.voucher(c.kind, c.lines));
        EXPECT_FALSE(result.recorded);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.faultyLine, c.faultyLine);
        // A refusal leaves the header, item and fee-charge tables all empty.
        EXPECT_EQ(f.count("pforgfej") + f.count("pforgtet") + f.count("kozoskoltseg"), 0);
        // The cashier is remembered once the voucher passes the first two checks.
        EXPECT_EQ(DefaultCashier(f.estate.db()).has_value(), c.error != cashtexts::kZeroVoucher);
    }

    // A voucher without a cashier is refused with focus on the cashier field.
    CashVoucherInput noCashier = f.voucher("K", {Line(kExpenseTitle, "1")});
    noCashier.cashierId = -1;
    const CashVoucherResult refused = RecordCashVoucher(f.estate.db(), noCashier);
    EXPECT_EQ(refused.error, cashtexts::kNoCashier);
    EXPECT_EQ(refused.focus, CashVoucherResult::Cashier);

    // Within half a forint a title outside the trees passes; the refused attempts used no number.
    const CashVoucherResult ok = RecordCashVoucher(f.estate.db(), f.voucher("L", {Line(kIncomeTitle, "5"), Line(300, "0.5")}));
    EXPECT_TRUE(ok.recorded) << ok.error.toStdString();
    EXPECT_EQ(ok.number, "/2/L/000001");
}

TEST(CashVouchers, FeeChargesFollowTheVoucherDate)
{
    CashFixture f;
    // Titles 6 and 13 get fees of 100 and 150 and a fee date of 2026.02.28.
    f.estate.exec("UPDATE jogcim SET jogcim_csekkdij_datum='2026-02-28', jogcim_csekkdij_1=100, jogcim_csekkdij_2=150, "
                  "jogcim_csekkdij_nev='Pénztári díj' WHERE jogcim_id IN (6, 13)");
    // Worked: a voucher on the fee date gets 150, one the day before gets 100.
    const struct {
        QDate date;
        qint64 title;
        qint64 unit;
        int fee; // 0: no charge
    } cases[] = {
        {QDate(2026, 2, 28), kOwnerPaymentTitle, f.unit, 150},
        {QDate(2026, 2, 27), kOwnerPaymentTitle, f.unit, 100},
        {QDate(2026, 2, 28), kIncomeTitle, -1, 0}, // a line without a unit is charged nothing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        CashVoucherInput input = f.voucher("L", {Line(c.title, "1000", f.cashier, c.unit)});
        input.date = c.date;
        const CashVoucherResult result = RecordCashVoucher(f.estate.db(), input);
        ASSERT_TRUE(result.recorded) << result.error.toStdString();
        // feeCount is 1 when a fee is expected and 0 otherwise.
        EXPECT_EQ(result.feeCount, c.fee ? 1 : 0);
        QSqlQuery fee = db::Exec(f.estate.db(),
                                 "SELECT kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                                 "kozoskoltseg_jogcim, kozoskoltseg_kottipus FROM kozoskoltseg WHERE kozoskoltseg_ref=?",
                                 {result.id});
        // A charge row, found by the voucher id in kozoskoltseg_ref, exists only when a fee is
        // expected.
        ASSERT_EQ(fee.next(), c.fee != 0);
        if (!c.fee)
            continue;
        EXPECT_EQ(fee.value(0).toLongLong(), f.unit);
        // The charge is dated the day after the voucher.
        EXPECT_EQ(fee.value(1).toDate(), c.date.addDays(1));
        EXPECT_EQ(Decimal::fromSql(fee.value(2)), c.fee);
        EXPECT_EQ(fee.value(3).toString(), "Pénztári díj");
        EXPECT_EQ(fee.value(4).toInt(), 2);
    }
}

TEST(CashVouchers, StornoAndMirrorVouchers)
{
    CashFixture f;
    // Only the second fee is set on title 13, and that is enough for the voucher to create one
    // charge.
    f.estate.exec("UPDATE jogcim SET jogcim_csekkdij_2=150 WHERE jogcim_id=13");
    const CashVoucherResult voucher =
        RecordCashVoucher(f.estate.db(), f.voucher("L", {Line(kOwnerPaymentTitle, "1000", f.cashier, f.unit)}));
    ASSERT_TRUE(voucher.recorded) << voucher.error.toStdString();
    ASSERT_EQ(f.count("kozoskoltseg"), 1);

    EXPECT_EQ(StornoCashVoucher(f.estate.db(), voucher.id), StornoOutcome::Done);
    EXPECT_EQ(f.count("kozoskoltseg"), 0);
    EXPECT_EQ(CashOpeningBalance(f.estate.db(), kCashDesk), 0);
    const auto cancelled = LoadCashVoucher(f.estate.db(), voucher.id);
    EXPECT_TRUE(cancelled->cancelled);
    EXPECT_EQ(cancelled->lines.value(0).amount, 1000); // the amounts stay
    EXPECT_EQ(db::Scalar(f.estate.db(), "SELECT COUNT(*) FROM pforgtet WHERE pforgtet_storno IS NULL").toInt(), 0);
    // A voucher already cancelled cannot be cancelled again.
    EXPECT_EQ(StornoCashVoucher(f.estate.db(), voucher.id), StornoOutcome::NotCancellable);

    // A mirror voucher of a bank statement stays as it is.
    f.estate.exec("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, pforgfej_ruser_id, "
                  "pforgfej_ref) VALUES (2, 'L', '/2/L/000002', '1', 77)");
    const qint64 mirror = db::Scalar(f.estate.db(), "SELECT MAX(pforgfej_id) FROM pforgfej").toLongLong();
    f.estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_osszeg, pforgtet_szorzo) VALUES (?, 500, 1)",
                  {mirror});
    // Mirror is returned and the voucher stays live, so its 500 still counts in the balance.
    EXPECT_EQ(StornoCashVoucher(f.estate.db(), mirror), StornoOutcome::Mirror);
    EXPECT_EQ(CashOpeningBalance(f.estate.db(), kCashDesk), 500);
    EXPECT_EQ(LoadCashVoucher(f.estate.db(), mirror)->ref, 77);
}

TEST(CashVouchers, CashierAndDefaultDate)
{
    CashFixture f;
    EXPECT_FALSE(DefaultCashier(f.estate.db()));
    StoreDefaultCashier(f.estate.db(), f.cashier);
    ASSERT_TRUE(DefaultCashier(f.estate.db()));
    EXPECT_EQ(DefaultCashier(f.estate.db())->name, "Pénztáros Panni");
    f.estate.exec("DELETE FROM partner WHERE partner_id=?", {f.cashier});
    EXPECT_FALSE(DefaultCashier(f.estate.db()));

    // The owner's unit on the voucher's day: within the ownership period, live units only.
    f.estate.exec("INSERT INTO partner (partner_nev, partner_tip_id) VALUES ('Tulaj Tamás', 1)");
    const qint64 owner = db::Scalar(f.estate.db(), "SELECT MAX(partner_id) FROM partner").toLongLong();
    // This unit is deleted but its ownership has no end. On 2026.01.01 the lookup still finds no
    // unit, because only live units count.
    f.estate.exec("INSERT INTO albetetek (albetet_nev, albetet_torolve) VALUES ('B/2', NOW())");
    const qint64 gone = db::Scalar(f.estate.db(), "SELECT MAX(albetet_id) FROM albetetek").toLongLong();
    f.estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                  "partner_albetet_ervkezd, partner_albetet_ervvege) VALUES (?, ?, '2025-01-01', '2025-12-31'), "
                  "(?, ?, '2020-01-01', NULL)",
                  {owner, f.unit, owner, gone});
    const struct {
        QDate day;
        qint64 unit; // -1: none
    } days[] = {{QDate(2025, 1, 1), f.unit}, {QDate(2025, 12, 31), f.unit}, {QDate(2024, 12, 31), -1}, {QDate(2026, 1, 1), -1}};
    for (const auto &d : days) {
        SCOPED_TRACE(d.day.toString().toStdString());
        const auto unit = ownership::UnitOfPartnerOn(f.estate.db(), owner, d.day);
        EXPECT_EQ(unit ? unit->id : -1, d.unit);
    }
    EXPECT_EQ(ownership::UnitOfPartnerOn(f.estate.db(), owner, QDate(2025, 6, 1))->name, "A/1");

    // The default date is the last day of the previous month, including the leap day and the step
    // back across a year.
    EXPECT_EQ(DefaultVoucherDate(QDate(2026, 3, 31)), QDate(2026, 2, 28));
    EXPECT_EQ(DefaultVoucherDate(QDate(2024, 3, 1)), QDate(2024, 2, 29));
    EXPECT_EQ(DefaultVoucherDate(QDate(2026, 1, 15)), QDate(2025, 12, 31));
    // Accepts a space as thousands separator and a comma as decimal mark.
    EXPECT_EQ(ParseVoucherAmount("1 234,50"), Amount("1234.5"));
    // "X", which is neither K nor L, yields -1.
    EXPECT_EQ(VoucherMultiplier("X"), -1);
}

// The cash voucher window of a new expense voucher: the cash desk opens with 1000, the
// cashier is the default one and today is 2026.03.10.
class frmPtBizonylatExpense : public ::testing::Test {
protected:
    CashFixture f;
    MessageRecorder boxes;
    PrinterDialogAnswer printer;
    // Works in a directory on the estate's scratch server, where SetUp creates the common
    // database.
    TestWorkDir work{f.estate.scratch()};
    std::unique_ptr<TdmPartner> dm;
    TfrmPtBizonylat *window = nullptr;

    // The clock is set to 2026.03.10, so the default voucher date is 2026.02.28. The cashier and
    // the opening 1000 are stored before the window is built, since it shows both on opening.
    void SetUp() override
    {
        CreateCommonDatabase(f.estate.scratch().server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 1);
        dm = work.dataModuleOn(f.estate.name());
        ASSERT_TRUE(dm->connect(TdmPartner::dbCommon));
        f.estate.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        StoreDefaultCashier(f.estate.db(), f.cashier);
        f.estate.exec("UPDATE penzeszkozok SET penzeszkoz_nyito=1000 WHERE penzeszkoz_id=2");

        window = new TfrmPtBizonylat(WindowContext(dm.get()));
        // Kind K makes this an expense window, titled "Kiadási pénztárbizonylat".
        window->txtSzlatip->setText("K");
        window->show();
    }
    void TearDown() override
    {
        if (window)
            window->close();
    }

    // Types a line of the title and amount into the editor and appends it.
    void typeLine(qint64 title, const char *amount)
    {
        // The combo entry is chosen by its data, the title id. An id not in the list leaves the
        // index at -1, which means no title.
        window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(title));
        window->txtOsszeg->setText(QString::fromLatin1(amount));
        window->btnUjSor->click();
    }

    // Records voucher /2/K/000001 of one expense line of 1 250,50, closing the preview it prints.
    void recordExpense()
    {
        // Recording prints the voucher, so the preview handler is queued before the click.
        typeLine(kExpenseTitle, "1 250,50");
        ClosePreview();
        window->btnRogzit->click();
    }
};

TEST_F(frmPtBizonylatExpense, OpensWithTheCashierAndTheLastDayOfThePreviousMonth)
{
    EXPECT_EQ(window->pnlTopFejlec->text(), "Kiadási pénztárbizonylat");
    EXPECT_EQ(window->txtPtPartner->text(), "Pénztáros Panni");
    EXPECT_EQ(window->dateBizDate->date(), QDate(2026, 2, 28));
    // Printing stays disabled on a new, empty voucher.
    EXPECT_FALSE(window->btnSzlaPrint->isEnabled());
}

// No title is chosen for the user: a line left without one is refused when recording.
TEST_F(frmPtBizonylatExpense, ALineWithoutATitleIsRefusedWhenRecording)
{
    // No title is preselected, so the line appended next has none.
    EXPECT_EQ(window->cbxJogcim->currentIndex(), -1);
    window->txtOsszeg->setText("100");
    window->btnUjSor->click();
    window->btnRogzit->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    // The refusal begins with the balance check text, followed by the missing-title note and the
    // voucher date.
    EXPECT_TRUE(boxes.texts()[0].startsWith(cashtexts::kBalanceCheck + "\r\nNincs jogcím: 2026.02.28.")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(f.count("pforgfej"), 0);
}

// An expense line, then an income line that the balance check refuses; without it the voucher
// is recorded.
TEST_F(frmPtBizonylatExpense, TheBalanceCheckRefusesAFaultyLineAndRecordingClearsTheWindow)
{
    typeLine(kExpenseTitle, "1 250,50");
    typeLine(kIncomeTitle, "100");
    // The total adds the amounts of both lines, and the closing balance is 1000 − 1 350,50 =
    // −350,50.
    EXPECT_EQ(window->txtMindossz->text(), "1 350,50");
    EXPECT_EQ(window->txtZaro->text(), "-350,50");
    window->btnRogzit->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(cashtexts::kBalanceCheck));
    EXPECT_EQ(f.count("pforgfej"), 0);

    boxes.clear();
    boxes.answer(DlgButton::Yes);
    window->btnTetelTorol->click(); // the faulty line is the current one
    ClosePreview();                 // recording prints the voucher
    window->btnRogzit->click();
    // Only the delete question is shown, so recording itself raised no message.
    EXPECT_EQ(boxes.texts(), QStringList({cashtexts::kDeleteLineQuestion}));
    EXPECT_EQ(f.count("pforgfej"), 1);
    EXPECT_TRUE(window->lines().isEmpty());
    EXPECT_EQ(window->cbxJogcim->currentIndex(), -1); // the next voucher starts without a title
    // The new voucher opens from 1000 − 1 250,50 = −250,50.
    EXPECT_EQ(window->txtNyito->text(), "-250,50");
}

// A line's remark with a dash is recorded with a plain one. One with a character the database
// cannot keep is refused by name, nothing is written, and the voucher stays in the window.
TEST_F(frmPtBizonylatExpense, RemarksAreRecordedAsTheDatabaseKeepsThem)
{
    // The en dash can be stored, but the euro sign cannot, so the refusal names the field and that
    // character.
    window->mmoTetelMegjegyzes->setPlainText("Csap – javítás, 5 €");
    typeLine(kExpenseTitle, "1 250,50");
    window->btnRogzit->click();
    EXPECT_EQ(boxes.texts(), QStringList({UnstorableTextMessage("Tétel megjegyzése", U'€')}));
    EXPECT_EQ(f.count("pforgfej") + f.count("pforgtet"), 0);
    // The refused line stays in the window unchanged.
    ASSERT_EQ(window->lines().size(), 1);
    EXPECT_EQ(window->lines()[0].text, "Csap – javítás, 5 €");
    EXPECT_EQ(window->lines()[0].amount, Amount("1250.50"));

    boxes.clear();
    boxes.answer(DlgButton::Yes);
    window->btnTetelTorol->click();
    window->mmoTetelMegjegyzes->setPlainText("Csap – „sürgős” javítás…");
    recordExpense();
    EXPECT_EQ(boxes.texts(), QStringList({cashtexts::kDeleteLineQuestion}));
    EXPECT_EQ(db::Scalar(f.estate.db(), "SELECT pforgtet_megjegyzes FROM pforgtet").toString(),
              "Csap - \"sürgős\" javítás...");
}

// Loading a voucher by number locks the window; the storno returns to a new voucher, and an
// unknown number is told.
TEST_F(frmPtBizonylatExpense, LoadedVoucherIsLockedAndItsStornoReturnsToANewOne)
{
    // The voucher recorded here is /2/K/000001, which the next steps load by number.
    recordExpense();
    ASSERT_EQ(f.count("pforgfej"), 1);
    window->txtSzlsz->setText("/2/K/000001");
    // The exit handler of the number field is called directly, as leaving the field would call it.
    window->txtSzlszExit();
    EXPECT_EQ(window->lines().size(), 1);
    EXPECT_FALSE(window->suiPanel1->isEnabled());
    EXPECT_TRUE(window->btnStorno->isVisible());
    // Only vouchers with lower ids count for a stored voucher, and this is the first, so the
    // opening is 1 000.
    EXPECT_EQ(window->txtNyito->text(), "1 000");
    boxes.clear();
    boxes.answer(DlgButton::Yes);
    ClosePreview(); // the storno prints it as cancelled
    window->btnStorno->click();
    EXPECT_EQ(boxes.texts(), QStringList({cashtexts::kStornoQuestion}));
    // After the storno the window holds a new voucher, and the cancelled one no longer lowers its
    // opening of 1 000.
    EXPECT_EQ(window->txtNyito->text(), "1 000");

    window->txtSzlsz->setText("/2/K/000001");
    window->txtSzlszExit();
    // A cancelled voucher loads with SZTORNÓZOTT in the title, recording disabled and the storno
    // button hidden.
    EXPECT_EQ(window->pnlTopFejlec->text(), "Kiadási pénztárbizonylat - SZTORNÓZOTT");
    EXPECT_FALSE(window->btnRogzit->isEnabled());
    EXPECT_FALSE(window->btnStorno->isVisible());

    boxes.clear();
    // The window is cleared first, so the unknown number is looked up from a new voucher.
    window->btnSzlaCancel->click();
    window->txtSzlsz->setText("/2/K/000009");
    window->txtSzlszExit();
    EXPECT_EQ(boxes.texts(), QStringList({cashtexts::kUnknownNumber}));
}
