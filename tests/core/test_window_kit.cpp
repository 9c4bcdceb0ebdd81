#include "core/text/DateText.h"
#include "core/lists/ListColumns.h"
#include "core/ui/DumpFileBox.h"
#include "core/ui/PickDialog.h"
#include "core/ui/QtTranslations.h"
#include "core/ui/WindowParts.h"
#include "core/ui/WindowPlacement.h"
#include "core/ui/WindowRun.h"
#include "core/ui/WindowStyle.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>
#include <QTranslator>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

TEST(WindowKit, DateTextAndColumns)
{
    EXPECT_EQ(DateText(QDate(2024, 3, 5)), "2024.03.05.");
    EXPECT_EQ(DateText(QDate()), "");
    const TsGridColProp text = TextColumn("nev", "Név", 30);
    const TsGridColProp number = NumberColumn("osszeg", "Összeg", 14, 2);
    EXPECT_FALSE(text.isNumber());
    EXPECT_EQ(text.Width, 30);
    EXPECT_TRUE(number.isNumber());
    EXPECT_EQ(number.Decimals, 2);
    EXPECT_EQ(number.Caption, "Összeg");
}

TEST(WindowKit, NumberBoxAcceptsAmountsOnly)
{
    QWidget parent;
    QLineEdit *box = MakeNumberBox(&parent, "txtOsszeg", 2);
    EXPECT_EQ(box->objectName(), "txtOsszeg");
    const struct {
        const char *typed;
        bool accepted;
        const char *value; // "" for no value
    } cases[] = {
        {"1234,5", true, "1234.50"}, {"-12.25", true, "-12.25"}, {"", true, ""},
        {"1,234", false, ""},        {"12a", false, ""},         {"1 000", false, ""},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.typed);
        int position = 0;
        const bool accepted = box->validator()->validate(text, position) == QValidator::Acceptable || text.isEmpty();
        EXPECT_EQ(accepted, c.accepted) << c.typed;
        if (!c.accepted)
            continue;
        box->setText(text);
        const std::optional<Decimal> value = NumberBoxValue(box);
        EXPECT_EQ(value ? value->toString(2) : QString(), QString::fromUtf8(c.value)) << c.typed;
    }
}

TEST(WindowKit, EditLimitCountsCharactersAndNeverSplitsAPair)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const QString a31(31, u'a');
    const QString a32(32, u'a');
    enum Way { Type, Paste, Set };
    const struct {
        const char *what;
        int limit;
        QString before;
        int cursor; // -1: at the end
        Way way;
        QString put;
        QString after;
    } cases[] = {
        {"typing past the limit changes nothing", 32, a32, -1, Type, "b", a32},
        {"typing inside a full box changes nothing", 5, "abcde", 2, Type, "x", "abcde"},
        {"an emoji typed as the last character fits", 32, a31, -1, Type, emoji, a31 + emoji},
        {"an emoji typed into a full box is refused", 32, a32, -1, Type, emoji, a32},
        {"an accented letter typed as the last character fits", 5, "abcd", -1, Type, "ő", "abcdő"},
        {"a paste is cut before an emoji that straddles the limit", 32, a31, -1, Paste, "b" + emoji, a31 + "b"},
        {"a paste keeps an emoji that fits whole", 32, a31, -1, Paste, emoji + "bc", a31 + emoji},
        {"a paste keeps 32 characters holding an emoji", 32, "", -1, Paste, a31 + emoji + "b", a31 + emoji},
        {"a paste in the middle keeps the text after it", 5, "ab", 1, Paste, "XYZW", "aXYZb"},
        {"a paste in the middle keeps an emoji after it", 4, "a" + emoji, 1, Paste, "XYZ", "aXY" + emoji},
        {"an accented paste is cut to the limit", 20, "", -1, Paste, "Árvíztűrő tükörfúrógép", "Árvíztűrő tükörfúróg"},
        {"a paste of nothing that fits changes nothing", 5, "abcde", -1, Paste, emoji, "abcde"},
        {"a plain text set is cut to the limit", 32, "", -1, Set, a32 + "bcd", a32},
        {"a text set keeps an emoji that fits whole", 32, "x", -1, Set, a31 + emoji + "b", a31 + emoji},
        {"a text set is cut before an emoji past the limit", 32, "", -1, Set, a32 + emoji, a32},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget parent;
        QLineEdit *box = MakeEdit(&parent, "txtNev");
        SetMaxCharacters(box, c.limit);
        box->setText(c.before);
        box->setCursorPosition(c.cursor < 0 ? int(c.before.size()) : c.cursor);
        int changes = 0;
        QObject::connect(box, &QLineEdit::textChanged, [&changes] { ++changes; });
        switch (c.way) {
        case Type: {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, c.put);
            QApplication::sendEvent(box, &key);
            break;
        }
        case Paste:
            QApplication::clipboard()->setText(c.put);
            box->paste();
            break;
        case Set:
            box->setText(c.put);
            break;
        }
        EXPECT_EQ(box->text(), c.after);
        if (c.way != Set && c.after == c.before) {
            EXPECT_EQ(changes, 0) << "a refused edit leaves the box as it was";
        }
    }

    // A box with a validator of its own: the cut comes first, as a cut paste of digits is
    // still digits; the box's validator still refuses what it refused.
    QWidget parent;
    QLineEdit *digits = MakeEdit(&parent, "txtDij");
    digits->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), digits));
    SetMaxCharacters(digits, 8);
    QApplication::clipboard()->setText(QStringLiteral("123456789"));
    digits->paste();
    EXPECT_EQ(digits->text(), "12345678");
    digits->clear();
    QApplication::clipboard()->setText(QStringLiteral("12a"));
    digits->paste();
    EXPECT_EQ(digits->text(), "");
}

