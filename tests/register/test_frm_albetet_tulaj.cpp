/*
 * Tests the owners window and the proxies window of one unit on a seeded condominium. Each test
 * seeds links through the ownership and proxies functions or raw SQL, then opens a window with the
 * unit id passed as a property. Modal dialogs are driven by WhenModal callbacks registered before
 * the click that opens them, and message-box answers are queued ahead of time. The results are
 * checked through the grid text and the database. The expected default dates assume the fixture's
 * day is 15 January 2026.
 */
#include "register/Ownership.h"
#include "register/Proxies.h"
#include "register/ui/frmAlbetetMeghatalmazott.h"
#include "register/ui/frmAlbetetTulaj.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmUjMeghatalmazott.h"
#include "register/ui/frmUjTulaj.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <memory>

namespace {

// Unit 1 with ownership value 250, two owners to be and a standing proxy since 2020.
void Seed(OpenCondominium &c)
{
    c.estate.seedUnits({{1, "A1"}});
    // Unit 1 gets the value 250 for ratio 2.
    c.estate.exec("INSERT INTO albetet_leoszt_arany (albetet_leoszt_arany_albetet_id, albetet_leoszt_arany_leoszt_arany_id, "
                  "albetet_leoszt_arany_szam) VALUES (1, 2, 250)");
    c.estate.seedPartners({{10, "Kiss Anna"}, {11, "Nagy Béla"}, {12, "Tóth Ede"}});
}

// Flattens the model into one string per row, with cells joined by " | ", so a whole grid is
// compared in one assertion; an open end date leaves a trailing "| ".
QStringList GridRows(const QStandardItemModel *rows)
{
    QStringList texts;
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows->columnCount(); ++c)
            cells << rows->item(r, c)->text();
        texts << cells.join(" | ");
    }
    return texts;
}

} // namespace

// The owners' window of unit 1 of the seeded condominium.
class frmAlbetetTulaj : public ::testing::Test {
protected:
    OpenCondominium c;
    // Owned here, so the window is destroyed when the test ends.
    std::unique_ptr<TfrmAlbetetTulaj> window;

    void SetUp() override { Seed(c); }

    void open()
    {
        window = std::make_unique<TfrmAlbetetTulaj>(ProgramContext());
        // The unit id is set as a property before show().
        window->setProperty(TfrmAlbetetek::kUnitIdProperty, 1);
        window->show();
    }

    // Tóth Ede the unit's proxy since 2020.
    void seedProxy() { proxies::AddProxy(c.estate.db(), 1, 12, QDate(2020, 1, 1)); }

    // Kiss Anna owner and payer from 1 January of the previous year.
    void seedFirstOwner()
    {
        ownership::AddOwner(c.estate.db(), 1, {10, ownership::OwnerStatus::OwnerAndPayer, Decimal(100), Decimal(100), QDate(2025, 1, 1)},
                            false);
    }

    // Then Nagy Béla only an owner from today, ending Kiss Anna's link yesterday.
    void seedBothOwners()
    {
        seedFirstOwner();
        // The true flag ends the earlier link on the day before this start, as the 2026.01.14 end
        // in the later grids shows.
        ownership::AddOwner(c.estate.db(), 1, {11, ownership::OwnerStatus::OwnerOnly, Decimal(100), Decimal(0), QDate(2026, 1, 15)},
                            true);
    }
};

// The first owner starts on 1 January of the previous year; the dialog insists on a partner.
TEST_F(frmAlbetetTulaj, FirstOwnerStartsOnThePreviousNewYearAndNeedsAPartner)
{
    seedProxy();
    open();
    // With no owner yet, modify is disabled.
    EXPECT_FALSE(window->btnTulajMod->isEnabled());
    WhenModal<TfrmUjTulaj>([](TfrmUjTulaj &dialog) {
        EXPECT_EQ(dialog.datErvKezd->date(), QDate(2025, 1, 1));
        dialog.btnKivalaszt->click();
        // A click with no partner chosen shows kChoosePartner and leaves the dialog open.
        EXPECT_TRUE(dialog.isVisible());
        dialog.setPartner(10, "Kiss Anna");
        dialog.btnKivalaszt->click();
    });
    window->btnUjTulajClick();
    EXPECT_EQ(c.boxes.texts(), QStringList({ownership::kChoosePartner}));
    // Columns are partner, ownership share, cost share, start and end.
    EXPECT_EQ(GridRows(window->rows), QStringList({"Kiss Anna | 100,00 | 100,00 | 2025.01.01. | "}));
}

