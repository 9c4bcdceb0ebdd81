#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TfrmUjLeosztArany;

// "Közös költség leosztási arányok": the catalogue of allocation ratios with new,
// change and deletion, over the data module's tblKktgLeosztArany. Freed on close.
class TfrmLeosztArany : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLeosztArany(QWidget *parent = nullptr);
    ~TfrmLeosztArany() override;

    QTableView *suiDBGrid1;
    QStandardItemModel *rows;
    QLabel *lblOsszesen;
    QPlainTextEdit *suiDBMemo1;
    QPushButton *btnUjTetel, *btnModositas, *btnTorles, *btnKilep;
    TfrmUjLeosztArany *frmUjLeosztArany;

    int currentRow() const;
    qint64 currentId() const;
    void selectRow(int row);

    void btnUjTetelClick();
    void btnModositasClick();
    void btnTorlesClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reruns the catalogue and shows it, on the ratio `select` (or the same row).
    void refresh(qint64 select = -1);
    void showNote();
    void saveNote();
    void release();

    bool m_holdsTable = false;
    qint64 m_noteRatio = -1;
};