TEST(WindowKit, TypeAheadSelectsTheFirstMatchingRow)
{
    QWidget parent;
    QStandardItemModel model;
    for (const char *name : {"Alma", "Barack", "Banán", "Citrom"})
        model.appendRow(new QStandardItem(QString::fromUtf8(name)));
    QTableView *grid = MakeRowGrid(&parent, "grid", &model);
    QLineEdit *box = MakeEdit(&parent, "txtKeres");
    AttachTypeAhead(box, grid, [] { return 0; });
    box->setText("ban");
    EXPECT_EQ(grid->currentIndex().row(), 2);
    box->setText("x");
    EXPECT_EQ(grid->currentIndex().row(), 2) << "no match keeps the selection";
    box->setText("C");
    EXPECT_EQ(grid->currentIndex().row(), 3);

    // The case-sensitive search on a chosen column calls back only after a row is selected.
    QLineEdit *exact = MakeEdit(&parent, "txtPontos");
    QList<int> selected;
    AttachTypeAhead(exact, grid, [] { return 0; }, Qt::CaseSensitive,
                    [&] { selected << grid->currentIndex().row(); });
    exact->setText("b");
    EXPECT_TRUE(selected.isEmpty()) << "no row starts with a small b";
    exact->setText("Ba");
    EXPECT_EQ(selected, QList<int>{1});
}

TEST(WindowKit, PickListSortsSearchesAndReturnsTheGivenRow)
{
    const QList<PickColumn> columns = {{"Szám", 80, false}, {"Összeg", 100, true}};
    const QList<QStringList> rows = {{"K/3", "1 200,00"}, {"K/1", "-5,00"}, {"B/2", "30,00"}};
    TfrmPickList list(nullptr, "frmProba", "Próba", columns, rows);
    EXPECT_EQ(list.objectName(), "frmProba");
    EXPECT_EQ(list.grid->model()->index(0, 0).data().toString(), "B/2");
    EXPECT_EQ(list.chosenRow(), 2);
    list.txtKeres->setText("k/3");
    EXPECT_EQ(list.chosenRow(), 0);
    list.sortBy(1);
    EXPECT_EQ(list.grid->model()->index(0, 0).data().toString(), "K/1") << "numbers sort by value";
    EXPECT_EQ(list.grid->model()->index(2, 0).data().toString(), "K/3");
    EXPECT_EQ(list.chosenRow(), 1);

    WhenModal<TfrmPickList>([](TfrmPickList &dialog) {
        dialog.txtKeres->setText("K/1");
        dialog.btnOK->click();
    });
    EXPECT_EQ(PickFromList(nullptr, "frmProba", "Próba", columns, rows), 1);
    WhenModal<TfrmPickList>([](TfrmPickList &dialog) { dialog.btnMegse->click(); });
    EXPECT_EQ(PickFromList(nullptr, "frmProba", "Próba", columns, rows), std::nullopt);
}

TEST(WindowKit, FitWindowKeepsTheDefaultSizeWithinTheSmallScreen)
{
    QWidget window;
    FitWindow(&window, QSize(2000, 1200));
    EXPECT_LE(window.width(), 1366);
    EXPECT_LE(window.height(), 768);
    FitWindow(&window, QSize(640, 480));
    EXPECT_EQ(window.size(), QSize(640, 480));
}

