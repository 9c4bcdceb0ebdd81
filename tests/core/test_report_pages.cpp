#include "core/platform/ProgramValues.h"
#include "core/report/ListReport.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/WindowContext.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrinterDialogAnswer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <optional>

namespace {

using report::Orientation;

// A page the user picks: a sheet held upright and which way it is turned.
struct Pick {
    QPageSize::PageSizeId paper = QPageSize::A4;
    Orientation orientation = Orientation::Portrait;

    QPageSize pageSize() const { return QPageSize(paper); }
    QSizeF paperMm() const { return pageSize().size(QPageSize::Millimeter); }
    QPageLayout::Orientation qt() const
    {
        return orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    }
};

// The preview's button for one of Qt's action texts ("Portrait", "Landscape", "Page setup").
QAction *PreviewAction(QPrintPreviewDialog &preview, const char *text)
{
    const QString shown = QCoreApplication::translate("QPrintPreviewDialog", text);
    for (QAction *action : preview.findChildren<QAction *>())
        if (action->text() == shown)
            return action;
    return nullptr;
}

// The page the preview's printer is set to, in millimetres as it lies.
QSizeF PrinterPageMm(QPrinter &printer)
{
    return printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
}

bool SameSize(const QSizeF &a, const QSizeF &b)
{
    return qAbs(a.width() - b.width()) < 0.5 && qAbs(a.height() - b.height()) < 0.5;
}

// Prints from the open preview into a PDF file, as its print button does once a printer is chosen.
void PrintFromPreview(QPrintPreviewDialog &preview, const QString &pdf)
{
    preview.printer()->setOutputFormat(QPrinter::PdfFormat);
    preview.printer()->setOutputFileName(pdf);
    preview.findChild<QPrintPreviewWidget *>()->print();
}

// Answers the page setup dialog with a sheet and an orientation.
void AnswerPageSetup(const Pick &pick)
{
    WhenModal<QPageSetupDialog>([pick](QPageSetupDialog &dialog) {
        auto *sizes = dialog.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        ASSERT_NE(sizes, nullptr);
        for (int i = 0; i < sizes->count(); ++i)
            if (qvariant_cast<QPageSize>(sizes->itemData(i)).id() == pick.paper)
                sizes->setCurrentIndex(i);
        auto *turn = dialog.findChild<QRadioButton *>(
            pick.orientation == Orientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        ASSERT_NE(turn, nullptr);
        turn->click();
        dialog.accept();
    });
}

// The printed PDF holds the expected document page for page: the same pages, the same words in
// the same places.
void ExpectPrintedAs(const PdfPages &printed, const report::Document &expected)
{
    ASSERT_EQ(printed.sizes.size(), expected.pages.size());
    for (const QSizeF &size : printed.sizes)
        EXPECT_TRUE(SameSize(size, expected.pageSizeMm())) << size.width() << " x " << size.height();
    const QList<PdfWord> words = PdfWords(expected);
    ASSERT_EQ(printed.words.size(), words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfWord &a = printed.words[i], &b = words[i];
        if (a.page != b.page || a.text != b.text || qAbs(a.box.left() - b.box.left()) > 0.05
            || qAbs(a.box.top() - b.box.top()) > 0.05) {
            ADD_FAILURE() << "printed " << a.page + 1 << ": " << a.text.toStdString() << " at " << a.box.left() << ", "
                          << a.box.top() << "; expected " << b.page + 1 << ": " << b.text.toStdString() << " at "
                          << b.box.left() << ", " << b.box.top();
            return;
        }
    }
}

// Columns of "Albetétek" as the browse window gives them: too many for an upright page.
QList<TsGridColProp> UnitColumns()
{
    const struct {
        const char *caption;
        int width;
        const char *kind;
    } columns[] = {
        {"Megnevezés", 15, "C"}, {"Irsz", 6, "C"}, {"Város", 12, "C"}, {"Cím", 27, "C"}, {"Tulajdonos", 30, "C"},
        {"Fizetési mód", 27, "C"}, {"Tulajdoni hányad", 24, "C"}, {"Alapterület", 16, "N"}, {"Fűtött légtér", 19, "N"},
        {"Közös költség", 19, "N"}, {"Felújítási alap", 22, "N"}, {"Összes közös költség", 30, "N"},
    };
    QList<TsGridColProp> props;
    int i = 0;
    for (const auto &c : columns) {
        TsGridColProp col;
        col.FieldName = QStringLiteral("f%1").arg(i++);
        col.Kind = QString::fromLatin1(c.kind);
        col.Caption = QString::fromUtf8(c.caption);
        col.Width = c.width;
        props << col;
    }
    return props;
}

// "Albetétek" in its list window.
class UnitList {
public:
    UnitList()
    {
        TfrmFrmUtils &utils = *browse.Utils;
        utils.SetupBrowse(UnitColumns());
        for (int r = 0; r < 40; ++r) {
            const int row = utils.mtTemp.Append();
            const QStringList values = {QStringLiteral("Lakás %1").arg(r + 1), "1112", "Budapest", "Tulipán utca 7.",
                                        QStringLiteral("Kovács Anna %1").arg(r + 1), "Átutalás", "250 / 10000",
                                        "60.75", "182.25", "12500", "3000", "15500"};
            for (int c = 0; c < values.size(); ++c)
                utils.mtTemp.SetValue(row, c, values.at(c));
        }
        utils.qrldbCim = QStringLiteral("Albetétek");
        utils.PrintEstateHeader = false;
        browse.ShowList();
    }

    FakeClock clock;
    TfrmBrowse browse{ProgramContext()};
};

// What a list print must show on every page it is laid out for, whatever the page: the words of every
// column's title, the date and the page number on the first page, every word on its page, and the
// title in the middle of the page.
void ExpectWholeListPrint(const PdfPages &printed, const QList<TsGridColProp> &columns)
{
    ASSERT_FALSE(printed.sizes.isEmpty());
    const QSizeF page = printed.sizes.first();
    QStringList firstPage;
    for (const PdfWord &word : printed.words) {
        const QSizeF size = printed.sizes.value(word.page);
        EXPECT_TRUE(word.box.left() >= 0 && word.box.top() >= 0 && word.box.right() <= size.width()
                    && word.box.bottom() <= size.height())
            << word.page << " " << word.text.toStdString();
        if (word.page == 0)
            firstPage << word.text;
    }
    for (const TsGridColProp &col : columns)
        for (const QString &word : col.Caption.split(QLatin1Char(' ')))
            EXPECT_TRUE(firstPage.contains(word)) << word.toStdString();
    EXPECT_TRUE(firstPage.contains(QStringLiteral("2026.01.15.")));
    const qsizetype lap = firstPage.indexOf(QStringLiteral("Lap:"));
    EXPECT_TRUE(lap >= 0 && firstPage.value(lap + 1) == QStringLiteral("1"));
    for (const PdfWord &word : printed.words) {
        if (word.page == 0 && word.text == QStringLiteral("Albetétek")) {
            EXPECT_NEAR(word.box.center().x(), page.width() / 2, 3.0);
        }
    }
}

} // namespace

// The list print from "Nyomtat" comes out laid out for the page the user turns to or sets up in the
// preview, or picks in the printer dialog, with every column, the date, "Lap: 1" and the title in
// the middle; the preview shows that page and turns its buttons to it. A paper the list does not fit
// on keeps the list's own page.
TEST(ReportPages, AListIsLaidOutForThePageChosen)
{
    enum class Step { Portrait, Landscape, PageSetup };
    const struct {
        const char *name;
        std::optional<QPageLayout> dialog; // what the printer dialog picks, then the preview opens
        QList<Step> steps;
        Pick setUp;                        // answers the page setup
        std::optional<Pick> laidOutFor;    // none: the list's own page
    } cases[] = {
        {"turned upright in the preview", {}, {Step::Portrait}, {}, Pick{QPageSize::A4, Orientation::Portrait}},
        {"turned upright and back", {}, {Step::Portrait, Step::Landscape}, {}, Pick{QPageSize::A4, Orientation::Landscape}},
        {"A3 upright from the page setup", {}, {Step::PageSetup}, {QPageSize::A3, Orientation::Portrait},
         Pick{QPageSize::A3, Orientation::Portrait}},
        {"A5 turned from the page setup", {}, {Step::PageSetup}, {QPageSize::A5, Orientation::Landscape},
         Pick{QPageSize::A5, Orientation::Landscape}},
        {"upright in the printer dialog", QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}), {}, {},
         Pick{QPageSize::A4, Orientation::Portrait}},
        {"A3 turned in the printer dialog", QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, {}), {}, {},
         Pick{QPageSize::A3, Orientation::Landscape}},
        {"a card too small for the list", QPageLayout(QPageSize(QSizeF(50, 50), QPageSize::Millimeter), QPageLayout::Portrait, {}),
         {}, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UnitList list;
        const report::Document own = list.browse.Utils->BuildPrint();
        ASSERT_EQ(own.orientation, Orientation::Landscape);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        PrinterDialogAnswer dialog;
        dialog.page = c.dialog;
        bool shown = false;
        WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog &preview) {
            shown = true;
            for (Step step : c.steps) {
                if (step == Step::PageSetup)
                    AnswerPageSetup(c.setUp);
                const char *text = step == Step::Portrait ? "Portrait" : step == Step::Landscape ? "Landscape" : "Page setup";
                QAction *action = PreviewAction(preview, text);
                ASSERT_NE(action, nullptr) << text;
                EXPECT_TRUE(action->isEnabled()) << text;
                action->trigger();
            }
            // The preview shows the page the list is laid out for, its orientation button pressed.
            const QSizeF expected = c.laidOutFor ? (c.laidOutFor->orientation == Orientation::Landscape
                                                        ? c.laidOutFor->paperMm().transposed()
                                                        : c.laidOutFor->paperMm())
                                                 : own.pageSizeMm();
            EXPECT_TRUE(SameSize(PrinterPageMm(*preview.printer()), expected));
            QAction *turned = PreviewAction(preview, expected.width() < expected.height() ? "Portrait" : "Landscape");
            ASSERT_NE(turned, nullptr);
            EXPECT_TRUE(turned->isChecked());
            PrintFromPreview(preview, pdf);
            preview.reject();
        });
        if (c.dialog)
            EXPECT_TRUE(PrintReportWithDialog(own, nullptr));
        else
            list.browse.btnPrint->click();
        ASSERT_TRUE(shown);

        const PdfPages printed = PdfFilePages(pdf);
        ASSERT_TRUE(own.layOutFor);
        const std::optional<report::Document> expected =
            c.laidOutFor ? own.layOutFor(c.laidOutFor->paperMm(), c.laidOutFor->orientation) : own;
        ASSERT_TRUE(expected);
        ExpectPrintedAs(printed, *expected);
        ExpectWholeListPrint(printed, UnitColumns());
    }
}

