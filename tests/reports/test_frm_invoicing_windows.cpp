/*
 * Opens the invoicing windows through the main menu, as a user would, and checks simplified
 * invoice entry, the invoice statistics list and the two partner account reports against a scratch
 * condominium. `OpenFromMenu` triggers a menu action and then finds the opened window by its form
 * name. Report forms must therefore be registered and the menu built before it is called. The
 * simplified entry fixture builds rows through the editor fields; tests then read the window's row
 * list, totals and the stored szamla rows. The report tests read the browse window's table through
 * `Column` and check its print and spreadsheet output.
 */
#include "core/ui/MainMenu.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/frmMain.h"
#include "reports/ui/ReportForms.h"
#include "reports/ui/frmEgyszSzamla.h"
#include "reports/ui/frmFolyoszla.h"
#include "reports/ui/frmFolyoszlaOssz.h"
#include "reports/ui/frmSzlaStat.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

template <typename T>
T *OpenFromMenu(TfrmMain &main, const char *component, const QString &name)
{
    QAction *item = main.suiMainMenu1->findChild<QAction *>(component);
    EXPECT_NE(item, nullptr) << component;
    // Returning null lets the caller's ASSERT_NE stop the test instead of using a missing window.
    if (!item)
        return nullptr;
    item->setVisible(true); // the invoicing items are hidden until shown
    EXPECT_TRUE(item->isEnabled()) << component;
    // Triggering runs the item's slot. The form is then found by its registered name, and
    // qobject_cast gives null if a form of another type turns up.
    item->trigger();
    return qobject_cast<T *>(TfrmMain::FindForm(name));
}

void Type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // setText never emits textEdited, which the windows use to react to typing, for example by
    // dropping a picked partner's id, so the signal is raised by hand.
    emit edit->textEdited(text);
}

QStringList Column(const ListTable &table, const char *field)
{
    QStringList texts;
    const int column = table.columnOf(QString::fromLatin1(field));
    for (int r = 0; r < table.rowCount(); ++r)
        texts << (table.column(column).isNumber() ? (table.number(r, column) ? table.number(r, column)->toString() : QString())
                                                   : table.text(r, column));
    return texts;
}

QStringList Rows(const QSqlDatabase &db, const QString &sql)
{
    QStringList rows;
    // Only the first column of each row is kept; callers join the fields in SQL with CONCAT_WS to
    // compare whole rows.
    QSqlQuery q = db::Exec(db, sql);
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

} // namespace

// The simplified invoice entry opened from the menu of a condominium with two suppliers.
class frmEgyszSzamla : public ::testing::Test {
protected:
    OpenCondominium c;
    TfrmMain main{NoBalanceDocuments()};
    TfrmEgyszSzamla *w = nullptr;

    void SetUp() override
    {
        c.estate.seedPartners({{5, "Kovács Kft."}, {6, "Szabó Bt."}});
        RegisterReportForms();
        BuildMainMenu(main);
        // The window comes from the MNU201 item, so a change to the menu or the form registry
        // shows up here as a null window.
        w = OpenFromMenu<TfrmEgyszSzamla>(main, "MNU201", "frmEgyszSzamla");
        ASSERT_NE(w, nullptr);
    }

    // Fills name and id the way a picker would, with no signal. The gross goes through Type so
    // textEdited fires, and the row text is derived from `issuer`.
    void addRow(const char *partner, qint64 id, const char *issuer, const char *gross, const char *vat)
    {
        w->txtPartnernev->setText(partner);
        w->txtPartnerid->setText(QString::number(id));
        w->txtEbsz->setText(issuer);
        Type(w->txtOsszeg, gross);
        w->cbxAfa->setCurrentIndex(w->cbxAfa->findText(vat));
        w->txtSzoveg->setText(QStringLiteral("Szöveg ") + issuer);
        w->btnUjSor->click();
    }

    // Two invoices by transfer to Kovács Kft. and one to Szabó Bt., due on 30 January.
    void addThreeRows()
    {
        w->datFizhat->setDate(QDate(2026, 1, 30));
        // Deadline and method are set once; the added-row test shows they stay across rows.
        w->cbxFizmod->setCurrentIndex(w->cbxFizmod->findText("Utalás"));
        addRow("Kovács Kft.", 5, "K-1", "1270", "27 % ÁFA");
        addRow("Szabó Bt.", 6, "S-7", "1000", "27 % ÁFA");
        addRow("Kovács Kft.", 5, "K-2", "500", "0 % ÁFA");
    }

