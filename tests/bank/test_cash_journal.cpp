/*
 * Tests the cash journal, the cash voucher list and the cash prints against a scratch estate
 * database. JournalFixture gives cash account 2 an opening of 1000 and adds a cashier partner. It
 * then writes voucher headers and items whose item multiplier carries the direction: 1 for kind
 * "L", -1 for kind "K" and 0 for a cancelled voucher. Journal tests compare CollectCashJournal
 * totals and CashJournalRunningCells strings with sums traced by hand, and list tests reorder
 * ListCashVouchers through CashVoucherListSort::click. Print tests build report::Document layouts
 * and check both the text PdfText pulls out and the item rectangles, partly through
 * ExpectTextsFit.
 */
#include "bank/CashJournal.h"
#include "bank/CashVoucherPrint.h"
#include "bank/CashVouchers.h"
#include "core/text/NumberText.h"
#include "core/db/Db.h"
#include "core/report/TextMeasure.h"
#include "core/ui/ReportPrinter.h"
#include "tests/support/PdfText.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Account 1 also exists in the seed and serves as the "other account" that must never reach this
// account's journal.
constexpr qint64 kCashDesk = 2; // the seeded cash account

// Dereferences the parse result unchecked, so every literal passed in must be a valid decimal.
Decimal Amount(const char *text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// Movements written as the cash desk and the statement posting leave them.
struct JournalFixture {
    // Each fixture gets its own database, so vouchers written by one test never reach another.
    ScratchEstate estate;
    // Stays -1 until the constructor has inserted the partner; voucher() writes whatever value it
    // holds at the call, so reassigning it changes the cashier of later vouchers only.
    qint64 cashier = -1;

    JournalFixture()
    {
        // Every expected opening and closing below is traced from this 1000.
        estate.exec("UPDATE penzeszkozok SET penzeszkoz_nyito=1000 WHERE penzeszkoz_id=2");
        estate.exec("INSERT INTO partner (partner_nev, partner_tip_id) VALUES ('Pénztáros Panni', 2)");
        // The partner just inserted has the highest id, so MAX picks it up without needing the
        // insert's returned key.
        cashier = db::Scalar(estate.db(), "SELECT MAX(partner_id) FROM partner").toLongLong();
    }

    // One voucher with one item per amount; a cancelled one has multipliers 0.
    qint64 voucher(const QString &kind, const QString &number, const QDate &date, QList<const char *> amounts,
                   bool cancelled = false, qint64 account = kCashDesk)
    {
        // A cancelled voucher gets a storno time at noon of its date; a live one gets a typed null
        // QDateTime, so the column is NULL rather than an empty value.
        db::Exec(estate.db(),
                 "INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, pforgfej_partner_id, "
                 "pforgfej_tdatum, pforgfej_storno) VALUES (?, ?, ?, ?, ?, ?)",
                 {account, kind, number, cashier, date,
                  cancelled ? QVariant(QDateTime(date, QTime(12, 0))) : QVariant(QMetaType(QMetaType::QDateTime))});
        // Read back as MAX for the same reason as the cashier: the header just written has the
        // highest id.
        const qint64 id = db::Scalar(estate.db(), "SELECT MAX(pforgfej_id) FROM pforgfej").toLongLong();
        // Each amount becomes one item row dated like the header; the multiplier is 0 when
        // cancelled, otherwise +1 for "L" and -1 for anything else.
        for (const char *amount : amounts)
            db::Exec(estate.db(),
                     "INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_partner_id, pforgtet_datum, pforgtet_osszeg, "
                     "pforgtet_szorzo, pforgtet_megjegyzes) VALUES (?, ?, ?, ?, ?, 'sor')",
                     {id, cashier, date, QString::fromLatin1(amount),
                      cancelled ? 0 : (kind == QLatin1String("L") ? 1 : -1)});
        // Returned so list and print tests can match rows or load the voucher by id.
        return id;
    }
};

// Every text of the document inside its page and whole in its box: as wide as the box on one
// line, or, when it wraps, each word as wide as the box and all lines as tall as the box.
void ExpectTextsFit(const report::Document &doc)
{
    // Tolerance in millimetres for rounding in the text measurements.
    constexpr double kSlack = 0.01;
    for (int p = 0; p < doc.pages.size(); ++p) {
        for (const report::Item &item : doc.pages[p].items) {
            // Only text items are measured; boxes and lines pass unchecked, and so do empty texts.
            const auto *text = std::get_if<report::Text>(&item);
            if (!text || text->text.isEmpty())
                continue;
            // Names the page (1-based) and the text in any failure message.
            SCOPED_TRACE(QStringLiteral("page %1: %2").arg(p + 1).arg(text->text).toStdString());
            // The rectangle must lie inside the page whose origin is (0,0) and whose size comes
            // from pageSizeMm.
            EXPECT_TRUE(QRectF(QPointF(0, 0), doc.pageSizeMm()).contains(text->rect));
            if (text->wordWrap) {
                // Splits on single spaces with empty parts skipped, so double spaces do not
                // produce empty words.
                for (const QString &word : text->text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    EXPECT_LE(report::TextWidthMm(word, text->font), text->rect.width() + kSlack) << word.toStdString();
                // The wrapped height is measured at the box's own width, so a box that is too
                // short fails even if every word fits.
                EXPECT_LE(report::WrappedTextHeightMm(text->text, text->font, text->rect.width()),
                          text->rect.height() + kSlack);
            } else {
                // An unwrapped text needs the whole string and one line height to fit.
                EXPECT_LE(report::TextWidthMm(text->text, text->font), text->rect.width() + kSlack);
                EXPECT_LE(report::LineHeightMm(text->font), text->rect.height() + kSlack);
            }
        }
    }
}

} // namespace

// Vouchers fall before, inside and after January on both ends, plus cancelled ones and one on
// another account. That pins down which rows feed the opening and which feed the period.
TEST(CashJournal, OpeningRunningAndClosingBalances)
{
    JournalFixture f;
    const QDate first(2026, 1, 1), last(2026, 1, 31);
    // The "L" 250 and the "K" 250 before the period cancel out, and the cancelled 9999 counts 0,
    // so the opening stays 1000.
    f.voucher("L", "/2/L/000001", first.addDays(-1), {"250"});            // before: in the opening
    f.voucher("K", "/2/K/000001", first.addDays(-2), {"250"});            // before: in the opening
    f.voucher("L", "/2/L/000002", first.addDays(-3), {"9999"}, true);     // cancelled: nowhere
    f.voucher("L", "/2/L/000003", first, {"500"});                        // first day: listed
    // A voucher number without the account prefix still counts as income on this account and sorts
    // between the first and last day.
    f.voucher("L", "B/000007", QDate(2026, 1, 10), {"300"});              // a statement's mirror voucher
    f.voucher("K", "/2/K/000002", QDate(2026, 1, 12), {"5000"}, true);    // cancelled: nowhere
    f.voucher("K", "/2/K/000003", last, {"200"});                         // last day: listed
    f.voucher("K", "/2/K/000004", last.addDays(1), {"77"});               // after: nowhere
    f.voucher("L", "/1/L/000001", QDate(2026, 1, 5), {"123"}, false, 1);  // another account

    // The opening is asked for on its own, at the period's first day, and must equal the seeded
    // 1000: rows dated before that day, with their multipliers, sum to zero.
    EXPECT_EQ(CashJournalOpening(f.estate.db(), kCashDesk, first), Amount("1000"));

    const CashJournal all = CollectCashJournal(f.estate.db(), kCashDesk, first, last);
    // Only the three live vouchers of this account dated inside January remain, in date order.
    ASSERT_EQ(all.lines.size(), 3);
    EXPECT_EQ(all.lines[0].number, "/2/L/000003");
    EXPECT_EQ(all.lines[1].number, "B/000007");
    EXPECT_EQ(all.lines[2].number, "/2/K/000003");
    EXPECT_EQ(all.lines[2].partnerName, "Pénztáros Panni");
    EXPECT_EQ(all.opening, Amount("1000"));
    // Income 500 + 300 = 800, expense 200, so balance() is 800 - 200 = 600 and the closing is 1000
    // + 600 = 1600.
    EXPECT_EQ(all.income, Amount("800"));
    EXPECT_EQ(all.expense, Amount("200"));
    EXPECT_EQ(all.balance(), Amount("600"));
    EXPECT_EQ(all.closing, Amount("1600"));

    // Cells are strings in the printed number format, with a space as thousands separator.
    const QList<CashJournalPrintCells> cells = CashJournalRunningCells(all);
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0].income, "500");
    EXPECT_EQ(cells[0].expense, "0");
    // Running balance: 1000 + 500 = 1500, then + 300 = 1800, then - 200 = 1600, ending on the
    // closing.
    EXPECT_EQ(cells[0].balance, "1 500");
    EXPECT_EQ(cells[1].balance, "1 800");
    EXPECT_EQ(cells[2].income, "0");
    EXPECT_EQ(cells[2].expense, "200");
    EXPECT_EQ(cells[2].balance, "1 600");

    // A kind filter narrows the totals and the closing balance to the lines taken.
    const CashJournal income = CollectCashJournal(f.estate.db(), kCashDesk, first, last, CashJournalKind::Income);
    // With income only: the two "L" lines, closing 1000 + 800 = 1800; with expense only: one line,
    // closing 1000 - 200 = 800.
    EXPECT_EQ(income.lines.size(), 2);
    EXPECT_EQ(income.expense, Amount("0"));
    EXPECT_EQ(income.closing, Amount("1800"));
    const CashJournal expense = CollectCashJournal(f.estate.db(), kCashDesk, first, last, CashJournalKind::Expense);
    EXPECT_EQ(expense.lines.size(), 1);
    EXPECT_EQ(expense.closing, Amount("800"));

    // A reversed period lists nothing and closes on the opening balance.
    const CashJournal reversed = CollectCashJournal(f.estate.db(), kCashDesk, last, first);
    EXPECT_TRUE(reversed.lines.empty());
    // With the start after the end no row qualifies, and the closing is the opening unchanged.
    EXPECT_EQ(reversed.closing, reversed.opening);

    // Fillér are kept in the sums; the print rounds only what it shows.
    f.voucher("L", "/2/L/000004", QDate(2026, 1, 20), {"0.40", "0.40"});
    // 0.40 + 0.40 adds 0.80 to income, giving 800.80 and a closing of 1600.80, so the sums are not
    // rounded to whole forints.
    const CashJournal fractions = CollectCashJournal(f.estate.db(), kCashDesk, first, last);
    EXPECT_EQ(fractions.income, Amount("800.80"));
    EXPECT_EQ(fractions.closing, Amount("1600.80"));

    // Built from the January journal before the fractional voucher was added, so the printed
    // figures stay 1000 and 1600.
    const QString pdf = PdfText(BuildCashReport(
        all, {QStringLiteral("Napsugár Társasház"), QStringLiteral("1111 Budapest Fő utca 1."),
              QStringLiteral("Időszak: 2026.01.01.-2026.01.31."), QDate(2026, 2, 3)}));
    for (const char *expected : {"Pénztárjelentés", "Napsugár Társasház", "1111 Budapest Fő utca 1.",
                                 "Időszak: 2026.01.01.-2026.01.31.", "Nyitó egyenleg: 1 000", "Záró egyenleg: 1 600",
                                 "Dátum: 2026.02.03.", "Lap: 1"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
    // The regex expects one row to read number, income 300, expense 0 and running balance 1 800 in
    // that order.
    EXPECT_TRUE(pdf.contains(QRegularExpression("B/000007.*300\\s+0\\s+1 800")));
    // The totals row shows income, expense and their difference: 800, 200, 600.
    EXPECT_TRUE(pdf.contains(QRegularExpression("Összesen\\s+800\\s+200\\s+600")));
}

// Long partner and title names, amounts wider than their columns and a long condominium's name and
// address wrap and their rows and the head grow: every word of every text inside its box, on every
// page, and no text over another.
TEST(CashJournalPrint, LongNamesPrintWhole)
{
    // Built in memory without a database, so only the print layout is tested.
    CashJournal journal;
    journal.opening = Amount("1000");
    // 70 rows are enough to force a second page, which the ASSERT below relies on.
    for (int i = 1; i <= 70; ++i) {
        CashJournalLine line;
        line.number = QStringLiteral("/2/L/%1").arg(i, 6, 10, QLatin1Char('0'));
        line.kind = QStringLiteral("L");
        line.date = QDate(2026, 1, 10);
        // Odd rows get the long partner name and rows not divisible by 3 the long title, so long
        // and short cells mix on every page.
        line.partnerName = i % 2 ? QStringLiteral("Dr. Kovácsné Szabó Erzsébet Katalin") : QStringLiteral("Kiss Anna");
        line.titleName = i % 3 ? QStringLiteral("Közös költség befizetés készpénzben") : QStringLiteral("Víz");
        // Every fifth row gets a nine-digit amount meant to be wider than its column.
        line.amount = line.value = Amount(i % 5 ? "1000" : "123456789");
        journal.lines << line;
        journal.income += line.value;
    }
    // The closing is set by hand because no collector computes it here.
    journal.closing = journal.opening + journal.income;
    const report::Document doc = BuildCashReport(
        journal, {QStringLiteral("Budai Tulipán utcai Lakásfenntartó és Üzemeltető Társasház Közössége"),
                  QStringLiteral("1112 Budapest Hosszúhegyi Szőlőskertek dűlő, Öreghegyi kilátó melletti út 128."),
                  QStringLiteral("Időszak: 2026.01.01.-2026.01.31."), QDate(2026, 2, 3)});
    // ASSERT rather than EXPECT: the box and overlap checks mean nothing if no page break
    // happened.
    ASSERT_GE(doc.pages.size(), 2);
    // Both helpers return the offending words, so an empty list means every word fits and no two
    // words overlap.
    EXPECT_EQ(WordsOutsideTheirBoxes(doc), QStringList());
    EXPECT_EQ(OverlappingWords(doc), QStringList());
}

TEST(CashJournal, NegativeCorrectionLinesCloseOnTheNextOpening)
{
    JournalFixture f;
    // Negative items stay in their voucher's column: income 500 - 200 = 300, expense 300 - 50 =
    // 250.
    f.voucher("L", "/2/L/000001", QDate(2026, 1, 10), {"500", "-200"});
    f.voucher("K", "/2/K/000001", QDate(2026, 1, 20), {"300", "-50"});
    f.voucher("L", "/2/L/000002", QDate(2026, 2, 3), {"100"});

    const CashJournal january = CollectCashJournal(f.estate.db(), kCashDesk, QDate(2026, 1, 1), QDate(2026, 1, 31));
    const CashJournal february = CollectCashJournal(f.estate.db(), kCashDesk, QDate(2026, 2, 1), QDate(2026, 2, 28));
    // January closes on 1000 + 300 - 250 = 1050.
    EXPECT_EQ(january.income, Amount("300"));
    EXPECT_EQ(january.expense, Amount("250"));
    EXPECT_EQ(january.closing, Amount("1050"));
    // February's opening is recomputed from the rows before 1 February and must agree with
    // January's closing; adding 100 gives 1150.
    EXPECT_EQ(february.opening, january.closing);
    EXPECT_EQ(february.closing, Amount("1150"));

    // Each line stays in its kind's column with its sign; the running balance ends on the closing.
    const QList<CashJournalPrintCells> cells = CashJournalRunningCells(january);
    ASSERT_EQ(cells.size(), 4);
    // One row per item in entry order, each with the running balance after that item: 1500, 1300,
    // 1000, 1050.
    const struct {
        const char *income, *expense, *balance;
    } expected[] = {{"500", "0", "1 500"}, {"-200", "0", "1 300"}, {"0", "300", "1 000"}, {"0", "-50", "1 050"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].income, expected[i].income);
        EXPECT_EQ(cells[i].expense, expected[i].expense);
        EXPECT_EQ(cells[i].balance, expected[i].balance);
    }
}

