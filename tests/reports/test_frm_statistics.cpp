/*
 * Drives the statistics windows the way a user would: each test triggers a main-menu action, finds
 * the form it opened, clicks the build button and compares the resulting list, titles and warning
 * boxes with fixed expectations. ListRows flattens the list window's table into "cell|...|format"
 * strings, so a whole report can be compared as one string list. Vouchers and Item seed voucher
 * headers and items into the open condominium `c` before the menu is built. Every warning that is
 * shown is collected in `c.boxes`, so a test can count the warnings and read their texts.
 */
#include "core/ui/MainMenu.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/frmMain.h"
#include "core/ui/FormTag.h"
#include "reports/ui/ReportForms.h"
#include "reports/ui/frmStatisztikak.h"
#include "reports/ui/frmTetJogcimStat.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The list as the user sees it, one "cell|cell|...|format" line per row.
QStringList ListRows(const TfrmBrowse &browse)
{
    // Reads the table behind the list (`Utils->mtTemp`) rather than the painted grid, so the check
    // covers the data and its row formats, not the widths or fonts.
    const ListTable &table = browse.Utils->mtTemp;
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c) {
            // A number is read only for numeric columns, and a missing number becomes an empty
            // cell. Rounding to two places and then calling toString turns a stored 99999.40 into
            // the "99999.4" seen in the expected rows.
            const auto number = table.column(c).isNumber() ? table.number(r, c) : std::nullopt;
            cells << (table.column(c).isNumber() ? (number ? number->rounded(2).toString() : QString())
                                                 : table.text(r, c));
        }
        // The row's format property goes last, for example "fejlecsor" for a heading or
        // "fsBold,SumLine,TopLine" for a total; a plain row gets an empty last cell, which is why
        // such rows end in "|".
        cells << table.Prop(r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Opens a window of the statistics through the main menu.
template <typename Form>
Form *Open(TfrmMain &main, const char *item, const char *form)
{
    // The action is found by object name. EXPECT is used rather than ASSERT because gtest's fatal
    // assertions only work in functions returning void, and this one returns a pointer.
    QAction *action = main.suiMainMenu1->findChild<QAction *>(QString::fromLatin1(item));
    EXPECT_NE(action, nullptr) << item;
    if (!action)
        return nullptr;
    EXPECT_TRUE(action->isEnabled()) << item;
    action->trigger();
    // Yields null if no form of that name is open or it is not a `Form`, so every caller follows
    // with ASSERT_NE.
    return qobject_cast<Form *>(TfrmMain::FindForm(QString::fromLatin1(form)));
}

// Header 1 a bank statement, 2 a cash voucher, 3 a cancelled cash voucher.
void Vouchers(const OpenCondominium &c)
{
    // Partner 900 is the partner that every Item row points to, which is why "Vízmű" shows in the
    // itemised lists.
    c.estate.seedPartners({{900, "Vízmű"}});
    // Only header 1 has an ebsz number ("E-1"), and only header 3 has pforgfej_storno set; the
    // expected lists never contain that header's items (555, 700).
    c.estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_bsz, pforgfej_ebsz, pforgfej_storno) VALUES"
                  " (1, 'B-1', 'E-1', NULL), (2, 'P-1', NULL, NULL), (3, 'P-2', NULL, '2025-12-20 10:00:00')");
}

// `title` is the jogcim id and `sign` goes into pforgtet_szorzo. In the expected lists, items with
// +1 fall under "Bevételek" and items with -1 under "Kiadások".
void Item(const OpenCondominium &c, int header, int title, const char *date, const char *amount, int sign,
          const char *text = "tétel")
{
    c.estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_partner_id, pforgtet_datum,"
                  " pforgtet_osszeg, pforgtet_szorzo, pforgtet_szoveg) VALUES (?, ?, 900, ?, ?, ?, ?)",
                  {header, title, QString::fromLatin1(date), QString::fromLatin1(amount), sign, QString::fromUtf8(text)});
}

// `%1` is the difference filled in by arg(). With 99999.40 in and 100000 out the test expects 1,
// not 0.6.
const QString kUnbalanced = QStringLiteral("A megadott időszakban a számlák közötti átvezetések nem egyenlítik ki egymást!\r\n"
                                           "A különbség: %1 Ft.");

} // namespace

