#include "bank/ui/BankForms.h"
#include "core/ui/CoreMenuActions.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MainMenu.h"
#include "core/ui/WindowParts.h"
#include "core/ui/WindowStyle.h"
#include "core/ui/frmMain.h"
#include "register/ui/RegisterForms.h"
#include "reports/ui/ReportForms.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>

namespace {

// The width a grid's visible columns need; a stretched last column needs its caption.
int ColumnsWidth(const QTableView *grid)
{
    const QHeaderView *header = grid->horizontalHeader();
    int width = 0, last = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c)) {
            width += header->sectionSize(c);
            last = c;
        }
    if (last >= 0 && header->stretchLastSection())
        width += header->sectionSizeHint(last) - header->sectionSize(last);
    return width;
}

// How far below the top edge of a widget or row, which cuts what stands above it, the tops
// of "ÖÜÉ" stand when one line of text is laid out in `rect`; negative when they are cut off.
int AccentClearance(const QRect &rect, Qt::Alignment alignment, const QFontMetrics &metrics)
{
    int lineTop = rect.top() + (rect.height() - metrics.height()) / 2;
    if (alignment & Qt::AlignTop)
        lineTop = rect.top();
    else if (alignment & Qt::AlignBottom)
        lineTop = rect.bottom() + 1 - metrics.height();
    return lineTop + metrics.ascent() + metrics.tightBoundingRect("ÖÜÉ").top();
}

// The one-line labels, grid captions and the rows of lists, tables and trees of a window
// show accented capitals whole.
void ExpectAccentsWhole(const QWidget *window, const QString &className)
{
    const std::string where = className.toStdString();
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->wordWrap() || label->hasScaledContents() || label->text().contains('\n'))
            continue;
        const int m = label->margin();
        const QRect text = label->contentsRect().adjusted(m, m, -m, -m);
        EXPECT_GE(AccentClearance(text, label->alignment(), label->fontMetrics()), 0)
            << where << " label " << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
    }
    for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->isVisibleTo(window) || !view->model())
            continue;
        const std::string name = where + " " + view->objectName().toStdString();
        if (const auto *header = qobject_cast<const QHeaderView *>(view)) {
            if (header->orientation() == Qt::Horizontal) {
                EXPECT_GE(AccentClearance(header->rect(), Qt::AlignVCenter, header->fontMetrics()), 0) << name << " captions";
            }
            continue;
        }
        const QAbstractItemModel *model = view->model();
        const QModelIndex first = model->index(0, 0);
        int height = 0;
        if (const auto *table = qobject_cast<const QTableView *>(view))
            height = first.isValid() ? table->rowHeight(0) : table->verticalHeader()->defaultSectionSize();
        else if (first.isValid())
            height = view->visualRect(first).height();
        if (height == 0)
            continue; // a list with no rows yet
        const QVariant font = first.data(Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
        EXPECT_GE(AccentClearance(QRect(0, 0, 1, height), Qt::AlignVCenter, metrics), 0) << name << " rows";
    }
}

} // namespace

// Every window of the program, the main window included, opens at a default size that fits
// a 1366×768 screen with a desktop's frame and panel, inside the screen's available area; it
// is a window of the main window (the desktop keeps it above), and its labels and rows are
// tall enough for accented capitals.
TEST(WindowSizes, EveryRegisteredWindowFitsTheSmallScreen)
{
    InstallWindowStyle();
    OpenCondominium c;
    RegisterRegisterForms();
    RegisterBankForms();
    RegisterReportForms();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1366, 768)) << "the tests run on a screen of the smallest size";
    TfrmMain main{NoBalanceDocuments()};
    EXPECT_LE(main.width(), kLargestWindowSize.width());
    EXPECT_LE(main.height(), kLargestWindowSize.height());
    EXPECT_TRUE(available.contains(main.frameGeometry()));
    main.winId(); // the main window's native window, which the others are kept above
    const QStringList classes = FormRegistry::ClassNames();
    ASSERT_FALSE(classes.isEmpty());
    for (const QString &className : classes) {
        QPointer<QWidget> window = FormRegistry::Create(className, &main);
        ASSERT_NE(window, nullptr) << className.toStdString();
        window->show();
        QApplication::processEvents();
        if (!window)
            continue; // closed itself on opening (a refusal box)
        const QSize size = window->size();
        EXPECT_LE(size.width(), kLargestWindowSize.width()) << className.toStdString();
        EXPECT_LE(size.height(), kLargestWindowSize.height()) << className.toStdString();
        EXPECT_TRUE(available.contains(window->frameGeometry())) << className.toStdString();
        // A desktop keeps only a dialog above the window it belongs to.
        ASSERT_NE(window->windowHandle(), nullptr) << className.toStdString();
        EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle()) << className.toStdString();
        EXPECT_EQ(window->windowType(), Qt::Dialog) << className.toStdString();
        ExpectAccentsWhole(window, className);
        // Its grids show several rows, and every column whole beside a vertical scroll bar
        // (unless the window is as wide as it may be).
        for (const QTableView *grid : window->findChildren<QTableView *>()) {
            if (!grid->isVisibleTo(window))
                continue;
            const int rows = (grid->viewport()->height()) / grid->verticalHeader()->defaultSectionSize();
            EXPECT_GE(rows, 4) << className.toStdString() << " " << grid->objectName().toStdString();
            const int columns = ColumnsWidth(grid) + grid->verticalScrollBar()->sizeHint().width() +
                                (grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0);
            if (size.width() < kLargestWindowSize.width()) {
                EXPECT_LE(columns, grid->width() - 2 * grid->frameWidth())
                    << className.toStdString() << " " << grid->objectName().toStdString();
            }
        }
        delete window;
    }
}

// With every window and action of the program registered, each menu item a user sees opens
// something: only the hidden items stay disabled.
TEST(WindowSizes, EveryShownMenuItemIsEnabled)
{
    RegisterCoreMenuActions();
    RegisterRegisterForms();
    RegisterBankForms();
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    QStringList disabled;
    int shown = 0;
    for (QAction *top : main.suiMainMenu1->actions()) {
        if (!top->isVisible() || !top->menu())
            continue;
        for (QAction *item : top->menu()->actions()) {
            if (!item->isVisible() || item->isSeparator())
                continue;
            ++shown;
            if (!item->isEnabled())
                disabled << top->text() + " / " + item->text();
        }
    }
    EXPECT_GT(shown, 40);
    EXPECT_TRUE(disabled.isEmpty()) << disabled.join(", ").toStdString();
}

// A window opened from the menu belongs to the main window: the desktop keeps it above the
// main window, also a maximised one, so it cannot get lost behind it.
TEST(WindowSizes, AMenuWindowBelongsToTheMainWindow)
{
    OpenCondominium c;
    RegisterBankForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    main.winId();
    QAction *journal = main.suiMainMenu1->findChild<QAction *>("MNU403");
    ASSERT_NE(journal, nullptr);
    journal->trigger();
    QPointer<QWidget> window = TfrmMain::FindForm("frmPenztarnaplo");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &main);
    EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle());
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    // It keeps the buttons of a main window.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    delete window.data();
}