// The cashier changes between vouchers so that sorting and searching by cashier have two different
// names to order.
TEST(CashVoucherSearch, ListsSortsAndFinds)
{
    JournalFixture f;
    // The new partner is not the cashier yet; f.cashier still holds the constructor's partner, so
    // a and b belong to it.
    db::Exec(f.estate.db(), "INSERT INTO partner (partner_nev, partner_tip_id) VALUES ('Ábel Anna', 2)");
    const qint64 a = f.voucher("K", "/2/K/000001", QDate(2026, 1, 20), {"100", "50"});
    const qint64 b = f.voucher("K", "/2/K/000002", QDate(2026, 1, 5), {"70"}, true);
    // From here on vouchers belong to the partner just added; among the expense vouchers that is
    // only c.
    f.cashier = db::Scalar(f.estate.db(), "SELECT MAX(partner_id) FROM partner").toLongLong();
    const qint64 c = f.voucher("K", "/2/K/000003", QDate(2026, 1, 10), {"30"});
    f.voucher("L", "/2/L/000001", QDate(2026, 1, 10), {"30"}); // another kind

    // Reduces a listing to voucher ids so that whole orderings can be compared in one expectation.
    auto ids = [&](const CashVoucherListSort &sort) {
        QList<qint64> result;
        for (const CashVoucherListRow &row : ListCashVouchers(f.estate.db(), kCashDesk, "K", sort))
            result << row.id;
        return result;
    };
    // The opening sort orders by voucher number, highest first, and keeps cancelled vouchers in
    // the list.
    CashVoucherListSort sort = CashVoucherListSort::Opening();
    EXPECT_EQ(ids(sort), (QList<qint64>{c, b, a})); // the highest number first, cancelled included
    const QList<CashVoucherListRow> rows = ListCashVouchers(f.estate.db(), kCashDesk, "K", sort);
    // A row's balance is the sum of amount times multiplier: c is -30, cancelled b is 0, a is
    // -(100 + 50) = -150.
    EXPECT_EQ(rows[0].balance, Amount("-30"));
    EXPECT_EQ(rows[1].balance, Amount("0"));
    EXPECT_EQ(rows[2].balance, Amount("-150"));
    EXPECT_EQ(rows[0].cashierName, "Ábel Anna");

    // The first click on Date sorts ascending (5, 10, 20 January gives b, c, a); a second click on
    // the same column reverses it.
    sort.click(CashVoucherListColumn::Date);
    EXPECT_EQ(ids(sort), (QList<qint64>{b, c, a}));
    sort.click(CashVoucherListColumn::Date);
    EXPECT_EQ(ids(sort), (QList<qint64>{a, c, b}));
    // Clicking a different column starts it ascending, and the cashier added second sorts first,
    // so c leads.
    sort.click(CashVoucherListColumn::Cashier);
    EXPECT_FALSE(sort.descending);
    EXPECT_EQ(ids(sort).first(), c);

    // Without a sort argument the list comes in the same order as the opening sort: c, b, a.
    const QList<CashVoucherListRow> byNumber = ListCashVouchers(f.estate.db(), kCashDesk, "K");
    // The result is the row index: "/2/K/000002" is b at row 1. A text shared by every number's
    // beginning stops at row 0.
    EXPECT_EQ(FindInCashVoucherList(byNumber, CashVoucherListColumn::Number, "/2/K/000002"), 1);
    EXPECT_EQ(FindInCashVoucherList(byNumber, CashVoucherListColumn::Number, "/2/K/00000"), 0);
    EXPECT_EQ(FindInCashVoucherList(byNumber, CashVoucherListColumn::Number, "/2/k"), -1); // letter case counts
    EXPECT_EQ(FindInCashVoucherList(byNumber, CashVoucherListColumn::Number, ""), -1);
    // In the cashier column the first row with the seeded cashier's name is b at row 1, since row
    // 0 is c with the other cashier.
    EXPECT_EQ(FindInCashVoucherList(byNumber, CashVoucherListColumn::Cashier, "Pénz"), 1);
}