    // Moving the grid's current index is what brings that row into the editor.
    void selectRow(int row) { w->suiDBGrid1->setCurrentIndex(w->suiDBGrid1->model()->index(row, 0)); }
};

TEST_F(frmEgyszSzamla, OpensFromTheMenuWithItsDefaults)
{
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Egyszerűsített számlafelvitel");
    EXPECT_EQ(w->cbxAfa->currentText(), "0 % ÁFA");
    EXPECT_EQ(w->cbxFizmod->currentText(), "Készpénz");
    EXPECT_EQ(w->cbxFizmod->count(), 4); // deleted methods are offered too
}

// Each refusal, in order; nothing joins the list.
TEST_F(frmEgyszSzamla, RefusesARowWithoutPartnerAmountOrNumber)
{
    // Each click after one missing field is supplied hits the next check, which gives the order
    // partner, amount, number.
    Type(w->txtOsszeg, "0");
    w->btnUjSor->click();
    w->txtPartnernev->setText("Kovács Kft.");
    w->txtPartnerid->setText("5");
    w->btnUjSor->click();
    Type(w->txtOsszeg, "1270");
    w->btnUjSor->click();
    EXPECT_EQ(c.boxes.texts(), QStringList({"Nincs partner kiválasztva!", "Nincs összeg megadva!",
                                            "Kérem az eredeti számlaszámot megadni!"}));
    // The refusals are plain messages, not questions.
    EXPECT_EQ(c.boxes.shown().last().style, MessageRequest::Style::Plain);
    EXPECT_TRUE(w->rows().isEmpty());
}

TEST_F(frmEgyszSzamla, NameTypedOverThePickedPartnerDropsItsId)
{
    w->txtPartnernev->setText("Kovács Kft.");
    w->txtPartnerid->setText("5");
    Type(w->txtOsszeg, "1270");
    // Typing the name raises textEdited, which clears the picked id, so the click is refused for a
    // missing partner even though an id had been set.
    Type(w->txtPartnernev, "Valaki más");
    w->txtEbsz->setText("K-1");
    w->btnUjSor->click();
    EXPECT_EQ(c.boxes.texts().last(), "Nincs partner kiválasztva!");
    EXPECT_TRUE(w->rows().isEmpty());
}

// The fields are emptied, the default VAT code comes back, deadline and method stay; the
// rows add up.
TEST_F(frmEgyszSzamla, AddedRowEmptiesTheEditorAndTheRowsAddUp)
{
    w->datFizhat->setDate(QDate(2026, 1, 30));
    w->cbxFizmod->setCurrentIndex(w->cbxFizmod->findText("Utalás"));
    addRow("Kovács Kft.", 5, "K-1", "1270", "27 % ÁFA");
    EXPECT_EQ(w->txtEbsz->text(), "");
    EXPECT_EQ(w->txtPartnerid->text(), "");
    EXPECT_EQ(w->cbxAfa->currentText(), "0 % ÁFA");
    EXPECT_EQ(w->cbxFizmod->currentText(), "Utalás");
    addRow("Szabó Bt.", 6, "S-7", "1000", "27 % ÁFA");
    addRow("Kovács Kft.", 5, "K-2", "500", "0 % ÁFA");
    // 1270 + 1000 + 500 = 2770.00 over three rows.
    EXPECT_EQ(w->txtTetelszam->text(), "3");
    EXPECT_EQ(w->txtOsszesen->text(), "2770.00");
}

// Selecting a row brings it into the editor; changing the method there does not change the
// row until the row is overwritten.
TEST_F(frmEgyszSzamla, SelectedRowComesIntoTheEditorAndIsOverwritten)
{
    addThreeRows();
    selectRow(1);
    EXPECT_EQ(w->txtEbsz->text(), "S-7");
    EXPECT_EQ(w->txtPartnerid->text(), "6");
    EXPECT_EQ(w->cbxAfa->currentText(), "27 % ÁFA");
    w->cbxFizmod->setCurrentIndex(w->cbxFizmod->findText("Készpénz"));
    // The method changed in the editor reaches the row only when btnProdMod overwrites it.
    EXPECT_EQ(w->rows()[1].paymentMethodName, "Utalás");
    Type(w->txtOsszeg, "1001");
    w->btnProdMod->click();
    EXPECT_EQ(w->rows().size(), 3);
    EXPECT_EQ(w->rows()[1].gross, Decimal(1001));
    EXPECT_EQ(w->rows()[1].paymentMethodName, "Készpénz");
    // Replacing 1000 with 1001 raises the total to 2771.00.
    EXPECT_EQ(w->txtOsszesen->text(), "2771.00");
}

