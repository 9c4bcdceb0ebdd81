#pragma once

#include "core/ui/WindowContext.h"

#include <QLabel>
#include <QList>
#include <QStringList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QWidget>

#include <optional>

class ListTableModel;
class ShadingDelegate;
class TfrmFrmUtils;

// "Megtekintés": shows a list built in its TfrmFrmUtils, sorts it by a click on a column
// title, prints it through the preview and exports it to a spreadsheet. The producing
// window owns it and shows it again for its next list; closing only hides it.
//
//   auto *browse = new TfrmBrowse(m_context, this);
//   browse->Utils->SetupBrowse(columns);
//   int row = browse->Utils->mtTemp.Append(); ... SetValue / SetProp ...
//   browse->Utils->qrldbCim = ...; browse->Utils->mmodbFej = ...; browse->Utils->ExcelHeaderText = ...;
//   browse->lblListafej->setText(...); browse->mmoBrowseDet->setPlainText(...);
//   browse->ShowList();
class TfrmBrowse : public QWidget {
    Q_OBJECT
public:
    static inline const QString kRowCountText = QStringLiteral("Sorok száma: ");

    // Creates its own TfrmFrmUtils, linked both ways, in the context of the window that makes
    // the list.
    TfrmBrowse(const WindowContext &context, QWidget *parent = nullptr);

    TfrmFrmUtils *Utils;
    QStatusBar *suiStatusBar1;
    QLabel *statusPanel; // the status bar's one panel
    QLabel *lblListafej;
    QPlainTextEdit *mmoBrowseDet;
    QTableView *dbgBrowse;
    QPushButton *btnPrint;
    QPushButton *btnExcel;
    QPushButton *btnLeosztRogzit;
    ListTableModel *dsStat;
    ShadingDelegate *shading;

    // Shows the list as it now stands (non-modal) and brings the window to the front.
    void ShowList();
    // Gives the list its title and heading lines (period, filters) on screen, in print and
    // in the spreadsheet, then shows it. The spreadsheet's header is the title and the lines,
    // one a line, unless one is given.
    void ShowTitledList(const QString &title, const QStringList &lines = {},
                        const std::optional<QString> &spreadsheetHeader = std::nullopt);
    // The grid takes the list's columns: one per column, 6 × Width pixels wide, or as wide
    // as its caption and texts need on this desktop.
    void ColumnsChanged();
    // The grid's column widths in pixels (0 for a hidden column); a column the user has not
    // resized counts 6 × Width, so that the print does not depend on the desktop's font.
    QList<int> GridWidths() const;

    void FormShow();
    void btnPrintClick();
    void btnExcelClick();
    void btnLeosztRogzitClick();
    void dbgBrowseTitleClick(int column);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyColumnWidths();

    QList<int> m_shownWidths; // the widths the grid took in applyColumnWidths
};
