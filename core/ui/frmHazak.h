#pragma once

#include "core/ui/WindowContext.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

class TfrmBrowse;

// "Társasházak kezelése": the list of condominiums with creating, editing and deleting;
// also the selection list of the chooser.
class TfrmHazak : public QDialog {
    Q_OBJECT
public:
    struct GridColumn {
        const char *field;
        const char *title;
        int width;
        bool centred;
        const char *unit;
    };
    static const QList<GridColumn> &Columns();

    TfrmHazak(const WindowContext &context, QWidget *parent = nullptr);
    ~TfrmHazak() override;

    // Selection mode (the chooser's "Házak") or management mode (the menu).
    void SetSelectionMode(bool selection);
    bool selectionMode() const { return m_selection; }
    // The selected row's identifier and database name (-1 and "" when none).
    qint64 selectedId() const;
    QString selectedSection() const;
    void selectId(qint64 id);

    QPushButton *btnKeresOK, *btnKeresCancel, *btnNew, *btnEdit, *btnPrint, *btnExport, *btnImport, *btnTetelTorol;
    QCheckBox *cbxCim, *cbxAdoszam, *cbxHrsz, *cbxAlbetet, *cbxAlapterulet, *cbxUzemeltetesi, *cbxPenztar;
    QTableView *dbgHazak;
    QStandardItemModel *rows;

    void btnNewClick();
    void btnEditClick();
    void btnTetelTorolClick();
    void btnPrintClick();
    void btnExportClick();
    void btnImportClick();

    // The list window of the last "Listázás".
    TfrmBrowse *lastList() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool columnVisible(int column) const;
    void refresh(qint64 select = -1);
    void applyColumns();
    const WindowContext m_context;
    bool m_selection = false;
    bool m_tableOpen = false;
    TfrmBrowse *m_list = nullptr;
};
