/*
 * Tests the list window TfrmBrowse. The fixture sets up three columns, appends four rows to
 * Utils->mtTemp and calls ShowList; the tests then read the grid through its model and horizontal
 * header. Header clicks sort, the ShadingDelegate colours the cells, and the spreadsheet export
 * goes through the Utils->exportFolder and Utils->openDocument hooks. The print is saved as PDF
 * and read back with the external pdftotext tool. FakeClock fixes the time that names the export
 * file, and MessageRecorder catches every message box.
 */
#include "core/ui/ListTableModel.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"

#include "tests/support/ListColumns.h"
#include "tests/support/XlsxReadBack.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Column 0 texts in row order, used to compare sort orders.
QStringList Names(const QAbstractItemModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// The widths 20 and 12 become 120 and 72 pixels, six pixels per unit. The width 0 column is hidden
// and reported as width 0.
const QList<TsGridColProp> kColumns = {Col("nev", "C", 20, 0, true), Col("osszeg", "N", 12, 0, true), Col("rejtett", "C", 0)};

} // namespace

// A list of four named amounts in the browse window, the third row bold. A whole-number
// column: 1999.6 shows, prints and exports as 2 000, and 1234.45 as 1 234, rounded once from
// the exact amount (not to 1234.5 first, which would give 1 235).
class frmBrowse : public ::testing::Test {
protected:
    // Declared before browse, so these are constructed before the window and destroyed after it.
    MessageRecorder boxes;
    FakeClock clock;
    TfrmBrowse browse{ProgramContext()};
    // Set in SetUp after ShowList, and read by every test of the fixture.
    const QAbstractItemModel *model = nullptr;
    QHeaderView *header = nullptr;

    void SetUp() override
    {
        browse.Utils->SetupBrowse(kColumns);
        // Amounts are passed as text. The fractions are what the whole-number column must round.
        const QList<std::pair<const char *, const char *>> rows = {{"b", "10"}, {"a", "1999.6"}, {"c", "0"}, {"d", "1234.45"}};
        for (const auto &[name, amount] : rows) {
            const int row = browse.Utils->mtTemp.Append();
            browse.Utils->mtTemp.SetValue(row, "nev", name);
            browse.Utils->mtTemp.SetValue(row, "osszeg", QString::fromLatin1(amount));
        }
        // Row index 2 is "c", the row the tests expect in bold.
        browse.Utils->mtTemp.SetProp(2, "fsBold");
        browse.Utils->qrldbCim = "Partnerek";
        browse.lblListafej->setText("Partnerek");
        browse.ShowList();
        model = browse.dbgBrowse->model();
        header = browse.dbgBrowse->horizontalHeader();
    }
};

// Runs without the fixture: the bare window's title and the Browse back pointer of its Utils.
TEST(frmBrowseWindow, FreshWindowIsTitledAndOwnsItsUtilities)
{
    TfrmBrowse browse{ProgramContext()};
    EXPECT_EQ(browse.windowTitle(), "Megtekintés");
    EXPECT_EQ(browse.Utils->Browse, &browse);
}

