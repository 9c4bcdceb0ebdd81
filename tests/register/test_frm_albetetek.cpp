#include "core/platform/ProgramEnd.h"
#include "core/text/StorableText.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTag.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/frmMain.h"
#include "register/Units.h"
#include "register/ui/RegisterForms.h"
#include "register/ui/UnitListModel.h"
#include "register/ui/UnitPicker.h"
#include "register/ui/frmAlbetetAdatok.h"
#include "register/ui/frmAlbetetek.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/PdfText.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QFont>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>

namespace {

QStringList Names(const TfrmAlbetetek &window)
{
    QStringList names;
    for (int r = 0; r < window.list().rows.size(); ++r)
        names << window.list().text(r, "albetet_nev");
    return names;
}

void SetValue(TfrmAlbetetAdatok &dialog, qint64 ratio, const QString &text)
{
    dialog.mtKktgLeoszt->item(dialog.rowOfRatio(ratio), 1)->setText(text);
}

QString Value(const TfrmAlbetetAdatok &dialog, qint64 ratio)
{
    return dialog.mtKktgLeoszt->item(dialog.rowOfRatio(ratio), 1)->text();
}

void DeleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qint64 AddUnit(const OpenCondominium &c, const QString &name)
{
    UnitData unit;
    unit.name = name;
    return units::SaveUnit(c.estate.db(), unit, units::LoadUnitRatios(c.estate.db(), -1));
}

// The units window opened from the menu of a condominium; a window still open at the end is
// closed.
struct UnitsWindow {
    OpenCondominium c;
    bool registered = (RegisterRegisterForms(), true);
    TfrmMain main{NoBalanceDocuments()};
    TfrmAlbetetek *window = nullptr;
    QPointer<TfrmAlbetetek> guard;

    UnitsWindow()
    {
        BuildMainMenu(main);
        main.suiMainMenu1->findChild<QAction *>("MNU101")->trigger();
        window = qobject_cast<TfrmAlbetetek *>(TfrmMain::FindForm("frmAlbetetek"));
        guard = window;
    }
    ~UnitsWindow()
    {
        if (guard)
            guard->close();
        DeleteClosedWindows();
    }

    // Units "A2" (52,5 m2) and "A10" through the window, as a user makes them.
    void addTwoUnits()
    {
        WhenModal<TfrmAlbetetAdatok>([](TfrmAlbetetAdatok &dialog) {
            dialog.txtAlbetetMegnev->setText("A2");
            SetValue(dialog, 3, "52,5");
            WhenModal<TfrmAlbetetAdatok>([](TfrmAlbetetAdatok &next) {
                next.txtAlbetetMegnev->setText("A10");
                next.btnDetailDataPost->click();
            });
            dialog.btnOKNext->click();
        });
        window->btnUjAlbetetClick();
    }

    // The first unit renamed "a2", without the first ratio and with 60,75 m2.
    void changeFirstUnit()
    {
        window->selectRow(0);
        WhenModal<TfrmAlbetetAdatok>([](TfrmAlbetetAdatok &dialog) {
            dialog.txtAlbetetMegnev->setText("a2");
            SetValue(dialog, 1, "0");
            SetValue(dialog, 3, "60,75");
            WhenModal<TfrmAlbetetAdatok>([](TfrmAlbetetAdatok &next) { next.btnDetailDataCancel->click(); });
            dialog.btnOKNext->click();
        });
        window->btnModAlbetetClick();
    }

    // The list sorted by the floor area.
    void sortByArea()
    {
        auto *model = qobject_cast<UnitListModel *>(window->dbgAlbetet->model());
        window->dbgAlbetetTitleClick(model->columnOf(window->list().fieldIndex("albetet_leoszt_3")));
    }
};

} // namespace

TEST(frmAlbetetek, OpensFromTheMenuAsTheListOfUnits)
{
    UnitsWindow units;
    OpenCondominium &c = units.c;
    TfrmAlbetetek *window = units.window;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Albetétek");
    EXPECT_EQ(FormTag(window), 1);
    EXPECT_TRUE(window->btnKeresOK->isHidden());
    EXPECT_TRUE(window->btnKeresCancel->isHidden());
    EXPECT_FALSE(window->btnClose->isHidden());
    EXPECT_FALSE(window->btnModAlbetet->isEnabled());
    EXPECT_EQ(c.dm->tagOf("qryAlbetetek"), 1);
}