// "Mégse" and "Bezár" ask before dropping the rows; "Nem" keeps them.
TEST_F(frmEgyszSzamla, CancelAndCloseAskBeforeDroppingTheRows)
{
    addThreeRows();
    // Each question consumes one queued answer, so a No is queued before each click.
    c.boxes.answer(DlgButton::No);
    w->btnCancel->click();
    EXPECT_EQ(c.boxes.texts(), QStringList({"Rögzítetlen tételei vannak, biztosan törölni szeretné?"}));
    EXPECT_EQ(w->rows().size(), 3);
    c.boxes.answer(DlgButton::No);
    w->btnClose->click();
    EXPECT_EQ(c.boxes.texts().last(), "Rögzítetlen tételei vannak, biztosan ki szeretne lépni?");
    EXPECT_TRUE(w->isVisible());
}

// Posting stores the rows as they stand, empties the list and asks nothing; closing then asks
// nothing either.
TEST_F(frmEgyszSzamla, PostingStoresTheRowsAndEmptiesTheList)
{
    addThreeRows();
    selectRow(1);
    w->cbxFizmod->setCurrentIndex(w->cbxFizmod->findText("Készpénz"));
    Type(w->txtOsszeg, "1001");
    w->btnProdMod->click();
    w->btnRogzit->click();
    // Posting raises no message at all.
    EXPECT_TRUE(c.boxes.texts().isEmpty());
    EXPECT_TRUE(w->rows().isEmpty());
    EXPECT_EQ(w->txtTetelszam->text(), "0");
    // Rows are numbered in insertion order. The transfer rows store method id 2 and the row
    // changed to cash stores 1. All three share one recording date and carry the process's uid.
    EXPECT_EQ(Rows(c.estate.db(), "SELECT CONCAT_WS('|', szamla_szlsz, szamla_ebsz, szamla_fizmod_id, szamla_brutto_ertek, "
                                  "szamla_rdatum, szamla_user_id) FROM szamla ORDER BY szamla_id"),
              QStringList({"/B/000001|K-1|2|1270.00|2026-01-15|" + QString::number(getuid()),
                           "/B/000002|S-7|1|1001.00|2026-01-15|" + QString::number(getuid()),
                           "/B/000003|K-2|2|500.00|2026-01-15|" + QString::number(getuid())}));

    // The QPointer turns null if closing deletes the window, so the last check accepts a deleted
    // or a hidden window.
    QPointer<TfrmEgyszSzamla> window(w);
    w->btnClose->click();
    EXPECT_TRUE(c.boxes.texts().isEmpty());
    EXPECT_TRUE(!window || !window->isVisible());
}

TEST(frmSzlaStat, ListsInvoicesOfAMethodInTheListWindow)
{
    OpenCondominium c;
    c.estate.seedPartners({{5, "Kovács Kft."}});
    // Only /C/000002 passes every filter below: /C/000001 has method 1, /B/000001 is incoming, and
    // /C/000003 falls after the default range.
    c.estate.exec("INSERT INTO szamla (szamla_szlsz, szamla_tipus, szamla_partner_id, szamla_rdatum, szamla_fizmod_id, "
                  "szamla_netto_ertek, szamla_afa_ertek, szamla_brutto_ertek) VALUES "
                  "('/C/000001','C',5,'2026-01-02',1,1000,270,1270), ('/C/000002','C',5,'2026-01-31',2,100,27,127), "
                  "('/B/000001','B',5,'2026-01-10',2,50,0,50), ('/C/000003','C',5,'2026-02-01',2,9,0,9)");
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    auto *w = OpenFromMenu<TfrmSzlaStat>(main, "MNU204", "frmSzlaStat");
    ASSERT_NE(w, nullptr);
    // The default range is the current month.
    EXPECT_EQ(w->DateEdit1->date(), QDate(2026, 1, 1));
    EXPECT_EQ(w->DateEdit2->date(), QDate(2026, 1, 31));
    EXPECT_TRUE(w->rbBejovo->isChecked());
    EXPECT_EQ(w->cbxFizmod->count(), 3); // the deleted method is not offered

    w->rbKimeno->setChecked(true);
    w->cbxFizmodszur->setChecked(true);
    w->cbxFizmod->setCurrentIndex(w->cbxFizmod->findText("Utalás"));
    w->btnStatKeszit->click();
    ASSERT_TRUE(w->browse->isVisible());
    const ListTable &table = w->browse->Utils->mtTemp;
    EXPECT_EQ(table.columnCount(), 10);
    // The single match is followed by the totals row, whose gross equals that invoice's 127.
    EXPECT_EQ(Column(table, "szamla_szlsz"), QStringList({"/C/000002", "Összesen:"}));
    EXPECT_EQ(Column(table, "szamla_brutto_ertek"), QStringList({"127", "127"}));
    EXPECT_EQ(w->browse->lblListafej->text(), "Számla statisztika");
    EXPECT_EQ(w->browse->mmoBrowseDet->toPlainText(),
              "Időszak: 2026.01.01.-2026.01.31.\nSzámla típus: Kimenő számlák\nFizetési mód: Utalás");

    QTemporaryDir dir;
    // The print is saved as PDF and turned back into text by the pdftotext program, which must be
    // on the path.
    ASSERT_TRUE(w->browse->Utils->SavePrintPdf(dir.filePath("stat.pdf")));
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", dir.filePath("stat.pdf"), "-"});
    pdftotext.waitForFinished();
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Számla statisztika"));
    EXPECT_TRUE(printed.contains("/C/000002"));
    w->browse->Utils->exportFolder = dir.path();
    QString opened;
    // Replacing openDocument keeps the export from launching a viewer and captures the written
    // file's path; a non-empty file shows that the export wrote data.
    w->browse->Utils->openDocument = [&](const QString &file) {
        opened = file;
        return true;
    };
    w->browse->btnExcel->click();
    EXPECT_TRUE(QFileInfo(opened).size() > 0);
}