TEST_F(frmBrowse, ShowsWidthsWholeAmountsAndBoldRows)
{
    EXPECT_TRUE(browse.isVisible());
    EXPECT_EQ(browse.statusPanel->text(), "Sorok száma: 4");
    ASSERT_EQ(model->rowCount(), 4);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(header->sectionSize(0), 120);
    EXPECT_TRUE(header->isSectionHidden(2));
    // The hidden third column shows as 0 in GridWidths.
    EXPECT_EQ(browse.GridWidths(), QList<int>({120, 72, 0}));
    // 1999.6 rounds to 2000 and is shown with a space as thousands separator.
    EXPECT_EQ(model->index(1, 1).data().toString(), "2 000");
    EXPECT_EQ(model->index(3, 1).data().toString(), "1 234");
    EXPECT_TRUE(model->index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(model->index(2, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
}

// Title clicks: ascending, descending, then another column ascending; the selected row stays
// on its record.
TEST_F(frmBrowse, TitleClicksSortAndKeepTheSelectedRecord)
{
    // Row 0 is "b". After the ascending sort "b" is on row 1, and the current row must follow it
    // there.
    browse.dbgBrowse->selectRow(0);
    emit header->sectionClicked(0);
    EXPECT_EQ(Names(model), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(browse.dbgBrowse->currentIndex().row(), 1);
    EXPECT_TRUE(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    emit header->sectionClicked(0);
    EXPECT_EQ(Names(model), QStringList({"d", "c", "b", "a"}));
    emit header->sectionClicked(1);
    // Sorted by amount ascending: c 0, b 10, d 1234.45, a 1999.6.
    EXPECT_EQ(Names(model), QStringList({"c", "b", "d", "a"}));
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(header->sectionSize(0), 120); // sorting keeps the column widths
}

TEST_F(frmBrowse, GridIsShaded)
{
    ASSERT_TRUE(qobject_cast<ShadingDelegate *>(browse.dbgBrowse->itemDelegate()));
    // A second argument of 0 gives back the base colour, and 1 gives the light grey.
    EXPECT_EQ(ShadingDelegate::CellBackground(Qt::white, 0, 2, 3), QColor(Qt::white));
    EXPECT_EQ(ShadingDelegate::CellBackground(Qt::white, 1, 2, 3), QColor(244, 244, 244));
    EXPECT_EQ(ShadingDelegate::SelectedColor(), QColor(172, 208, 62));
}

// When no program opens the spreadsheet, the error box says where the file is kept; else the
// file is opened. A second export in the same second gets a name of its own.
TEST_F(frmBrowse, SpreadsheetIsOpenedOrItsPlaceIsShown)
{
    // The export goes into a temporary folder, and openDocument is replaced so no outside program
    // is started.
    QTemporaryDir dir;
    browse.Utils->exportFolder = dir.path();
    QString opened;
    // Returning false stands for having no program that opens the file, which leads to the error
    // box with the file's path.
    browse.Utils->openDocument = [&](const QString &file) {
        opened = file;
        return false;
    };
    browse.btnExcel->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, "Nem lehet megnyitni a külső Excel programot! Lehet hogy nincs installálva\r\n"
                                          "A fájl helye: " + opened);
    EXPECT_EQ(boxes.shown().first().kind, mkError);
    // The name comes from the FakeClock's time.
    EXPECT_EQ(QFileInfo(opened).fileName(), "Export_20260115_100000.xlsx");
    EXPECT_TRUE(QFileInfo(opened).size() > 0);

    browse.Utils->openDocument = [&](const QString &file) {
        opened = file;
        return true;
    };
    // The click falls in the same fake second, so the name gets the _2 suffix. A true return shows
    // no further box, so the count stays at 1.
    browse.btnExcel->click();
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(QFileInfo(opened).fileName(), "Export_20260115_100000_2.xlsx");
    EXPECT_TRUE(QFileInfo(opened).size() > 0);
}

// The print and the spreadsheet follow the grid as it stands, sorted by amount: screen, print
// and spreadsheet agree on every amount (the zero, blank in print and spreadsheet, aside).
TEST_F(frmBrowse, ScreenPrintAndSpreadsheetAgreeOnEveryAmount)
{
    // Sorting by amount first checks that print and export follow the grid's order, not the order
    // the rows were appended in.
    emit header->sectionClicked(1);
    ASSERT_EQ(Names(model), QStringList({"c", "b", "d", "a"}));

    QTemporaryDir dir;
    // pdftotext with -layout keeps each printed row on one line of text, so a name and its amount
    // can be matched on the same line.
    ASSERT_TRUE(browse.Utils->SavePrintPdf(dir.filePath("lista.pdf")));
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", dir.filePath("lista.pdf"), "-"});
    pdftotext.waitForFinished();
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Partnerek"));

    browse.Utils->exportFolder = dir.path();
    QString opened;
    browse.Utils->openDocument = [&](const QString &file) {
        opened = file;
        return true;
    };
    browse.btnExcel->click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    const XlsxReadBack book(opened);
    const QStringList shown = {"10", "1 234", "2 000"};
    // The loop starts at row 1 to skip "c", whose zero is blank in print and spreadsheet.
    for (int row = 1; row < model->rowCount(); ++row) {
        const QString name = model->index(row, 0).data().toString();
        SCOPED_TRACE(name.toStdString());
        const QString onScreen = model->index(row, 1).data().toString();
        EXPECT_EQ(onScreen, shown.at(row - 1));
        // The name, then whitespace, then the shown amount at the end of a line of the printed
        // text.
        EXPECT_TRUE(printed.contains(QRegularExpression("\\b" + name + "\\s+" + onScreen + "\\s*$",
                                                        QRegularExpression::MultilineOption)))
            << printed.toStdString();
        // Model row r sits on sheet row 5 + r, so the first data row is sheet row 5.
        EXPECT_EQ(book.text("A" + QString::number(5 + row)), name);
        // The spreadsheet holds the number without the thousands separator, so "1 234" becomes
        // "1234".
        EXPECT_EQ(book.text("B" + QString::number(5 + row)), QString(onScreen).remove(QChar(kListThousandsSeparator)));
    }
}

// "Bezár" hides the window; the next list starts empty.
TEST_F(frmBrowse, CloseHidesAndTheNextListStartsEmpty)
{
    // The button the fixture comment calls "Bezár".
    browse.btnLeosztRogzit->click();
    EXPECT_FALSE(browse.isVisible());
    // Setting up the columns again empties mtTemp. The model pointer taken in SetUp still gives
    // the new list.
    browse.Utils->SetupBrowse(kColumns);
    browse.ShowList();
    EXPECT_EQ(browse.statusPanel->text(), "Sorok száma: 0");
    EXPECT_EQ(model->rowCount(), 0);
}