// Prints one expense voucher with three items and one cancelled income voucher, then checks
// captions, the storno mark, the rounding and the layout.
TEST(CashVoucherPrint, KindsStornoItemsAndSum)
{
    JournalFixture f;
    // The items sum to 1000 + 2500.40 + 300 = 3800.40, printed as 3 800 Ft.
    const qint64 expenseId = f.voucher("K", "/2/K/000001", QDate(2026, 1, 20), {"1000", "2500.40", "300"});
    const qint64 incomeId = f.voucher("L", "/2/L/000001", QDate(2026, 1, 21), {"12000"}, true);
    const CashVoucherPrintHeading heading{QStringLiteral("Napsugár Társasház"), QStringLiteral("1111 Budapest Fő utca 1."),
                                          QStringLiteral("kati")};

    const report::Document expense = BuildCashVoucherPrint(*LoadCashVoucher(f.estate.db(), expenseId), heading);
    ASSERT_EQ(expense.pages.size(), 1);
    // LoadCashVoucher is dereferenced unchecked; the voucher was just written, so it must be
    // found.
    const QString text = PdfText(expense);
    for (const char *expected : {"Bsz: /2/K/000001", "Kiadási pénztárbizonylat", "Kelte: 2026.01.20.",
                                 "Kibocsátó neve:", "Napsugár Társasház", "1111 Budapest Fő utca 1.",
                                 "Pénztáros Panni", "Fizetett összeg", "Átvevő aláirása:", "Könyvelő:", "kati"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("SZTORNÓ"));
    // A voucher that fits on one page carries no page number, unlike the journal, which prints one
    // on every page.
    EXPECT_FALSE(text.contains("Lap:")) << "a voucher of one page has no page number";
    // The amounts' caption, italic, keeps off the frame at its right; the dates show whole.
    ExpectTextsFit(expense);
    // The frame's right edge is taken as the largest right edge among all boxes on the page.
    double frameRight = 0;
    for (const report::Item &item : expense.pages[0].items)
        if (const auto *box = std::get_if<report::Box>(&item))
            frameRight = std::max(frameRight, box->rect.right());
    // The italic amounts caption must end at least 1.9 mm inside that edge.
    for (const report::Item &item : expense.pages[0].items)
        if (const auto *caption = std::get_if<report::Text>(&item); caption && caption->text == "Fizetett összeg")
            EXPECT_LE(caption->rect.right(), frameRight - 1.9);
    // Each of the three items repeats the voucher date followed by the cashier's name, so the pair
    // is found exactly three times.
    EXPECT_EQ(text.count(QRegularExpression("2026\\.01\\.20\\.\\s+Pénztáros Panni")), 3);
    // The 2500.40 item shows as 2 500 Ft: the print drops the fraction.
    EXPECT_TRUE(text.contains(QRegularExpression("2 500 Ft")));
    EXPECT_TRUE(text.contains(QRegularExpression("Összesen:\\s+3 800 Ft")));

    const QString income = PdfText(BuildCashVoucherPrint(*LoadCashVoucher(f.estate.db(), incomeId), heading));
    for (const char *expected : {"Bevételi pénztárbizonylat - SZTORNÓ", "Átvett összeg", "Befizető aláirása:",
                                 "12 000 Ft"})
        EXPECT_TRUE(income.contains(QString::fromUtf8(expected))) << expected << "\n" << income.toStdString();
    // The amounts caption follows the kind: the income voucher must not carry the expense caption.
    EXPECT_FALSE(income.contains("Fizetett összeg"));
}

// A 60-item cancelled income voucher built in memory, long enough to run over several pages, with
// one item's remark long enough to wrap.
TEST(CashVoucherPrint, LongVoucherGoesOnOverNumberedPagesWithWholeTexts)
{
    StoredCashVoucher voucher;
    voucher.kind = QStringLiteral("L");
    voucher.number = QStringLiteral("/2/L/000017");
    voucher.date = QDate(2026, 1, 20);
    voucher.cashierName = QStringLiteral("Pénztáros Panni");
    voucher.cancelled = true;
    // Every word of this remark is searched for separately below, so a wrap may split the text
    // between lines without failing the test.
    const QString longText = QStringLiteral(
        "A lépcsőház festésének második részlete a közgyűlés határozata szerint, a kivitelező számlája alapján, "
        "a tetőjavítás anyagköltségével együtt elszámolva");
    for (int i = 1; i <= 60; ++i) {
        CashVoucherLine line;
        line.date = voucher.date;
        line.partnerName = QStringLiteral("Kovácsné Szabó Erzsébet Katalin");
        line.titleName = QStringLiteral("Közös költség befizetés készpénzben");
        // Item 30 carries the long remark; every other item gets a two-digit numbered label.
        line.text = i == 30 ? longText : QStringLiteral("Tétel %1").arg(i, 2, 10, QLatin1Char('0'));
        line.amount = Amount("1000");
        voucher.lines << line;
    }
    const CashVoucherPrintHeading heading{
        QStringLiteral("Budai Tulipán utcai Lakásfenntartó és Üzemeltető Társasház Közössége"),
        QStringLiteral("1112 Budapest Hosszúhegyi Szőlőskertek dűlő, Öreghegyi kilátó melletti út 128."),
        QStringLiteral("kovacs.katalin")};

    const report::Document doc = BuildCashVoucherPrint(voucher, heading);
    ASSERT_GE(doc.pages.size(), 2);
    // Wrapped and unwrapped texts must fit their boxes on every page, not only on the first one.
    ExpectTextsFit(doc);
    EXPECT_EQ(WordsOutsideTheirBoxes(doc), QStringList());

    const QString text = PdfText(doc);
    // Item 30 is skipped because it prints the long remark, not a numbered label.
    for (int i = 1; i <= 60; ++i) {
        if (i == 30)
            continue; // the long text
        EXPECT_TRUE(text.contains(QStringLiteral("Tétel %1").arg(i, 2, 10, QLatin1Char('0')))) << i;
    }
    for (const QString &word : longText.split(QLatin1Char(' ')))
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
    // Every page numbers itself against the total, as "Lap: page/total".
    for (int page = 1; page <= doc.pages.size(); ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Lap: %1/%2").arg(page).arg(doc.pages.size()))) << page;
    EXPECT_TRUE(text.contains(QStringLiteral("Bevételi pénztárbizonylat - SZTORNÓ")));
    EXPECT_TRUE(text.contains(QStringLiteral("kovacs.katalin")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Összesen:\\s+60 000 Ft"))));
    // The sum and the signatures come after the last item, on the last page.
    const QStringList last = doc.pages.last().texts();
    EXPECT_TRUE(last.contains(QStringLiteral("Tétel 60")));
    EXPECT_TRUE(last.contains(QStringLiteral("Befizető aláirása:")));
    EXPECT_TRUE(last.contains(QStringLiteral("kovacs.katalin")));
    // A page after the first starts with the voucher it belongs to and the column captions.
    const QStringList second = doc.pages[1].texts();
    // The first text of a continuation page is the heading line: voucher number, kind and storno
    // mark.
    EXPECT_EQ(second.value(0), QStringLiteral("Bsz: /2/L/000017 - Bevételi pénztárbizonylat - SZTORNÓ"));
    EXPECT_TRUE(second.contains(QStringLiteral("Átvett összeg")));
}

// A remark longer than a whole page is cut at the page's bottom: its box ends there, with the
// items' frame, and nothing but the page number stands below; the voucher goes on after it.
TEST(CashVoucherPrint, AnItemLongerThanAPageIsCutAtThePagesBottom)
{
    // Body limit in millimetres; nothing but the page number may reach below it.
    constexpr double kBodyBottom = 280.0; // below it only the page number
    constexpr double kSlack = 0.001;
    // 400 numbered fragments, far more than one page can hold.
    QString endless;
    for (int i = 1; i <= 400; ++i)
        endless += QStringLiteral("Hosszú megjegyzés %1. sora, ").arg(i);
    // The long item stands alone, after a page of items, first of many and last of many, so that
    // the cut is tested at each position.
    const struct {
        const char *name;
        int lines;
        int longAt; // the line with the endless remark
    } cases[] = {
        {"the only line", 1, 0},
        {"after a page of lines", 40, 30},
        {"the first of many", 25, 0},
        {"the last of many", 25, 24},
    };
    // Each case builds and checks its own voucher; SCOPED_TRACE names the failing case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StoredCashVoucher voucher;
        voucher.kind = QStringLiteral("K");
        voucher.number = QStringLiteral("/2/K/000009");
        voucher.date = QDate(2026, 1, 20);
        voucher.cashierName = QStringLiteral("Pénztáros Panni");
        for (int i = 0; i < c.lines; ++i) {
            CashVoucherLine line;
            line.date = voucher.date;
            line.partnerName = QStringLiteral("Kovács Éva");
            line.titleName = QStringLiteral("Anyagköltség");
            line.text = i == c.longAt ? endless : QStringLiteral("Tétel %1").arg(i + 1);
            line.amount = Amount("500");
            voucher.lines << line;
        }
        const report::Document doc = BuildCashVoucherPrint(
            voucher, {QStringLiteral("Napsugár Társasház"), QStringLiteral("1111 Budapest Fő utca 1."), QStringLiteral("kati")});
        // Even the single-item case has to break, because the remark alone overflows one page.
        ASSERT_GE(doc.pages.size(), 2);
        // Counts text items that carry the whole remark across all pages; exactly one is expected,
        // so the remark is not carried on to the next page.
        int cut = 0;
        for (int p = 0; p < doc.pages.size(); ++p) {
            for (const report::Item &item : doc.pages[p].items) {
                double bottom = 0;
                // Every text, line and box except the page number has its lowest edge compared
                // with the body limit.
                if (const auto *text = std::get_if<report::Text>(&item)) {
                    if (text->text.startsWith(QStringLiteral("Lap: ")))
                        continue;
                    bottom = text->rect.bottom();
                    // The cut remark must be drawn with clipping on, and its box must end 1 mm
                    // above the body limit, which is its padding.
                    if (text->text == endless) {
                        ++cut;
                        EXPECT_TRUE(text->clip);
                        // The box reaches the page's bottom, less its padding: no room is lost.
                        EXPECT_NEAR(bottom, kBodyBottom - 1.0, 0.01) << "page " << p + 1;
                    }
                } else if (const auto *line = std::get_if<report::Line>(&item)) {
                    // A line's lowest point is whichever of its two ends lies lower.
                    bottom = std::max(line->from.y(), line->to.y());
                } else if (const auto *box = std::get_if<report::Box>(&item)) {
                    bottom = box->rect.bottom();
                }
                // Items with no geometry checked keep a bottom of 0 and pass trivially.
                EXPECT_LE(bottom, kBodyBottom + kSlack) << "page " << p + 1;
            }
        }
        // Exactly one text item may hold the remark, across every page.
        EXPECT_EQ(cut, 1);
        // The lines after it and the sum follow.
        const QString text = PdfText(doc);
        // When items follow the long one, the last item's label must still be printed.
        if (c.longAt + 1 < c.lines)
            EXPECT_TRUE(text.contains(QStringLiteral("Tétel %1").arg(c.lines))) << text.toStdString();
        // The total is 500 times the item count, formatted by WholeAmountText exactly as the print
        // does.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Összesen:\\s+%1 Ft").arg(
            WholeAmountText(Amount("500") * Decimal(c.lines))))));
        // The last page must number itself as the total count of pages.
        EXPECT_TRUE(text.contains(QStringLiteral("Lap: %1/%1").arg(doc.pages.size())));
    }
}