// The statistics' menu items of an open condominium with no vouchers.
class StatisticsMenu : public ::testing::Test {
protected:
    // One menu entry: its action object name, the mode the window must report and the list title
    // that must appear after building.
    struct Case {
        const char *item;
        int mode;
        QString title;
    };
    // Shared by two tests; both entries open the same form name in different modes.
    static inline const Case kItemised[] = {
        {"MNU602", TfrmTetJogcimStat::kItemised, "Tételes statisztika jogcímenként"},
        {"Bankitvezetsektteleskimutatsa1", TfrmTetJogcimStat::kTransfers, "Banki átvezetések tételesen"},
    };

    // Declared before `main`, so the condominium is constructed first and destroyed after the main
    // window.
    OpenCondominium c;
    TfrmMain main{NoBalanceDocuments()};

    void SetUp() override
    {
        // Runs before each test, so every test starts with the report forms registered and then
        // the menu built.
        RegisterReportForms();
        BuildMainMenu(main);
    }
};

TEST_F(StatisticsMenu, EveryStatisticsItemOpensTheOneWindowInItsMode)
{
    // Five menu items, modes 1 to 5, all expected to reuse the one "frmStatisztikak" window.
    const Case statistics[] = {
        {"MNU601", 1, "Összesített statisztika jogcímenként"},
        {"erhelttranzakciskltsgsszest1", 2, "Terhelt tranzakciós költség összesítő"},
        {"erheltksedelmikamatsszest1", 3, "Késedelmi kamatok"},
        {"Jogiktelezettsgek2", 4, "Terhelt jogi költség összesítő"},
        {"Fogyasztsfggktelezettsgeksszest1", 5, "Terhelt fogyasztásfüggő költség összesítő"},
    };
    TfrmStatisztikak *first = nullptr;
    int opened = 0;
    for (const Case &k : statistics) {
        auto *window = Open<TfrmStatisztikak>(main, k.item, "frmStatisztikak");
        ASSERT_NE(window, nullptr) << k.item;
        // Defaults are only checked on the first opening, because later openings must return the
        // same window.
        if (!first) {
            first = window;
            EXPECT_EQ(window->windowTitle(), "Statisztikák");
            EXPECT_EQ(window->DateEdit1->date(), QDate(2025, 12, 1)); // the month before today
            EXPECT_EQ(window->DateEdit2->date(), QDate(2025, 12, 31));
            EXPECT_EQ(window->cbxJogcimSzint->count(), 2);
            EXPECT_EQ(window->cbxJogcimSzint->itemText(1), "2 alábontási szint");
            EXPECT_EQ(window->cbxJogcimSzint->currentIndex(), 0);
        }
        EXPECT_EQ(window, first) << k.item << ": one window serves every mode";
        // The form tag must equal the number of openings so far, 1 up to 5, so each menu call on
        // the reused window counts.
        EXPECT_EQ(FormTag(window), ++opened);
        EXPECT_EQ(window->mode(), k.mode);
        // Clicking the build button fills and shows the list window held in `browse`.
        window->btnStatKeszit->click();
        EXPECT_TRUE(window->browse->isVisible()) << k.item;
        EXPECT_EQ(window->browse->lblListafej->text(), k.title);
        EXPECT_EQ(window->browse->mmoBrowseDet->toPlainText(), "Időszak: 2025.12.01.-2025.12.31.");
        // The spreadsheet header is the list title and the period line joined by a newline.
        EXPECT_EQ(window->browse->Utils->ExcelHeaderText, k.title + "\nIdőszak: 2025.12.01.-2025.12.31.");
    }
    // With no vouchers none of the statistics may show a warning; the join puts any that did
    // appear into the failure message.
    EXPECT_TRUE(c.boxes.texts().isEmpty()) << c.boxes.texts().join("; ").toStdString();
}

TEST_F(StatisticsMenu, ItemisedItemsOpenTheirWindowInItsMode)
{
    for (const Case &k : kItemised) {
        auto *window = Open<TfrmTetJogcimStat>(main, k.item, "frmTetJogcimStat");
        ASSERT_NE(window, nullptr) << k.item;
        EXPECT_EQ(window->mode(), k.mode);
        EXPECT_EQ(window->DateEdit1->date(), QDate(2025, 12, 1));
        window->btnStatKeszit->click();
        EXPECT_EQ(window->browse->lblListafej->text(), k.title);
        // The print title (`qrldbCim`) carries the same text as the list heading.
        EXPECT_EQ(window->browse->Utils->qrldbCim, k.title);
    }
}

