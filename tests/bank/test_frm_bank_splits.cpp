#include "bank/ItemSplit.h"
#include "bank/StatementFileImport.h"
#include "bank/ui/BankForms.h"
#include "bank/ui/frmBankTetelBont.h"
#include "bank/ui/frmBankTetelCsoportBont.h"
#include "bank/ui/frmBankrogzit.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmPartner.h"
#include "core/ui/MainMenu.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmMain.h"
#include "tests/bank/StatementExpect.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/Amounts.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>

using namespace itemsplit;

namespace {

constexpr qint64 kIncomeTitle = 6;

QByteArray Camt053(const QByteArray &extra = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
           "<Id>12</Id><FrToDt><ToDtTm>2024-01-31T23:59:59</ToDtTm></FrToDt>"
           "<Acct><Id><Othr><Id>1177301612345678</Id></Othr></Id></Acct>"
           "<Ntry><Amt Ccy=\"HUF\">1500.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><ValDt><Dt>2024-01-08</Dt></ValDt></Ntry>"
           "<Ntry><Amt Ccy=\"HUF\">20000</Amt><CdtDbtInd>CRDT</CdtDbtInd><ValDt><Dt>2024-01-09</Dt></ValDt>" +
           extra + "</Ntry></Stmt></BkToCstmrStmt></Document>\n";
}

// A condominium with two owners of one unit each, the main menu and bank account 3 whose
// statement "12" is stored with one item and the fee it charged.
struct BankDesk : OpenCondominium {
    TfrmMain main{NoBalanceDocuments()};
    QTemporaryDir dir;

    BankDesk()
    {
        RegisterBankForms();
        BuildMainMenu(main);
        estate.clock().set(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
        estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES (3, 'Kiss Anna', 1), (5, 'Bodnár Béla', 1)");
        estate.seedUnits({{1, "A/1"}, {2, "A/2"}});
        estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_ervkezd) "
                    "VALUES (3, 1, '2020-01-01'), (5, 2, '2020-01-01')");
        estate.exec("UPDATE penzeszkozok SET penzeszkoz_szla = '11773016-12345678' WHERE penzeszkoz_id = 3");
        estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_ebsz, pforgfej_rdatum, "
                    "pforgfej_tdatum) VALUES (20, 3, 'B', '12', '2024-02-01', '2024-01-31')");
        estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo) "
                    "VALUES (20, '2024-01-05', 7, 1)");
        estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_osszeg, kozoskoltseg_kottipus, "
                    "kozoskoltseg_ref) VALUES (1, 150, 2, 20)");
    }

    TfrmBankrogzit *open()
    {
        main.suiMainMenu1->findChild<QAction *>("MNU301")->trigger();
        return qobject_cast<TfrmBankrogzit *>(TfrmMain::FindForm("frmBankrogzit"));
    }

    // Items, fees and dates of stored statement 20.
    QString stored() const
    {
        return db::Scalar(estate.db(), "SELECT CONCAT(COUNT(*), '/', (SELECT COUNT(*) FROM kozoskoltseg WHERE kozoskoltseg_ref = 20)) "
                                       "FROM pforgtet WHERE pforgtet_pforgfej_id = 20")
            .toString();
    }

    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
};

// Types an item into the statement window's editor and appends it.
void TypeItem(TfrmBankrogzit &window, const char *amount, qint64 title = kIncomeTitle)
{
    window.btnUritClick();
    window.cbxJogcim->setCurrentIndex(window.cbxJogcim->findData(title));
    window.rbBeerkezett->setChecked(true);
    window.txtOsszeg->setText(QString::fromLatin1(amount));
    window.txtTetelSzoveg->setText("Jóváírás");
    window.btnUjSor->click();
}

// Fills the split dialog's row editor: amount, partner (none when not positive), income title
// and account.
void FillSplitRow(TfrmBankTetelBont &split, const char *amount, qint64 partner, const char *name, const char *account)
{
    split.txtBontSorPartnerid->setText(partner > 0 ? QString::number(partner) : QString());
    split.txtBontSorPartnernev->setText(QString::fromUtf8(name));
    split.cbxBontSorJogcim->setCurrentIndex(split.cbxBontSorJogcim->findData(kIncomeTitle));
    split.txtBontSorOsszeg->setText(QString::fromLatin1(amount));
    split.txtBontSorBankszlsz->setText(QString::fromLatin1(account));
}

