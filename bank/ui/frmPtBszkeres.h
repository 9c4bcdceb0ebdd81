#pragma once

#include "bank/CashVoucherPrint.h"
#include "core/ui/WindowContext.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <optional>

// "Pénztárbizonylat keresése": the stored vouchers of a cash account and kind, cancelled ones
// included; a click on a column title sorts by it, typing moves to the first row whose sorted
// column begins with the text.
class TfrmPtBszkeres : public QDialog {
    Q_OBJECT
public:
    TfrmPtBszkeres(const WindowContext &context, QWidget *parent = nullptr);

    // The list's account and kind, set by the voucher window.
    void setSource(qint64 accountId, const QString &kind);
    std::optional<CashVoucherListRow> chosen() const;

    QTableView *DBGrid1;
    QStandardItemModel *rows;
    QLineEdit *txtKeres;
    QPushButton *btnKeresOK, *btnKeresCancel;

    void titleClick(int column);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload();

    const WindowContext m_context;
    qint64 m_accountId = -1;
    QString m_kind;
    CashVoucherListSort m_sort;
    QList<CashVoucherListRow> m_rows;
};
