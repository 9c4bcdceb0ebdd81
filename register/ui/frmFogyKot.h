#pragma once

#include "core/ui/WindowContext.h"
#include "register/ChargeGrid.h"

#include <QList>
#include <QWidget>

#include <functional>

class ChargeGridModel;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The entry grid of consumption-based (type 3) or legal (type 4) charges: amounts per
// unit and item, typed or pasted, recorded on one date. The main menu replaces the
// window on every click and calls SetType before showing it; it loads when shown.
// Freed on close.
class TfrmFogyKot : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFogyKot(const WindowContext &context, QWidget *parent = nullptr);

    Q_INVOKABLE void SetType(int type);
    int type() const { return m_type; }

    QLineEdit *txtKeres;
    QDateEdit *DateEdit1;
    QList<QCheckBox *> itemSwitches; // one per item, for the first six
    QPushButton *btnRogzit, *btnListazas, *btnExcel, *btnBezar;
    QTableView *dbgFogy;
    QPlainTextEdit *txtMegjegyzes;

    ChargeGrid &grid() { return m_grid; }
    ChargeGridModel *model() const { return m_model; }

    // Opens a written spreadsheet; replaced by tests. Returns false when it cannot.
    std::function<bool(const QString &fileName)> openDocument;
    // Folder of the spreadsheet files; empty: the system's temporary folder.
    QString exportFolder;

    // Reads the family's items and the units again; every amount starts at 0.
    void load();
    void btnRogzitClick();
    // Ctrl+C: the visible columns to the clipboard.
    void copyToClipboard();
    // Ctrl+V at the current cell, when it is an item column.
    void pasteFromClipboard();
    // "Excel": the clipboard's text as a spreadsheet, opened; returns the file or "".
    QString btnExcelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const WindowContext m_context;
    void buildSwitches();
    void showItem(int item, bool visible);
    void fitWidths();
    void search(const QString &text);
    void currentRowChanged();
    void saveNote();

    int m_type = charges::kConsumptionType;
    bool m_loaded = false;
    ChargeGrid m_grid;
    ChargeGridModel *m_model;
    QWidget *m_switchBox;
    QList<int> m_widths; // per model column
    int m_noteRow = -1;
};