TEST(frmAlbetetek, NewUnitsWithSaveAndNext)
{
    UnitsWindow units;
    OpenCondominium &c = units.c;
    TfrmAlbetetek *window = units.window;
    ASSERT_NE(window, nullptr);
    // Two new units, the first saved with "save and next"; an empty and a taken name are refused.
    WhenModal<TfrmAlbetetAdatok>([](TfrmAlbetetAdatok &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Új albetét létrehozása");
        EXPECT_EQ(dialog.txtAlbetetVaros->text(), "Szeged");
        EXPECT_EQ(Value(dialog, 1), "1");
        EXPECT_EQ(Value(dialog, 3), "0");
        dialog.btnDetailDataPost->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.txtAlbetetMegnev->setText("A2");
        SetValue(dialog, 3, "52,5");
        WhenModal<TfrmAlbetetAdatok>([](TfrmAlbetetAdatok &next) {
            EXPECT_EQ(next.txtAlbetetMegnev->text(), "");
            EXPECT_EQ(Value(next, 3), "0");
            next.txtAlbetetMegnev->setText("a2");
            next.btnDetailDataPost->click();
            next.txtAlbetetMegnev->setText("A10");
            next.btnDetailDataPost->click();
        });
        dialog.btnOKNext->click();
    });
    window->btnUjAlbetetClick();
    EXPECT_EQ(c.boxes.texts(), QStringList({"Hiba a bevitt adatokban: A név nem lehet üres!",
                                            "Hiba a bevitt adatokban: Ez az albetét név már szerepel az adatbázisban!"}));
    EXPECT_EQ(Names(*window), QStringList({"A2", "A10"}));
    EXPECT_EQ(window->list().text(0, "albetet_leoszt_3"), "52,5 m2");
    EXPECT_EQ(window->list().text(1, "albetet_cim"), "Tisza utca 5.");
    EXPECT_EQ(window->currentRow(), 1);
    EXPECT_TRUE(window->btnModAlbetet->isEnabled());
    EXPECT_EQ(c.dm->datasets().dataset("qryAlbetetek").model->rowCount(), 2);
}

TEST(frmAlbetetek, ChangingGoesOnToTheNextUnit)
{
    UnitsWindow units;
    TfrmAlbetetek *window = units.window;
    ASSERT_NE(window, nullptr);
    units.addTwoUnits();
    // Changing the first goes on to the second, the last row, where "save and next" is off.
    window->selectRow(0);
    WhenModal<TfrmAlbetetAdatok>([](TfrmAlbetetAdatok &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Albetét adatok módosítása");
        EXPECT_EQ(Value(dialog, 3), "52,5");
        EXPECT_TRUE(dialog.btnOKNext->isEnabled());
        dialog.txtAlbetetMegnev->setText("a2");
        SetValue(dialog, 1, "0");
        SetValue(dialog, 3, "60,75");
        WhenModal<TfrmAlbetetAdatok>([](TfrmAlbetetAdatok &next) {
            EXPECT_EQ(next.txtAlbetetMegnev->text(), "A10");
            EXPECT_FALSE(next.btnOKNext->isEnabled());
            next.btnDetailDataCancel->click();
        });
        dialog.btnOKNext->click();
    });
    window->btnModAlbetetClick();
    EXPECT_EQ(Names(*window), QStringList({"a2", "A10"}));
    EXPECT_EQ(window->list().text(0, "albetet_leoszt_1"), "");
    EXPECT_EQ(window->list().text(0, "albetet_leoszt_3"), "60,75 m2");
}

