/*
 * Builds the main menu bar from a fixed table of items and opens windows or runs registered
 * actions when they are triggered. An item either names a window class, opened by OpenMenuForm
 * under its OpenRule with optional creation, before-show and after-modal steps, or has an empty
 * class and looks up the action registered under its component name. Items are enabled only when
 * their class is in FormRegistry or their action is registered, checked when built and again each
 * time their menu is about to show. Modal windows wait in ShowModal, and the chooser steps after
 * imports and in ShowChooserOrEnd may exit the application.
 */
#include "core/ui/MainMenu.h"

#include "core/db/EstateSettings.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTag.h"
#include "core/ui/WindowRun.h"
#include "core/ui/frmHazValt.h"
#include "core/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

namespace {

// A function-local static, so registrations work whatever the order of static initialisation.
QMap<QString, MenuAction> &Actions()
{
    static QMap<QString, MenuAction> actions;
    return actions;
}

// Read at call time, so a caption gets the estate open when the window is configured, or nothing
// without a data module.
QString EstateName()
{
    const WindowContext context = ProgramContext();
    return context.hasDataModule() ? context.estateValues().name : QString();
}

// Ready-made configuration steps.
std::function<void(QWidget *)> Caption(const QString &caption, bool withEstateName = false)
{
    // The name is appended directly: "Bankkivonat rögzítése - " with estate X gives "Bankkivonat
    // rögzítése - X".
    return [caption, withEstateName](QWidget *form) {
        form->setWindowTitle(withEstateName ? caption + EstateName() : caption);
    };
}

std::function<void(QWidget *)> HideChild(const char *name)
{
    return [name](QWidget *form) {
        // A window without that child is left as it is.
        if (auto *child = form->findChild<QWidget *>(QString::fromLatin1(name)))
            child->hide();
    };
}

std::function<void(QWidget *)> SetChildText(const char *name, const QString &text)
{
    return [name, text](QWidget *form) {
        if (auto *edit = form->findChild<QLineEdit *>(QString::fromLatin1(name)))
            edit->setText(text);
    };
}

std::function<void(QWidget *)> SetType(int type)
{
    return [type](QWidget *form) {
        // The signature is looked up first, so a window without SetType(int) is skipped instead of
        // failing the invoke.
        if (form->metaObject()->indexOfMethod("SetType(int)") >= 0)
            QMetaObject::invokeMethod(form, kSetTypeMethod, Q_ARG(int, type));
    };
}

std::function<void(QWidget *)> Both(std::function<void(QWidget *)> a, std::function<void(QWidget *)> b)
{
    // a runs before b, as in setting the caption before the text box.
    return [a, b](QWidget *form) {
        a(form);
        b(form);
    };
}

struct ItemDef {
    const char *menu;
    const char *caption;
    const char *component;
    FormOpening opening; // formClass empty: an action item
    // A hidden item is still built and connected, only not shown.
    bool hidden = false;
    // A disabled item is never enabled, whatever is registered.
    bool disabled = false;
};

// Defaults are reused, not counted and not modal.
FormOpening Form(const char *formClass, OpenRule rule = OpenRule::Reused, bool counted = false, bool modal = false)
{
    FormOpening o;
    o.formClass = QString::fromLatin1(formClass);
    o.rule = rule;
    o.counted = counted;
    o.modal = modal;
    return o;
}

FormOpening With(FormOpening o, std::function<void(QWidget *)> onCreate, std::function<void(QWidget *)> beforeShow = {})
{
    o.onCreate = std::move(onCreate);
    o.beforeShow = std::move(beforeShow);
    return o;
}

// After an import: a fresh chooser; cancelling it ends the program.
void ChooserAfterImport(QWidget *, int result)
{
    // Only an accepted import leads to the chooser; a cancelled import leaves the program as it
    // was.
    if (result == QDialog::Accepted && frmMain) {
        TfrmHazValt chooser(frmMain->context(), frmMain);
        // A cancelled chooser, or one that says the program must end, exits with code 0.
        if (chooser.exec() != QDialog::Accepted || chooser.programMustEnd())
            QApplication::exit(0);
    }
}

QList<ItemDef> Items()
{
    using R = OpenRule;
    // none has an empty formClass, so its items run registered actions.
    const auto none = FormOpening();
    // Menus follow the first field in order of first appearance; the two booleans after the
    // opening are hidden then disabled, so MNU109 is only hidden and MNU302 is both.
    QList<ItemDef> items = {
        {"Törzsadatok", "Albetétek", "MNU101", With(Form("TfrmAlbetetek", R::Reused, true), {}, HideChild("btnKeresOK"))},
        {"Törzsadatok", "Partnerek", "MNU102", With(Form("TfrmPartner", R::Reused, true), {}, HideChild("btnKeresOK"))},
        {"Törzsadatok", "Albetét tulajdonságok", "MNU108", Form("TfrmLeosztArany", R::Reused, true)},
        {"Törzsadatok", "Közös költség tételek", "MNU103", Form("TfrmKktgTetelek")},
        {"Törzsadatok", "Határidők és késedelmi kamatok", "MNU104", Form("TfrmKamat")},
        {"Törzsadatok", "Jogcímek", "MNU105", Form("TfrmJogcim")},
        {"Törzsadatok", "Paraméterek", "MNU107", Form("TfrmParameterek", R::Reused, true)},
        {"Törzsadatok", "Pénzeszközök", "MNU110", Form("TfrmPenzeszkozok")},
        {"Törzsadatok", "Fizetési módok", "MNU109", Form("TfrmFizmod", R::New), true},
        {"Törzsadatok", "Fogyasztásfüggő kötelezettségek tételei", "Fogyasztsfggktelezettsgek1",
         With(Form("TfrmFogyasztasTetelek"), {}, SetType(3))},
        {"Törzsadatok", "Jogi kötelezettségek tételei", "Jogiktelezettsgekttelei1",
         With(Form("TfrmFogyasztasTetelek"), {}, SetType(4))},
        {"Számlázás", "Egyszerűsített számlafelvitel", "MNU201", Form("TfrmEgyszSzamla", R::Reused, true), true},
        {"Számlázás", "Bejövő számlák rögzítése", "MNU202",
         With(Form("TfrmBejovoSzla"), Both(Caption("Egyéb bejövő számlák rögzítése"), SetChildText("txtSzlatip", "B"))), true},
        {"Számlázás", "Kimenő számlák rögzítése", "MNU203",
         With(Form("TfrmBejovoSzla", R::New), Both(Caption("Egyéb kimenő számlák rögzítése"), SetChildText("txtSzlatip", "C"))), true},
        {"Számlázás", "Számlastatisztikák", "MNU204", Form("TfrmSzlaStat", R::Reused, true), true},
        {"Bank", "Bankkivonat rögzítése", "MNU301", With(Form("TfrmBankrogzit"), Caption("Bankkivonat rögzítése - ", true))},
        {"Bank", "Napi tételek", "MNU302", Form("TfrmUtalLek", R::New), true, true},
        {"Bank", "Bankstatisztika", "MNU303", Form("TfrmUtalStat", R::New), true, true},
        {"Pénztár", "Kiadási pénztárbizonylat", "MNU401",
         With(Form("TfrmPtBizonylat", R::New), Both(Caption("Kiadási pénztárbizonylat - ", true), SetChildText("txtSzlatip", "K")))},
        {"Pénztár", "Bevételi pénztárbizonylat", "MNU402",
         With(Form("TfrmPtBizonylat", R::New), Both(Caption("Bevételi pénztárbizonylat - ", true), SetChildText("txtSzlatip", "L")))},
        {"Pénztár", "Pénztárnapló", "MNU403", Form("TfrmPenztarnaplo", R::New)},
        {"Közös költségek", "Tulajdonosi egyenlegek", "MNU501",
         With(Form("TfrmKozosKtgStat", R::Reused, false, true), Caption("Közös költség egyenlegek albetétenként"))},
        {"Közös költségek", "Összesített tul. egyenlegkimutatás", "MNU502",
         With(Form("TfrmKozosKtgStat", R::New, false, true), Caption("Összesített közös költség egyenlegek"))},
        {"Közös költségek", "Közös költség leosztás", "MNU505", Form("TfrmKKtgLeosztas", R::Reused, true)},
        {"Közös költségek", "Közös költségek karbantartása", "MNU504", Form("TfrmKktgKotFelv")},
        {"Közös költségek", "Közös költségek tömeges karbantartása", "megeskarbantarts1", Form("TfrmTomKarb")},
        {"Közös költségek", "Nyitóegyenleg és fogyasztásfüggő kötelezettségek", "Fogyasztsfggktelezettsgek2",
         With(Form("TfrmFogyKot", R::Replaced), {}, SetType(3))},
        {"Közös költségek", "Jogi kötelezettségek", "Jogiktelezettsgek1", With(Form("TfrmFogyKot", R::Replaced), {}, SetType(4))},
        {"Közös költségek", "Egyedi kötelezettségek", "MNU503", Form("TfrmEgyediKotelez")},
        {"Közös költségek", "Egyedi kötelezettségek törlése", "Egyediktelezettsgektrlse1",
         With(Form("TfrmEgyediKotTorles"), {}, [](QWidget *form) { SetFormTag(form, 0); })},
        {"Közös költségek", "Aktuális közös költségek listázása", "MNU506", Form("TfrmAktKktgLista")},
        {"Listák", "Eredményszemléletű kimutatás", "MNU601", With(Form("TfrmStatisztikak", R::Reused, true), {}, SetType(1))},
        {"Listák", "Eredményszemléletű tételes kimutatás", "MNU602", With(Form("TfrmTetJogcimStat", R::Reused, true), {}, SetType(0))},
        {"Listák", "Banki átvezetések tételes kimutatása", "Bankitvezetsektteleskimutatsa1",
         With(Form("TfrmTetJogcimStat", R::Reused, true), {}, SetType(1))},
        {"Listák", "Napló, forgalmi szemléletű kimutatás", "MNU605", Form("TfrmNaplo", R::Reused, true)},
        {"Listák", "Szállítói partner folyószámla", "MNU603", With(Form("TfrmFolyoszla", R::Reused, true), {}, SetType(1))},
        {"Listák", "Összesített folyószámla", "MNU604", Form("TfrmFolyoszlaOssz", R::Reused, true), true},
        {"Listák", "Jelenléti ív", "Jelenltiv1", Form("TfrmJelenletiIv")},
        {"Listák", "Közgyűlési határozatok könyve", "Kzgylsihatrozatokknyve1", Form("TfrmHatarozat")},
        {"Listák", "Terhelt késedelmi kamat összesítő", "erheltksedelmikamatsszest1",
         With(Form("TfrmStatisztikak", R::Reused, true), {}, SetType(3))},
        {"Listák", "Terhelt tranzakciós költség összesítő", "erhelttranzakciskltsgsszest1",
         With(Form("TfrmStatisztikak", R::Reused, true), {}, SetType(2))},
        {"Listák", "Jogi kötelezettség összesítő", "Jogiktelezettsgek2", With(Form("TfrmStatisztikak", R::Reused, true), {}, SetType(4))},
        {"Listák", "Fogyasztásfüggő kötelezettségek összesítő", "Fogyasztsfggktelezettsgeksszest1",
         With(Form("TfrmStatisztikak", R::Reused, true), {}, SetType(5))},
        {"Technikai műveletek", "Társasház web export", "Webexport1", none},
        {"Technikai műveletek", "Összes társasház web export", "sszesalbettwebexport1", none},
        {"Technikai műveletek", "Adatbázis export", "Adatbzisexport1", Form("TfrmDatabaseExport", R::Reused, false, true)},
        {"Technikai műveletek", "Adatbázis import", "Adatbzisimport1", Form("TfrmDatabaseImport", R::Reused, false, true)},
        {"Technikai műveletek", "Adatbázis szétválasztása", "Rszlegeswebexport1", Form("TfrmReszlegesExport", R::New, false, true)},
        {"Technikai műveletek", "Adatbázis hozzáadása", "Rszlegesadatbzisimport1", Form("TfrmDatabaseImport", R::Reused, false, true)},
        {"Technikai műveletek", "Adatbázis törlése", "DbErase", none, true},
        {"Technikai műveletek", "Pénzügyi tételek ellenőrzése", "Pnzgyittelekellenrzse1", none},
        {"Társasházak", "Ház váltás", "MNU901", none},
        {"Társasházak", "Társasházak kezelése", "MNU902", none},
        {"Társasházak", "Ház adatbázis információ", "hazinformacio", none},
    };
    // Both import items get ChooserAfterImport; only the adding one also unchecks cbxOverwrite and
    // retitles its frame before each show.
    for (ItemDef &item : items) {
        const QString component = QString::fromLatin1(item.component);
        if (component == QLatin1String("Adatbzisimport1"))
            item.opening.afterModal = ChooserAfterImport;
        if (component == QLatin1String("Rszlegesadatbzisimport1")) {
            item.opening.beforeShow = [](QWidget *form) {
                // Setting the "checked" property works on any child named cbxOverwrite without
                // knowing its type.
                if (auto *box = form->findChild<QWidget *>(QStringLiteral("cbxOverwrite")))
                    box->setProperty("checked", false);
                if (form->metaObject()->indexOfMethod("SetFrameCaption(QString)") >= 0)
                    QMetaObject::invokeMethod(form, "SetFrameCaption", Q_ARG(QString, QStringLiteral("Adatbázis hozzáadása")));
            };
            item.opening.afterModal = ChooserAfterImport;
        }
    }
    return items;
}

// Window items need a registered class and action items a registered action under their component
// name.
bool Available(const ItemDef &item)
{
    if (item.disabled)
        return false;
    if (!item.opening.formClass.isEmpty())
        return FormRegistry::Has(item.opening.formClass);
    return Actions().contains(QString::fromLatin1(item.component));
}

} // namespace

