/*
 * Checks the main menu that BuildMainMenu attaches to a TfrmMain: captions, which items and
 * top-level menus are visible or enabled, and what triggering an item opens. The second test
 * registers factories in FormRegistry so that the menu creates StandIn windows, then finds them
 * among the application's top-level widgets by object name through FormsNamed. Those windows
 * outlive the menu calls, so the test deletes them itself at the end.
 */
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTag.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmMain.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// A stand-in window with the children the menu configures.
class StandIn : public QWidget {
    Q_OBJECT
public:
    // Qt::Window makes the widget its own window even when it has a parent, which is what puts it
    // in QApplication::topLevelWidgets where FormsNamed looks.
    explicit StandIn(QWidget *parent = nullptr)
        : QWidget(parent, Qt::Window)
    {
        auto *ok = new QPushButton("OK", this);
        // The object names matter because the menu finds these children by name; the
        // counted-window case checks that this button ends up hidden.
        ok->setObjectName("btnKeresOK");
        auto *kind = new QLineEdit(this);
        kind->setObjectName("txtSzlatip");
    }
    // Q_INVOKABLE lets the method be called by name through Qt's meta-object system; lastType
    // stays -1 until it is called, so the replaced-window case can see which type was passed.
    Q_INVOKABLE void SetType(int type) { lastType = type; }
    int lastType = -1;
};

// Gathers every top-level window whose object name matches; an empty list means none is open.
QList<QWidget *> FormsNamed(const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            found << w;
    return found;
}

// Searches the whole menu bar tree by object name and returns null when no action carries that
// name, hence the ASSERT_NE before each use.
QAction *Item(TfrmMain &main, const char *component)
{
    return main.suiMainMenu1->findChild<QAction *>(component);
}

} // namespace

TEST(MainMenu, ItemsCaptionsAndVisibility)
{
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    const struct {
        const char *component;
        const char *caption;
        bool visible;
    } cases[] = {
        {"MNU101", "Albetétek", true},
        {"MNU301", "Bankkivonat rögzítése", true},
        {"Fogyasztsfggktelezettsgek2", "Nyitóegyenleg és fogyasztásfüggő kötelezettségek", true},
        {"hazinformacio", "Ház adatbázis információ", true},
        {"DbErase", "Adatbázis törlése", false},
        {"MNU109", "Fizetési módok", false},
        {"MNU302", "Napi tételek", false},
        {"MNU604", "Összesített folyószámla", false},
    };
    // SCOPED_TRACE puts the component name on any failure inside the loop, since eight cases share
    // the same assertions.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.component);
        QAction *action = Item(main, c.component);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(action->isVisible(), c.visible);
    }
    // A hidden item is not automatically disabled, so this one is checked on both counts.
    EXPECT_FALSE(Item(main, "MNU302")->isEnabled());
    QStringList menus;
    // Only visible top-level menus are collected, in menu-bar order, so a hidden menu is absent
    // from the expected list.
    for (QAction *top : main.suiMainMenu1->actions())
        if (top->isVisible())
            menus << top->text();
    EXPECT_EQ(menus, QStringList({"Törzsadatok", "Bank", "Pénztár", "Közös költségek", "Listák", "Technikai műveletek", "Társasházak"}));
}

TEST(MainMenu, ReusedCountedNewAndReplacedWindows)
{
    // The factories must be registered before any item is triggered; each ignores the
    // WindowContext and returns a StandIn parented to the widget it is given.
    for (const char *name : {"TfrmAlbetetek", "TfrmPtBizonylat", "TfrmFogyKot"})
        FormRegistry::Register(name, [](QWidget *parent, const WindowContext &) { return new StandIn(parent); });
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);

    // Reused and counted: one window, Tag 2, its OK button hidden.
    Item(main, "MNU101")->trigger();
    // The second trigger must bring back the same window rather than open another, so exactly one
    // is expected with a Tag of 2.
    Item(main, "MNU101")->trigger();
    ASSERT_EQ(FormsNamed("frmAlbetetek").size(), 1);
    QWidget *units = FormsNamed("frmAlbetetek").first();
    EXPECT_EQ(FormTag(units), 2);
    EXPECT_TRUE(units->isVisible());
    EXPECT_TRUE(units->findChild<QPushButton *>("btnKeresOK")->isHidden());

    // New on every click, with caption and kind.
    Item(main, "MNU401")->trigger();
    // Unlike the reused window, each trigger here adds a window, so two triggers give two.
    Item(main, "MNU401")->trigger();
    const QList<QWidget *> vouchers = FormsNamed("frmPtBizonylat");
    ASSERT_EQ(vouchers.size(), 2);
    EXPECT_EQ(vouchers[0]->windowTitle(), "Kiadási pénztárbizonylat - ");
    EXPECT_EQ(vouchers[1]->findChild<QLineEdit *>("txtSzlatip")->text(), "K");

    // Replaced: the open type-3 window gives way to a new one of type 4.
    Item(main, "Fogyasztsfggktelezettsgek2")->trigger();
    // The cast reaches lastType, which records the type handed to the first window.
    auto *first = qobject_cast<StandIn *>(FormsNamed("frmFogyKot").first());
    EXPECT_EQ(first->lastType, 3);
    Item(main, "Jogiktelezettsgek1")->trigger();
    const QList<QWidget *> charges = FormsNamed("frmFogyKot");
    ASSERT_EQ(charges.size(), 1);
    // A different pointer proves that the open window was replaced rather than reused with a new
    // type.
    EXPECT_NE(charges.first(), first);
    EXPECT_EQ(qobject_cast<StandIn *>(charges.first())->lastType, 4);

    // The test's own main window lives on the stack and is skipped; deleting it here would destroy
    // it twice.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main && qobject_cast<StandIn *>(w))
            delete w;
}

#include "test_main_menu.moc"