TEST(frmAlbetetek, SortsByAColumnTitleAndSearchesInThatColumn)
{
    UnitsWindow units;
    TfrmAlbetetek *window = units.window;
    ASSERT_NE(window, nullptr);
    units.addTwoUnits();
    units.changeFirstUnit();
    // A click on the area's title sorts by it (empty first) and keeps the unit; search follows that column.
    auto *model = qobject_cast<UnitListModel *>(window->dbgAlbetet->model());
    const int areaColumn = model->columnOf(window->list().fieldIndex("albetet_leoszt_3"));
    EXPECT_EQ(window->currentRow(), 1);
    window->dbgAlbetetTitleClick(areaColumn);
    EXPECT_EQ(Names(*window), QStringList({"A10", "a2"}));
    EXPECT_EQ(window->currentRow(), 0);
    EXPECT_TRUE(model->index(0, areaColumn).data(Qt::FontRole).value<QFont>().bold());
    window->selectRow(0);
    window->txtKeres->setText("60");
    EXPECT_EQ(window->currentId(), window->list().rows[1].id);
}

TEST(frmAlbetetek, PrintsTheVisibleColumns)
{
    UnitsWindow units;
    TfrmAlbetetek *window = units.window;
    ASSERT_NE(window, nullptr);
    units.addTwoUnits();
    units.changeFirstUnit();
    units.sortByArea();
    // The printed list takes the visible columns: name, owners, five ratios and the sum.
    window->btnAlbetetListClick();
    ASSERT_NE(window->lastList(), nullptr);
    const ListTable &printed = window->lastList()->Utils->mtTemp;
    ASSERT_EQ(printed.columnCount(), 8);
    EXPECT_EQ(printed.column(0).Caption, "Megnevezés");
    EXPECT_EQ(printed.column(7).FieldName, "kktg_tetel_sum");
    EXPECT_EQ(printed.text(1, 4), "60,75 m2");
    EXPECT_EQ(window->lastList()->Utils->qrldbCim, "Albetétek");
    EXPECT_EQ(window->lastList()->lblListafej->text(), "Albetétek");
    window->lastList()->close();
}

TEST(frmAlbetetek, DeletesAUnitWithoutARunningOwnerAndClosesIntoTheCondominiumFigures)
{
    UnitsWindow units;
    OpenCondominium &c = units.c;
    TfrmAlbetetek *window = units.window;
    ASSERT_NE(window, nullptr);
    QPointer<TfrmAlbetetek> guard(window);
    units.addTwoUnits();
    units.changeFirstUnit();
    units.sortByArea();
    // An owner whose term runs blocks deletion; once it has ended, the unit goes after "Igen".
    c.estate.seedPartners({{10, "Kovács Anna"}});
    c.estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad) "
                  "VALUES (10, ?, 100)",
                  {window->list().rows[0].id});
    const qint64 a10 = window->list().rows[0].id;
    window->selectRow(0);
    c.boxes.clear();
    window->btnTetelTorolClick();
    ASSERT_EQ(c.boxes.shown().size(), 1);
    EXPECT_EQ(c.boxes.shown()[0].kind, mkWarning);
    EXPECT_TRUE(c.boxes.texts()[0].contains("Kovács Anna"));
    EXPECT_EQ(window->list().rows.size(), 2);
    c.estate.exec("UPDATE partner_albetet SET partner_albetet_ervvege = '2026-01-14'");
    c.boxes.clear();
    c.boxes.answer(DlgButton::Yes);
    window->btnTetelTorolClick();
    EXPECT_EQ(c.boxes.texts(), QStringList({units::kDeleteQuestion}));
    EXPECT_EQ(Names(*window), QStringList({"a2"}));
    EXPECT_EQ(db::Scalar(c.estate.db(), "SELECT albetet_nev FROM albetetek WHERE albetet_id = ?", {a10}).toString(), "** A10 **");

    // Closing copies the figures into hazak, gives back the dataset and frees the window.
    window->btnClose->click();
    DeleteClosedWindows();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(c.dm->tagOf("qryAlbetetek"), 0);
    EXPECT_EQ(c.hazakFigures(), QStringList({"1", "60"}));
}