TEST(frmFolyoszlaOssz, SummaryFromTheMenuCarriesTheChosenItem)
{
    OpenCondominium c;
    c.estate.seedPartners({{5, "Kovács Kft."}});
    c.estate.exec("INSERT INTO szamla (szamla_szlsz, szamla_tipus, szamla_partner_id, szamla_fizhat, szamla_brutto_ertek) "
                  "VALUES ('/B/000001','B',5,'2026-01-10',1270)");
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    auto *w = OpenFromMenu<TfrmFolyoszlaOssz>(main, "MNU604", "frmFolyoszlaOssz");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->rgEgyenlegtip->button(0)->isChecked());
    // The third button selects overdue debts, which the detail text then names.
    w->rgEgyenlegtip->button(2)->setChecked(true);
    w->btnLegyujt->click();
    ASSERT_TRUE(w->browse->isVisible());
    EXPECT_EQ(w->browse->lblListafej->text(), "Összesített partner folyószámla");
    EXPECT_EQ(w->browse->mmoBrowseDet->toPlainText(), "Lejárt tartozások");
    EXPECT_EQ(Column(w->browse->Utils->mtTemp, "partner_nev"), QStringList({"Kovács Kft.", "Összesen egyenleg"}));
    // The single incoming invoice of 1270 appears as a debt of -1270, and the total row repeats
    // it.
    EXPECT_EQ(Column(w->browse->Utils->mtTemp, "osszegy_lej"), QStringList({"-1270", "-1270"}));
}

TEST(frmFolyoszla, TypedPartnerNameIsLookedUp)
{
    OpenCondominium c;
    c.estate.seedPartners({{5, "Kovács Kft."}, {6, "Szabó Bt."}});
    c.estate.exec("INSERT INTO szamla (szamla_szlsz, szamla_tipus, szamla_partner_id, szamla_fizhat, szamla_brutto_ertek) "
                  "VALUES ('/B/000001','B',5,'2026-01-10',1270), ('/B/000002','B',6,'2026-01-11',800)");
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    auto *w = OpenFromMenu<TfrmFolyoszla>(main, "MNU603", "frmFolyoszla");
    ASSERT_NE(w, nullptr);

    // A name matching no partner is refused with a message, and no list opens.
    Type(w->txtPartnerNev, "Senki");
    w->btnLegyujt->click();
    EXPECT_EQ(c.boxes.texts(), QStringList({"Nincs ilyen nevű partner: Senki"}));
    EXPECT_FALSE(w->browse->isVisible());

    // A name typed over a picked partner is that of another partner: the account follows the name.
    w->txtPartnerid->setText("5");
    Type(w->txtPartnerNev, "Szabó Bt.");
    w->btnLegyujt->click();
    ASSERT_TRUE(w->browse->isVisible());
    // The document column lists only the second partner's /B/000002, between two rows without a
    // document number; the first partner's invoice is absent.
    EXPECT_EQ(Column(w->browse->Utils->mtTemp, "iktato"), QStringList({"", "/B/000002", ""}));
    // The lookup also rewrites the id field to the partner found by name.
    EXPECT_EQ(w->txtPartnerid->text(), "6");
}
