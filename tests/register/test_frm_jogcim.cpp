/*
 * Exercises the title-tree maintenance window. It checks how the mouse opens and closes tree
 * levels, and how titles are renamed, reordered, deleted and imported, with every question and
 * notice captured. The fixture creates the common database, registers this condominium and a
 * second one in it, and creates the window through the form registry, which RegisterRegisterForms
 * must fill first. Tree items are looked up by title id through itemOf, which returns null once a
 * title is gone. Stored data is read back through LoadTitle and AllTitleRows.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/platform/ProgramValues.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/frmHazKivalaszt.h"
#include "register/TitleTree.h"
#include "register/ui/RegisterForms.h"
#include "register/ui/frmJogcim.h"
#include "register/ui/frmUjJogcim.h"
#include "tests/register/TitleTestUtils.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Collects the first-column texts of an item's children in tree order.
QStringList ChildNames(const QTreeWidgetItem *item)
{
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names << item->child(i)->text(0);
    return names;
}

// Sends a left click, or a double-click, to a point of a tree's rows.
void ClickRows(QTreeWidget *tree, QPoint at, bool twice)
{
    // Mouse events go to the viewport, where the tree view handles them, so the point is in
    // viewport coordinates.
    QWidget *rows = tree->viewport();
    const auto send = [&](QEvent::Type type) {
        // The release reports no button held, while the press and the double-click report the left
        // button held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, rows->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(rows, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    // A double-click follows Qt's sequence of press, release, double-click, release.
    if (twice) {
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
    }
}

} // namespace

// The tree opens and closes with the mouse at every level: a double-click on a title or a
// click on the arrow before it.
TEST(frmJogcim, TreeOpensAndClosesWithTheMouseAtEveryLevel)
{
    ScratchEstate estate;
    TestWorkDir work(estate.scratch());
    auto dm = work.dataModuleOn(estate.name());
    RegisterRegisterForms();
    auto *window = qobject_cast<TfrmJogcim *>(FormRegistry::Create("TfrmJogcim", nullptr));
    ASSERT_NE(window, nullptr);
    window->show();
    // Lets the window lay out, so that visualItemRect gives real positions.
    QApplication::processEvents();
    QTreeWidget *tree = window->AcsopTree;
    const auto doubleClick = [&](qint64 id) {
        // Returns whether the title is open after the clicks.
        ClickRows(tree, tree->visualItemRect(window->itemOf(id)).center(), true);
        return window->itemOf(id)->isExpanded();
    };
    const auto clickArrow = [&](qint64 id) {
        const QRect row = tree->visualItemRect(window->itemOf(id));
        // Half an indentation to the left of the row rectangle falls on the branch arrow drawn
        // before the title.
        ClickRows(tree, QPoint(row.left() - tree->indentation() / 2, row.center().y()), false);
        return window->itemOf(id)->isExpanded();
    };
    // "Bevételek" (level 0), its groups "Közös költség bevételek" and "Pénzeszközök átvezetése" (level 1).
    for (const qint64 id : {1, 3, 65})
        ASSERT_GT(window->itemOf(id)->childCount(), 0) << id;
    EXPECT_TRUE(doubleClick(1));
    EXPECT_TRUE(doubleClick(3));
    // A double-click also shows, in the panel, the title it lands on.
    EXPECT_EQ(window->shownId(), 3);
    EXPECT_FALSE(doubleClick(3));
    EXPECT_TRUE(clickArrow(65));
    EXPECT_FALSE(clickArrow(65));
    // Closing "Bevételek" hides its groups; the arrow click after it opens the title again.
    EXPECT_FALSE(doubleClick(1));
    EXPECT_TRUE(clickArrow(1));
    window->close();
}

// The title tree of a condominium beside another one of the same installation, opened
// through the registry.
class frmJogcimMaintenance : public ::testing::Test {
protected:
    ScratchEstate estate;
    // Built from the first estate and declared after it, so it exists when SetUp adds title 250, a
    // group under title 2 that only this second condominium has.
    SecondEstate other{estate};
    TestWorkDir work{estate.scratch()};
    MessageRecorder boxes;
    std::unique_ptr<TdmPartner> dm;
    QPointer<TfrmJogcim> window;

    void SetUp() override
    {
        other.exec("INSERT INTO jogcim (jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend) "
                   "VALUES (250, 1, 2, 'Másik ház csoportja', 20)");
        // The common database must exist before the data module connects to it below.
        CreateCommonDatabase(estate.scratch().server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 5);
        dm = work.dataModuleOn(estate.name());
        ASSERT_TRUE(dm->connect(TdmPartner::dbCommon));
        // Each row ties a listed condominium to its section name, which the picker offers and the
        // import copies from.
        db::Exec(dm->connection(TdmPartner::dbCommon),
                 "INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES (1, 'Mostani', ?), (2, 'Másik', ?)",
                 {estate.name(), other.name()});
        RegisterRegisterForms();
        QWidget *created = FormRegistry::Create("TfrmJogcim", nullptr);
        window = qobject_cast<TfrmJogcim *>(created);
        // Stops SetUp if the registry produced no TfrmJogcim.
        ASSERT_TRUE(window);
        EXPECT_EQ(window->objectName(), "frmJogcim");
        window->show();
    }

    void TearDown() override { delete window.data(); }

    // Adds a title to the common-cost income group (3) through the dialog; its id.
    qint64 addToGroup3(const QString &name)
    {
        window->selectTitle(3);
        WhenModal<TfrmUjJogcim>([&](TfrmUjJogcim &dialog) {
            dialog.txtUjJogcimNev->setText(name);
            dialog.btnRogzit->click();
        });
        window->btnHozzaadClick();
        QTreeWidgetItem *group = window->itemOf(3);
        // The new title is the group's last child, and its id is kept in the item's Qt::UserRole
        // data.
        return group->child(group->childCount() - 1)->data(0, Qt::UserRole).toLongLong();
    }
};

// With nothing chosen yet, storing does nothing.
TEST_F(frmJogcimMaintenance, OpensOnTheTreeWithNothingChosen)
{
    EXPECT_EQ(window->windowTitle(), "Jogcímek karbantartása");
    ASSERT_EQ(window->AcsopTree->topLevelItemCount(), 2);
    EXPECT_EQ(window->AcsopTree->topLevelItem(1)->text(0), "Kiadások");
    // Nothing is chosen yet, so no question is asked.
    window->btnModositClick();
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(frmJogcimMaintenance, FeesAreOpenOnlyOnThePaymentTitles)
{
    // Title 11 is a payment title, so its fee field is enabled; the group title 3 disables that
    // field.
    window->selectTitle(11);
    EXPECT_EQ(window->txtAcsopNev->text(), "Közös költség befiz. bankban");
    EXPECT_EQ(window->txtCsekkdijNev->text(), "Banki befiz. díja");
    EXPECT_TRUE(window->txtCsekkdij_1->isEnabled());
    window->selectTitle(3);
    EXPECT_EQ(window->txtAcsid->text(), "3");
    EXPECT_FALSE(window->txtCsekkdij_1->isEnabled());
}

TEST_F(frmJogcimMaintenance, MinimisedAndRestoredThePanelKeepsWhatWasTyped)
{
    window->selectTitle(3);
    window->txtAcsopNev->setText("Félig beírt név");
    window->setWindowState(Qt::WindowMinimized);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(window->txtAcsid->text(), "3");
    EXPECT_EQ(window->txtAcsopNev->text(), "Félig beírt név");
}

// A new title joins the end of the chosen group, which opens.
TEST_F(frmJogcimMaintenance, NewTitleJoinsTheEndOfItsGroup)
{
    window->selectTitle(3);
    WhenModal<TfrmUjJogcim>([](TfrmUjJogcim &dialog) {
        EXPECT_TRUE(dialog.txtUjJogcimNev->text().isEmpty());
        dialog.txtUjJogcimNev->setText("Parkolási díj");
        dialog.btnRogzit->click();
    });
    window->btnHozzaadClick();
    QTreeWidgetItem *group = window->itemOf(3);
    EXPECT_EQ(ChildNames(group).last(), "Parkolási díj");
    EXPECT_TRUE(group->isExpanded());
    // Group 3 held four titles before this one.
    EXPECT_EQ(group->childCount(), 5);
}

// A title is renamed, moved up and deleted, each after a question.
TEST_F(frmJogcimMaintenance, TitleIsRenamedMovedAndDeletedAfterAQuestionEach)
{
    const qint64 added = addToGroup3("Parkolási díj");
    window->selectTitle(added);
    window->txtAcsopNev->setText("Parkolás");
    window->btnModositClick();
    EXPECT_EQ(LoadTitle(estate.db(), added)->name, "Parkolás");
    EXPECT_EQ(window->shownId(), added);
    // Moves the new title up past "Közös költség kp. befizetés", and the current item follows it.
    window->btnSorrendUpClick();
    EXPECT_EQ(ChildNames(window->itemOf(3)),
              QStringList({"Közös költség banki utalás", "Közös költség befiz. bankban", "Közös költség postai befiz.", "Parkolás",
                           "Közös költség kp. befizetés"}));
    EXPECT_EQ(window->AcsopTree->currentItem(), window->itemOf(added));

    window->btnAcsopDelClick();
    EXPECT_EQ(window->itemOf(added), nullptr);
    EXPECT_FALSE(LoadTitle(estate.db(), added).has_value());
    // Only the rename and the deletion asked; moving the title up asked nothing.
    EXPECT_EQ(Boxes(boxes), QStringList({"question: Biztosan módosítani szeretné a kiválasztott jogcímet?",
                                         "question: Biztosan töröljük a jogcimet?"}));
}

// The other condominium's tree, chosen in the picker, replaces this one's.
TEST_F(frmJogcimMaintenance, CopiesTheTreeOfTheChosenCondominium)
{
    WhenModal<TfrmHazKivalaszt>([&](TfrmHazKivalaszt &picker) {
        // The picker starts on this condominium's section; the other condominium is chosen by the
        // section name kept in the item data.
        EXPECT_EQ(picker.chosenSection(), estate.name());
        picker.cbxHaz->setCurrentIndex(picker.cbxHaz->findData(other.name()));
        picker.accept();
    });
    window->btnImportClick();
    EXPECT_EQ(Boxes(boxes), QStringList({"question: Az importálás felül fogja írni a jelenlegi jogcímtörzset! Folytatja?",
                                         "info: A jogcím importálás sikeresen megtörtént!"}));
    ASSERT_NE(window->itemOf(250), nullptr);
    EXPECT_EQ(window->itemOf(250)->text(0), "Másik ház csoportja");
    // Every title row now matches those of the other condominium.
    EXPECT_EQ(AllTitleRows(estate.db()), AllTitleRows(other.db()));
    window->close();
}