// The next one, only an owner from today, ends the first link when the user agrees.
TEST_F(frmAlbetetTulaj, NextOwnerEndsThePreviousLinkWhenAgreed)
{
    seedProxy();
    seedFirstOwner();
    open();
    // Yes answers the question about ending Kiss Anna's link.
    c.boxes.answer(DlgButton::Yes);
    WhenModal<TfrmUjTulaj>([](TfrmUjTulaj &dialog) {
        EXPECT_EQ(dialog.datErvKezd->date(), QDate(2026, 1, 15));
        dialog.setPartner(11, "Nagy Béla");
        // The status button with id 2 hides the cost-share field, and the link is saved with 0,00.
        dialog.rgTulajStatusz->button(2)->click();
        EXPECT_FALSE(dialog.txtKktgFizhanyad->isVisible());
        dialog.btnKivalaszt->click();
    });
    window->btnUjTulajClick();
    EXPECT_EQ(c.boxes.texts(), QStringList({ownership::kClosePreviousQuestion}));
    EXPECT_EQ(GridRows(window->rows), QStringList({"Kiss Anna | 100,00 | 100,00 | 2025.01.01. | 2026.01.14.",
                                                   "Nagy Béla | 100,00 | 0,00 | 2026.01.15. | "}));
}

// Ending Nagy Béla's link ends the unit's proxy on the same day; "Érvényesít" opens it again.
TEST_F(frmAlbetetTulaj, EndingALinkEndsTheUnitsProxyAndCanBeUndone)
{
    seedProxy();
    seedBothOwners();
    open();
    // Row 1 is Nagy Béla's open link, so the button offers to end it.
    window->dbgAlbetetTulaj->selectRow(1);
    EXPECT_EQ(window->btnErvvege->text(), "Érvényesség lejár");
    window->btnErvvegeClick();
    // The end date is asked for in an inline panel, not in a dialog.
    EXPECT_TRUE(window->pnlErv->isVisibleTo(window.get()));
    window->dateRogzit->setDate(QDate(2026, 6, 30));
    window->btnErvOK->click();
    EXPECT_FALSE(window->pnlErv->isVisibleTo(window.get()));
    EXPECT_EQ(c.boxes.texts(), QStringList({ownership::ProxyEndedInfo("Tóth Ede")}));
    // The unit's proxy gets the same end date.
    EXPECT_EQ(proxies::ListProxies(c.estate.db(), 1).at(0).end, QDate(2026, 6, 30));
    window->dbgAlbetetTulaj->selectRow(1);
    // On an ended row the same button reopens the link, clearing its end date.
    EXPECT_EQ(window->btnErvvege->text(), "Érvényesít");
    window->btnErvvegeClick();
    EXPECT_TRUE(ownership::ListOwners(c.estate.db(), 1).at(1).end.isNull());
}

