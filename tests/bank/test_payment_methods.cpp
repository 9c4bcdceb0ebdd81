/*
 * Tests payment methods through the storage functions and through the TfrmFizmod window. The
 * storage test covers the three seeded live methods, adding, renaming and soft deletion; the
 * window test covers add, edit, cancel and delete.
 */
#include "bank/PaymentMethods.h"
#include "bank/ui/frmFizmod.h"
#include "core/db/DataModule.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

namespace {

QStringList Names(const QList<PaymentMethod> &methods)
{
    QStringList names;
    for (const PaymentMethod &m : methods)
        names << m.name;
    return names;
}

} // namespace

TEST(PaymentMethods, SeedAddRenameAndSoftDelete)
{
    ScratchEstate estate;
    EXPECT_EQ(Names(LivePaymentMethods(estate.db())), QStringList({"Készpénz", "Utalás", "Bankkártya"}));

    const qint64 id = AddPaymentMethod(estate.db(), "UT2", "Halasztott utalás");
    EXPECT_EQ(id, 6); // the next identity after the seed rows
    // The update takes the id with the new code and name; the renamed method is listed after the
    // seeded ones.
    UpdatePaymentMethod(estate.db(), {id, "HU", "Halasztott"});
    DeletePaymentMethod(estate.db(), 1); // even cash can go; invoices still treat id 1 as cash
    EXPECT_EQ(Names(LivePaymentMethods(estate.db())), QStringList({"Utalás", "Bankkártya", "Halasztott"}));
    // Deleted rows stay for the invoices that use them.
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT fizmod_nev FROM fizmod WHERE fizmod_id = 1").toString(), "Készpénz");
}

TEST(frmFizmod, AddEditAndDeleteThroughTheWindow)
{
    ScratchEstate estate;
    TestWorkDir work(estate.scratch());
    MessageRecorder boxes;
    auto dm = work.dataModuleOn(estate.name());

    auto *window = new TfrmFizmod(ProgramContext());
    window->show();
    EXPECT_EQ(window->rows->rowCount(), 3);
    // OK is enabled only while an entry is being added or edited, and page 1 stays hidden during
    // that time.
    EXPECT_FALSE(window->btnOK->isEnabled());
    EXPECT_TRUE(window->pages->isTabVisible(1));

    window->btnAddClick();
    EXPECT_TRUE(window->btnOK->isEnabled());
    EXPECT_FALSE(window->pages->isTabVisible(1));
    window->suiDBEdit1->setText("PP");
    window->suiDBEdit2->setText("PayPal");
    // Minimised and restored, the window keeps the entry in progress.
    window->setWindowState(Qt::WindowMinimized);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(window->btnOK->isEnabled());
    EXPECT_EQ(window->suiDBEdit2->text(), "PayPal");
    window->btnOKClick();
    EXPECT_EQ(window->rows->rowCount(), 4);
    EXPECT_EQ(window->suiDBEdit2->text(), "PayPal");

    window->btnEditClick();
    window->suiDBEdit2->setText("Online");
    // Cancel drops the edit and shows the stored name again.
    window->btnCancelClick();
    EXPECT_EQ(window->suiDBEdit2->text(), "PayPal");

    // Yes is queued for the confirmation box the delete shows before the row goes.
    boxes.answer(DlgButton::Yes);
    window->btnDelClick();
    EXPECT_EQ(boxes.texts(), QStringList({"Biztosan töröljem?"}));
    EXPECT_EQ(window->rows->rowCount(), 3);
    window->close();
}
