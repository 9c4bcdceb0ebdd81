#pragma once

#include "core/ui/ListMaintenanceWindow.h"
#include "core/ui/WindowContext.h"

class QPlainTextEdit;
class TfrmUjLeosztArany;

// "Közös költség leosztási arányok": the catalogue of allocation ratios with new,
// change and deletion, over the shared dataset tblKktgLeosztArany. Freed on close.
class TfrmLeosztArany : public ListMaintenanceWindow {
    Q_OBJECT
public:
    TfrmLeosztArany(const WindowContext &context, QWidget *parent = nullptr);
    ~TfrmLeosztArany() override;

    QTableView *suiDBGrid1;
    QLabel *lblOsszesen;
    QPlainTextEdit *suiDBMemo1;
    QPushButton *btnUjTetel, *btnModositas, *btnTorles, *btnKilep;
    TfrmUjLeosztArany *frmUjLeosztArany;

    qint64 currentId() const;
    void selectRow(int row);

    void btnUjTetelClick();
    void btnModositasClick();
    void btnTorlesClick();

protected:
    void opened() override;
    void addClicked() override { btnUjTetelClick(); }
    void changeClicked() override { btnModositasClick(); }
    void removeClicked() override { btnTorlesClick(); }
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reruns the catalogue and shows it, on the ratio `select` (or the same row).
    void refresh(qint64 select = -1);
    // Changes the current ratio in the dialog; true when the next one is to be changed too.
    bool changeCurrent(int row);
    void showNote();
    void saveNote();
    void release();

    const WindowContext m_context;
    bool m_holdsTable = false;
    qint64 m_noteRatio = -1;
};
