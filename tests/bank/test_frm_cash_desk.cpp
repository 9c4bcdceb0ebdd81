#include "bank/CashVouchers.h"
#include "bank/ui/BankForms.h"
#include "bank/ui/frmPenztarnaplo.h"
#include "bank/ui/frmPtBizonylat.h"
#include "bank/ui/frmPtBszkeres.h"
#include "core/ui/MainMenu.h"
#include "core/ui/ReportPrinter.h"
#include "core/platform/CurrentUser.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmMain.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrinterDialogAnswer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenuBar>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr qint64 kCashDesk = 2;      // the seeded cash account, short identifier "2"
constexpr qint64 kExpenseTitle = 16; // under the expense tree

// Closes the next print preview, keeping its title (the printed document's).
std::shared_ptr<QString> ClosePreview()
{
    auto title = std::make_shared<QString>();
    WhenModal<QPrintPreviewDialog>([title](QPrintPreviewDialog &preview) {
        *title = preview.windowTitle();
        preview.reject();
    });
    return title;
}

struct CashDesk : OpenCondominium {
    TfrmMain main{NoBalanceDocuments()};
    qint64 cashier = -1;

    CashDesk()
    {
        RegisterBankForms();
        BuildMainMenu(main);
        estate.clock().set(QDateTime(QDate(2026, 2, 10), QTime(9, 0)));
        estate.exec("UPDATE penzeszkozok SET penzeszkoz_nyito=1000 WHERE penzeszkoz_id=2");
        estate.exec("INSERT INTO partner (partner_nev, partner_tip_id) VALUES ('Pénztáros Panni', 2)");
        cashier = db::Scalar(estate.db(), "SELECT MAX(partner_id) FROM partner").toLongLong();
    }

    // A voucher of one line per amount, as the cash desk writes it.
    void voucher(const char *kind, const char *number, QDate date, QList<const char *> amounts)
    {
        db::Exec(estate.db(),
                 "INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, pforgfej_partner_id, "
                 "pforgfej_tdatum) VALUES (?, ?, ?, ?, ?)",
                 {kCashDesk, kind, number, cashier, date});
        const qint64 id = db::Scalar(estate.db(), "SELECT MAX(pforgfej_id) FROM pforgfej").toLongLong();
        for (const char *amount : amounts)
            db::Exec(estate.db(),
                     "INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_partner_id, pforgtet_datum, pforgtet_osszeg, "
                     "pforgtet_szorzo, pforgtet_megjegyzes) VALUES (?, ?, ?, ?, ?, 'sor')",
                     {id, cashier, date, amount, QString::fromLatin1(kind) == "L" ? 1 : -1});
    }

    template <typename T>
    T *open(const char *component, const char *name)
    {
        QAction *item = main.suiMainMenu1->findChild<QAction *>(component);
        EXPECT_TRUE(item && item->isEnabled()) << component;
        if (!item)
            return nullptr;
        item->trigger();
        return qobject_cast<T *>(TfrmMain::FindForm(name));
    }
};

QStringList Panels(const TfrmPenztarnaplo &window)
{
    QStringList texts;
    for (const QLabel *panel : window.panels)
        texts << panel->text();
    return texts;
}

} // namespace

