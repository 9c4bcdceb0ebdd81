/*
 * Drives the bank statement window through its widgets and public slots, then checks the items and
 * raw lines it holds and the message boxes it raised. BankWindowFixture and
 * frmBankrogzitStoredStatement each open a scratch condominium through OpenEstate and give bank
 * account 3 the number that the camt.053 helpers write. The stored-statement fixture also seeds a
 * statement "12", so importing that file runs into the overwrite question. Statement files are
 * written to a temporary directory and handed to ImportStatementFile. MessageRecorder collects
 * every box text and gives back the answer set earlier with answer(). A modal dialog is worked by
 * a handler registered with WhenModal before the click that opens it.
 */
#include "bank/StatementFileImport.h"
#include "bank/StatementMessages.h"
#include "bank/StatementPosting.h"
#include "bank/ui/BankForms.h"
#include "bank/ui/frmBankrogzit.h"
#include "core/platform/CodePage.h"
#include "core/platform/ProgramValues.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/ShadingDelegate.h"
#include "register/IdentificationRules.h"
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "tests/bank/StatementExpect.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/OpenEstate.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Fixed statement "12" with one debit of 1500 and one credit of 20000 for the account the fixtures
// set up, so the window's totals can be checked against these two amounts.
QByteArray Camt053()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
           "<Id>12</Id><FrToDt><ToDtTm>2024-01-31T23:59:59</ToDtTm></FrToDt>"
           "<Acct><Id><Othr><Id>1177301612345678</Id></Othr></Id></Acct>"
           "<Ntry><Amt Ccy=\"HUF\">1500.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><ValDt><Dt>2024-01-08</Dt></ValDt></Ntry>"
           "<Ntry><Amt Ccy=\"HUF\">20000</Amt><CdtDbtInd>CRDT</CdtDbtInd><ValDt><Dt>2024-01-09</Dt></ValDt></Ntry>"
           "</Stmt></BkToCstmrStmt></Document>\n";
}

// A camt.053 statement "12" of the account 1177301612345678 with the given entries.
QByteArray Camt053Of(const QByteArray &entries, const QByteArray &encoding = "UTF-8")
{
    // The encoding only changes the XML declaration; the entry bytes are pasted in unchanged. That
    // lets a test declare one encoding while the bytes follow another.
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n"
           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
           "<Id>12</Id><FrToDt><ToDtTm>2024-01-31T23:59:59</ToDtTm></FrToDt>"
           "<Acct><Id><Othr><Id>1177301612345678</Id></Othr></Id></Acct>\n" + entries + "</Stmt></BkToCstmrStmt></Document>\n";
}

// A credit entry from a named debtor.
QByteArray CreditFrom(const QByteArray &name, const char *amount)
{
    // The name goes in without escaping, so callers can pass character references or non-UTF-8
    // bytes straight into the debtor's name.
    return QByteArray("<Ntry><Amt Ccy=\"HUF\">") + amount + "</Amt><CdtDbtInd>CRDT</CdtDbtInd><ValDt><Dt>2024-01-09</Dt></ValDt>"
           "<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>" + name + "</Nm></Dbtr></RltdPties></TxDtls></NtryDtls></Ntry>\n";
}

// The statement window of a scratch condominium, opened as the menu opens it; bank account 3
// has the number 11773016-12345678.
struct BankWindowFixture : OpenEstate {
    // Records every box the window raises, so each test can compare exact texts instead of
    // blocking on a dialog.
    MessageRecorder boxes;
    // A QPointer turns null if the window is deleted elsewhere, so the destructor never closes or
    // deletes it a second time.
    QPointer<TfrmBankrogzit> window;