int ShowModal(QWidget *form)
{
    // A QDialog returns its own result code; any other widget is made application modal and waited
    // on, always returning 0.
    if (auto *dialog = qobject_cast<QDialog *>(form))
        return dialog->exec();
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The guard ends the wait when the window is deleted, and isVisible ends it when it is only
    // hidden.
    QPointer<QWidget> guard(form);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

QWidget *OpenMenuForm(const FormOpening &opening, QWidget *parent)
{
    const QString name = FormRegistry::ComponentName(opening.formClass);
    // Only Reused takes an existing window found by component name; New and Replaced always create
    // one.
    QWidget *form = opening.rule == OpenRule::Reused ? TfrmMain::FindForm(name) : nullptr;
    if (opening.rule == OpenRule::Replaced) {
        if (QWidget *old = TfrmMain::FindForm(name)) {
            // The old window loses its name first, so FindForm no longer returns it while its
            // deleteLater is pending.
            old->setObjectName(QString());
            old->close();
            old->deleteLater();
        }
    }
    if (!form) {
        form = FormRegistry::Create(opening.formClass, parent);
        if (!form)
            return nullptr;
        // Tag starts at 0 on creation and each opening adds one: the first opening sees 1, the
        // second opening of a reused window 2.
        if (opening.counted)
            SetFormTag(form, 0);
        // onCreate runs only when the window is created; beforeShow runs on every opening.
        if (opening.onCreate)
            opening.onCreate(form);
    }
    if (opening.counted)
        SetFormTag(form, FormTag(form) + 1);
    if (opening.beforeShow)
        opening.beforeShow(form);
    if (opening.modal) {
        // The window may be deleted during the modal wait, so it is held through a QPointer.
        QPointer<QWidget> guard(form);
        const int result = ShowModal(form);
        // afterModal gets a null pointer when the window was deleted meanwhile.
        if (opening.afterModal)
            opening.afterModal(guard, result);
        // A modal window under New is deleted after use and nullptr is returned; other rules
        // return it, null if it was deleted.
        if (opening.rule == OpenRule::New && guard) {
            delete guard.data();
            return nullptr;
        }
        return guard;
    }
    // Raising and activating also bring a reused window to the front.
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

void RegisterMenuAction(const QString &component, MenuAction action)
{
    Actions().insert(component, std::move(action));
}

void ShowChooserOrEnd(TfrmMain &main, const WindowContext &context)
{
    TfrmHazValt chooser(context, &main);
    const int result = chooser.exec();
    // Cancelling exits only when no estate is open (empty db); with one open the program keeps it.
    // An accepted choice can still demand the end through programMustEnd.
    if (result != QDialog::Accepted && context.hasDataModule() && context.estateValues().db.isEmpty())
        QApplication::exit(0);
    else if (chooser.programMustEnd())
        QApplication::exit(0);
    // QApplication::exit only asks the event loop to stop, so this still runs after an exit.
    main.UpdateMenuAccess();
}

void BuildMainMenu(TfrmMain &main)
{
    QMenuBar *bar = main.suiMainMenu1;
    // Clearing first lets a second call rebuild instead of adding duplicates.
    bar->clear();
    QMap<QString, QMenu *> menus;
    const QList<ItemDef> items = Items();
    for (const ItemDef &item : items) {
        const QString title = QString::fromUtf8(item.menu);
        // Menus are keyed by title, so each is created once, at its first item.
        QMenu *menu = menus.value(title);
        if (!menu) {
            menu = bar->addMenu(title);
            menus.insert(title, menu);
        }
        QAction *action = menu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.component));
        action->setVisible(!item.hidden);
        const QString component = action->objectName();
        // A copy of the opening goes into the handler, as items is local to this function.
        const FormOpening opening = item.opening;
        QObject::connect(action, &QAction::triggered, &main, [&main, component, opening] {
            if (!opening.formClass.isEmpty()) {
                OpenMenuForm(opening, &main);
                return;
            }
            // Looked up when triggered, so an action registered after the menu was built still
            // runs.
            const auto it = Actions().constFind(component);
            if (it != Actions().constEnd()) {
                // Web exports and dumps wait with the window system working: the main window
                // closes after them.
                const WindowRun run(&main);
                (*it)(main, main.context());
            }
        });
        // item is captured by value and checked again at every opening of its menu, so a later
        // registration enables it.
        QObject::connect(menu, &QMenu::aboutToShow, action, [action, item] { action->setEnabled(Available(item)); });
        action->setEnabled(Available(item));
    }
    // "Számlázás" is a menu that is never shown.
    if (QMenu *invoices = menus.value(QStringLiteral("Számlázás")))
        invoices->menuAction()->setVisible(false);
    // Runs after every action is built and has its first enabled state.
    main.UpdateMenuAccess();
}
