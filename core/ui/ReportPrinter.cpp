/*
 * Draws report documents (pages of text, line and box items placed in millimetres) onto a
 * QPrinter, whether a PDF file, the print preview or a printer chosen in a dialog. SetUpPrinter
 * gives the printer the document's page with no margins, so the document's millimetres start at
 * the sheet's corner. RenderReport then paints each page through PageDrawer, which scales
 * millimetres to device units. The preview repaints through DocumentForPage, which lays the
 * document out again when the user picks another page and keeps that layout alive while it is
 * shown. The printer dialog is held in a replaceable function so that tests can answer it.
 */
#include "core/ui/ReportPrinter.h"

#include "core/platform/FileUtils.h"
#include "core/report/TextMeasure.h"
#include "core/ui/WindowParts.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextOption>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace report;

// Paints the items of one page at a time; it holds the painter by reference, so it must not
// outlive the painter it was built with.
class PageDrawer {
public:
    // Device units per millimetre, from the horizontal logical DPI and used for both axes: at 1200
    // dpi, 1200 / 25.4 gives about 47.24.
    explicit PageDrawer(QPainter &painter)
        : m_painter(painter), m_perMm(painter.device()->logicalDpiX() / 25.4) {}

    void draw(const Page &page)
    {
        // std::visit hands each item to the drawItem overload for its type.
        for (const Item &item : page.items)
            std::visit([this](const auto &element) { drawItem(element); }, item);
    }

private:
    QRectF rect(const QRectF &mm) const
    {
        return {mm.x() * m_perMm, mm.y() * m_perMm, mm.width() * m_perMm, mm.height() * m_perMm};
    }
    QPointF point(const QPointF &mm) const { return mm * m_perMm; }
    QPen pen(double widthMm, Rgb color) const
    {
        QPen result(QColor::fromRgb(color));
        // At least one device unit wide, so a hairline still prints: 0.01 mm at 47.24 per mm would
        // be 0.47, and is raised to 1.
        result.setWidthF(qMax(widthMm * m_perMm, 1.0));
        // Flat caps end a line at its end points instead of stretching it by half its width.
        result.setCapStyle(Qt::FlatCap);
        return result;
    }

    void drawItem(const Text &text)
    {
        // An empty text draws nothing and sets no font.
        if (text.text.isEmpty())
            return;
        QFont font(text.font.family);
        font.setPointSizeF(text.font.pointSize);
        font.setBold(text.font.bold);
        font.setItalic(text.font.italic);
        int flags = 0;
        switch (text.align) {
        case HAlign::Left: flags |= Qt::AlignLeft; break;
        case HAlign::Center: flags |= Qt::AlignHCenter; break;
        case HAlign::Right: flags |= Qt::AlignRight; break;
        }
        switch (text.valign) {
        case VAlign::Top: flags |= Qt::AlignTop; break;
        case VAlign::Center: flags |= Qt::AlignVCenter; break;
        case VAlign::Bottom: flags |= Qt::AlignBottom; break;
        }
        // Rebuilding the font for the painter's device makes its point size resolve at the
        // printer's resolution.
        m_painter.setFont(QFont(font, m_painter.device()));
        m_painter.setPen(QColor::fromRgb(text.color));
        if (text.wordWrap && text.clip) {
            // Broken into lines at the blanks, and inside a word that is wider than the box on its
            // own, as report::WrappedTextHeightMm measures it; clipped to the box. The layout finds
            // none of the lines too wide.
            QTextOption option{Qt::Alignment(flags)};
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            m_painter.drawText(rect(text.rect), measureOf(text.font).linesAsDrawn(text.text, text.rect.width()), option);
            return;
        }
        // The other cases leave breaking to Qt: word wrap, or a single line when wrap is off.
        flags |= text.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        // An unclipped text may spill outside its box.
        if (!text.clip)
            flags |= Qt::TextDontClip;
        m_painter.drawText(rect(text.rect), flags, text.text);
    }

    // A linear search over the cache, matching all four font attributes. A new font is measured
    // once and kept for the drawer's lifetime; the returned reference stays valid when the vector
    // grows, because each measure lives behind its own unique_ptr.
    const FontMeasure &measureOf(const Font &font)
    {
        for (const auto &[known, measure] : m_measures)
            if (known.pointSize == font.pointSize && known.bold == font.bold && known.italic == font.italic
                && known.family == font.family)
                return *measure;
        return *m_measures.emplace_back(font, std::make_unique<FontMeasure>(font)).second;
    }

    void drawItem(const Line &line)
    {
        m_painter.setPen(pen(line.width, line.color));
        m_painter.drawLine(point(line.from), point(line.to));
    }

    void drawItem(const Box &box)
    {
        const QRectF area = rect(box.rect);
        // The fill is optional and is painted before the frame, so the frame lies on top of it.
        if (box.fill)
            m_painter.fillRect(area, QColor::fromRgb(*box.fill));
        // A frame width of zero or less draws no frame.
        if (box.frameWidth > 0) {
            m_painter.setPen(pen(box.frameWidth, box.frameColor));
            // Without a brush, drawRect only outlines the box and does not paint over the fill.
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(area);
        }
    }

    QPainter &m_painter;
    double m_perMm;
    // Where the wrapped texts break, by font.
    std::vector<std::pair<Font, std::unique_ptr<FontMeasure>>> m_measures;
};

} // namespace

// Full page mode and zero margins make the painter's origin the sheet's corner, matching the
// document's coordinates.
void SetUpPrinter(const Document &doc, QPrinter &printer)
{
    const QPageSize size(doc.paperMm, QPageSize::Millimeter);
    const QPageLayout::Orientation orientation =
        doc.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setDocName(doc.title);
}

