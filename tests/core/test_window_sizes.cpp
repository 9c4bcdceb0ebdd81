#include "bank/ui/BankForms.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmMain.h"
#include "register/ui/RegisterForms.h"
#include "reports/ui/ReportForms.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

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
        // Its grids show several rows.
        for (const QTableView *grid : window->findChildren<QTableView *>()) {
            if (!grid->isVisibleTo(window))
                continue;
            const int rows = (grid->viewport()->height()) / grid->verticalHeader()->defaultSectionSize();
            EXPECT_GE(rows, 4) << className.toStdString() << " " << grid->objectName().toStdString();
        }
        delete window;
    }
}