// A report that is not laid out again prints on its own page, whatever page the printer is turned to
// or set to, in the preview or in the printer dialog; the preview's buttons for the page are off.
TEST(ReportPages, AReportThatIsNotLaidOutAgainKeepsItsPage)
{
    const struct {
        const char *name;
        Orientation own;
        std::optional<QPageLayout> dialog;
    } cases[] = {
        {"upright, turned in the preview's print dialog", Orientation::Portrait, std::nullopt},
        {"upright, A3 turned in the printer dialog", Orientation::Portrait,
         QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, {})},
        {"turned, upright in the printer dialog", Orientation::Landscape,
         QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        report::Document doc;
        doc.title = QStringLiteral("Pénztárbizonylat");
        doc.orientation = c.own;
        const QSizeF page = doc.pageSizeMm();
        for (int p = 0; p < 2; ++p) {
            report::Page &sheet = doc.addPage();
            report::Text corner;
            corner.text = QStringLiteral("bal felső sarok %1").arg(p + 1);
            corner.rect = QRectF(5, 5, 60, 8);
            sheet.add(corner);
            corner.text = QStringLiteral("jobb alsó sarok %1").arg(p + 1);
            corner.rect = QRectF(page.width() - 65, page.height() - 13, 60, 8);
            corner.align = report::HAlign::Right;
            sheet.add(corner);
        }
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bizonylat.pdf"));
        PrinterDialogAnswer dialog;
        dialog.page = c.dialog;
        bool shown = false;
        WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog &preview) {
            shown = true;
            for (const char *text : {"Portrait", "Landscape", "Page setup"}) {
                QAction *action = PreviewAction(preview, text);
                ASSERT_NE(action, nullptr) << text;
                EXPECT_FALSE(action->isEnabled()) << text;
            }
            EXPECT_TRUE(SameSize(PrinterPageMm(*preview.printer()), page));
            // The printer dialog of the print button can still turn the page.
            preview.printer()->setPageOrientation(c.own == Orientation::Portrait ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
            PrintFromPreview(preview, pdf);
            EXPECT_TRUE(SameSize(PrinterPageMm(*preview.printer()), page));
            preview.reject();
        });
        if (c.dialog)
            EXPECT_TRUE(PrintReportWithDialog(doc, nullptr));
        else
            PreviewReport(doc, nullptr);
        ASSERT_TRUE(shown);
        ExpectPrintedAs(PdfFilePages(pdf), doc);
    }
}