    BankWindowFixture()
    {
        // Gives account 3 the dashed form of the account number inside Camt053Of, so an imported
        // file is matched to this account.
        estate.exec("UPDATE penzeszkozok SET penzeszkoz_szla = '11773016-12345678' WHERE penzeszkoz_id = 3");
        RegisterBankForms();
        // The window is created by its registered name, the way the menu does it. qobject_cast
        // yields null if the registry builds some other type.
        window = qobject_cast<TfrmBankrogzit *>(FormRegistry::Create(QStringLiteral("TfrmBankrogzit"), nullptr));
        window->show();
        // Lets the show events run before any test touches the widgets.
        QApplication::processEvents();
    }
    ~BankWindowFixture()
    {
        // Deleting a null QPointer does nothing, so the plain delete below is also fine after the
        // close has already deleted the window.
        if (window)
            window->close();
        delete window;
    }
};

} // namespace

TEST(frmBankrogzit, MinimisedAndRestoredKeepsTheStatement)
{
    BankWindowFixture f;
    TfrmBankrogzit *window = f.window;
    // Stores the partner query's tag before the hide/show cycle, so the check near the end can
    // show that minimising neither takes nor releases the query.
    const int partnersHeld = f.dm->tagOf(QStringLiteral("qryPartner"));
    window->cbxBank->setCurrentIndex(2);
    // The account id is read back after the combo change, so the restore check compares ids
    // instead of combo positions.
    const qint64 account = window->accountId();
    window->txtBankBsz->setText("K-9");
    window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(4));
    window->txtOsszeg->setText("1200");
    // The editor's fields become one item. Everything later checks that the hide and show events
    // keep both this item and the editor's own fields.
    window->btnUjSor->click();
    ASSERT_EQ(window->items().size(), 1);

    // Minimising and restoring send Qt's hide and show events, as a user's click does.
    window->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(window->isMinimized());
    window->showNormal();
    QApplication::processEvents();

    EXPECT_EQ(window->accountId(), account);
    EXPECT_EQ(window->txtBankBsz->text(), "K-9");
    EXPECT_EQ(window->cbxJogcim->currentData().toLongLong(), 4);
    ASSERT_EQ(window->items().size(), 1);
    EXPECT_EQ(window->items()[0].amount, *Decimal::parse(u"1200"));
    EXPECT_EQ(f.dm->tagOf(QStringLiteral("qryPartner")), partnersHeld);
    EXPECT_TRUE(f.boxes.texts().isEmpty());
}