TEST(frmAlbetetek, PicksAUnitForACaller)
{
    OpenCondominium c;
    AddUnit(c, "A1");
    const qint64 a2 = AddUnit(c, "A2");

    // The caller holds no use of qryAlbetetek: the picker hands the unit over itself.
    WhenModal<TfrmAlbetetek>([&c](TfrmAlbetetek &picker) {
        EXPECT_FALSE(picker.btnKeresOK->isHidden());
        EXPECT_FALSE(picker.btnKeresCancel->isHidden());
        EXPECT_TRUE(picker.btnClose->isHidden());
        EXPECT_EQ(c.dm->tagOf("qryAlbetetek"), 1); // the window's own use
        picker.selectRow(1);
        picker.btnKeresOK->click();
    });
    const std::optional<PickedUnit> picked = ShowUnitPicker(ProgramContext(), nullptr);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, a2);
    EXPECT_EQ(picked->name, "A2");
    EXPECT_EQ(c.dm->tagOf("qryAlbetetek"), 0);
    EXPECT_EQ(c.hazakFigures(), QStringList({"2", "NULL"}));
    DeleteClosedWindows();
    EXPECT_FALSE(TfrmMain::IsFormOpen("frmAlbetetek"));

    // With the list on screen the picker is a window of its own; "Mégse" picks nothing.
    auto *list = new TfrmAlbetetek(ProgramContext());
    list->show();
    WhenModal<TfrmAlbetetek>([list](TfrmAlbetetek &picker) {
        EXPECT_NE(&picker, list);
        picker.selectRow(0);
        picker.btnKeresCancel->click();
    });
    EXPECT_FALSE(ShowUnitPicker(ProgramContext(), nullptr));
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->btnKeresOK->isHidden());
    EXPECT_EQ(c.dm->tagOf("qryAlbetetek"), 1);
    list->close();
    DeleteClosedWindows();
    EXPECT_EQ(c.dm->tagOf("qryAlbetetek"), 0);
}

// The owners window gets the current unit; the list shows its changes afterwards, on the same row.
TEST(frmAlbetetek, OwnersWindowGetsTheCurrentUnit)
{
    OpenCondominium c;
    AddUnit(c, "A1");
    const qint64 a2 = AddUnit(c, "A2");
    FormRegistry::Register("TfrmAlbetetTulaj", [](QWidget *parent, const WindowContext &) { return new QDialog(parent); });
    auto *window = new TfrmAlbetetek(ProgramContext());
    window->show();
    window->selectRow(1);
    qint64 passed = -1;
    WhenModal<QDialog>([&](QDialog &owners) {
        EXPECT_EQ(owners.objectName(), "frmAlbetetTulaj");
        passed = owners.property(TfrmAlbetetek::kUnitIdProperty).toLongLong();
        c.estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_jogcim_id) VALUES (10, 'Kovács Anna', 4)");
        c.estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad) "
                      "VALUES (10, ?, 100)",
                      {passed});
        owners.accept();
    });
    window->btnAlbetetTulajokClick();
    EXPECT_EQ(passed, a2);
    EXPECT_EQ(window->currentRow(), 1);
    EXPECT_EQ(window->list().text(1, "tulajok"), "Kovács Anna");
    EXPECT_EQ(window->list().text(1, "befiz"), "Utalás");
    window->close();
    DeleteClosedWindows();
}