// Items of 1000 and 10000 typed in; the second is split alone, `inSplit` working the dialog.
// True when the dialog was there to work.
bool SplitTheSecondOfTwoItems(TfrmBankrogzit &window, const std::function<void(TfrmBankTetelBont &)> &inSplit)
{
    TypeItem(window, "1000");
    TypeItem(window, "10000");
    window.dbgTetelek->selectRow(1);
    bool worked = false;
    WhenModal<TfrmBankTetelBont>([&](TfrmBankTetelBont &split) {
        worked = true;
        inSplit(split);
    });
    window.ppmnuBontas->findChild<QAction *>("MenuItem1")->trigger();
    return worked;
}

void PressKeys(QWidget *target, const QKeySequence &keys)
{
    QKeyEvent press(QEvent::KeyPress, keys[0].key(), keys[0].keyboardModifiers());
    QApplication::sendEvent(target, &press);
}

} // namespace

// Big enough for eight item rows, yet within a small screen.
TEST(frmBankrogzit, FitsEightItemRowsWithinASmallScreen)
{
    BankDesk c;
    TfrmBankrogzit *window = c.open();
    ASSERT_NE(window, nullptr);
    EXPECT_LE(window->width(), kLargestWindowSize.width());
    EXPECT_LE(window->height(), kLargestWindowSize.height());
    EXPECT_GE(window->dbgTetelek->viewport()->height(), 8 * window->dbgTetelek->verticalHeader()->defaultSectionSize());
    window->close();
}

// The statement window of the bank desk with statement file "12" imported over the stored
// statement, the overwrite question answered yes.
class frmBankrogzitImportedOverStored : public ::testing::Test {
protected:
    BankDesk c;
    QPointer<TfrmBankrogzit> window;

    void SetUp() override
    {
        window = c.open();
        ASSERT_NE(window, nullptr);
        c.boxes.answer(DlgButton::Yes);
        window->ImportStatementFile(c.file("kivonat.xml", Camt053()));
    }
    void TearDown() override
    {
        if (window)
            window->close();
    }
};

// An import over the stored statement asks, but the stored one stays until posting.
TEST_F(frmBankrogzitImportedOverStored, AskedButTheStoredStatementStaysUntilPosting)
{
    EXPECT_EQ(c.boxes.texts(), QStringList{"Ez a bankkivonat már rögzítve lett felülírjuk?"});
    ASSERT_EQ(window->items().size(), 2);
    EXPECT_EQ(c.stored(), "1/1");
}

// Leaving the statement date does not touch the item date.
TEST_F(frmBankrogzitImportedOverStored, LeavingTheStatementDateKeepsTheItemDate)
{
    ASSERT_EQ(window->items().size(), 2);
    window->dbgTetelek->selectRow(0);
    EXPECT_EQ(window->dateUtal->date(), QDate(2024, 1, 8));
    emit window->dateKivonat->editingFinished();
    EXPECT_EQ(window->dateUtal->date(), QDate(2024, 1, 8));
    window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(16));
    window->btnProdMod->click();
    EXPECT_EQ(window->items()[0].date, QDate(2024, 1, 8));
}

// A refused posting shows the faulty item: with the first item given a title, the second is
// dated after the statement.
TEST_F(frmBankrogzitImportedOverStored, ARefusedPostingShowsTheFaultyItem)
{
    ASSERT_EQ(window->items().size(), 2);
    window->dbgTetelek->selectRow(0);
    window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(16));
    window->btnProdMod->click();
    c.boxes.clear();
    window->dateKivonat->setDate(QDate(2024, 1, 8));
    window->dbgTetelek->selectRow(0);
    window->btnRogzit->click();
    EXPECT_EQ(c.boxes.texts(), QStringList{"A tétel dátuma nem lehet későbbi mint a kivonat dátuma!"});
    EXPECT_EQ(window->dbgTetelek->currentIndex().row(), 1);
    EXPECT_EQ(window->dateUtal->date(), QDate(2024, 1, 9));
    EXPECT_EQ(window->focusWidget(), window->dateUtal);
    EXPECT_EQ(c.stored(), "1/1");
}