// Closing frees the window with its list window; the transfers open a fresh one with their title.
TEST_F(StatisticsMenu, ClosingFreesTheItemisedWindowAndTheTransfersOpenAFreshOne)
{
    // Both itemised items are opened and built, so the window exists when it is looked up below.
    for (const Case &k : kItemised) {
        auto *window = Open<TfrmTetJogcimStat>(main, k.item, "frmTetJogcimStat");
        ASSERT_NE(window, nullptr) << k.item;
        window->btnStatKeszit->click();
    }
    // A QPointer turns null once its widget is deleted, which lets the test see that closing
    // really freed the window.
    QPointer<QWidget> closed = TfrmMain::FindForm("frmTetJogcimStat");
    ASSERT_FALSE(closed.isNull());
    closed->close();
    // Delivers pending deleteLater deletions at once, since no event loop runs in the test;
    // without it `closed` would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    auto *transfers = Open<TfrmTetJogcimStat>(main, "Bankitvezetsektteleskimutatsa1", "frmTetJogcimStat");
    ASSERT_NE(transfers, nullptr);
    // The window title ("Banki átvezetések") differs from the list title used in kItemised.
    EXPECT_EQ(transfers->windowTitle(), "Banki átvezetések");
    // Tag 1 shows that this is a newly created window, not the freed one brought back.
    EXPECT_EQ(FormTag(transfers), 1);
}

TEST(StatisticsWindows, TitleStatisticsTwiceGiveTheSameListAndWarning)
{
    OpenCondominium c;
    Vouchers(c);
    // Title 4 (30000) and title 66 (99999.40) come in on the bank statement. Title 94 (100000)
    // goes out on the cash voucher, and title 94 on header 3 is cancelled.
    Item(c, 1, 4, "2025-12-10", "30000", 1);
    Item(c, 1, 66, "2025-12-15", "99999.40", 1);
    Item(c, 2, 94, "2025-12-31", "100000", -1);
    Item(c, 3, 94, "2025-12-20", "555", -1); // cancelled voucher
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    auto *window = Open<TfrmStatisztikak>(main, "MNU601", "frmStatisztikak");
    ASSERT_NE(window, nullptr);

    // Leading spaces show the title level. The income total 30000 + 99999.4 gives 129999.4, and
    // the 555 of the cancelled voucher appears nowhere.
    const QStringList expected = {
        "  Bevételek||fejlecsor", "    Közös költség bevételek|30000|", "    Pénzeszközök átvezetése|99999.4|",
        "  Bevételek összesen|129999.4|fsBold,SumLine,TopLine", "||", "  Kiadások||fejlecsor", "    Pénzeszközök átvezetése|100000|",
        "  Kiadások összesen|100000|fsBold,SumLine,TopLine", "||"};
    // Building twice must give the same list and add one more warning each time, so the box count
    // equals the run number.
    for (int run = 1; run <= 2; ++run) {
        window->btnStatKeszit->click();
        EXPECT_EQ(ListRows(*window->browse), expected) << "run " << run;
        EXPECT_EQ(c.boxes.texts().size(), run);
        EXPECT_EQ(c.boxes.texts().value(run - 1), kUnbalanced.arg(1));
    }
    EXPECT_EQ(window->browse->Utils->mtTemp.column(0).Caption, "Jogcím");

    // The second level breaks the titles down.
    window->cbxJogcimSzint->setCurrentIndex(1);
    // At the second level a deeper row (six spaces) names title 66's subheading with its amount.
    window->btnStatKeszit->click();
    EXPECT_TRUE(ListRows(*window->browse).contains("      Készpénz befizetése bankba|99999.4|"));

    // The list prints to PDF and exports to a spreadsheet.
    TfrmFrmUtils *utils = window->browse->Utils;
    QTemporaryDir dir;
    ASSERT_TRUE(utils->SavePrintPdf(dir.filePath("lista.pdf")));
    QProcess pdftotext;
    // Runs the external pdftotext tool with -layout and writes the text to stdout ("-") so it can
    // be searched.
    pdftotext.start("pdftotext", {"-layout", dir.filePath("lista.pdf"), "-"});
    pdftotext.waitForFinished();
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Összesített statisztika jogcímenként"));
    EXPECT_TRUE(printed.contains("Időszak: 2025.12.01.-2025.12.31."));
    // In the printed text the amount is grouped by thousands with a space.
    EXPECT_TRUE(printed.contains("99 999")) << printed.toStdString();
    utils->exportFolder = dir.path();
    QString exported;
    // Replaces the document opener so the export only records the file path and opens nothing;
    // returning true reports success.
    utils->openDocument = [&](const QString &file) {
        exported = file;
        return true;
    };
    window->browse->btnExcel->click();
    // An empty path gives size 0, so this also fails if the export never reached the opener.
    EXPECT_GT(QFileInfo(exported).size(), 0);
}

