#pragma once

#include "core/ui/WindowContext.h"
#include "register/IdentificationRules.h"
#include "register/PartnerDetails.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

class TfrmPartnerDetailsEdit;

// "Partner részletes adatok": a partner's unit links, mailing address, phone numbers and
// identification rules on seven pages, each added to, changed and deleted through its
// page of the edit dialog.
class TfrmPartnerDetails : public QWidget {
    Q_OBJECT
public:
    enum Page { Units = 0, Addresses, Phones, Accounts, Transactions, PartnerTexts, Remarks };

    explicit TfrmPartnerDetails(const WindowContext &context, QWidget *parent = nullptr);

    QTabWidget *pgDetails;
    QTableView *grids[7];
    QStandardItemModel *rows[7];
    QPlainTextEdit *mmoCimMegjegyzes; // the address's remark under its grid
    QPushButton *btnUjAdat, *btnAdatMod, *btnTorol, *btnBezar;
    QPointer<TfrmPartnerDetailsEdit> frmPartnerDetailsEdit;

    // Shows this partner's data from the first page.
    void SetPartner(qint64 partnerId);
    qint64 partnerId() const { return m_partnerId; }
    // Reads every page afresh.
    void reload();
    int rowCount(Page page) const { return rows[page]->rowCount(); }

    void btnUjAdatClick();
    void btnAdatModClick();
    void btnTorolClick();

signals:
    // The window was closed: the partner list shows the rules it keeps, so it refreshes.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const WindowContext m_context;
    TfrmPartnerDetailsEdit *editor();
    int currentRow() const;
    void loadPage(int page);
    void addressRowChanged();
    // The rule kind of a page (Accounts to Remarks).
    static RuleKind KindOf(int page);
    void newItem(int page);
    void changeItem(int page, int row);
    void deleteItem(int page, int row);

    qint64 m_partnerId = 0;
    QList<UnitLink> m_links;
    QList<PartnerAddress> m_addresses;
    QList<PartnerPhone> m_phones;
    QList<IdentificationRule> m_rules[4];
};