// Halving Kiss Anna's share: the partner cannot be changed, and the closing check fails on
// her first day until the user lets the window close.
TEST_F(frmAlbetetTulaj, ChangedShareIsCheckedOnClosing)
{
    seedProxy();
    seedBothOwners();
    open();
    WhenModal<TfrmUjTulaj>([](TfrmUjTulaj &dialog) {
        // Changing a link keeps its partner fixed; status id 0 is the owner-and-payer choice
        // seeded for Kiss Anna.
        EXPECT_FALSE(dialog.btnPartner->isEnabled());
        EXPECT_EQ(dialog.rgTulajStatusz->checkedId(), 0);
        EXPECT_EQ(dialog.txtTulHanyad->text(), "100,00 %");
        dialog.txtTulHanyad->setText("50,00");
        dialog.btnKivalaszt->click();
    });
    window->dbgAlbetetTulaj->selectRow(0);
    window->btnTulajModClick();
    EXPECT_EQ(GridRows(window->rows).at(0), "Kiss Anna | 50,00 | 100,00 | 2025.01.01. | 2026.01.14.");
    // No refuses the first close and Yes allows the second; both ask the same question naming
    // 2025-01-01, when Kiss Anna's 50% is the only share.
    c.boxes.answer(DlgButton::No);
    c.boxes.answer(DlgButton::Yes);
    window->btnClose->click();
    EXPECT_TRUE(window->isVisible());
    window->btnClose->click();
    EXPECT_EQ(c.boxes.texts(), QStringList(2, ownership::OwnersInconsistentQuestion(QDate(2025, 1, 1))));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(frmAlbetetTulaj, DeletingAndAStartNotBeforeItsEnd)
{
    // Kiss Anna's link starts and ends on the same day, which the close check rejects just as it
    // would a start after the end.
    c.estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad, "
                  "partner_albetet_ervkezd, partner_albetet_ervvege) VALUES (10, 1, 100, '2024-05-01', '2024-05-01'), "
                  "(11, 1, 100, '2024-01-01', NULL)");
    open();
    window->btnClose->click();
    EXPECT_EQ(c.boxes.texts(), QStringList({ownership::kStartAfterEnd}));
    EXPECT_TRUE(window->isVisible());

    c.boxes.clear();
    // The first delete is declined with No; the second, answered Yes, removes Kiss Anna's row.
    c.boxes.answer(DlgButton::No);
    c.boxes.answer(DlgButton::Yes);
    window->dbgAlbetetTulaj->selectRow(1);
    window->btnTetelTorolClick();
    window->btnTetelTorolClick();
    EXPECT_EQ(c.boxes.texts(), QStringList(2, ownership::kDeleteQuestion));
    EXPECT_EQ(GridRows(window->rows), QStringList({"Nagy Béla | 100,00 | 0,00 | 2024.01.01. | "}));
    // With the faulty row gone, the window closes without a question.
    window->btnClose->click();
    EXPECT_FALSE(window->isVisible());
}

TEST(frmAlbetetMeghatalmazott, NewProxiesEndThePreviousOne)
{
    OpenCondominium c;
    Seed(c);
    TfrmAlbetetMeghatalmazott window(ProgramContext());
    window.setProperty(TfrmAlbetetek::kUnitIdProperty, 1);
    window.show();
    // For each partner, a click with no partner chosen is refused first; then the entry is set
    // with the dialog's default start date.
    for (const qint64 partner : {10, 11}) {
        WhenModal<TfrmUjMeghatalmazott>([partner](TfrmUjMeghatalmazott &dialog) {
            dialog.btnKivalaszt->click();
            EXPECT_TRUE(dialog.isVisible());
            dialog.setEntry(partner, partner == 10 ? "Kiss Anna" : "Nagy Béla", dialog.datErvKezd->date());
            dialog.btnKivalaszt->click();
        });
        window.btnUjTulajClick();
    }
    // Only the second proxy reports that the previous one ends.
    EXPECT_EQ(c.boxes.texts(), QStringList({ownership::kChoosePartner, ownership::kChoosePartner, proxies::kPreviousEnds}));
    // The first proxy ends on the day before the second one starts.
    EXPECT_EQ(GridRows(window.rows),
              QStringList({"Kiss Anna | 2025.01.01. | 2026.01.14.", "Nagy Béla | 2026.01.15. | "}));

    // Moving the second start back makes two proxies on one day.
    WhenModal<TfrmUjMeghatalmazott>([](TfrmUjMeghatalmazott &dialog) {
        // 2026-01-10 is before the first proxy's end of 2026-01-14, so the two proxies overlap;
        // the closing question names 2026-01-14, and Yes lets the window close anyway.
        dialog.datErvKezd->setDate(QDate(2026, 1, 10));
        dialog.btnKivalaszt->click();
    });
    window.dbgMeghatalmazott->selectRow(1);
    window.btnTulajModClick();
    c.boxes.clear();
    c.boxes.answer(DlgButton::Yes);
    window.btnClose->click();
    EXPECT_EQ(c.boxes.texts(), QStringList({ownership::ProxiesInconsistentQuestion(QDate(2026, 1, 14))}));
    EXPECT_FALSE(window.isVisible());
}