// Closing frees the window with its unposted import; the stored statement is intact.
TEST_F(frmBankrogzitImportedOverStored, ClosingFreesTheWindowWithItsUnpostedImport)
{
    ASSERT_EQ(window->items().size(), 2);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(c.stored(), "1/1");
    window = c.open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->items().isEmpty());
    EXPECT_TRUE(window->lines().isEmpty());
    EXPECT_EQ(window->txtBankBsz->text(), "");
}

// A file nested far too deep ends in the error box, not in a crash; nothing is lost.
TEST(frmBankrogzit, AFileNestedTooDeepEndsInTheErrorBox)
{
    BankDesk c;
    TfrmBankrogzit *window = c.open();
    ASSERT_NE(window, nullptr);
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<x>";
    for (int i = 0; i < 100000; ++i)
        deep += "</x>";
    window->ImportStatementFile(c.file("mely.xml", Camt053("<NtryDtls><TxDtls><RmtInf><Ustrd>" + deep + "</Ustrd></RmtInf></TxDtls></NtryDtls>")));
    EXPECT_EQ(c.boxes.texts(), QStringList{UnrecognisedStatementFileMessage()});
    EXPECT_TRUE(window->items().isEmpty());
    EXPECT_EQ(c.stored(), "1/1");
    window->close();
}

// The statement window of the bank desk, where each case splits the second of two items.
class frmBankrogzitSingleSplit : public ::testing::Test {
protected:
    BankDesk c;
    TfrmBankrogzit *window = nullptr;

    void SetUp() override
    {
        window = c.open();
        ASSERT_NE(window, nullptr);
    }
};

// The item being split is only shown; its copy button still works.
TEST_F(frmBankrogzitSingleSplit, ShowsTheItemBeingSplitOnly)
{
    EXPECT_TRUE(SplitTheSecondOfTwoItems(*window, [](TfrmBankTetelBont &split) {
        EXPECT_EQ(split.windowTitle(), kSingleCaption);
        EXPECT_GE(split.dbgBontas->viewport()->height(), 8 * split.dbgBontas->verticalHeader()->defaultSectionSize());
        EXPECT_EQ(split.original->txtBontOsszeg->text(), "10 000");
        EXPECT_EQ(split.rgBontSorTipus->checkedId(), 0);
        for (const QLineEdit *box : split.original->findChildren<QLineEdit *>()) {
            SCOPED_TRACE(box->objectName().toStdString());
            EXPECT_TRUE(box->isReadOnly());
        }
        EXPECT_TRUE(split.original->dateBontUtal->isReadOnly());
        for (const QAbstractButton *direction : split.original->rgBontUtalTipus->buttons())
            EXPECT_FALSE(direction->isEnabled());
        EXPECT_TRUE(split.original->btnSorMasol->isEnabled());
        split.btnMegse->click();
    }));
    EXPECT_EQ(window->items().size(), 2);
    window->close();
}

// "Rögzítés partnerhez" teaches the account once and the title and amount every time; it
// needs a partner.
TEST_F(frmBankrogzitSingleSplit, SplitRowTeachesThePartnerItsAccountOnce)
{
    EXPECT_TRUE(SplitTheSecondOfTwoItems(*window, [this](TfrmBankTetelBont &split) {
        FillSplitRow(split, "6000", -1, "", "");
        split.btnSablonRogzit->click();
        FillSplitRow(split, "6000", 3, "Kiss Anna", "117730160000000100000000");
        split.btnSablonRogzit->click();
        split.btnSablonRogzit->click();
        EXPECT_EQ(c.boxes.texts(), QStringList({kNoPartner, kAccountOfThisPartner}));
        EXPECT_EQ(db::Scalar(c.estate.db(), "SELECT COUNT(*) FROM partner_bankszla WHERE partner_bankszla_partner_id = 3 "
                                            "AND partner_bankszla_bankszlsz = '117730160000000100000000'")
                      .toInt(),
                  1);
        EXPECT_EQ(db::Scalar(c.estate.db(), "SELECT CONCAT(partner_jogcim_id, '/', partner_utolso_utal) FROM partner "
                                            "WHERE partner_id = 3")
                      .toString()
                      .left(6),
                  "6/6000");
        split.btnMegse->click();
    }));
    window->close();
}