// Each file is imported after a statement of two lines from "Előző" was read.
TEST(frmBankrogzit, StatementFilesTheReadersRefuse)
{
    // A camt.052 account report, carrying a credit entry, inside the same Document wrapper. The
    // case below expects it to be refused as unrecognised.
    const QByteArray wrapped052 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.02\"><BkToCstmrAcctRpt><Rpt>"
                                  "<Id>13</Id><FrToDt><ToDtTm>2024-01-31</ToDtTm></FrToDt>"
                                  "<Acct><Id><Othr><Id>1177301612345678</Id></Othr></Id></Acct>"
                                  + CreditFrom("Harmadik", "100") + "</Rpt></BkToCstmrAcctRpt></Document>\n";
    // UTF-16LE as a program writes it without a byte order mark.
    const QString wide = QString::fromUtf8(Camt053Of(CreditFrom("Győző Éva", "100"), "UTF-16"));
    // Copies the QString's UTF-16 storage byte for byte, two bytes per code unit, with no byte
    // order mark in front.
    const QByteArray utf16le(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    const QByteArray statement = Camt053Of(CreditFrom("Harmadik", "100"));
    // Offset of the root element, used to put stray text just before it.
    const qsizetype root = statement.indexOf("<Document");
    // Layout 8 with a NUL byte in the partner of its second line, the file's third.
    static const char kNulLine[] = "2024.01.06;-100;HUF;Kov\0acs;Dij;Utalas;11773016-33333333\r\n";
    const QByteArray textWithNul = Cp1250File({"Dátum;Összeg;Dnem;Partner;Közlemény;Tranzakció neve;Ellenszámla",
                                               "2024.01.05;-1 234,50;HUF;Lakatos Bt.;Javítás;Átutalás;11773016-33333333"})
        + QByteArray::fromRawData(kNulLine, sizeof kNulLine - 1);
    // A character outside the basic plane takes two UTF-16 code units. Placed after 34 letters, it
    // tests that a cut name keeps the pair together: the expected partner ends with it and drops
    // "bc".
    const QString smiling = QString(34, 'a') + QStringLiteral("😀");
    struct Case {
        const char *name;
        QByteArray file;
        QStringList boxes;
        QStringList rawPartners; // the raw lines' bank partners after the import
        int items;               // the statement's items after the import
    };
    // Raw partners left over from the earlier statement. A refused file must leave both in place,
    // with two items.
    const QStringList previous{"Előző", "Előző"};
    // Accepted files expect one raw line and three items. Refused ones expect the earlier two
    // lines, two items, and their boxes in order.
    const Case cases[] = {
        {"an amount that cannot be read ends the import",
         Camt053Of(CreditFrom("Első", "100") + CreditFrom("Második", "1 000.00") + CreditFrom("Harmadik", "5")),
         {"'1 000,00' is not a valid floating point value"}, {"Első"}, 2},
        {"Windows code page bytes in a file declaring UTF-8", Camt053Of(CreditFrom(ToWindows1250("Kovács Éva"), "100")),
         {UnrecognisedStatementFileMessage()}, previous, 2},
        {"an account report inside a Document element", wrapped052, {UnrecognisedStatementFileMessage()}, previous, 2},
        {"blanks around an element's text are kept", Camt053Of(CreditFrom("  Kiss Béla  ", "100")), {}, {"  Kiss Béla  "}, 3},
        {"UTF-16LE without a byte order mark", utf16le, {}, {"Győző Éva"}, 3},
        {"Windows-1250 dashes, quotes and its \"ź\" (0x9F) in a file declaring latin2",
         Camt053Of(CreditFrom("Kov\xE1" "cs \x96 \x84" "d\xEDj\x94 \x9F", "100"), "ISO-8859-2"), {}, {"Kovács - \"díj\" ź"}, 3},
        {"text before the root element", statement.left(root) + "Kivonat " + statement.mid(root),
         {UnrecognisedStatementFileMessage()}, previous, 2},
        {"text after the root element", statement + "vége\n", {UnrecognisedStatementFileMessage()}, previous, 2},
        {"a NUL character referenced in a partner's name",
         Camt053Of(CreditFrom("Első", "100") + CreditFrom("Kov&#0;acs", "100")),
         {statement_messages::UnfitCharacter(4, 0), UnrecognisedStatementFileMessage()}, previous, 2},
        {"a control character XML does not hold, referenced in hexadecimal", Camt053Of(CreditFrom("Kov&#x1F;acs", "100")),
         {statement_messages::UnfitCharacter(3, 0x1F), UnrecognisedStatementFileMessage()}, previous, 2},
        {"a NUL byte in a text statement", textWithNul,
         {statement_messages::UnfitCharacter(3, 0), UnrecognisedStatementFileMessage()}, previous, 2},
        {"a name cut to its column's width keeps a character beyond the basic plane whole",
         Camt053Of(CreditFrom(smiling.toUtf8() + "bc", "100")), {}, {smiling}, 3},
    };
    // Every case gets a fresh fixture and temporary directory, so nothing from an earlier case
    // leaks into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BankWindowFixture f;
        QTemporaryDir dir;
        const QString before = dir.filePath("elozo.xml");
        // A statement of two lines is read first, so a refused file can be seen to leave the
        // window's previous lines and items alone.
        ASSERT_TRUE(WriteFile(before, Camt053Of(CreditFrom("Előző", "1") + CreditFrom("Előző", "1"))));
        f.window->ImportStatementFile(before);
        ASSERT_EQ(f.window->items().size(), 2);
        // Drops the first import's boxes, so the comparison below sees only the second import's.
        f.boxes.clear();

        const QString path = dir.filePath("kivonat.xml");
        ASSERT_TRUE(WriteFile(path, c.file));
        f.window->ImportStatementFile(path);
        EXPECT_EQ(f.boxes.texts(), c.boxes);
        QStringList partners, shown;
        for (const StatementLine &line : f.window->lines())
            partners << line.bankPartner;
        // Column 3 of the raw-line grid shows the partner. Comparing it with the stored lines
        // shows that the grid and the data agree.
        for (int row = 0; row < f.window->lineRows->rowCount(); ++row)
            shown << f.window->lineRows->item(row, 3)->text();
        EXPECT_EQ(partners, c.rawPartners);
        EXPECT_EQ(shown, c.rawPartners);
        EXPECT_EQ(f.window->items().size(), c.items);
    }
}