// A unit with two current proxies is listed twice; its note, changed on one row, is the note of both.
TEST(frmAlbetetek, AUnitWithTwoProxiesHasTwoRowsSharingItsNote)
{
    OpenCondominium c;
    const qint64 a1 = AddUnit(c, "A1");
    AddUnit(c, "A2");
    c.estate.seedPartners({{10, "Kovács Anna"}, {11, "Nagy Béla"}});
    c.estate.exec("INSERT INTO meghatalmazott (meghatalmazott_partner_id, meghatalmazott_albetet_id, meghatalmazott_tulajhanyad) "
                  "VALUES (10, ?, 100), (11, ?, 100)",
                  {a1, a1});
    RegisterRegisterForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    main.suiMainMenu1->findChild<QAction *>("MNU101")->trigger();
    auto *window = qobject_cast<TfrmAlbetetek *>(TfrmMain::FindForm("frmAlbetetek"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Names(*window), QStringList({"A1", "A1", "A2"}));
    EXPECT_EQ(window->list().text(0, "meghatalmazott"), "Kovács Anna");
    EXPECT_EQ(window->list().text(1, "meghatalmazott"), "Nagy Béla");

    window->selectRow(0);
    window->suiDBMemo1->setPlainText("kulcs a portán");
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(window->suiDBMemo1, &leave);
    window->selectRow(1);
    EXPECT_EQ(window->suiDBMemo1->toPlainText(), "kulcs a portán");
    EXPECT_EQ(db::Scalar(c.estate.db(), "SELECT albetet_megjegyzes FROM albetetek WHERE albetet_id = ?", {a1}).toString(),
              "kulcs a portán");
    window->close();
    DeleteClosedWindows();
}

// The edit dialogs write before they close: a character the database cannot keep is refused by
// name with nothing written, and the dialog stays open with what was typed; a typographic dash
// is saved as a plain one. A write that ends the program (a newer database met on its way)
// closes the dialog, and the end goes on to the window's caller.
TEST(EditDialogs, ARefusedTextKeepsTheDialogOpenAndADashIsSavedPlain)
{
    struct Case {
        const char *menu, *window, *addButton;
        QMap<QString, QString> typed; // the dialog's other fields
        const char *nameField, *saveButton;
        QString label, table, column;
    };
    const Case cases[] = {
        {"MNU101", "frmAlbetetek", "btnUjAlbetet", {}, "txtAlbetetMegnev", "btnDetailDataPost", "Albetét megnevezése",
         "albetetek", "albetet_nev"},
        {"MNU108", "frmLeosztArany", "btnUjTetel", {{"txtMe", "/ 1"}, {"txtDefault", "2"}}, "txtNev", "btnRogzit",
         "Leosztási arány neve", "kktg_leoszt_arany", "kktg_leoszt_arany_nev"},
        {"Fogyasztsfggktelezettsgek1", "frmFogyasztasTetelek", "btnUj", {}, "txtNev", "btnRogzit",
         "Fogyasztási tétel neve", "fogy_tetel", "fogy_tetel_nev"},
        {"Kzgylsihatrozatokknyve1", "frmHatarozat", "btnUjTetel", {}, "txtNev", "btnOK", "Határozat megnevezése",
         "hatarozat", "hatarozat_nev"},
    };
    OpenCondominium c;
    RegisterRegisterForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.window);
        c.boxes.clear();
        main.suiMainMenu1->findChild<QAction *>(k.menu)->trigger();
        QPointer<QWidget> window = TfrmMain::FindForm(k.window);
        ASSERT_TRUE(window);
        const auto stored = [&] {
            return db::Scalar(c.estate.db(),
                              QString("SELECT GROUP_CONCAT(%1) FROM %2 WHERE %1 LIKE 'Kert%'").arg(k.column, k.table))
                .toString();
        };
        bool ran = false;
        WhenModal<QDialog>([&](QDialog &dialog) {
            ran = true;
            for (auto field = k.typed.begin(); field != k.typed.end(); ++field)
                dialog.findChild<QLineEdit *>(field.key())->setText(field.value());
            auto *name = dialog.findChild<QLineEdit *>(k.nameField);
            auto *save = dialog.findChild<QPushButton *>(k.saveButton);
            name->setText("Kert – tó ☺");
            save->click();
            EXPECT_EQ(c.boxes.texts(), QStringList({UnstorableTextMessage(k.label, U'☺')}));
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(name->text(), "Kert – tó ☺");
            for (auto field = k.typed.begin(); field != k.typed.end(); ++field)
                EXPECT_EQ(dialog.findChild<QLineEdit *>(field.key())->text(), field.value());
            EXPECT_EQ(stored(), "");
            name->setText("Kert – tó");
            save->click();
            EXPECT_FALSE(dialog.isVisible());
        });
        window->findChild<QPushButton *>(k.addButton)->click();
        EXPECT_TRUE(ran);
        EXPECT_EQ(stored(), "Kert - tó");
        EXPECT_EQ(c.boxes.texts().size(), 1);

        db::SetStatementListener([&](const QSqlDatabase &, const QString &sql, const QVariantList &) {
            if (sql.startsWith("INSERT INTO " + k.table + ' ', Qt::CaseInsensitive))
                throw ProgramEnd();
        });
        const auto heard = qScopeGuard([] { db::SetStatementListener({}); });
        bool closed = false;
        WhenModal<QDialog>([&](QDialog &dialog) {
            for (auto field = k.typed.begin(); field != k.typed.end(); ++field)
                dialog.findChild<QLineEdit *>(field.key())->setText(field.value());
            dialog.findChild<QLineEdit *>(k.nameField)->setText("Kert 2");
            dialog.findChild<QPushButton *>(k.saveButton)->click();
            closed = !dialog.isVisible();
        });
        EXPECT_THROW(window->findChild<QPushButton *>(k.addButton)->click(), ProgramEnd);
        EXPECT_TRUE(closed);
        EXPECT_EQ(stored(), "Kert - tó");
        EXPECT_EQ(c.boxes.texts().size(), 1);
        window->close();
        DeleteClosedWindows();
    }
}

