#pragma once

#include "core/ui/WindowContext.h"
#include "register/ui/BulkGridModel.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include <functional>

// "Tömeges karbantartás": every live unit's monthly obligations over the last thirteen
// months, typed or pasted month by month, written back as obligation periods on "Rögzít";
// the units' notes; the grid to the clipboard or a spreadsheet.
class TfrmTomKarb : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTomKarb(const WindowContext &context, QWidget *parent = nullptr);

    QComboBox *cbxTetel;
    QTableView *dbgFogy;
    BulkGridModel *model;
    QPlainTextEdit *mmoMegjegyzes;
    QPushButton *btnRogzit, *btnExcel, *btnBezar, *btnListazas;

    // Opens a finished spreadsheet with the desktop's program; false when it cannot.
    std::function<bool(const QString &fileName)> openDocument;
    // Folder of the spreadsheet files; empty: the system's temporary folder.
    QString exportFolder;

    void btnRogzitClick();
    // Returns the spreadsheet written, or "" when it failed.
    QString btnExcelClick();
    void copyToClipboard(); // Ctrl+C
    void pasteFromClipboard(); // Ctrl+V
    // Stores the memo's text as the note of the unit it shows, when it changed.
    void saveNote();

    // Rereads the units and their amounts, keeping the months and the current row.
    Q_INVOKABLE void RefreshData();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const WindowContext m_context;
    int selectedItem() const;
    void load(bool keepCalendar);
    void fillItems();
    void showNote();
    QString newExportFile() const;

    bool m_loaded = false;
    qint64 m_noteUnit = -1;
};