// The counter account is typed with its dashes, as a user copies it from a letter; the item
// keeps the digits, and a rule learnt from it recognises the account in the bank's file.
TEST(frmBankrogzit, CounterAccountKeepsItsDigitsAndTeachesARule)
{
    BankWindowFixture f;
    TfrmBankrogzit *window = f.window;
    // Partner 4 exists, so the item typed below can refer to it and a rule can be learnt from it.
    f.estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id, partner_jogcim_id) VALUES (4, 'Víz Zrt.', 2, 8)");
    window->txtPartnerid->setText("4");
    window->txtPartnernev->setText("Víz Zrt.");
    window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(4));
    window->rbBeerkezett->setChecked(true);
    window->txtOsszeg->setText("1500");
    window->txtEllenBankszla->setFocus();
    // Puts the cursor at the start without selecting, so the typed characters fill the input mask
    // from its first position.
    window->txtEllenBankszla->home(false);
    for (const QChar c : QStringLiteral("11600006-00000009-")) {
        // Sends real key events, not setText, so the input mask handles each dash the way a user's
        // typing would. Digits map to Qt::Key_0 plus their value.
        QKeyEvent press(QEvent::KeyPress, c == QLatin1Char('-') ? Qt::Key_Minus : Qt::Key_0 + c.digitValue(), Qt::NoModifier, c);
        QApplication::sendEvent(window->txtEllenBankszla, &press);
    }
    // The mask keeps its own separators and shows '_' for the third group, which is still empty.
    EXPECT_EQ(window->txtEllenBankszla->displayText(), "11600006-00000009-________");
    window->btnUjSor->click();
    ASSERT_EQ(window->items().size(), 1) << f.boxes.texts().join(" | ").toStdString();
    // The 16 digits are kept without dashes or the empty third group.
    EXPECT_EQ(window->items()[0].counterAccount, "1160000600000009");

    window->dbgTetelek->selectRow(0);
    // Learns a bank-account rule from the selected item. Two boxes are expected, and the second
    // must quote the digits-only account.
    window->LearnRule(static_cast<int>(RuleKind::BankAccount));
    ASSERT_EQ(f.boxes.texts().size(), 2);
    EXPECT_TRUE(f.boxes.texts()[1].contains("a számlaszám '1160000600000009'")) << f.boxes.texts()[1].toStdString();
    f.boxes.clear();
    // Clears the window, so the file below is imported into an empty statement.
    window->btnCancelClick();

    QTemporaryDir dir;
    const QString path = dir.filePath("kivonat.xml");
    const auto creditFrom = [](const QByteArray &account) {
        return "<Ntry><Amt>1500.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><ValDt><Dt>2024-01-09</Dt></ValDt>"
               "<NtryDtls><TxDtls><RltdPties><DbtrAcct><Id><Othr><Id>" + account + "</Id></Othr></Id>"
               "</DbtrAcct></RltdPties></TxDtls></NtryDtls></Ntry>";
    };
    // One entry carries the learnt account and the other an account the rule does not know. The
    // second is also too long for the mask.
    ASSERT_TRUE(WriteFile(path, Camt053Of(creditFrom("1160000600000009") + creditFrom("DE89370400440532013000"))));
    window->ImportStatementFile(path);
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(" | ").toStdString();
    ASSERT_EQ(window->items().size(), 2);
    EXPECT_EQ(window->items()[0].partnerId, 4);
    EXPECT_EQ(window->items()[0].titleId, 4);
    EXPECT_EQ(window->items()[1].partnerName, "???");

    // An account the mask cannot hold is shown and kept as the bank wrote it.
    window->dbgTetelek->selectRow(1);
    // The mask cannot hold this account, so the editor shows it exactly as the bank wrote it.
    EXPECT_EQ(window->txtEllenBankszla->text(), "DE89370400440532013000");
    window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(4));
    // The rewrite is done with the title set and the mask bypassed, and the stored account must
    // stay unchanged.
    window->btnProdMod->click();
    EXPECT_EQ(window->items()[1].counterAccount, "DE89370400440532013000");
    window->btnUrit->click();
    // Clearing brings back the empty three-group mask.
    EXPECT_EQ(window->txtEllenBankszla->displayText(), "________-________-________");
}

