/*
 * Drives the incoming invoice window through its widgets against a scratch estate, checking
 * partner lookup, line arithmetic, posting, cancellation, search and a type's line limit. Small
 * helpers find children by object name and raise the signals that a user's typing or choosing
 * would raise, because setting values from code does not emit them. The fixture seeds one partner
 * and `open` builds the window for an invoice type. The enter and post helpers build on each
 * other, so each test starts from a known step. The recorder captures message boxes: tests read
 * their texts and queue answers for them.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/platform/ProgramValues.h"
#include "reports/ui/frmBejovoSzla.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/OpenEstate.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/WhenModal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

// Looks a child up by object name and type. A missing child records a non-fatal failure carrying
// the name, but null is still returned to the caller.
template <typename T = QLineEdit>
T *Child(QWidget &window, const char *name)
{
    T *child = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Type(QWidget &window, const char *name, const QString &text)
{
    QLineEdit *edit = Child(window, name);
    edit->setText(text);
    // setText alone never emits editingFinished, so it is raised by hand to run the window's
    // handler for a finished entry.
    emit edit->editingFinished();
}

void Choose(QWidget &window, const char *name, const QString &text)
{
    auto *box = Child<QComboBox>(window, name);
    // findText gives -1 for a text the box lacks, and that clears the selection instead of
    // failing.
    box->setCurrentIndex(box->findText(text));
    // activated is emitted only for user choices, so it is raised here to reach the window's slot.
    emit box->activated(box->currentIndex());
}

void Click(QWidget &window, const char *name) { Child<QPushButton>(window, name)->click(); }

} // namespace

// The incoming invoice window over a condominium with one partner.
class frmBejovoSzla : public ::testing::Test {
protected:
    // Records every message box text the window shows and hands out queued answers, such as the
    // Yes in the line-limit test.
    MessageRecorder boxes;
    OpenEstate opened;
    // A reference into `opened`, so it must be declared after it, since members are initialized in
    // declaration order.
    ScratchEstate &estate = opened.estate;
    std::unique_ptr<TfrmBejovoSzla> window;

    // Code 77 is the only partner; the lookup test expects any other code to be refused.
    void SetUp() override { estate.seedPartners({{77, "Kiss Anna"}}); }

    // The window of the invoice type `type`.
    void open(const QString &type)
    {
        window = std::make_unique<TfrmBejovoSzla>(ProgramContext());
        // The type goes in before show(), so the window is first shown already holding it.
        Child(*window, "txtSzlatip")->setText(type);
        window->show();
    }

    // Two repairs at 27 % VAT from Kiss Anna, 1270 a piece gross.
    void enterTwoRepairs()
    {
        // Typing the code fires editingFinished, so the partner lookup runs before the VAT code
        // and the line are set.
        Type(*window, "txtCustID", QStringLiteral("77"));
        Choose(*window, "cbxAfa", QStringLiteral("27 % ÁFA"));
        Child(*window, "txtNev")->setText(QStringLiteral("Javítás"));
        Type(*window, "txtMenny", QStringLiteral("2"));
        // A gross of 1270 at 27 % works back to 1000 net a piece, 2000 for two, as the line test
        // checks.
        Type(*window, "txtBrutto", QStringLiteral("1270"));
        Click(*window, "btnUjSor");
    }

    // The repairs posted as /B/000001, paid in cash.
    void postTwoRepairs()
    {
        enterTwoRepairs();
        // Posting is refused while the original invoice number is empty.
        Child(*window, "txtEszlsz")->setText(QStringLiteral("E-5"));
        Choose(*window, "cbxFizmod", QStringLiteral("Készpénz"));
        Click(*window, "btnSzlaPost");
    }

    // Gives the first column of the first result row as text, for reading one stored value.
    QString scalar(const QString &sql) { return db::Scalar(estate.db(), sql).toString(); }
};

TEST_F(frmBejovoSzla, OpensForItsTypeWithNothingToCancel)
{
    open(QStringLiteral("B"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bejövő számla"));
    // The type combo offers three invoice types.
    EXPECT_EQ(Child<QComboBox>(*window, "cbxSzlatip")->count(), 3);
    // Nothing is loaded yet, so there is nothing to cancel.
    EXPECT_FALSE(Child<QPushButton>(*window, "btnStorno")->isEnabled());
}

TEST_F(frmBejovoSzla, PartnerCodeIsLookedUp)
{
    open(QStringLiteral("B"));
    Type(*window, "txtCustID", QStringLiteral("999"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Hibás partnerkód !")});
    Type(*window, "txtCustID", QStringLiteral("77"));
    EXPECT_EQ(Child(*window, "txtShortName")->text(), QStringLiteral("KISS ANNA"));
}

// A line needs a quantity; its VAT and gross follow the net price, and a gross typed in works
// the net value back.
TEST_F(frmBejovoSzla, LineIsWorkedOutAndJoinsOnlyWithAQuantity)
{
    open(QStringLiteral("B"));
    Type(*window, "txtCustID", QStringLiteral("77"));
    Choose(*window, "cbxAfa", QStringLiteral("27 % ÁFA"));
    Child(*window, "txtNev")->setText(QStringLiteral("Javítás"));
    Type(*window, "txtMenny", QStringLiteral("0"));
    Click(*window, "btnUjSor");
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("0 db-ot nem lehet felvenni !"));
    Type(*window, "txtMenny", QStringLiteral("2"));
    // At a net price of 999 the VAT per piece is 999 × 0.27 = 269.73, shown rounded as 270.00, and
    // the gross per piece is 999 + 270 = 1269.00.
    Type(*window, "txtNettoar", QStringLiteral("999"));
    EXPECT_EQ(Child(*window, "txtAfa")->text(), QStringLiteral("270.00"));
    EXPECT_EQ(Child(*window, "txtBrutto")->text(), QStringLiteral("1269.00"));
    Type(*window, "txtBrutto", QStringLiteral("1270"));
    // 1270 / 1.27 = 1000 net a piece, times the quantity 2, gives 2000.00.
    EXPECT_EQ(Child(*window, "txtNettoErtek")->text(), QStringLiteral("2000.00"));
    Click(*window, "btnUjSor");
    // Grid column 8 keeps the per-piece gross as typed; the invoice gross 2540.00 is 2 × 1270.
    EXPECT_EQ(Child<QTableWidget>(*window, "StringGrid1")->item(0, 8)->text(), QStringLiteral("1270"));
    EXPECT_EQ(Child(*window, "txtSzlaBrutto")->text(), QStringLiteral("2540.00"));
}

// Posting needs the original invoice's number; then it stores the invoice and empties the window.
TEST_F(frmBejovoSzla, PostingNeedsTheOriginalNumberThenStoresAndResets)
{
    open(QStringLiteral("B"));
    enterTwoRepairs();
    Click(*window, "btnSzlaPost");
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Kérem az eredeti számla számát kitölteni !"));
    Child(*window, "txtEszlsz")->setText(QStringLiteral("E-5"));
    Choose(*window, "cbxFizmod", QStringLiteral("Készpénz"));
    Click(*window, "btnSzlaPost");
    // The first posted invoice of type B gets the number /B/000001 and stores the two lines'
    // gross.
    EXPECT_EQ(scalar(QStringLiteral("SELECT szamla_brutto_ertek FROM szamla WHERE szamla_szlsz='/B/000001'")), QStringLiteral("2540.00"));
    EXPECT_TRUE(Child(*window, "txtSzlsz")->text().isEmpty()); // reset after posting
    EXPECT_TRUE(window->lines().isEmpty());
}

// A loaded invoice can be cancelled once; the invoice and its storno name the user who
// recorded them.
TEST_F(frmBejovoSzla, LoadedInvoiceIsCancelledOnce)
{
    open(QStringLiteral("B"));
    postTwoRepairs();
    window->loadInvoice(QStringLiteral("/B/000001"));
    EXPECT_EQ(window->lines().size(), 1);
    EXPECT_EQ(Child(*window, "txtShortName")->text(), QStringLiteral("KISS ANNA"));
    EXPECT_TRUE(Child<QPushButton>(*window, "btnStorno")->isEnabled());
    Click(*window, "btnStorno");
    // The storno is a new invoice that points back through szamla_sztorno_szlsz and carries the
    // gross negated.
    EXPECT_EQ(scalar(QStringLiteral("SELECT szamla_brutto_ertek FROM szamla WHERE szamla_sztorno_szlsz='/B/000001'")),
              QStringLiteral("-2540.00"));
    // DISTINCT with NULL written as text yields one value only if every invoice has the same user
    // id and none lacks it; that value must be the process's uid.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT IFNULL(szamla_user_id,'NULL')) FROM szamla")),
              QString::number(getuid()));
    window->loadInvoice(QStringLiteral("/B/000001"));
    // Once cancelled, the invoice cannot be cancelled again, and the label names its storno,
    // /B/000002.
    EXPECT_FALSE(Child<QPushButton>(*window, "btnStorno")->isEnabled());
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblStSzoveg"))->text(),
              QStringLiteral("A számla a /B/000002 számú számlán sztornózva lett !"));
}

// The search: typing moves to the first number that begins with the text; "OK" loads it.
TEST_F(frmBejovoSzla, SearchLoadsTheChosenInvoice)
{
    open(QStringLiteral("B"));
    postTwoRepairs();
    window->loadInvoice(QStringLiteral("/B/000001"));
    Click(*window, "btnStorno");
    // The handler is registered before the click that opens the dialog, since the click returns
    // only after the dialog closes.
    WhenModal<QDialog>([](QDialog &search) {
        EXPECT_EQ(search.windowTitle(), QStringLiteral("Számlák keresése"));
        search.findChild<QLineEdit *>(QStringLiteral("txtKeres"))->setText(QStringLiteral("/B/000002"));
        search.accept();
    });
    Click(*window, "btnSzlszSearch");
    EXPECT_EQ(Child(*window, "txtSzlsz")->text(), QStringLiteral("/B/000002"));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblStSzoveg"))->text(),
              QStringLiteral("A számla a /B/000001 számú számla sztornója !"));
    // The storno's line carries the original line's gross negated: -1270.
    EXPECT_EQ(window->lines().value(0).gross, Decimal(-1270));
}

TEST_F(frmBejovoSzla, LineLimitOfTheType)
{
    open(QStringLiteral("C"));
    // Choosing type X from the combo retitles the window.
    Choose(*window, "cbxSzlatip", QStringLiteral("X - Díjbekérő"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Díjbekérő"));
    Type(*window, "txtBrutto", QStringLiteral("100"));
    Click(*window, "btnUjSor");
    // After one line the add button is disabled; deleting that line enables it again.
    EXPECT_FALSE(Child<QPushButton>(*window, "btnUjSor")->isEnabled());
    Child<QTableWidget>(*window, "StringGrid1")->setCurrentCell(0, 0);
    // The answer is queued before the click, because the delete asks for confirmation.
    boxes.answer(DlgButton::Yes);
    Click(*window, "btnDelete");
    EXPECT_TRUE(window->lines().isEmpty());
    EXPECT_TRUE(Child<QPushButton>(*window, "btnUjSor")->isEnabled());
}