namespace {

// The lines a wrapped text of a print is drawn in, as the renderer breaks it in its box.
QStringList DrawnLines(const report::Text &text)
{
    return report::LinesAsDrawn(text.text, text.font, text.rect.width()).split(QLatin1Char('\n'));
}

// Every wrapped text of a print drawn inside its box: no line wider than the box, so no character
// cut by a column's line; and every part of a word that holds a digit (a digit group, a house
// number) whole on one line.
void ExpectNothingCut(const report::Document &doc)
{
    for (int p = 0; p < doc.pages.size(); ++p) {
        for (const report::Item &item : doc.pages[p].items) {
            const auto *text = std::get_if<report::Text>(&item);
            if (!text || !text->wordWrap)
                continue;
            const QStringList lines = DrawnLines(*text);
            for (const QString &line : lines)
                EXPECT_LE(report::TextWidthMm(line, text->font), text->rect.width())
                    << "page " << p + 1 << ": " << line.toStdString() << " of " << text->text.toStdString();
            for (const QString &paragraph : text->text.split(QLatin1Char('\n')))
                for (const report::TextSpan &word : report::TextWords(paragraph))
                    for (const report::TextSpan &part : report::WordParts(paragraph, word)) {
                        const QString piece = paragraph.mid(part.from, part.to - part.from);
                        if (std::none_of(piece.begin(), piece.end(), [](QChar c) { return c.isDigit(); }))
                            continue;
                        const bool whole = std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
                            return line.split(QLatin1Char(' ')).contains(piece);
                        });
                        EXPECT_TRUE(whole) << "page " << p + 1 << ": " << piece.toStdString() << " of "
                                           << lines.join(QStringLiteral(" / ")).toStdString();
                    }
        }
    }
}

// The right ends of a page's lines: of the line under the title band (the first one across the
// page), of the column rules in the band of column titles, and of the rows' frame.
struct RightEdges {
    double titleLine = -1, titleRules = -1, rows = -1;
};

RightEdges RightEdgesOf(const report::Page &page)
{
    RightEdges edges;
    double titleY = -1;
    for (const report::Item &item : page.items) {
        const auto *line = std::get_if<report::Line>(&item);
        if (!line)
            continue;
        if (line->from.y() == line->to.y() && titleY < 0) {
            titleY = line->from.y();
            edges.titleLine = line->to.x();
        } else if (line->from.x() == line->to.x() && titleY >= 0) {
            const bool titles = line->from.y() < titleY + report::PixelsToMm(2);
            double &edge = titles ? edges.titleRules : edges.rows;
            edge = qMax(edge, line->from.x());
        }
    }
    return edges;
}

} // namespace