TEST(StatisticsWindows, ItemisedStatisticsAndBankTransfers)
{
    OpenCondominium c;
    Vouchers(c);
    // 50 000 from the bank to the cash desk, booked on both; a cancelled transfer on the cash desk.
    Item(c, 1, 94, "2025-12-05", "50000", -1, "Átvezetés a pénztárba a decemberi kifizetésekre");
    // The cash voucher (header 2) gets +50000 under title 93, matching the bank's -50000 under
    // title 94 on the same day; header 3's 700 is cancelled.
    Item(c, 2, 93, "2025-12-05", "50000", 1, "Átvezetés bankból");
    Item(c, 3, 93, "2025-12-06", "700", 1, "Átvezetés bankból");
    Item(c, 1, 4, "2025-12-10", "30000", 1, "közös költség");
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);

    auto *window = Open<TfrmTetJogcimStat>(main, "MNU602", "frmTetJogcimStat");
    ASSERT_NE(window, nullptr);
    // The itemised list groups items under title headings with subtotals. Its expected rows show
    // texts cut to 30 characters, with B-1 and E-1 numbers, dates and partner per item.
    window->btnStatKeszit->click();
    // Texts are cut to the column's 30 characters.
    EXPECT_EQ(ListRows(*window->browse),
              QStringList({"Bevételek||||||fejlecsor,BottLine", "Közös költség bevételek||||||fejlecsor,BottLine",
                           "közös költség|B-1|E-1|2025.12.10.|Vízmű|30000|",
                           "Közös költség banki utalás öss|||||30000|fsBold,SumLine,TopLine", "||||||",
                           "Közös költség bevételek összes|||||30000|fsBold,SumLine,TopLine", "||||||",
                           "Pénzeszközök átvezetése||||||fejlecsor,BottLine",
                           "Átvezetés bankból|P-1||2025.12.05.|Vízmű|50000|",
                           "Átvezetés másik számláról össz|||||50000|fsBold,SumLine,TopLine", "||||||",
                           "Pénzeszközök átvezetése összes|||||50000|fsBold,SumLine,TopLine", "||||||",
                           "Bevételek összesen|||||80000|fsBold,SumLine,TopLine", "||||||",
                           "Kiadások||||||fejlecsor,BottLine", "Pénzeszközök átvezetése||||||fejlecsor,BottLine",
                           "Átvezetés a pénztárba a decemb|B-1|E-1|2025.12.05.|Vízmű|50000|",
                           "Átvezetés másik számlára össze|||||50000|fsBold,SumLine,TopLine", "||||||",
                           "Pénzeszközök átvezetése összes|||||50000|fsBold,SumLine,TopLine", "||||||",
                           "Kiadások összesen|||||50000|fsBold,SumLine,TopLine", "||||||"}));
    // The first column's grid width must be 180.
    EXPECT_EQ(window->browse->GridWidths().value(0), 180);
    EXPECT_TRUE(c.boxes.texts().isEmpty());

    window = Open<TfrmTetJogcimStat>(main, "Bankitvezetsektteleskimutatsa1", "frmTetJogcimStat");
    ASSERT_NE(window, nullptr);
    // Each transfer is one row. The bank side (B-1) has 50000 in the first amount column and 0 in
    // the second, and the cash side (P-1) is the reverse. Equal totals mean no warning.
    const QStringList transfers = {"Banki átvezetések||||||fsBold,SumLine,TopLine,BottLine",
                                   "|B-1|2025.12.05.|Vízmű|50000|0|", "|P-1|2025.12.05.|Vízmű|0|50000|",
                                   "||||||", "Összesen||||50000|50000|fsBold,SumLine,TopLine,BottLine"};
    for (int run = 1; run <= 2; ++run) {
        window->btnStatKeszit->click();
        EXPECT_EQ(ListRows(*window->browse), transfers) << "run " << run;
    }
    // Column 4 is the outgoing-transfer column.
    EXPECT_EQ(window->browse->Utils->mtTemp.column(4).Caption, "Átvezetés másik számlára");
    EXPECT_TRUE(c.boxes.texts().isEmpty());

    // One side only: both lists warn with the difference.
    c.estate.exec("DELETE FROM pforgtet WHERE pforgtet_pforgfej_id=2");
    window->btnStatKeszit->click();
    EXPECT_EQ(c.boxes.texts(), QStringList{kUnbalanced.arg(50000)});
    EXPECT_EQ(ListRows(*window->browse).last(), "Összesen||||50000|0|fsBold,SumLine,TopLine,BottLine");
    // Reopening in itemised mode and building adds a second box with the same difference, shown by
    // `value(1)`.
    window = Open<TfrmTetJogcimStat>(main, "MNU602", "frmTetJogcimStat");
    window->btnStatKeszit->click();
    EXPECT_EQ(c.boxes.texts().value(1), kUnbalanced.arg(50000));
}