// The split must cover the whole item; its rows then replace the item.
TEST_F(frmBankrogzitSingleSplit, SplitMustBeWholeAndReplacesTheItem)
{
    EXPECT_TRUE(SplitTheSecondOfTwoItems(*window, [this](TfrmBankTetelBont &split) {
        FillSplitRow(split, "6000", 3, "Kiss Anna", "117730160000000100000000");
        split.btnUjSor->click();
        FillSplitRow(split, "3000", 5, "Bodnár Béla", "");
        split.btnUjSor->click();
        EXPECT_EQ(split.txtKulonbseg->text(), "1 000");
        c.boxes.clear();
        split.btnRogzit->click();
        EXPECT_EQ(c.boxes.texts(), QStringList{kNotFullySplit + "1000.00"});
        EXPECT_TRUE(split.isVisible());
        FillSplitRow(split, "1000", -1, "", "");
        split.btnUjSor->click();
        split.btnRogzit->click();
    }));
    ASSERT_EQ(window->items().size(), 4);
    EXPECT_EQ(window->items()[0].amount, D("1000"));
    EXPECT_EQ(window->items()[1].amount, D("6000"));
    EXPECT_EQ(window->items()[1].partnerName, "Kiss Anna");
    EXPECT_EQ(window->items()[2].partnerId, 5);
    EXPECT_EQ(window->items()[3].amount, D("1000"));
    EXPECT_EQ(window->txtUtal->text(), "11 000");
    window->close();
}

// The statement window of the bank desk with one typed item of 10000 to split over the owners.
class frmBankrogzitGroupSplit : public ::testing::Test {
protected:
    BankDesk c;
    TfrmBankrogzit *window = nullptr;

    void SetUp() override
    {
        window = c.open();
        ASSERT_NE(window, nullptr);
        TypeItem(*window, "10000");
    }
    void TearDown() override
    {
        if (window)
            window->close();
    }

    // Splits the first item over the owners, `inSplit` working the dialog. True when the
    // dialog was there to work.
    bool splitOverTheOwners(const std::function<void(TfrmBankTetelCsoportBont &)> &inSplit)
    {
        bool worked = false;
        WhenModal<TfrmBankTetelCsoportBont>([&](TfrmBankTetelCsoportBont &split) {
            worked = true;
            inSplit(split);
        });
        window->dbgTetelek->selectRow(0);
        window->ppmnuBontas->findChild<QAction *>("MenuItem2")->trigger();
        return worked;
    }
};

// Pasted amounts: "9 500 Ft" for the first owner, a word for the second; 5 % stays on the item.
TEST_F(frmBankrogzitGroupSplit, PastedAmountsSplitTheItemOverTheOwners)
{
    QGuiApplication::clipboard()->setText("9 500 Ft\r\nalma\r\n");
    EXPECT_TRUE(splitOverTheOwners([this](TfrmBankTetelCsoportBont &split) {
        EXPECT_EQ(split.windowTitle(), kGroupCaption);
        EXPECT_GE(split.dbgBontas->viewport()->height(), 8 * split.dbgBontas->verticalHeader()->defaultSectionSize());
        ASSERT_EQ(split.mtBanktetbont->rowCount(), 2);
        EXPECT_EQ(split.mtBanktetbont->item(0, 1)->text(), "Bodnár Béla");
        EXPECT_EQ(split.mtBanktetbont->item(0, 2)->text(), "A/2");
        EXPECT_EQ(split.txtBontSorSzoveg->text(), "Jóváírás");
        split.dbgBontas->setCurrentIndex(split.mtBanktetbont->index(0, 3));
        PressKeys(split.dbgBontas, QKeySequence::Paste);
        EXPECT_EQ(split.mtBanktetbont->item(0, 3)->text(), "9 500 Ft");
        EXPECT_EQ(split.mtBanktetbont->item(1, 3)->text(), "");
        EXPECT_EQ(split.txtKulonbseg->text(), "500 Ft");
        PressKeys(split.dbgBontas, QKeySequence::Copy);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("1\tBodnár Béla\tA/2\t9500\t"));
        split.txtBontSorMegjegyzes->setText("január");
        split.btnLeosztas->click();
        EXPECT_TRUE(c.boxes.texts().isEmpty());
    }));
    ASSERT_EQ(window->items().size(), 2);
    EXPECT_EQ(window->items()[0].amount, D("500"));
    EXPECT_TRUE(window->items()[0].remark.endsWith(kSplitRemark));
    EXPECT_EQ(window->items()[1].amount, D("9500"));
    EXPECT_EQ(window->items()[1].unitId, 2);
    EXPECT_EQ(window->items()[1].remark, "január");
    EXPECT_EQ(window->items()[1].titleId, kIncomeTitle);
}