TEST(frmBankrogzit, CalendarKeysItemClicksAndTheSearchRows)
{
    BankWindowFixture f;
    TfrmBankrogzit *window = f.window;

    // Enter on a day of the calendar accepts it as a click does.
    QCalendarWidget *calendar = window->dateKivonat->calendarWidget();
    calendar->setSelectedDate(QDate(2024, 2, 20));
    // The calendar's day grid is its private QTableView child. The key event has to reach that
    // grid to act like a user's Enter.
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(days, &enter);
    EXPECT_EQ(window->dateUtal->date(), QDate(2024, 2, 20));
    // The chosen day is not the last of its month, so the window advises picking month end.
    EXPECT_EQ(f.boxes.texts(), QStringList{"A kivonat dátumát ajánlatos a hónap utolsó napjára állítani!"});

    // A click on the current item brings it back into the editor.
    window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(4));
    window->rbBeerkezett->setChecked(true);
    // Two items are typed, so that row 0 differs from the editor's last state.
    for (const char *amount : {"100", "200"}) {
        window->txtOsszeg->setText(amount);
        window->btnUjSor->click();
    }
    window->dbgTetelek->selectRow(0);
    EXPECT_EQ(window->txtOsszeg->text(), "100");
    // An unsaved edit which the click below must discard when it reloads item 0.
    window->txtOsszeg->setText("999");
    // Middle of column 1 in row 0, in viewport coordinates, which is where mouse events for an
    // item view are delivered.
    const QPoint cell = window->dbgTetelek->visualRect(window->itemRows->index(0, 1)).center();
    // Both a press and a release are sent to the viewport, because a view reacts to a click only
    // after the pair.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, cell, window->dbgTetelek->viewport()->mapToGlobal(cell), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window->dbgTetelek->viewport(), &click);
    }
    EXPECT_EQ(window->txtOsszeg->text(), "100");

    // The direction buttons stand in their "Típus" frame.
    auto *frame = qobject_cast<QGroupBox *>(window->rbBeerkezett->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Típus");
    EXPECT_EQ(window->rbElutalt->parentWidget(), frame);

    // The search dialog's rows are shaded by 4 more per column, the selected row as every list's.
    const auto *shading = qobject_cast<const ShadingDelegate *>(window->frmBankKeres->DBGrid1->itemDelegate());
    ASSERT_NE(shading, nullptr);
    EXPECT_EQ(shading->step(), 4);
}

// The statement window over a condominium whose bank account 3 opens with 100 and has its
// statement "12" stored already, with a fee it charged; partner 4 is known by its text "KIAD".
class frmBankrogzitStoredStatement : public ::testing::Test {
protected:
    MessageRecorder boxes;
    OpenEstate opened;
    TfrmBankrogzit *window = nullptr;
    QTemporaryDir dir;