// Columns take the width their caption and texts need (the designed width at least), and
// the window widens to show them all.
TEST(WindowKit, ColumnsShowTheirTextsAndTheWindowItsColumns)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QStandardItemModel rows(0, 3);
    rows.setHorizontalHeaderLabels({"Adószám", "Név", "Megjegyzés"});
    const QString note = QString("Nagyon hosszú megjegyzés ").repeated(10);
    for (int r = 0; r < 40; ++r)
        rows.appendRow({new QStandardItem(r == 39 ? "18000000-1-41" : "1"), new QStandardItem("A"),
                        new QStandardItem(r == 39 ? note : "x")});
    QTableView *grid = MakeRowGrid(&window, "dbgProba", &rows);
    layout->addWidget(grid);
    FitWindow(&window, QSize(300, 300));
    window.show();
    QApplication::processEvents();
    SetColumnWidths(grid, {40, 150, 60});
    const QFontMetrics metrics(grid->font());
    // The last row counts although no screen shows it yet.
    EXPECT_GT(grid->columnWidth(0), metrics.horizontalAdvance("18000000-1-41"));
    EXPECT_EQ(grid->columnWidth(1), 150);
    EXPECT_EQ(grid->columnWidth(2), 400); // a long note widens its column so far
    FitWindowToGrid(&window, grid, 300);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), GridWindowWidth(&window, grid));
    EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
    EXPECT_GT(window.width(), 300);
}

