/*
 * Tests the financial check of a condominium's books against a scratch estate database.
 * WriteCleanBooks resets the item and header tables to one fixed set of books, and each case then
 * adds rows or changes a cash account before FindFinancialProblems runs. The expected text is the
 * message constants joined in a fixed order: orphans, no cash desk, unbalanced, bank remark, a CR
 * LF, then cash remark. The second test reaches the same check through CheckFinancialItems and
 * ReportFinancialProblems, with MessageRecorder catching the boxes they show.
 */
#include "core/db/Db.h"
#include "core/books/FinancialCheck.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

namespace {

// Each of the first three messages carries its own CR LF at the end. The two remarks below have
// none: a CR LF stands between them even when only one is found.
const QString kOrphans = QString::fromUtf8("A tételek között vannak érvénytelenek, ezek törlésre kerülnek!\r\n");
const QString kNoCashDesk = QString::fromUtf8("Nincsen házipénztár!\r\n");
// The date is the start of the year before 2026-01-15, the day FindsEachProblem passes in.
const QString kUnbalanced = QString::fromUtf8("2025.01.01-től számítva könyvelési szempontból nem biztos hogy jók a tételek!\r\n");
const QString kBankRemark =
    QString::fromUtf8("Van olyan banki tétel amely közös költség készpénz befizetést rögzít. Ez nem szabályos!");
const QString kCashRemark =
    QString::fromUtf8("A pénztárbizonylatok között szerepel banki vagy postai közös költség befizetés! Ez nem szabályos!");

// Headers: 1 a bank statement of account 1, 2 an income and 3 an expense voucher of the cash desk.
const char *const kHeaders = "INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz) "
                             "VALUES (1, 1, 'B', '/1/B/000001'), (2, 2, 'L', '/2/L/000001'), (3, 2, 'K', '/2/K/000001')";

// Builds one item row. The amount goes in unquoted as a numeric literal, and the date goes in
// quoted. A storno writes NOW() into pforgtet_storno, and otherwise it is NULL. For example,
// Item(1, 4, "1000.50", 1) gives VALUES (1, 4, 1000.50, 1, '2025-03-01', NULL).
QString Item(int header, int title, const char *amount, int multiplier, const char *date = "2025-03-01",
             bool storno = false)
{
    return QStringLiteral("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_osszeg, "
                          "pforgtet_szorzo, pforgtet_datum, pforgtet_storno) VALUES (%1, %2, %3, %4, '%5', %6)")
        .arg(header)
        .arg(title)
        .arg(QLatin1String(amount))
        .arg(multiplier)
        .arg(QLatin1String(date))
        .arg(storno ? "NOW()" : "NULL");
}

// Balanced books of 2025, and items the check leaves out: an unbalanced one of 2024, a
// cancelled one and one whose multiplier a storno has set to 0.
void WriteCleanBooks(const ScratchEstate &estate)
{
    // Both tables are emptied on every call, so each case starts from the same books. Without
    // this, rows added by an earlier case, or rows the check deleted, would carry over.
    estate.exec("DELETE FROM pforgtet");
    estate.exec("DELETE FROM pforgfej");
    // The "no cash desk" case sets this type back to 1, so type 2 on account 2 is what makes the
    // clean books have a cash desk.
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_penzeszkoztip_id=2 WHERE penzeszkoz_id=2");
    estate.exec(kHeaders);
    for (const QString &sql : {Item(1, 4, "1000.50", 1), Item(1, 16, "300.25", -1), Item(2, 13, "200.00", 1),
                               Item(3, 82, "150.10", -1), Item(1, 16, "999", 1, "2024-12-31"),
                               Item(1, 4, "77", -1, "2025-05-01", true), Item(3, 300, "5", 0)})
        estate.exec(sql);
}

} // namespace