    // Sets the opening balance to 100, links text "KIAD" with direction 'E' to partner 4, and
    // stores statement "12" as header 20 on account 3. Header 20 has one item and one fee row that
    // refers to it.
    void SetUp() override
    {
        ScratchEstate &estate = opened.estate;
        estate.exec("UPDATE penzeszkozok SET penzeszkoz_szla = '11773016-12345678', penzeszkoz_nyito = 100 WHERE penzeszkoz_id = 3");
        estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id, partner_jogcim_id) VALUES (4, 'Víz Zrt.', 2, 8)");
        estate.exec("INSERT INTO partner_tranzakcio (partner_tranzakcio_partner_id, partner_tranzakcio_szoveg, partner_tranzakcio_trtipus) "
                    "VALUES (4, 'KIAD', 'E')");
        estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_ebsz, pforgfej_rdatum, pforgfej_tdatum) "
                    "VALUES (20, 3, 'B', '12', '2024-02-01', '2024-01-31')");
        estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo) VALUES (20, '2024-01-05', 7, 1)");
        estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_osszeg, kozoskoltseg_kottipus, kozoskoltseg_ref) VALUES (1, 150, 2, 20)");

        // Built directly with a window context over the test data module, not through the
        // registry.
        window = new TfrmBankrogzit(WindowContext(opened.dm.get()));
        window->show();
    }
    void TearDown() override
    {
        // The window may already be gone if a test closed it; here it is always deleted after
        // closing.
        window->close();
        delete window;
    }

    // Imports the statement file "12" of two items over the stored one, answering yes to the
    // overwrite question.
    void importOverStored()
    {
        const QString path = dir.filePath("kivonat.xml");
        // Camt053 carries the same statement id "12" and account as header 20, so the import runs
        // into the overwrite question.
        ASSERT_TRUE(WriteFile(path, Camt053()));
        // The answer is set before the import, because the question comes up during the import
        // call.
        boxes.answer(DlgButton::Yes);
        window->ImportStatementFile(path);
    }

    // Runs a scalar count query on the scratch database, for checks on rows the window has or has
    // not written.
    qint64 count(const char *sql) const { return db::Scalar(opened.estate.db(), QString::fromLatin1(sql)).toLongLong(); }
};

TEST_F(frmBankrogzitStoredStatement, ImportOverItIsAskedAndReplacesItOnlyWhenPosted)
{
    EXPECT_EQ(window->cbxBank->count(), 7); // the bank accounts, not the cash desk
    importOverStored();
    EXPECT_EQ(boxes.texts(), QStringList{"Ez a bankkivonat már rögzítve lett felülírjuk?"});
    EXPECT_EQ(window->accountId(), 3);
    EXPECT_EQ(window->txtBankBsz->text(), "12");
    // The stored statement is replaced only when the import is posted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM pforgtet WHERE pforgtet_pforgfej_id = 20"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM kozoskoltseg"), 1);
    ASSERT_EQ(window->items().size(), 2);
    EXPECT_EQ(window->items()[0].partnerName, "Víz Zrt.");
    EXPECT_EQ(window->items()[0].titleId, 8);
    EXPECT_EQ(window->items()[1].partnerName, "???");
    EXPECT_EQ(window->txtNyito->text(), "100");
    // Totals: 20000 credit minus 1500 debit gives 18 500, and 100 opening plus 18 500 gives 18 600
    // closing.
    EXPECT_EQ(window->txtUtal->text(), "18 500");
    EXPECT_EQ(window->txtZaro->text(), "18 600");
    // The import button stays disabled while a statement is loaded. It is enabled again once the
    // statement is deleted.
    EXPECT_FALSE(window->btnExcelImport->isEnabled());
}

// An item needs a title; one typed without a direction is an expense.
TEST_F(frmBankrogzitStoredStatement, ATypedItemNeedsATitleAndWithoutADirectionIsAnExpense)
{
    importOverStored();
    ASSERT_EQ(window->items().size(), 2);
    boxes.clear();
    window->btnUritClick();
    // Combo position 0 leaves the title empty, which the append refuses.
    window->cbxJogcim->setCurrentIndex(0);
    window->btnUjSor->click();
    EXPECT_EQ(boxes.texts(), QStringList{"A jogcím beállítás nem lehet üres!"});
    EXPECT_EQ(window->items().size(), 2);
    // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
    // turned off first to leave both directions clear.
    window->rgUtalTipus->setExclusive(false);
    window->rbBeerkezett->setChecked(false);
    window->rbElutalt->setChecked(false);
    window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(4));
    // A decimal comma is accepted.
    window->txtOsszeg->setText("250,5");
    window->btnUjSor->click();
    ASSERT_EQ(window->items().size(), 3);
    EXPECT_EQ(window->items()[2].signedAmount, *Decimal::parse(u"-250.5"));
    // 18 500 minus the new 250.50 expense gives 18 249,50.
    EXPECT_EQ(window->txtUtal->text(), "18 249,50");
}

