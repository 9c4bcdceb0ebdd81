#pragma once

#include "core/lists/ListTable.h"
#include "core/report/ReportModel.h"
#include "core/ui/WindowContext.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TfrmBrowse;

// The data, print and spreadsheet export of one list window. The producing window
// defines the columns with SetupBrowse, appends the rows to mtTemp, sets the titles and
// shows the list window. Each list window has its own; nothing is shared between lists.
class TfrmFrmUtils : public QObject {
    Q_OBJECT
public:
    static inline const QString kExcelMissing =
        QStringLiteral("Nem lehet megnyitni a külső Excel programot! Lehet hogy nincs installálva");

    TfrmFrmUtils(const WindowContext &context, QObject *parent = nullptr);

    TfrmBrowse *Browse = nullptr;   // its list window
    ListTable mtTemp;               // the list's rows
    QString qrldbCim;               // title of the print
    QStringList mmodbFej;           // lines under the title of the print (period, filters)
    QString ExcelHeaderText;        // heading of the spreadsheet; lines separated by "\n"
    bool PrintEstateHeader = true;  // the condominium's name and address on the print

    // Opens a finished file with the desktop's program for its type; false when it cannot.
    std::function<bool(const QString &fileName)> openDocument;
    // Folder of the spreadsheet files; empty: the system's temporary folder.
    QString exportFolder;

    int PropFieldIndex() const { return mtTemp.PropFieldIndex(); }

    // Defines the list's columns (ListTable::SetupBrowse) and gives the grid one column each.
    void SetupBrowse(const QList<TsGridColProp> &columns);

    // The print as it stands: the rows in their current order, the grid's column widths.
    report::Document BuildPrint() const;
    // "Nyomtat": the print preview, printing from there.
    void btnListaDbClick();
    bool SavePrintPdf(const QString &fileName) const;

    // "Excel": ExportToExcel with the sheet "Export".
    void btnDbExcelClick();
    // Writes the spreadsheet and opens it; on failure the error box kExcelMissing.
    // Returns the file written, or "" on failure.
    QString ExportToExcel(const QString &sheetName);

private:
    QString newExportFile(const QString &sheetName) const;

    const WindowContext m_context;
};