// False when the painter cannot begin on the printer; otherwise the result of ending the painter.
bool RenderReport(const Document &doc, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing, false);
    PageDrawer drawer(painter);
    for (int i = 0; i < doc.pages.size(); ++i) {
        // A new page is started before every page except the first, so no blank sheet is added at
        // either end.
        if (i > 0)
            printer.newPage();
        drawer.draw(doc.pages.at(i));
    }
    return painter.end();
}

bool SaveReportPdf(const Document &doc, const QString &fileName)
{
    // Written aside into a file private from the start, then renamed over the old one.
    const QString part = fileName + QStringLiteral(".part");
    // A leftover .part file from an earlier attempt is removed before the file is prepared anew.
    QFile::remove(part);
    if (!PreparePrivateFile(part))
        return false;
    bool rendered = false;
    {
        // The printer exists only inside this block, so it is gone before the file is renamed.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
        SetUpPrinter(doc, printer);
        rendered = RenderReport(doc, printer);
    }
    // If rendering or the rename fails, the partial file is removed and the call returns false.
    if (!rendered || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

namespace {

// Two page sizes count as the same when each side differs by at most 0.5 mm: 210×297 and 210.3×297
// match.
bool SamePage(const QSizeF &a, const QSizeF &b)
{
    constexpr double kToleranceMm = 0.5;
    return qAbs(a.width() - b.width()) <= kToleranceMm && qAbs(a.height() - b.height()) <= kToleranceMm;
}

// The document printed on the page a printer is set to: the document itself on its own page, laid
// out again for another page where it can be, and otherwise the document with its own page given
// back to the printer. The user picks the page in the preview and in the printer dialogs.
class DocumentForPage {
public:
    // Shows the document itself until a printer asks for another page; the document must outlive
    // this object.
    explicit DocumentForPage(const Document &doc) : m_doc(doc), m_shown(&doc) {}

    // Each call checks the shown document against the printer's page. It keeps the shown document
    // if it fits; otherwise it falls back to the original. Only when the original does not fit
    // either, and layOutFor exists, does it try a new layout. If that returns nothing, the
    // original is shown and its own page is given back to the printer.
    const Document &setUp(QPrinter &printer)
    {
        const QPageLayout layout = printer.pageLayout();
        // QPageSize gives the portrait size, so for landscape it is transposed: A4 landscape gives
        // 210×297 paper and a 297×210 page.
        const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
        const Orientation orientation =
            layout.orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
        const QSizeF page = orientation == Orientation::Landscape ? paper.transposed() : paper;
        if (!SamePage(page, m_shown->pageSizeMm())) {
            m_shown = &m_doc;
            if (!SamePage(page, m_doc.pageSizeMm()) && m_doc.layOutFor) {
                if (std::optional<Document> again = m_doc.layOutFor(paper, orientation)) {
                    // The new layout replaces any earlier one, and m_shown is pointed at it at
                    // once.
                    m_again = std::move(again);
                    m_shown = &*m_again;
                }
            }
        }
        // Always applied, so the printer's page matches the document actually drawn, even when the
        // user's choice was turned down.
        SetUpPrinter(*m_shown, printer);
        return *m_shown;
    }

private:
    const Document &m_doc;
    std::optional<Document> m_again;
    const Document *m_shown;
};

// The preview's buttons that turn the page or open the page setup.
QList<QAction *> PageActions(QPrintPreviewDialog &preview)
{
    // The buttons are found by Qt's own translated texts, so these must match Qt's context and
    // wording. When nothing matches, the list is empty and nothing is disabled.
    const QStringList texts = {QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
                               QCoreApplication::translate("QPrintPreviewDialog", "Landscape"),
                               QCoreApplication::translate("QPrintPreviewDialog", "Page setup")};
    QList<QAction *> actions;
    for (QAction *action : preview.findChildren<QAction *>())
        if (texts.contains(action->text()))
            actions.append(action);
    return actions;
}

// setUp runs before the dialog is built, so the preview opens on the right page. The lambda holds
// forPage by reference, which holds because exec() returns before this function does. Each paint
// request sets the page up again, which lets a page change in the preview reach the layout.
void Preview(const Document &doc, QPrinter &printer, QWidget *parent)
{
    DocumentForPage forPage(doc);
    forPage.setUp(printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(doc.title);
    FitWindow(&preview, QSize(1000, 700));
    // A report that prints only on its own page offers no other.
    if (!doc.layOutFor)
        for (QAction *action : PageActions(preview))
            action->setEnabled(false);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&forPage](QPrinter *target) { RenderReport(forPage.setUp(*target), *target); });
    preview.exec();
}

bool QtPrinterDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// A function-local static, built once on first use, that SetPrinterDialog assigns into.
PrinterDialog &CurrentPrinterDialog()
{
    static PrinterDialog dialog = QtPrinterDialog;
    return dialog;
}

} // namespace

void PreviewReport(const Document &doc, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(doc, printer);
    Preview(doc, printer, parent);
}

void SetPrinterDialog(PrinterDialog dialog)
{
    // An empty function brings back the built-in QPrintDialog.
    CurrentPrinterDialog() = dialog ? std::move(dialog) : PrinterDialog(QtPrinterDialog);
}

bool PrintReportWithDialog(const Document &doc, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(doc, printer);
    // The preview then opens on the printer as the dialog left it.
    if (!CurrentPrinterDialog()(printer, parent))
        return false;
    Preview(doc, printer, parent);
    return true;
}