// A statement with items is not deleted; an empty one goes with its header.
TEST_F(frmBankrogzitStoredStatement, AStatementWithItemsIsNotDeletedAndAnEmptyOneGoesWithItsHeader)
{
    importOverStored();
    ASSERT_EQ(window->items().size(), 2);
    boxes.clear();
    window->btnTorol->click();
    EXPECT_EQ(boxes.texts(), QStringList{"A bankkivonat nem üres!"});
    // Row 0 is deleted twice, because each deletion moves the next item up into row 0.
    for (int i = 0; i < 2; ++i) {
        window->dbgTetelek->selectRow(0);
        window->btnDelete->click();
    }
    EXPECT_TRUE(window->items().isEmpty());
    window->btnTorol->click();
    // Removing the empty statement also removes header 20 from the database.
    EXPECT_EQ(count("SELECT COUNT(*) FROM pforgfej"), 0);
    EXPECT_EQ(window->txtBankBsz->text(), "");
    EXPECT_TRUE(window->btnExcelImport->isEnabled());
}

TEST(frmBankrogzit, SearchDialogLoadsAStoredStatement)
{
    MessageRecorder boxes;
    OpenEstate opened;
    // Binds OpenEstate's three members, so the scratch estate and data module can be used
    // directly.
    auto &[estate, work, dm] = opened;
    // Two statements on account 1, K-7 and K-8. Their headers carry different dates, so the search
    // grid's order can be checked.
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_ebsz, pforgfej_rdatum, pforgfej_tdatum) "
                "VALUES (20, 1, 'B', 'K-7', '2024-02-01', '2024-01-31'), (21, 1, 'B', 'K-8', '2024-03-01', '2024-02-29')");
    // K-7 nets 7 × 1 + 2.5 × (−1) = 4.50, and K-8 nets 1.
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgtet_jogcim_id) "
                "VALUES (20, '2024-01-05', 7, 1, 4), (20, '2024-01-06', 2.5, -1, 4), (21, '2024-02-06', 1, 1, 4)");

    auto *window = new TfrmBankrogzit(WindowContext(dm.get()));
    window->show();
    // The handler is registered before the click, because the click blocks in the modal dialog
    // until the handler closes it.
    WhenModal<TfrmBankKeres>([](TfrmBankKeres &dialog) {
        EXPECT_EQ(dialog.rows->rowCount(), 2);
        EXPECT_EQ(dialog.rows->item(0, 0)->text(), "K-8");
        dialog.txtKeres->setText("K-7");
        // Typing "K-7" moves the grid's current row to that statement. Its column 2 shows the net
        // amount, 4,50.
        EXPECT_EQ(dialog.rows->item(dialog.DBGrid1->currentIndex().row(), 2)->text(), "4,50");
        dialog.btnKeresOK->click();
    });
    window->btnBankBszKeres->click();
    EXPECT_EQ(window->txtBankBsz->text(), "K-7");
    ASSERT_EQ(window->items().size(), 2);
    EXPECT_EQ(window->dateKivonat->date(), QDate(2024, 1, 31));
    EXPECT_EQ(window->txtUtal->text(), "4,50");
    EXPECT_EQ(window->txtOsszeg->text(), "7"); // the first item is shown in the editor
    // The first item's multiplier is 1, so direction 0 is checked.
    EXPECT_EQ(window->rgUtalTipus->checkedId(), 0);
    EXPECT_FALSE(window->btnExcelImport->isEnabled());

    window->dateKivonatAcceptDate(QDate(2024, 2, 28));
    EXPECT_EQ(window->dateUtal->date(), QDate(2024, 2, 28));
    EXPECT_EQ(boxes.texts().last(), "A kivonat dátumát ajánlatos a hónap utolsó napjára állítani!");
    boxes.clear();
    // The 28th is not the last day of that leap-year February, so it brought the advice. The 29th
    // is the last day, so no box appears.
    window->dateKivonatAcceptDate(QDate(2024, 2, 29));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // The "Műveletek" menu learns a rule from the editor's partner, title, direction and text.
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id, partner_jogcim_id) VALUES (4, 'Víz Zrt.', 2, 8)");
    window->txtPartnerid->setText("4");
    window->txtPartnernev->setText("Víz Zrt.");
    window->cbxJogcim->setCurrentIndex(window->cbxJogcim->findData(4));
    window->rbBeerkezett->setChecked(true);
    window->txtTetelSzoveg->setText("Csoportos jóváírás");
    // The menu action is found by object name and triggered without opening the menu.
    window->ppmnuMuveletek->findChild<QAction *>("mnuSablonTrakcio")->trigger();
    // The input box for the rule text starts out with the editor's item text.
    EXPECT_EQ(boxes.shown().first().inputText, "Csoportos jóváírás");
    QSqlQuery rule = db::Exec(estate.db(), "SELECT partner_tranzakcio_partner_id, partner_tranzakcio_jogcim_id, partner_tranzakcio_trtipus "
                                           "FROM partner_tranzakcio WHERE partner_tranzakcio_szoveg = 'Csoportos jóváírás'");
    ASSERT_TRUE(rule.next());
    EXPECT_EQ(rule.value(0).toInt(), 4);
    EXPECT_EQ(rule.value(1).toInt(), 4);
    // Incoming is checked, so the rule is stored with direction 'B'.
    EXPECT_EQ(rule.value(2).toString(), "B");
    window->close();
    delete window;
}