TEST(StatisticsWindows, LateInterestChargedToTheUnits)
{
    OpenCondominium c;
    // Interest is enabled, with the common expense due on day 10 and a 30-day moratorium. Due days
    // are not moved to workdays.
    c.dm->estateSettings.calculateLateInterest = true;
    c.dm->estateSettings.commonExpenseDay = 10;
    c.dm->estateSettings.commonExpenseMoratorium = 30;
    c.dm->estateSettings.fitToWorkdays = false;
    // 36.5 % a year is 0.1 % a day. A/1 owes 10 000 a month and pays January ten days late
    // (100, booked on 29 February, which itself earns 1 by 31 March); A/2 owes January only and
    // pays it twenty days late (200, which earns 6.20 by 31 March). The total rounds each
    // unit's sum to whole forints. A deleted unit's interest never shows.
    for (const char *table : {"kamat", "albetetek", "tulajkktg", "tulajkktg_tetel", "pforgtet"})
        c.estate.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // A single open-ended rate of 36.5 % from 2024-01-01.
    c.estate.exec("INSERT INTO kamat (Datumtol, Datumig, Kamat) VALUES ('2024-01-01', NULL, 36.5)");
    // A/3 is marked deleted and has an obligation, yet no A/3 row is expected.
    c.estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_torolve) VALUES (1, 'A/1', NULL),"
                  " (2, 'A/2', NULL), (3, 'A/3', '2024-06-01')");
    // A/2's obligation ends on 2024-01-31, so it owes January only.
    c.estate.exec("INSERT INTO tulajkktg (id, tulajkktg_albetet_id, dattol, datig) VALUES (1, 1, '2024-01-01', NULL),"
                  " (2, 2, '2024-01-01', '2024-01-31'), (3, 3, '2024-01-01', NULL)");
    c.estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES"
                  " (1, 1, 10000), (2, 1, 10000), (3, 1, 10000)");
    c.estate.exec("INSERT INTO pforgtet (pforgtet_albetet_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo,"
                  " pforgtet_jogcim_id) VALUES (1, '2024-02-19', 10000, 1, 4), (1, '2024-03-10', 10000, 1, 4),"
                  " (1, '2024-03-11', 10000, 1, 4), (2, '2024-02-29', 10000, 1, 4)");
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    auto *window = Open<TfrmStatisztikak>(main, "erheltksedelmikamatsszest1", "frmStatisztikak");
    ASSERT_NE(window, nullptr);
    window->DateEdit1->setDate(QDate(2024, 1, 1));
    window->DateEdit2->setDate(QDate(2024, 3, 31));

    // Level 1 shows only the heading and total; level 2 adds a row per unit. The total 307 is 101
    // plus 206, with 206.2 rounded to whole forints.
    const struct {
        int level;
        QStringList rows;
    } cases[] = {
        {1, {"Terhelt késedelmi kamatok||fejlecsor", "Terhelt késedelmi kamatok összesen|307|fsBold,SumLine,TopLine,BottLine"}},
        {2,
         {"Terhelt késedelmi kamatok||fejlecsor", "    Terhelt késedelmi kamatok albetétenként||fejlecsor",
          "        A/1|101|", "        A/2|206.2|",
          "Terhelt késedelmi kamatok összesen|307|fsBold,SumLine,TopLine,BottLine"}},
    };
    for (const auto &k : cases) {
        // The combo index is the level minus one.
        window->cbxJogcimSzint->setCurrentIndex(k.level - 1);
        window->btnStatKeszit->click();
        EXPECT_EQ(ListRows(*window->browse), k.rows) << "level " << k.level;
        EXPECT_EQ(window->browse->lblListafej->text(), "Késedelmi kamatok");
        EXPECT_EQ(window->browse->mmoBrowseDet->toPlainText(), "Időszak: 2024.01.01.-2024.03.31.");
    }
    EXPECT_TRUE(c.boxes.texts().isEmpty());
}