// With today fixed at 2026-01-15, counting starts at 2025-01-01. The unbalanced 2024-12-31 item of
// the clean books therefore stays out.
TEST(FinancialCheck, FindsEachProblem)
{
    ScratchEstate estate;
    const QDate today(2026, 1, 15);
    // The header 999 does not exist, and the item is dated 2024. It is still reported, so the
    // orphan check does not stop at the starting date.
    const QString orphan = Item(999, 4, "10", 1, "2024-06-01");
    const QString noCashDesk = "UPDATE penzeszkozok SET penzeszkoz_penzeszkoztip_id=1 WHERE penzeszkoz_id=2";
    // The title 300 cases show a tolerance. A -0.50 item passes and a -0.51 item is reported. The
    // multiplier-0 item of 5 under that title is left out either way.
    const struct {
        const char *title;
        QStringList changes;
        QString expected;
    } cases[] = {
        {"clean books", {}, ""},
        {"items of a missing header", {orphan}, kOrphans},
        {"no cash desk", {noCashDesk}, kNoCashDesk},
        {"title above 255 within 0.5", {Item(3, 300, "0.50", -1)}, ""},
        {"title above 255 beyond 0.5", {Item(3, 300, "0.51", -1)}, kUnbalanced},
        {"expense title as income", {Item(2, 82, "10", 1)}, kUnbalanced},
        {"cash payment on a bank statement", {Item(1, 13, "10", 1)}, kBankRemark + "\r\n"},
        {"bank payment in the cash desk", {Item(2, 11, "10", 1)}, "\r\n" + kCashRemark},
        {"all at once",
         {orphan, noCashDesk, Item(1, 13, "10", 1), Item(2, 12, "10", 1), Item(3, 300, "3", -1)},
         kOrphans + kNoCashDesk + kUnbalanced + kBankRemark + "\r\n" + kCashRemark},
    };
    // Each case rewrites the books first, so the changes of one case never reach the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        WriteCleanBooks(estate);
        for (const QString &sql : c.changes)
            estate.exec(sql);
        EXPECT_EQ(FindFinancialProblems(estate.db(), today), c.expected);
        // The check deletes the items of a missing header. This is checked after every case,
        // including those that add no orphan.
        EXPECT_EQ(db::Scalar(estate.db(), "SELECT COUNT(*) FROM pforgtet WHERE pforgtet_pforgfej_id=999").toInt(), 0);
    }
}

// The menu item and the web export's report, counting from the
// start of the year before the clock's.
TEST(FinancialCheck, ReportsThroughTheMessageBoxes)
{
    ScratchEstate estate;
    WriteCleanBooks(estate);
    MessageRecorder boxes;

    // ReportFinancialProblems returns an optional value. With clean books only one box appears,
    // which shows that it returned nothing.
    ShowNotice(CheckFinancialItems(estate.db()));
    if (const auto report = ReportFinancialProblems(estate.db(), QString::fromUtf8("Fő utca 1.")))
        ShowNotice(*report);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, mkInformation);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8("2025.01.01-től számítva az ellenőrzés nem talált hibát!"));

    // A year later the unbalanced item of 2024 counts.
    boxes.clear();
    // The clock moves to 2025-06-01, so counting starts at 2024-01-01. The 2024-12-31 item of 999
    // with multiplier 1 now counts and unbalances the books.
    estate.clock().set(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    ShowNotice(CheckFinancialItems(estate.db()));
    if (const auto report = ReportFinancialProblems(estate.db(), QString::fromUtf8("Fő utca 1.")))
        ShowNotice(*report);
    const QString problem = QString::fromUtf8("2024.01.01-től számítva könyvelési szempontból nem biztos hogy jók a tételek!\r\n");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].kind, mkWarning);
    EXPECT_EQ(boxes.shown()[0].text, problem);
    EXPECT_EQ(boxes.shown()[1].kind, mkWarning);
    // The report puts the name it was given, a colon, a space and a CR LF before the problem text.
    EXPECT_EQ(boxes.shown()[1].text, QString::fromUtf8("Fő utca 1.: \r\n") + problem);
}
