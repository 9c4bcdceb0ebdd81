#include "bank/ui/BankForms.h"
#include "core/ui/CoreMenuActions.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MainMenu.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmMain.h"
#include "register/ui/RegisterForms.h"
#include "reports/ui/ReportForms.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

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

} // namespace

// Every window of the program opens at a default size that fits a 1366×768 screen.
TEST(WindowSizes, EveryRegisteredWindowFitsTheSmallScreen)
{
    OpenCondominium c;
    RegisterRegisterForms();
    RegisterBankForms();
    RegisterReportForms();
    TfrmMain main;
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
    TfrmMain main;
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