TEST(frmBankrogzit, StatementChangedByAnotherUserIsNotOverwritten)
{
    MessageRecorder boxes;
    OpenEstate opened;
    auto &[estate, work, dm] = opened;
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, pforgfej_ebsz, "
                "pforgfej_rdatum, pforgfej_tdatum) VALUES (20, 1, 'B', '/1/B/000001', 'K-7', '2024-02-01', '2024-01-31')");
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgtet_jogcim_id) "
                "VALUES (20, '2024-01-05', 7, -1, 16)");

    auto *window = new TfrmBankrogzit(WindowContext(dm.get()));
    window->show();
    window->txtBankBsz->setText("K-7");
    // Leaving the statement-number field loads the stored K-7, with its one item.
    window->txtBankBszExit();
    ASSERT_EQ(window->items().size(), 1);

    // Meanwhile another user posts the statement again, then deletes it.
    StatementItem other = window->items().first();
    other.amount = *Decimal::parse(u"9");
    // A separate posting changes the amount to 9. It stands for the other user and bumps the
    // stored statement under the window.
    ASSERT_TRUE(PostStatementItems(estate.db(), {1, "K-7", QDate(2024, 2, 1), QDate(2024, 1, 31)}, {other}).posted);
    window->btnRogzit->click();
    // Then the statement is deleted, so the second post runs into the deleted-meanwhile case
    // instead.
    ASSERT_TRUE(DeleteStoredStatement(estate.db(), 1, "K-7"));
    window->btnRogzit->click();
    // Each post attempt raised exactly one box, in order: changed, then deleted.
    EXPECT_EQ(boxes.texts(), QStringList({storetexts::kChangedMeanwhile, storetexts::kDeletedMeanwhile}));

    // Nothing was written, and the window still holds the user's statement.
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT COUNT(*) FROM pforgfej").toInt(), 0);
    EXPECT_EQ(window->txtBankBsz->text(), "K-7");
    ASSERT_EQ(window->items().size(), 1);
    // The window keeps the amount loaded earlier, 7, not the other user's 9.
    EXPECT_EQ(window->items().first().amount, *Decimal::parse(u"7"));
    window->close();
    delete window;
}