// Too much is refused; far too little asks first, and "Nem" keeps the window.
TEST_F(frmBankrogzitGroupSplit, TooMuchIsRefusedAndFarTooLittleAsksFirst)
{
    EXPECT_TRUE(splitOverTheOwners([this](TfrmBankTetelCsoportBont &split) {
        c.boxes.clear();
        split.mtBanktetbont->item(0, 3)->setText("12000");
        split.btnLeosztas->click();
        split.mtBanktetbont->item(0, 3)->setText("8000");
        c.boxes.answer(DlgButton::No);
        split.btnLeosztas->click();
        EXPECT_TRUE(split.isVisible());
        c.boxes.answer(DlgButton::Yes);
        split.btnLeosztas->click();
        EXPECT_EQ(c.boxes.texts(), QStringList({kOverDistributed, kFarFromItem, kFarFromItem}));
    }));
    ASSERT_EQ(window->items().size(), 2);
    EXPECT_EQ(window->items()[0].amount, D("2000"));
    EXPECT_EQ(window->items()[1].amount, D("8000"));
}

TEST(frmBankrogzit, PickersHandTheChosenPartnerAndUnitToTheEditor)
{
    BankDesk c;
    c.estate.exec("UPDATE partner SET partner_jogcim_id = 6 WHERE partner_id = 5");
    TfrmBankrogzit *window = c.open();
    ASSERT_NE(window, nullptr);
    const int windowsUse = c.dm->tagOf("qryPartner");

    // An owner: name, identifier, default title and the unit the owner holds on the item's date.
    WhenModal<TfrmPartner>([](TfrmPartner &picker) {
        picker.txtKeres->setText("Bodnár");
        picker.btnKeresOK->click();
    });
    window->btnPartner->click();
    EXPECT_EQ(window->txtPartnernev->text(), "Bodnár Béla");
    EXPECT_EQ(window->txtPartnerid->text(), "5");
    EXPECT_EQ(window->cbxJogcim->currentData().toLongLong(), kIncomeTitle);
    EXPECT_EQ(window->txtAlbetetNev->text(), "A/2");
    EXPECT_EQ(window->txtAlbetetid->text(), "2");
    EXPECT_EQ(c.dm->tagOf("qryPartner"), windowsUse);

    // Another unit from the unit picker; a cancelled picker changes nothing.
    WhenModal<TfrmAlbetetek>([](TfrmAlbetetek &picker) {
        picker.selectRow(0);
        picker.btnKeresOK->click();
    });
    window->btnAlbetet->click();
    EXPECT_EQ(window->txtAlbetetNev->text(), "A/1");
    EXPECT_EQ(window->txtAlbetetid->text(), "1");
    WhenModal<TfrmAlbetetek>([](TfrmAlbetetek &picker) {
        picker.selectRow(1);
        picker.btnKeresCancel->click();
    });
    window->btnAlbetet->click();
    WhenModal<TfrmPartner>([](TfrmPartner &picker) { picker.btnKeresCancel->click(); });
    window->btnPartner->click();
    EXPECT_EQ(window->txtAlbetetNev->text(), "A/1");
    EXPECT_EQ(window->txtPartnernev->text(), "Bodnár Béla");
    EXPECT_TRUE(c.boxes.texts().isEmpty());
    window->close();
}

