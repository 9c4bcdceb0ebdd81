#include "core/ui/frmFrmUtils.h"

#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/MessageBoxes.h"
#include "core/ProgramValues.h"
#include "core/XlsxExport.h"
#include "core/report/ListReport.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/frmBrowse.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

TfrmFrmUtils::TfrmFrmUtils(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("frmFrmUtils"));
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
    if (PrintEstateHeader && dmPartner)
        heading.estateLines = EstateHeaderLines(dmPartner->currentEstate);
    heading.dateText = Now().date().toString(QStringLiteral("yyyy.MM.dd."));
    heading.programVersion = ProgramVersion();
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
    QString folder = exportFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/Omnar");
    QDir().mkpath(folder);
    QString name = sheetName;
    for (QChar &c : name) {
        if (!c.isLetterOrNumber())
            c = u'_';
    }
    const QString stem = folder + QLatin1Char('/') + name + QLatin1Char('_')
        + Now().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString fileName = stem + QStringLiteral(".xlsx");
    for (int i = 2; QFileInfo::exists(fileName); ++i)
        fileName = stem + QStringLiteral("_%1.xlsx").arg(i);
    return fileName;
}

QString TfrmFrmUtils::ExportToExcel(const QString &sheetName)
{
    const QString fileName = newExportFile(sheetName);
    QString error;
    if (!WriteListXlsx(mtTemp, sheetName, ExcelHeaderText, fileName, &error)) {
        qWarning("Spreadsheet export failed: %s", qPrintable(error));
        ShowError(kExcelMissing);
        return {};
    }
    if (!openDocument || !openDocument(fileName)) {
        ShowError(kExcelMissing);
        return {};
    }
    return fileName;
}