// The frame a desktop puts around a window (a title bar of 28 and borders of 4 pixels) is
// given to the placing; the frame lies inside the available area (a panel takes the bottom 28
// rows of a 1366×768 screen), over the owner below its title bar, or where the user put it.
TEST(WindowKit, PlacingPutsTheFrameInsideTheScreenOverItsOwner)
{
    const QRect available(0, 0, 1366, 740);
    const QMargins frame(4, 28, 4, 4);
    const QRect mainWindow(156, 10, 1054, 700);
    const struct {
        const char *name;
        QRect owner;
        QSize size;
        std::optional<QPoint> kept;
        QPoint frameAt; // the top-left corner of the frame
    } cases[] = {
        {"over the main window, centred on it", mainWindow, {900, 500}, {}, {229, 94}},
        {"a picker as tall as its owner leaves the owner's title in sight", {400, 100, 528, 592}, {1020, 560}, {},
         {150, 128}},
        {"an owner partly left of the screen", {-200, 50, 500, 400}, {800, 300}, {}, {0, 84}},
        {"an owner at the bottom right corner", {1100, 500, 400, 300}, {600, 400}, {}, {758, 308}},
        {"no owner: in the middle of the area", {}, {900, 500}, {}, {229, 104}},
        {"taller than the area: its title bar on the screen", {}, {600, 900}, {}, {379, 0}},
        {"put by the user at the left edge", mainWindow, {900, 500}, QPoint(0, 40), {0, 40}},
        {"put by the user, grown past the right edge", mainWindow, {900, 500}, QPoint(700, 40), {458, 40}},
        {"put by the user with its title above the screen", mainWindow, {900, 500}, QPoint(100, -15), {100, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = PlacedGeometry({available, c.owner, frame.top(), c.size, frame, c.kept});
        EXPECT_EQ(placed.size(), c.size);
        const QRect framed = placed.marginsAdded(frame);
        EXPECT_EQ(framed.topLeft(), c.frameAt) << "frame at " << framed.x() << "," << framed.y();
        EXPECT_TRUE(available.contains(framed) || c.size.height() + frame.top() + frame.bottom() > available.height())
            << framed.x() << "," << framed.y() << " " << framed.width() << "x" << framed.height();
    }
}

// Shown, a window stands over its owner, also when it sizes itself as it is shown and when the
// desktop moves it while it settles. From then on, moved by the user or not, it keeps the left
// and top edges of its frame as its grid widens or narrows: it is only brought back inside the
// screen, and its edges come back when it narrows again.
TEST(WindowKit, AWindowKeepsItsPlaceWhenItsGridChanges)
{
    // Sizes itself as it is shown, as a window that narrows for fewer columns does.
    class Narrowing : public QDialog {
    public:
        using QDialog::QDialog;

    protected:
        void showEvent(QShowEvent *event) override
        {
            QDialog::showEvent(event);
            resize(width() - 100, height());
        }
    };
    // Long enough for the desktop to have nothing more to tell a window shown.
    const auto settle = [] {
        QEventLoop loop;
        QTimer::singleShot(600, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const auto centreX = [](const QRect &r) { return r.left() + r.width() / 2; };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint ownerLeft(screen.left() + 40, screen.top() + 60);
    const QPoint ownerRight(screen.right() - 500, screen.top() + 60);
    enum class Moved { No, ByTheDesktop, ByTheUser };
    const struct {
        const char *name;
        QPoint ownerAt;
        Moved moved;
        QPoint to; // the desktop moves the window's own area there, the user its frame
    } cases[] = {
        {"not moved", ownerLeft, Moved::No, {}},
        {"not moved, its owner at the right edge", ownerRight, Moved::No, {}},
        {"moved by the desktop as it settles", ownerLeft, Moved::ByTheDesktop,
         {screen.left() + 700, screen.top() + 300}},
        {"moved by the user", ownerLeft, Moved::ByTheUser, {screen.left() + 30, screen.top() + 20}},
        {"moved by the user near the right edge", ownerLeft, Moved::ByTheUser,
         {screen.right() - 320, screen.top() + 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.setGeometry(QRect(c.ownerAt, QSize(500, 300)));
        owner.show();
        Narrowing window(&owner);
        auto *layout = new QVBoxLayout(&window);
        QStandardItemModel rows(3, 3);
        QTableView *grid = MakeRowGrid(&window, "dbgProba", &rows);
        layout->addWidget(grid);
        for (int column = 0; column < 3; ++column)
            grid->setColumnWidth(column, 100);
        FitWindow(&window, QSize(400, 200));
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(window.width(), 300);
        if (c.moved == Moved::ByTheDesktop)
            window.windowHandle()->setPosition(c.to);
        else if (c.moved == Moved::ByTheUser)
            window.move(c.to);
        settle();
        if (c.moved == Moved::ByTheUser) {
            EXPECT_EQ(window.frameGeometry().topLeft(), c.to);
        } else {
            EXPECT_NEAR(centreX(window.frameGeometry()), centreX(owner.frameGeometry()), 1) << "over its owner";
            EXPECT_GE(window.frameGeometry().top(), owner.geometry().top()) << "below its owner's title";
        }

        const QPoint corner = window.frameGeometry().topLeft();
        const struct {
            const char *name;
            int firstColumn;
            bool lastHidden;
        } changes[] = {{"widened", 250, false}, {"narrowed", 100, true}, {"widened again", 200, true}};
        for (const auto &change : changes) {
            SCOPED_TRACE(change.name);
            const int before = window.width();
            grid->setColumnWidth(0, change.firstColumn);
            grid->setColumnHidden(2, change.lastHidden);
            FitWindowToGrid(&window, grid, 200);
            QApplication::processEvents();
            EXPECT_NE(window.width(), before);
            const QRect frame = window.frameGeometry();
            EXPECT_EQ(frame.top(), corner.y());
            if (corner.x() + frame.width() - 1 <= screen.right())
                EXPECT_EQ(frame.left(), corner.x()) << "frame at " << frame.x() << "," << frame.y();
            else
                EXPECT_EQ(frame.right(), screen.right()) << "brought back inside the screen";
        }
    }
}

// A dialog made before its owner stands anywhere is placed over its owner when it is shown, and
// again over its owner as the owner stands then when it is hidden, fitted and shown again.
TEST(WindowKit, DialogMadeEarlyIsPlacedOverItsOwnerWhenShown)
{
    QWidget owner;
    QDialog dialog(&owner);
    auto *layout = new QVBoxLayout(&dialog); // children of other kinds are no placing helper
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    FitWindow(&dialog, QSize(200, 100));
    owner.setGeometry(40, 60, 330, 280); // away from the screen's centre
    owner.show();
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(owner.frameGeometry().contains(dialog.frameGeometry()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()));

    // Shown again, it stands over its owner moved meanwhile, also where the user had put it.
    dialog.move(20, 30);
    QApplication::processEvents();
    dialog.hide();
    owner.move(owner.pos() + QPoint(300, 100));
    FitWindow(&dialog, QSize(220, 110));
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(owner.frameGeometry().contains(dialog.frameGeometry()))
        << "at " << dialog.x() << "," << dialog.y() << ", its owner at " << owner.x() << "," << owner.y();
    EXPECT_EQ(dialog.size(), QSize(220, 110));

    // Its owner partly past the screen's edge, it stands over the owner inside the screen.
    dialog.hide();
    owner.move(screen.right() - 150, 30);
    FitWindow(&dialog, QSize(300, 110));
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()));
    EXPECT_TRUE(dialog.frameGeometry().intersects(owner.frameGeometry()));
}

// Every opening of a window stands over its owner as the owner stands then; while it is shown,
// the window keeps the corner of its frame when it sizes itself, where the user puts it, and
// when it is minimised and restored.
TEST(WindowKit, EveryOpeningStandsOverItsOwner)
{
    // Long enough for the desktop to have nothing more to tell a window shown.
    const auto settle = [] {
        QEventLoop loop;
        QTimer::singleShot(600, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint userAt(screen.left() + 30, screen.top() + 40);
    const struct {
        const char *name;
        std::function<void(QWidget &owner, QDialog &window)> act; // on the window shown and settled
        std::optional<QPoint> frameAt; // where the corner of its frame stays; none: over its owner
    } cases[] = {
        {"hidden, its owner moved, shown again",
         [](QWidget &owner, QDialog &window) {
             window.hide();
             owner.move(0, 60);
             window.show();
         },
         {}},
        {"run again as a dialog after its owner moved",
         [](QWidget &owner, QDialog &window) {
             window.accept();
             owner.move(70, 300);
             WhenModal<QDialog>([](QDialog &shown) { shown.reject(); });
             // Where it stands is seen before it is closed.
             QTimer::singleShot(0, &window, [&window] { window.setProperty("shownAt", window.frameGeometry()); });
             window.exec();
             window.show();
         },
         {}},
        {"moved by the user, hidden and shown again",
         [userAt](QWidget &, QDialog &window) {
             window.move(userAt);
             QApplication::processEvents();
             window.hide();
             window.show();
         },
         {}},
        {"narrows itself", [](QWidget &, QDialog &window) { FitWindow(&window, window.size() - QSize(120, 40)); },
         QPoint(-1, -1)},
        {"moved by the user, then sizes itself",
         [userAt](QWidget &, QDialog &window) {
             window.move(userAt);
             QApplication::processEvents();
             FitWindow(&window, window.size() + QSize(120, 40));
         },
         userAt},
        {"moved by the user, minimised and restored",
         [userAt](QWidget &, QDialog &window) {
             window.move(userAt);
             QApplication::processEvents();
             window.showMinimized();
             QApplication::processEvents();
             window.showNormal();
         },
         userAt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // "Albetétek" and the owners of a unit it opens.
        QWidget owner;
        owner.setGeometry(QRect(460, 175, 902, 560) & screen);
        owner.show();
        QDialog window(&owner);
        FitWindow(&window, QSize(781, 400));
        window.show();
        settle();
        ASSERT_TRUE(owner.frameGeometry().contains(window.frameGeometry()));
        const QPoint placedAt = window.frameGeometry().topLeft();

        c.act(owner, window);
        QApplication::processEvents();
        settle();
        ASSERT_TRUE(window.isVisible());
        const QRect frame = window.frameGeometry();
        const std::string at = std::to_string(frame.x()) + "," + std::to_string(frame.y()) + ", its owner at "
            + std::to_string(owner.frameGeometry().x()) + "," + std::to_string(owner.frameGeometry().y());
        EXPECT_TRUE(screen.contains(frame)) << at;
        if (!c.frameAt) {
            // Over its owner: centred on it, below its title bar, and inside it.
            EXPECT_NEAR(frame.center().x(), owner.frameGeometry().center().x(), 1) << at;
            EXPECT_GE(frame.top(), owner.geometry().top()) << at;
            EXPECT_TRUE(owner.frameGeometry().contains(frame)) << at;
            const QVariant shownAt = window.property("shownAt");
            if (shownAt.isValid())
                EXPECT_EQ(shownAt.toRect(), frame) << "run as a dialog, it stood over its owner too";
        } else {
            EXPECT_EQ(frame.topLeft(), *c.frameAt == QPoint(-1, -1) ? placedAt : *c.frameAt) << at;
        }
    }
}

namespace {

// The texts the open file dialog shows in its rows by the name in each, once it shows a row
// for each of `names` and has read the size of the first, a file.
QMap<QString, QStringList> FileDialogRows(QFileDialog &dialog, const QStringList &names)
{
    const auto *view = dialog.findChild<QTreeView *>();
    QElapsedTimer waited;
    waited.start();
    while (view && waited.elapsed() < 10000) {
        const QAbstractItemModel *model = view->model();
        const QModelIndex root = view->rootIndex();
        QMap<QString, QStringList> rows;
        for (int row = 0; row < model->rowCount(root); ++row) {
            QStringList texts;
            for (int column = 0; column < model->columnCount(root); ++column)
                texts << model->index(row, column, root).data().toString();
            rows.insert(texts.value(0), texts);
        }
        const auto shown = [&](const QString &name) { return rows.contains(name); };
        if (std::all_of(names.begin(), names.end(), shown) && !rows.value(names.value(0)).value(1).isEmpty())
            return rows;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return {};
}

// The width the detail view of a file dialog needs to show a cell whole: its own measure, the
// text with the margins its style draws.
int CellNeeds(const QTreeView &view, const QModelIndex &index)
{
    return static_cast<const QAbstractItemView &>(view).sizeHintForIndex(index).width();
}

// The texts of the size, type and date columns of an open file dialog that its detail view
// shows cut short, each with the width it needs and the width its column has; waits for the
// dialog to have fitted its columns to the rows it holds.
QStringList TextsCutShort(QFileDialog &dialog)
{
    const auto *view = dialog.findChild<QTreeView *>();
    const QHeaderView *header = view->header();
    QStringList cut;
    QElapsedTimer waited;
    waited.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        cut.clear();
        const QAbstractItemModel *model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row)
            for (int column = 1; column <= 3; ++column) {
                const QModelIndex index = model->index(row, column, root);
                const int needs = CellNeeds(*view, index);
                if (needs > header->sectionSize(column))
                    cut << QStringLiteral("row %1: \"%2\" needs %3, has %4")
                               .arg(row)
                               .arg(index.data().toString())
                               .arg(needs)
                               .arg(header->sectionSize(column));
            }
    } while (!cut.isEmpty() && waited.elapsed() < 10000);
    return cut;
}

// Qt's file dialogs keep their column widths and view in the user's Qt settings; while this
// lives, a test's dialogs keep theirs apart, and each opens as a user's first one does.
class FileDialogSettingsApart {
public:
    FileDialogSettingsApart() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path()); }
    ~FileDialogSettingsApart()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    bool valid() const { return m_folder.isValid(); }
    // The next dialog opens as the first one.
    static void forget() { QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog")); }

private:
    QTemporaryDir m_folder;
};

} // namespace

TEST(WindowKit, QtDialogsSpeakHungarian)
{
    // The tests run under the C locale (tests/support/test_main.cpp), as on a desktop that
    // knows no Hungarian.
    ASSERT_NE(QLocale::system().language(), QLocale::Hungarian);
    QTemporaryDir folder; // a file to pick, a folder, and no Qt texts
    ASSERT_TRUE(folder.isValid());
    const QString subfolderName = QStringLiteral("mentesek");
    ASSERT_TRUE(QDir(folder.path()).mkdir(subfolderName));
    const QString fileName = QStringLiteral("konyvek.Omnar");
    QFile file(folder.filePath(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(85524, 'x'));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(17, 23, 35)), QFileDevice::FileModificationTime));
    file.close();
    // A file with a long name, a size of four digits before the comma and a late date.
    const QString longName = QStringLiteral("tarsashaz_mentes_2026_12_28.Omnar");
    QFile longFile(folder.filePath(longName));
    ASSERT_TRUE(longFile.open(QIODevice::WriteOnly));
    ASSERT_TRUE(longFile.resize(1023 * 1024 + 1014));
    ASSERT_TRUE(longFile.setFileTime(QDateTime(QDate(2026, 12, 28), QTime(21, 38)), QFileDevice::FileModificationTime));
    longFile.close();

    const FileDialogSettingsApart settings;
    ASSERT_TRUE(settings.valid());
    const struct {
        const char *name;
        QString translations;
        bool textsFound;
        const char *cancel;
    } cases[] = {
        {"Qt's texts missing", folder.path(), false, "Cancel"},
        {"Qt's texts installed", QLibraryInfo::path(QLibraryInfo::TranslationsPath), true, "Mégse"},
    };
    // The program's own file box, and Qt's static picker, which the statement import and Qt's
    // print dialog (its output file) use.
    const struct {
        const char *name;
        std::function<void()> open;
    } pickers[] = {
        {"dump file box",
         [&] {
             DumpFileBox box(DumpFileBox::Mode::Open);
             box.Filename->setText(file.fileName());
             box.btnBrowse->click();
         }},
        {"static picker", [&] { QFileDialog::getOpenFileName(nullptr, QString(), folder.path()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // an English desktop
        QTranslator *translator = InstallQtHungarian(*QApplication::instance(), c.translations);
        EXPECT_EQ(translator != nullptr, c.textsFound)
            << "Qt's Hungarian translation is installed with the program's packages";
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel));
        // The calendar of a date box names the months in Hungarian.
        QDateEdit *date = MakeDateBox(nullptr, "datProba");
        EXPECT_EQ(date->calendarWidget()->locale().monthName(12), "december");
        delete date;
        // Qt's own file dialog, whose dates and sizes are written in Hungarian; the desktop's
        // would follow the desktop's language.
        EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        for (const auto &picker : pickers) {
            SCOPED_TRACE(picker.name);
            QMap<QString, QStringList> rows;
            QStringList cut;
            QRect frame;
            int columns = 0, room = 0, name = 0, nameRoom = 0, names = 0;
            FileDialogSettingsApart::forget();
            WhenModal<QFileDialog>([&](QFileDialog &dialog) {
                rows = FileDialogRows(dialog, {fileName, longName, subfolderName});
                cut = TextsCutShort(dialog);
                frame = dialog.frameGeometry();
                const auto *view = dialog.findChild<QTreeView *>();
                columns = view->header()->length();
                room = view->viewport()->width();
                name = view->header()->sectionSize(0);
                nameRoom = 30 * view->fontMetrics().averageCharWidth();
                names = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(0);
                dialog.reject();
            });
            picker.open();
            ASSERT_TRUE(rows.contains(fileName)) << "the dialog shows the file";
            EXPECT_EQ(rows[fileName].value(1), "83,52 KiB");
            EXPECT_EQ(rows[fileName].value(3), "2026.12.13. 17:23");
            EXPECT_EQ(rows[longName].value(1), QString::fromUtf8("1\u00a0023,99 KiB")); // thousands apart
            EXPECT_EQ(rows[longName].value(3), "2026.12.28. 21:38");
            EXPECT_EQ(rows[subfolderName].value(1), ""); // a folder has no size
            EXPECT_EQ(rows[subfolderName].value(2), QString::fromUtf8("Fájlmappa"));
            // Its sizes, types and dates are shown whole at its opening size, all its columns
            // side by side with room for its names (of 30 characters at least), the dialog
            // inside the screen.
            EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
            EXPECT_LE(columns, room);
            EXPECT_GE(name, nameRoom);
            EXPECT_GE(name, names);
            EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(frame));
        }
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(before);
    }
}

// In a folder of more than a thousand entries the size, type and date columns fit every row,
// those past the thousandth too, where this folder's widest size and type stand: the view's own
// measure of a column looks at a thousand rows at most. The folder is entered a second time, its
// listing then known and in order, as a user comes back to it.
TEST(WindowKit, FileDialogColumnsFitEveryRowOfABigFolder)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QString folder = top.filePath(QStringLiteral("mentesek"));
    ASSERT_TRUE(QDir().mkdir(folder));
    constexpr int kFirstRows = 1000;
    const int fillers = kFirstRows + 100;
    for (int n = 0; n < fillers; ++n)
        ASSERT_TRUE(WriteFile(QDir(folder).filePath(QStringLiteral("a%1.Omnar").arg(n, 4, 10, QLatin1Char('0'))), "x"));
    // After them by name: sizes of four digits before the comma, and a type longer than theirs.
    const struct {
        const char *name;
        qint64 size;
    } wide[] = {
        {"zz_mentes_1.Omnar", 1023 * 1024 + 1014},                      // "1 023,99 KiB"
        {"zz_mentes_2.Omnar", (1023 * 1024 + 1014) * Q_INT64_C(1024)}, // "1 023,99 MiB"
        {"zz_tabla.xlsx", 1},
    };
    for (const auto &file : wide) {
        QFile made(QDir(folder).filePath(QString::fromUtf8(file.name)));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.resize(file.size)) << file.name;
    }
    const int entries = fillers + static_cast<int>(std::size(wide));
    const QString last = QString::fromUtf8(std::rbegin(wide)->name);

    const FileDialogSettingsApart settings;
    ASSERT_TRUE(settings.valid());
    FileDialogSettingsApart::forget();
    const QLocale before;
    QTranslator *translator =
        InstallQtHungarian(*QApplication::instance(), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    int listed = 0, entered = 0;
    QStringList cut;
    QMap<int, int> widestFirst, widestPast; // by column, the most its rows need
    WhenModal<QFileDialog>([&](QFileDialog &dialog) {
        QObject::connect(&dialog, &QFileDialog::directoryEntered, [&] { ++entered; });
        auto *view = dialog.findChild<QTreeView *>();
        const QAbstractItemModel *model = view->model();
        const auto until = [](const std::function<bool()> &done) {
            QElapsedTimer waited;
            waited.start();
            while (!done() && waited.elapsed() < 30000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        const auto rowNamed = [&](const QString &name) {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == name)
                    return row;
            return -1;
        };
        // Listed whole and in order, then left for the folder above.
        until([&] { return rowNamed(last) == entries - 1; });
        dialog.setDirectory(top.path());
        until([&] { return rowNamed(QStringLiteral("mentesek")) >= 0; });
        // Entered again: chosen and Enter pressed.
        view->setCurrentIndex(model->index(rowNamed(QStringLiteral("mentesek")), 0, view->rootIndex()));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        until([&] { return rowNamed(last) == entries - 1; });
        cut = TextsCutShort(dialog);
        const QModelIndex root = view->rootIndex();
        listed = model->rowCount(root);
        for (int row = 0; row < listed; ++row)
            for (int column = 1; column <= 3; ++column) {
                int &widest = row < kFirstRows ? widestFirst[column] : widestPast[column];
                widest = std::max(widest, CellNeeds(*view, model->index(row, column, root)));
            }
        dialog.reject();
    });
    QFileDialog::getOpenFileName(nullptr, QString(), folder);
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QLocale::setDefault(before);

    ASSERT_EQ(entered, 1);
    ASSERT_EQ(listed, entries);
    for (const int column : {1, 2}) {
        SCOPED_TRACE(column);
        EXPECT_GT(widestPast[column], widestFirst[column]) << "the widest text stands past the first rows";
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
}

TEST(WindowKit, CopyPasteKeysAndFocusOutCallTheirFunctions)
{
    QWidget grid;
    QStringList calls;
    AttachCopyPaste(&grid, [&] { calls << "copy"; }, [&] { calls << "paste"; });
    CallOnFocusOut(&grid, [&] { calls << "left"; });
    for (const QKeySequence::StandardKey key : {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll}) {
        const QKeyCombination combination = QKeySequence(key)[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QApplication::sendEvent(&grid, &press);
    }
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&grid, &out);
    EXPECT_EQ(calls, QStringList({"copy", "paste", "left"}));
}

TEST(WindowKit, FirstShowRunsOnce)
{
    QWidget window;
    int shows = 0;
    CallOnFirstShow(&window, [&] { ++shows; });
    EXPECT_EQ(shows, 0);
    window.show();
    window.hide();
    window.show();
    EXPECT_EQ(shows, 1);
}

TEST(WindowKit, AWindowIsNotClosedUnderItsRun)
{
    enum class Close { Button, TitleBar, Escape };
    const struct {
        const char *name;
        bool dialog;
        Close how;
    } cases[] = {
        {"window, its close button", false, Close::Button},
        {"window, the title bar", false, Close::TitleBar},
        {"dialog, its close button", true, Close::Button},
        {"dialog, Escape", true, Close::Escape},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *window = c.dialog ? new QDialog : new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto *close = new QPushButton(QStringLiteral("Bezár"), window);
        QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
        window->show();
        const QPointer<QWidget> alive(window);
        {
            const WindowRun outer(window);
            {
                const WindowRun run(window); // runs may nest
                EXPECT_FALSE(run.stopRequested());
                switch (c.how) {
                case Close::Button: close->click(); break;
                case Close::TitleBar:
                    window->windowHandle()->close();
                    break;
                case Close::Escape: {
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(close, &key);
                    break;
                }
                }
                // The run goes on with the window system working.
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_TRUE(alive);
                EXPECT_TRUE(window->isVisible());
                EXPECT_TRUE(run.stopRequested());
            }
            EXPECT_TRUE(window->isVisible()); // the outer run is not over yet
            EXPECT_TRUE(outer.stopRequested());
        }
        // After the run the window closes, and frees itself.
        EXPECT_TRUE(!alive || !window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive);
    }

    // Without a close asked for, the run leaves the window open, and it closes as ever.
    auto *window = new QDialog;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    const QPointer<QWidget> alive(window);
    {
        const WindowRun run(window);
    }
    EXPECT_TRUE(window->isVisible());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

// A wrapped cell keeps the lines that fit its row with the accent room of a one-line cell;
// the last line shown tells that more follows.
TEST(WindowKit, WrappedCellsShowTheLinesThatFitTheirRow)
{
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const int room = AccentRoom(metrics);
    const int width = metrics.horizontalAdvance(QStringLiteral("Őrző Őrző Őrző"));
    const int oneLine = metrics.height() + 2 * room + 2;
    const int twoLines = 2 * metrics.height() + 2 * room + 2;
    const QString two = QStringLiteral("Őrző Őrző Őrző Ősz Ősz");
    const QString four = QStringLiteral("Őrző Őrző Őrző Ősz Ősz Ősz Élő Élő Élő Úr Úr Úr");
    const struct {
        const char *name;
        QString text;
        int height;
        int lines; // 0: shown as it is
    } cases[] = {
        {"one line", QStringLiteral("Őrző"), oneLine, 0},
        {"two lines in a row of one", two, oneLine, 1},
        {"two lines in a row of two", two, twoLines, 0},
        {"four lines in a row of two", four, twoLines, 2},
        {"a row lower than a line", two, metrics.height() / 2, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = FittedCellText(c.text, font, width, c.height);
        if (c.lines == 0) {
            EXPECT_EQ(shown, c.text);
            continue;
        }
        const QStringList lines = shown.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), c.lines) << shown.toStdString();
        EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(c.text.startsWith(lines.first()) || lines.size() == 1) << shown.toStdString();
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    }
}

// In a grid, the first line of a cell whose text wraps stands where a one-line cell's text
// stands: the tops of its accented capitals show whole, as in the cell beside it.
TEST(WindowKit, AWrappedCellHasTheRoomOfAOneLineCell)
{
    const QString before = QApplication::style()->name();
    InstallWindowStyle();
    {
        QStandardItemModel model(1, 2);
        model.setItem(0, 0, new QStandardItem(QStringLiteral("Őrző Őrző Őrző Őrző Őrző Őrző")));
        model.setItem(0, 1, new QStandardItem(QStringLiteral("Őrző")));
        QTableView grid;
        grid.setModel(&model);
        grid.verticalHeader()->hide();
        grid.horizontalHeader()->hide();
        grid.setShowGrid(false);
        grid.setFocusPolicy(Qt::NoFocus); // no focus frame around a cell
        grid.resize(600, 200);
        grid.setColumnWidth(0, grid.fontMetrics().horizontalAdvance(QStringLiteral("Őrző Őrző Őrző")) + 12);
        grid.setColumnWidth(1, 200);
        grid.show();
        QApplication::processEvents();
        const QImage image = grid.viewport()->grab().toImage();
        // The first pixel row of a cell that holds ink.
        auto firstInk = [&](int column) {
            const QRect cell = grid.visualRect(model.index(0, column));
            const QColor background = image.pixelColor(cell.right() - 1, cell.bottom() - 1);
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x < cell.right(); ++x)
                    if (image.pixelColor(x, y) != background)
                        return y - cell.top();
            return -1;
        };
        const int wrapped = firstInk(0), single = firstInk(1);
        ASSERT_GT(single, 0) << "a one-line cell shows its text below the row's top";
        EXPECT_EQ(wrapped, single);
    }
    QApplication::setStyle(before);
}
