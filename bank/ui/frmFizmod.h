/*
 * Declares the payment method dialog, with its widgets, edit-mode switch and navigation public and
 * the loaded list with its position private.
 */
#pragma once

#include "bank/PaymentMethods.h"
#include "core/ui/WindowContext.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

// "Fizetési módok": adds, renames and deletes payment methods.
class TfrmFizmod : public QDialog {
    Q_OBJECT
public:
    TfrmFizmod(const WindowContext &context, QWidget *parent = nullptr);

    QTabWidget *pages;
    QLineEdit *suiDBEdit1, *suiDBEdit2;
    QPushButton *btnAdd, *btnEdit, *btnOK, *btnCancel, *btnDel, *btnClose;
    QPushButton *btnFirst, *btnPrior, *btnNext, *btnLast, *btnRefresh;
    QTableView *suiDBGrid1;
    QStandardItemModel *rows;

    void SetEditMode(bool edit);
    bool editMode() const { return m_edit; }
    int currentRow() const { return m_row; }
    void moveTo(int row);

    void btnAddClick();
    void btnEditClick();
    void btnOKClick();
    void btnCancelClick();
    void btnDelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload(qint64 select);

    const WindowContext m_context;
    QList<PaymentMethod> m_methods;
    // Index into m_methods of the record in the boxes; it is -1 only while the list is empty.
    int m_row = -1;
    // Mirrors the last SetEditMode call.
    bool m_edit = false;
    // True from Add until OK succeeds or Cancel; it chooses insert over update.
    bool m_adding = false;
};