TEST(frmPenztarnaplo, CollectsFiltersAndPrintsTheJournal)
{
    CashDesk c;
    c.voucher("L", "/2/L/000001", QDate(2025, 12, 31), {"250"}); // before the period
    c.voucher("K", "/2/K/000001", QDate(2025, 12, 30), {"250"}); // before the period
    c.voucher("L", "/2/L/000002", QDate(2026, 1, 1), {"500"});
    c.voucher("L", "/2/L/000003", QDate(2026, 1, 10), {"300"});
    c.voucher("K", "/2/K/000002", QDate(2026, 1, 31), {"200"});
    c.voucher("L", "/2/L/000004", QDate(2026, 2, 1), {"9000"}); // after the period

    auto *window = c.open<TfrmPenztarnaplo>("MNU403", "frmPenztarnaplo");
    ASSERT_NE(window, nullptr);
    QPointer<TfrmPenztarnaplo> guard(window);
    EXPECT_EQ(window->cbxPenztar->currentData().toLongLong(), kCashDesk);
    EXPECT_EQ(window->dateTol->date(), QDate(2026, 1, 1)); // the previous month
    EXPECT_EQ(window->dateIg->date(), QDate(2026, 1, 31));
    EXPECT_LE(window->width(), kLargestWindowSize.width());
    EXPECT_GE(window->DBGrid1->viewport()->height(), 8 * window->DBGrid1->verticalHeader()->defaultSectionSize());

    window->btnLegyujt->click();
    ASSERT_EQ(window->rows->rowCount(), 3);
    EXPECT_EQ(window->rows->item(0, 0)->text(), "/2/L/000002");
    EXPECT_EQ(window->rows->item(2, 4)->text(), "200");
    EXPECT_EQ(Panels(*window), QStringList({"Nyitó: 1 000 Ft", "Bevétel: 800 Ft", "Kiadás: 200 Ft", "Egyenleg: 600 Ft",
                                            "Záró: 1 600 Ft", "Tételszám: 3 db"}));
    // The report runs the balance line by line from the opening.
    const QString text = PdfText(window->reportDocument());
    EXPECT_TRUE(text.contains(QRegularExpression("500\\s+0\\s+1 500"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("300\\s+0\\s+1 800"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("0\\s+200\\s+1 600"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Tisza utca 5.")) << text.toStdString();
    const auto title = ClosePreview();
    window->btnPrint->click();
    EXPECT_EQ(*title, "Pénztárjelentés");

    // Income vouchers only: no expense, the closing balance adds the period's income.
    window->rbBevetel->setChecked(true);
    window->btnLegyujt->click();
    EXPECT_EQ(window->rows->rowCount(), 2);
    EXPECT_EQ(Panels(*window).mid(2, 4), QStringList({"Kiadás: 0 Ft", "Egyenleg: 800 Ft", "Záró: 1 800 Ft", "Tételszám: 2 db"}));

    // Every click opens another journal; closing frees it.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// The cash voucher window opened from the menu, with the default cashier and expense voucher
// /2/K/000001 of 100 recorded on 2026.01.05. The printer dialog is answered and counted.
class frmPtBizonylatFromMenu : public ::testing::Test {
protected:
    CashDesk c;
    PrinterDialogAnswer printer;
    TfrmPtBizonylat *window = nullptr;

    void SetUp() override
    {
        StoreDefaultCashier(c.estate.db(), c.cashier);
        c.voucher("K", "/2/K/000001", QDate(2026, 1, 5), {"100"});
        window = c.open<TfrmPtBizonylat>("MNU401", "frmPtBizonylat");
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (window)
            window->close();
    }

    // Records expense voucher /2/K/000002 of 1 250 through the window; the title of the preview
    // its recording printed.
    QString recordExpense()
    {
        window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(kExpenseTitle));
        window->txtOsszeg->setText("1 250");
        window->btnUjSor->click();
        const auto title = ClosePreview();
        window->btnRogzit->click();
        return *title;
    }

    // Loads the voucher of that number through the search dialog. True when the dialog came.
    bool loadBySearch(const char *number)
    {
        bool came = false;
        WhenModal<TfrmPtBszkeres>([&](TfrmPtBszkeres &dialog) {
            came = true;
            dialog.txtKeres->setText(QString::fromLatin1(number));
            dialog.btnKeresOK->click();
        });
        window->btnSzlszKeres->click();
        return came;
    }
};

// Recording prints the new voucher.
TEST_F(frmPtBizonylatFromMenu, RecordingPrintsTheNewVoucher)
{
    EXPECT_LE(window->height(), kLargestWindowSize.height());
    EXPECT_GE(window->dbgPtTetel->viewport()->height(), 8 * window->dbgPtTetel->verticalHeader()->defaultSectionSize());
    EXPECT_EQ(recordExpense(), "Kiadási pénztárbizonylat");
    EXPECT_EQ(printer.asked, 1); // the printer dialog comes first, then the preview
    EXPECT_EQ(db::Scalar(c.estate.db(), "SELECT COUNT(*) FROM pforgfej").toInt(), 2);
}

// The search lists the highest number first; a part of a number finds the first match.
TEST_F(frmPtBizonylatFromMenu, SearchListsTheHighestNumberFirstAndLoadsTheChosenVoucher)
{
    recordExpense();
    WhenModal<TfrmPtBszkeres>([](TfrmPtBszkeres &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Pénztárbizonylat keresése");
        EXPECT_GE(dialog.DBGrid1->viewport()->height(), 8 * dialog.DBGrid1->verticalHeader()->defaultSectionSize());
        ASSERT_EQ(dialog.rows->rowCount(), 2);
        EXPECT_EQ(dialog.rows->item(0, 0)->text(), "/2/K/000002");
        dialog.titleClick(1); // by date, ascending: the older voucher first
        EXPECT_EQ(dialog.rows->item(0, 0)->text(), "/2/K/000001");
        dialog.titleClick(0);
        dialog.txtKeres->setText("/2/K/0000");
        EXPECT_EQ(dialog.DBGrid1->currentIndex().row(), 0);
        dialog.txtKeres->setText("/2/K/000002");
        EXPECT_EQ(dialog.rows->item(dialog.DBGrid1->currentIndex().row(), 0)->text(), "/2/K/000002");
        dialog.btnKeresOK->click();
    });
    window->btnSzlszKeres->click();
    EXPECT_EQ(window->txtSzlsz->text(), "/2/K/000002");
    ASSERT_EQ(window->lines().size(), 1);
    EXPECT_TRUE(window->btnSzlaPrint->isEnabled());
}

// The printed voucher names the cashier and, under the caption of the cashier's box, the user
// who prints it; a cancelled printer dialog opens no preview. The printer dialog was asked once
// already when the voucher was recorded.
TEST_F(frmPtBizonylatFromMenu, LoadedVoucherPrintsWithTheCashierAndThePrintingUser)
{
    recordExpense();
    ASSERT_TRUE(loadBySearch("/2/K/000002"));
    ASSERT_EQ(window->txtSzlsz->text(), "/2/K/000002");
    // The user is known also to a program started without USER and LOGNAME.
    const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME");
    qunsetenv("USER");
    qunsetenv("LOGNAME");
    const QString text = PdfText(*window->voucherDocument(window->txtFejid->text().toLongLong()));
    qputenv("USER", user);
    qputenv("LOGNAME", logname);
    for (const char *expected : {"Bsz: /2/K/000002", "Pénztáros Panni", "1 250 Ft", "Tisza utca 5."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    ASSERT_FALSE(CurrentUserName().isEmpty());
    EXPECT_TRUE(text.contains(QRegularExpression("Pénztáros:.*\\n\\s*" + QRegularExpression::escape(CurrentUserName()))))
        << text.toStdString(); // the user who prints it, under the caption of the cashier's box
    const auto title = ClosePreview();
    window->btnSzlaPrint->click();
    EXPECT_EQ(*title, "Kiadási pénztárbizonylat");
    printer.accept = false;
    window->btnSzlaPrint->click();
    EXPECT_EQ(printer.asked, 3);
    printer.accept = true;
}

// The storno prints the voucher as cancelled.
TEST_F(frmPtBizonylatFromMenu, StornoPrintsTheVoucherAsCancelled)
{
    recordExpense();
    ASSERT_TRUE(loadBySearch("/2/K/000002"));
    c.boxes.answer(DlgButton::Yes);
    const auto title = ClosePreview();
    window->btnStorno->click();
    EXPECT_EQ(*title, "Kiadási pénztárbizonylat - SZTORNÓ");
}
