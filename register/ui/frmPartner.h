#pragma once

#include "core/ui/WindowContext.h"
#include "register/PartnerList.h"
#include "register/ui/PartnerPicker.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

class QIdentityProxyModel;
class QSqlQueryModel;
class TfrmBrowse;
class TfrmPartnerAdatok;
class TfrmPartnerDetails;

// "Partnerek kezelése": the live partners of the condominium, filtered by type, sorted and
// searched, with the dialog for new and changed partners, soft deletion, the list print and
// the detail pages. Its grid shows the shared "qryPartner", whose text it
// writes and whose current row follows the grid.
//
// As a picker (register/ui/PartnerPicker.h) it shows btnKeresOK; "OK" reports the partner of
// the current row through partnerPicked and ends with the result 1. Closing in any way frees
// the window.
class TfrmPartner : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPartner(const WindowContext &context, QWidget *parent = nullptr);
    ~TfrmPartner() override;

    QListWidget *clbTipus;
    QPushButton *btnPartnerSzur;
    QTableView *dbgPartner;
    QPlainTextEdit *Memo1;
    QLineEdit *txtKeres;
    QPushButton *btnUjPartner, *btnModPartner, *btnTorol, *btnPartnerList, *btnPartnerDetails;
    QPushButton *btnKeresOK, *btnKeresCancel, *btnClose;
    TfrmPartnerAdatok *frmPartnerAdatok = nullptr; // made at the first new or changed partner
    QPointer<TfrmPartnerDetails> frmPartnerDetails;
    QPointer<TfrmBrowse> list;

    // The filter the next show applies: owners only, or every type but owners.
    Q_INVOKABLE void SetToOwners();
    Q_INVOKABLE void SetToNotOwners();

    const PartnerListOrder &order() const { return m_order; }
    // The partner of the current row; 0 when there is none.
    qint64 currentPartnerId() const;
    // The partner of the current row as a picker hands it over; none when there is no row.
    std::optional<PickedPartner> currentPartner() const;
    int currentRow() const;
    void selectRow(int row);

    void btnPartnerSzurClick();
    void btnUjPartnerClick();
    void btnModPartnerClick();
    void btnTorolClick();
    void btnPartnerListClick();
    void btnPartnerDetailsClick();
    void dbgPartnerTitleClick(int logicalColumn);
    void btnKeresOKClick();

signals:
    void partnerPicked(const PickedPartner &partner);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSqlQueryModel *model() const;
    bool basicPartnerHandling() const;
    QList<int> tickedTypes() const;
    // Writes the list's query text and reruns it when it is open.
    void buildQuery();
    // Reruns the query and makes the partner `keep` current again (the first row when gone).
    void refresh(qint64 keep);
    void gridReset();
    void rowChanged(int row);
    void searchChanged(const QString &text);
    bool editPartner(bool isNew);

    const WindowContext m_context;
    QIdentityProxyModel *m_view = nullptr;
    PartnerListOrder m_order;
    bool m_live = false;     // from the end of creation until closing: the memo follows the row
    bool m_holdsUse = false; // the window's own use of "qryPartner"
    bool m_narrowed = false;
};
