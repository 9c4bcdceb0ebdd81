/*
 * Holds one list's rows and headings and turns them into a print or a spreadsheet. BuildPrint
 * fills a ListPrintHeading from the title fields, the estate lines when asked for, today's date
 * and the program version. It passes that to BuildListReport with the linked window's column
 * widths; the print button previews the result and SavePrintPdf saves it. ExportToExcel writes
 * mtTemp to a new file in the export folder and opens it through the replaceable openDocument
 * callback.
 */
#include "core/ui/frmFrmUtils.h"

#include "core/text/DateText.h"
#include "core/lists/SpreadsheetFiles.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramValues.h"
#include "core/lists/XlsxExport.h"
#include "core/report/ListReport.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/frmBrowse.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

TfrmFrmUtils::TfrmFrmUtils(const WindowContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmFrmUtils"));
    // The default opener hands a local file URL to the desktop's handler. Callers may replace it,
    // and an empty function counts as a failed open.
    openDocument = [](const QString &fileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); };
}

void TfrmFrmUtils::SetupBrowse(const QList<TsGridColProp> &columns)
{
    mtTemp.SetupBrowse(columns);
    if (Browse)
        Browse->ColumnsChanged();
}

report::Document TfrmFrmUtils::BuildPrint() const
{
    ListPrintHeading heading;
    heading.title = qrldbCim;
    heading.headerLines = mmodbFej;
    // The estate lines need the data module; without one, or with PrintEstateHeader off, they are
    // left out.
    if (PrintEstateHeader && m_context.hasDataModule())
        heading.estateLines = EstateHeaderLines(m_context.estateValues());
    heading.dateText = DateText(Now().date());
    heading.programVersion = ProgramVersion();
    // Without a linked window the widths list is empty.
    return BuildListReport(mtTemp, heading, Browse ? Browse->GridWidths() : QList<int>());
}

void TfrmFrmUtils::btnListaDbClick()
{
    const report::Document doc = BuildPrint();
    PreviewReport(doc, Browse);
}

bool TfrmFrmUtils::SavePrintPdf(const QString &fileName) const
{
    return SaveReportPdf(BuildPrint(), fileName);
}

void TfrmFrmUtils::btnDbExcelClick()
{
    ExportToExcel(QStringLiteral("Export"));
}

QString TfrmFrmUtils::newExportFile(const QString &sheetName) const
{
    QString name = sheetName;
    // Each character that is not a letter or a digit becomes '_'; "Havi lista 2" gives
    // "Havi_lista_2".
    for (QChar &c : name) {
        if (!c.isLetterOrNumber())
            c = u'_';
    }
    return NewSpreadsheetFile(SpreadsheetFolder(exportFolder), name);
}

QString TfrmFrmUtils::ExportToExcel(const QString &sheetName)
{
    const QString fileName = newExportFile(sheetName);
    QString error;
    // A failed write logs the detail, shows kExcelMissing and returns an empty name without
    // opening anything. A failed open still returns the name, because the file was written.
    if (!WriteListXlsx(mtTemp, sheetName, ExcelHeaderText, fileName, &error)) {
        qWarning("Spreadsheet export failed: %s", qPrintable(error));
        ShowError(kExcelMissing);
        return {};
    }
    if (!openDocument || !openDocument(fileName))
        ShowError(SpreadsheetNotOpenedMessage(fileName));
    return fileName;
}