// A document fits its page when every item lies on it.
TEST(ReportPages, ADocumentFitsItsPageWhenEveryItemLiesOnIt)
{
    auto text = [](const QRectF &rect) {
        report::Text item;
        item.text = QStringLiteral("Összesen");
        item.rect = rect;
        return report::Item(item);
    };
    auto line = [](const QPointF &from, const QPointF &to) {
        report::Line item;
        item.from = from;
        item.to = to;
        return report::Item(item);
    };
    auto box = [](const QRectF &rect) {
        report::Box item;
        item.rect = rect;
        return report::Item(item);
    };
    const struct {
        const char *name;
        Orientation orientation;
        report::Item item;
        bool fits;
    } cases[] = {
        {"a text as large as the page", Orientation::Portrait, text(QRectF(0, 0, 210, 297)), true},
        {"a text past the right edge", Orientation::Portrait, text(QRectF(200, 10, 11, 5)), false},
        {"the same text on a turned page", Orientation::Landscape, text(QRectF(200, 10, 11, 5)), true},
        {"a text past the bottom of a turned page", Orientation::Landscape, text(QRectF(10, 200, 10, 11)), false},
        {"a text turned inside out", Orientation::Portrait, text(QRectF(50, 10, -1, 5)), false},
        {"an empty text box", Orientation::Portrait, text(QRectF(50, 10, 0, 0)), true},
        {"a line past the bottom", Orientation::Landscape, line(QPointF(10, 10), QPointF(10, 211)), false},
        {"a line above the top", Orientation::Portrait, line(QPointF(10, -1), QPointF(10, 10)), false},
        {"a line along the edge", Orientation::Portrait, line(QPointF(210, 0), QPointF(210, 297)), true},
        {"a box past the left edge", Orientation::Portrait, box(QRectF(-1, 0, 5, 5)), false},
        {"a box on the page", Orientation::Portrait, box(QRectF(1, 1, 5, 5)), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        report::Document doc;
        doc.orientation = c.orientation;
        doc.addPage().add(text(QRectF(1, 1, 20, 5)));
        doc.addPage().add(c.item);
        EXPECT_EQ(doc.fitsItsPage(), c.fits);
    }
}