// The units with every column box ticked, printed as the window lists them, on the list's own page
// and laid out again for upright A4 and A5: every text is drawn inside its cell, none of its characters
// cut by a column's line, every number's digit groups whole; upright A4 holds the postcode, the city
// and the floor area whole on one line, as the printed PDF shows them; a column with nothing in its
// rows gives up the width of its title on one line. The line under the title band, the rule after
// the last column title and the rows' frame end at the table's right edge. Upright A6 cannot hold
// every column's digit groups: the list keeps its own page.
TEST(frmAlbetetek, TheListWithEveryColumnPrintsWholeOnNarrowPages)
{
    UnitsWindow units;
    TfrmAlbetetek *window = units.window;
    ASSERT_NE(window, nullptr);
    const OpenCondominium &c = units.c;
    c.estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_jogcim_id) VALUES "
                  "(10, 'Dr. Kovácsné Szabó Erzsébet', 4), (11, 'Nagy Béla', 4)");
    c.estate.exec("INSERT INTO kktg_tetelek (kktg_tetelek_id, kktg_tetelek_nev) VALUES (3, 'Szemétszállítás'), "
                  "(4, 'Lépcsőházvilágítás'), (5, 'Kéményseprés'), (6, 'Kertgondozás')");
    for (int i = 1; i <= 30; ++i) {
        UnitData unit;
        unit.name = QStringLiteral("Lakás %1").arg(i);
        unit.zip = QStringLiteral("1118");
        unit.city = QStringLiteral("Budapest");
        unit.address = QStringLiteral("Hosszúhegyi út %1/B.").arg(100 + i);
        QList<UnitRatioValue> ratios = units::LoadUnitRatios(c.estate.db(), -1);
        for (UnitRatioValue &ratio : ratios) {
            const char *values[] = {"", "1", "250", "3456.78", "182.25", "60.75"};
            ratio.value = *Decimal::parse(QString::fromLatin1(values[ratio.ratioId]));
        }
        const qint64 id = units::SaveUnit(c.estate.db(), unit, ratios);
        c.estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                      "partner_albetet_tulajhanyad) VALUES (?, ?, 100)",
                      {i % 2 ? 10 : 11, id});
    }
    window->RefreshData();
    for (QCheckBox *box : {window->cbxCim, window->cbxTulajdonos, window->cbxMeghatalmazott, window->cbxFizmod,
                           window->cbxTulajdonsagok, window->cbxKktgTetelek, window->cbxKktg})
        box->setChecked(true);
    window->btnAlbetetListClick();
    const report::Document own = window->lastList()->Utils->BuildPrint();
    ASSERT_EQ(own.orientation, report::Orientation::Landscape);
    ASSERT_TRUE(own.layOutFor);
    const QStringList whole = {"1118", "Budapest", "3 456,78 m2"};
    const struct {
        const char *name;
        QSizeF paperMm;
        std::optional<report::Orientation> orientation; // none: the list's own page
        bool laidOut, wholeOnOneLine;
    } pages[] = {
        {"own page", {210, 297}, std::nullopt, true, true},
        {"upright A4", {210, 297}, report::Orientation::Portrait, true, true},
        {"upright A5", {148, 210}, report::Orientation::Portrait, true, false},
        // Too narrow for the digit groups and short words of every column at the least size: the
        // list keeps its own page.
        {"upright A6", {105, 148}, report::Orientation::Portrait, false, false},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.name);
        const std::optional<report::Document> doc =
            page.orientation ? own.layOutFor(page.paperMm, *page.orientation) : std::optional(own);
        ASSERT_EQ(bool(doc), page.laidOut);
        if (!doc)
            continue;
        EXPECT_TRUE(doc->fitsItsPage());
        ExpectNothingCut(*doc);
        // A column without a text in its rows does not keep its title on one line.
        bool titled = false;
        for (const report::Item &item : doc->pages.first().items)
            if (const auto *text = std::get_if<report::Text>(&item); text && text->text == QStringLiteral("Felújítási alap")) {
                titled = true;
                EXPECT_LT(text->rect.width(), report::TextWidthMm(text->text, text->font));
            }
        EXPECT_TRUE(titled);
        const RightEdges edges = RightEdgesOf(doc->pages.first());
        EXPECT_GT(edges.rows, 0);
        EXPECT_DOUBLE_EQ(edges.titleLine, edges.rows);
        EXPECT_DOUBLE_EQ(edges.titleRules, edges.rows);
        if (!page.wholeOnOneLine)
            continue;
        const QList<PdfWord> words = PdfWords(*doc);
        int found = 0;
        for (int p = 0; p < doc->pages.size(); ++p)
            for (const report::Item &item : doc->pages[p].items) {
                const auto *text = std::get_if<report::Text>(&item);
                if (!text || !whole.contains(text->text))
                    continue;
                ++found;
                EXPECT_EQ(DrawnLines(*text), QStringList{text->text});
                EXPECT_EQ(PrintedLines(words, p, text->rect), QStringList{text->text}) << "page " << p + 1;
            }
        EXPECT_EQ(found, 3 * 30);
    }
    window->lastList()->close();
}