// Amounts no statement holds (beyond ten whole digits) are bad amounts read as 0, whether the
// reader itself adds them up (an account report) or only the window's totals would.
TEST(frmBankrogzit, AmountsNoStatementHoldsAreBadAmountsReadAsZero)
{
    BankDesk c;
    TfrmBankrogzit *window = c.open();
    ASSERT_NE(window, nullptr);
    const QString badAmount = QStringLiteral("Hibás ár a tételsorban!");
    const QString summary = QStringLiteral("Hiba történt a beolvasás során de a munkát folytatjuk.");
    const QByteArray huge = "99999999999999999999999999999999999999";
    QList<QByteArray> items;
    const auto item = [&items](const QByteArray &amount) {
        items << "2024.01.05;2024.01.05;11773016-11111111;Kovács Éva;HU42117730161111101800000000;" + amount + ";J;Átutalás;";
        return items.last().constData();
    };

    const struct {
        const char *name;
        QByteArray bytes;
        int lines;
        int bad;
    } files[] = {
        {"jelentes.xml",
         "<REPORT><G_STAAC><F_ACNUM>1</F_ACNUM></G_STAAC><R_STATEMENT><R_STAAC><R_TR><R_TRSUM>"
         "<G_TR><F_DAT1 a=\"x\" d=\"2024.01.05.\"/><F_NAME>Jóváírás</F_NAME><F_CREDITDEC a=\"1\" b=\"2\" v=\"" + huge +
             "\"/><F_DEBITDEC a=\"1\" b=\"2\" v=\"" + huge + "\"/></G_TR>"
                                                          "</R_TRSUM></R_TR></R_STAAC></R_STATEMENT></REPORT>",
         1, 1},
        {"kivonat.csv",
         Cp1250File({"Könyvelés dátuma;Értéknap;Számlaszám;Partner neve;Partner számlaszáma;Összeg;Terhelés vagy jóváírás (T/J);"
                     "Tranzakció típusa;Közlemény",
                     item(huge), item(huge), item("10000000000"), item("9999999999,99")}),
         4, 3},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        c.boxes.clear();
        window->btnCancelClick();
        window->ImportStatementFile(c.file(f.name, f.bytes));
        EXPECT_EQ(window->lines().size(), f.lines) << c.boxes.texts().join(" | ").toStdString();
        if (!window->lines().isEmpty()) {
            EXPECT_EQ(window->lines()[0].signedAmount, Decimal());
        }
        EXPECT_EQ(window->items().size(), f.lines);
        QStringList expected;
        for (int i = 0; i < f.bad; ++i)
            expected << badAmount;
        EXPECT_EQ(c.boxes.texts(), expected << summary);
        for (const MessageRequest &box : c.boxes.shown())
            EXPECT_EQ(box.style, MessageRequest::Style::Plain);
    }
    EXPECT_EQ(window->txtUtal->text(), "9 999 999 999,99");
    window->close();
}

// A header naming no money account: its error box, then the file is tried as text.
TEST(frmBankrogzit, StatementOfAnUnknownAccountIsTriedAsText)
{
    BankDesk c;
    TfrmBankrogzit *window = c.open();
    ASSERT_NE(window, nullptr);
    c.estate.exec("UPDATE penzeszkozok SET penzeszkoz_szla = '' WHERE penzeszkoz_id = 3");
    c.boxes.clear();
    window->ImportStatementFile(c.file("kivonat.xml", Camt053()));
    EXPECT_EQ(c.boxes.texts(), QStringList({"A számlaszámhoz (1177301612345678) tartozó bank nincs a pénzeszközök között.",
                                            UnrecognisedStatementFileMessage()}));
    for (const MessageRequest &box : c.boxes.shown())
        EXPECT_EQ(box.kind, mkError);
    window->close();
}

// An account that cannot be looked up: the server's own text in a plain box, then the file is
// tried as text and is not recognised.
TEST(frmBankrogzit, FailedAccountLookUpShowsTheServersText)
{
    BankDesk c;
    TfrmBankrogzit *window = c.open();
    ASSERT_NE(window, nullptr);
    c.estate.exec("RENAME TABLE penzeszkozok TO penzeszkozok_el");
    c.boxes.clear();
    window->ImportStatementFile(c.file("kivonat.xml", Camt053()));
    ASSERT_EQ(c.boxes.shown().size(), 2);
    EXPECT_EQ(c.boxes.shown()[0].style, MessageRequest::Style::Plain);
    EXPECT_TRUE(c.boxes.shown()[0].text.contains("penzeszkozok")) << c.boxes.shown()[0].text.toStdString();
    EXPECT_EQ(c.boxes.shown()[1].text, UnrecognisedStatementFileMessage());
    EXPECT_EQ(c.boxes.shown()[1].kind, mkError);
    c.estate.exec("RENAME TABLE penzeszkozok_el TO penzeszkozok");
    window->close();
}
