#include "core/lists/SpreadsheetFiles.h"
#include "core/lists/XlsxExport.h"
#include "tests/support/QtPrinters.h"

#include "tests/support/ListColumns.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XlsxReadBack.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

TEST(XlsxExport, ListReadsBackWithItsFormats)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("unzip").isEmpty()) << "unzip is needed to read the workbook back";
    TsGridColProp amount = Col("osszeg", "N", 12, 0);
    amount.ShowZero = true;
    TsGridColProp price = Col("ar", "N", 10, 2);
    price.Color = "clRed";
    ListTable table;
    TsGridColProp name = Col("nev", "C", 20);
    name.Sortable = true;
    table.SetupBrowse({name, amount, price, Col("rejtett", "C", 0)});
    struct Row {
        const char *name, *amount, *price, *prop;
    } rows[] = {
        {"Első", "0", "1234.567", ""},
        {"Összesen", "0", "12.5", "fsBold,SumLine"},
        {"Harmadik", "1234.56", "0", ""},
    };
    for (const Row &r : rows) {
        const int row = table.Append();
        table.SetValue(row, "nev", r.name);
        table.SetValue(row, "osszeg", r.amount);
        table.SetValue(row, "ar", r.price);
        table.SetValue(row, "rejtett", "x");
        table.SetProp(row, r.prop);
    }
    table.TitleClick(0); // sorted by name: Első, Harmadik, Összesen

    QTemporaryDir dir;
    const QString file = dir.filePath("lista.xlsx");
    QString error;
    ASSERT_TRUE(WriteListXlsx(table, "Export", "Napló\nIdőszak: 2026.01.01-2026.01.31", file, &error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"lista.xlsx"})); // no leftover temporary file

    const XlsxReadBack book(file);
    EXPECT_TRUE(book.workbookXml.contains(R"(<sheet name="Export")"));
    EXPECT_TRUE(book.sheetXml.contains(R"(<mergeCell ref="A1:E3"/>)"));
    EXPECT_TRUE(book.sheetXml.contains(R"(orientation="landscape")"));
    EXPECT_TRUE(book.sheetXml.contains(R"(<pageSetUpPr fitToPage="1"/>)"));
    EXPECT_TRUE(book.sheetXml.contains(R"(<printOptions horizontalCentered="1" verticalCentered="1" gridLines="1"/>)"));

    // Heading: bold 11 over A1:E3.
    EXPECT_EQ(book.cells["A1"].text, "Napló\nIdőszak: 2026.01.01-2026.01.31");
    EXPECT_TRUE(book.font("A1").bold);
    EXPECT_EQ(book.font("A1").size, 11);

    // Column titles in row 4, every column, printed or not.
    EXPECT_EQ(book.cells["A4"].text, "NEV");
    EXPECT_EQ(book.cells["D4"].text, "REJTETT");

    // Rows from row 5 in the list's order.
    EXPECT_EQ(book.cells["A5"].text, "Első");
    EXPECT_EQ(book.cells["A6"].text, "Harmadik");
    EXPECT_EQ(book.cells["A7"].text, "Összesen");
    EXPECT_EQ(book.cells["D5"].text, "x");
    EXPECT_EQ(book.cells["C5"].text, "1234.57");
    EXPECT_EQ(book.cells["B6"].text, "1235"); // a whole-number column gets the whole amount it shows
    // Zeros: ShowZero in an ordinary row; blank in the sum row (ShowZeroInSum off) and without ShowZero.
    EXPECT_EQ(book.cells["B5"].text, "0");
    EXPECT_FALSE(book.cells["B7"].hasValue);
    EXPECT_FALSE(book.cells["C6"].hasValue);
    EXPECT_EQ(book.cells["C7"].text, "12.5");

    // Number formats, fonts, the red column and the bold row.
    EXPECT_EQ(book.numFmt("B5"), kXlsxWholeNumberFormat);
    EXPECT_EQ(book.numFmtId("C5"), kXlsxCommaFormatIndex);
    EXPECT_EQ(book.numFmtId("A5"), kXlsxTextFormatIndex);
    EXPECT_EQ(book.font("A5").name, "Calibri");
    EXPECT_EQ(book.font("A5").size, 10);
    EXPECT_EQ(book.font("C5").color, "FFFF0000");
    EXPECT_TRUE(book.font("C4").color == "FFFF0000");
    EXPECT_TRUE(book.font("B5").color.isEmpty());
    EXPECT_FALSE(book.font("A5").bold);
    for (const char *ref : {"A7", "B7", "C7", "D7"})
        EXPECT_TRUE(book.font(ref).bold) << ref;
}

TEST(XlsxExport, RefusesAnInvalidSheetName)
{
    ListTable table;
    table.SetupBrowse({Col("nev", "C", 20)});
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteListXlsx(table, "Rossz/név", "", dir.filePath("x.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // An older file of the name stays as it was after a failed write, and is replaced by a good one.
    QFile old(dir.filePath("x.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    EXPECT_FALSE(WriteListXlsx(table, "Rossz/név", "", dir.filePath("x.xlsx"), &error));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"x.xlsx"}));
    EXPECT_EQ(QFileInfo(dir.filePath("x.xlsx")).size(), 3);
    EXPECT_TRUE(WriteListXlsx(table, "Jó", "", dir.filePath("x.xlsx"), &error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"x.xlsx"}));
    EXPECT_GT(QFileInfo(dir.filePath("x.xlsx")).size(), 3);
}

// The workbooks hold personal data: only their owner may read them, and the folders made
// for them are the owner's only.
TEST(XlsxExport, TheWorkbookAndTheFoldersMadeForItAreTheOwnersOnly)
{
    QTemporaryDir dir;
    // The default folder "Omnar" in the documents; one that an older installation left open is closed.
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    QDir(dir.path()).mkpath("Documents/Omnar");
    QFile::setPermissions(dir.filePath("Documents/Omnar"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString folder = SpreadsheetFolder();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    EXPECT_EQ(folder, dir.filePath("Documents/Omnar"));
    EXPECT_EQ(FileMode(folder), 0700);

    // A chosen folder: what is made of it is private, what was there stays as it was.
    const QString chosen = dir.filePath("kivalasztott/lista");
    EXPECT_EQ(SpreadsheetFolder(chosen), chosen);
    EXPECT_EQ(FileMode(dir.filePath("kivalasztott")), 0700);
    EXPECT_EQ(FileMode(chosen), 0700);
    EXPECT_EQ(FileMode(dir.path()), 0700); // QTemporaryDir's own

    ListTable table;
    table.SetupBrowse({Col("nev", "C", 20)});
    table.SetValue(table.Append(), "nev", "Kovács Anna");
    const QString fresh = NewSpreadsheetFile(chosen, "lista");
    const QString older = chosen + "/regi.xlsx";
    ASSERT_TRUE(WriteFile(older, "old"));
    QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    for (const QString &file : {fresh, older}) {
        SCOPED_TRACE(file.toStdString());
        QString error;
        ASSERT_TRUE(WriteListXlsx(table, "Export", "", file, &error)) << error.toStdString();
        EXPECT_EQ(FileMode(file), 0600);
    }
}
