/*
 * A window showing one partner's linked records on seven tabs: unit links, a mailing address,
 * phones, and four kinds of identification rules (bank account, transaction, partner text,
 * remark). loadPage fills each tab's QStandardItemModel from lists kept in m_links, m_addresses,
 * m_phones and m_rules. A grid row number indexes these lists, so each page is reloaded after
 * every new, change or delete action. The actions use one editor dialog, made on first use and
 * given its title choices and phone types each time the window opens. SetPartner chooses the
 * partner, and closing deletes the editor and emits closed.
 */
#include "register/ui/frmPartnerDetails.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/platform/ParameterFile.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/ShadingDelegate.h"
#include "register/TitleChoices.h"
#include "register/ui/frmPartnerDetailsEdit.h"
#include "core/ui/WindowParts.h"
#include "core/text/NumberText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These texts are indexed by page number, which equals the tab index because the tabs are added in
// page order. Their order must therefore match the page enumeration.
const char *const kPageNames[] = {"Albetétek",         "Címek", "Telefonszámok", "Bankszámlaszámok", "Banki tranzakciók",
                                  "Partnermező-hozzárendelések", "Megjegyzés-hozzárendelések"};

const char *const kDeleteQuestions[] = {
    "Törölhetem az albetét hozzárendelést?",
    "Törölhetem a cím hozzárendelést?",
    "Biztosan törli a telefonszám hozzárendelést?",
    "Biztosan törli a számlaszám hozzárendelést?",
    "Biztosan törli a tranzakció hozzárendelést?",
    "Biztosan törli a partner-karaktersorozat hozzárendelést?",
    "Biztosan törli a megjegyzés-karaktersorozat hozzárendelést?",
};

// The default case covers the partner-text and remark pages, whose rules share the account and
// transaction layout.
QStringList Captions(int page)
{
    switch (page) {
    case TfrmPartnerDetails::Units:
        return {"Albetét", "Irsz", "Város", "Cím", "Alapterület", "Tulajdoni %", "Közös költség fizetés %"};
    case TfrmPartnerDetails::Addresses:
        return {"Irsz", "Város", "Cím", "Megnevezés", "Cím típusa"};
    case TfrmPartnerDetails::Phones:
        return {"Megnevezés", "Telefonszám", "Telefon típus"};
    case TfrmPartnerDetails::Accounts:
        return {"Számlaszám", "Tranzakció típusa", "Jogcím"};
    case TfrmPartnerDetails::Transactions:
        return {"Tranzakció szöveg", "Tranzakció típusa", "Jogcím"};
    default:
        return {"Karaktersorozat", "Tranzakció típusa", "Jogcím"};
    }
}

void AppendRow(QStandardItemModel *model, const QStringList &values)
{
    QList<QStandardItem *> items;
    for (const QString &value : values)
        items << new QStandardItem(value);
    model->appendRow(items);
}

} // namespace

TfrmPartnerDetails::TfrmPartnerDetails(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmPartnerDetails"));
    setWindowTitle(QStringLiteral("Partner részletes adatok"));

    pgDetails = new QTabWidget(this);
    pgDetails->setObjectName(QStringLiteral("pgDetails"));
    mmoCimMegjegyzes = new QPlainTextEdit(this);
    mmoCimMegjegyzes->setObjectName(QStringLiteral("mmoCimMegjegyzes"));
    mmoCimMegjegyzes->setReadOnly(true);
    mmoCimMegjegyzes->setMaximumHeight(70);
    // There are seven pages, numbered 0 to 6. The loops, kPageNames and kDeleteQuestions all
    // assume that count.
    for (int page = 0; page < 7; ++page) {
        rows[page] = new QStandardItemModel(this);
        grids[page] = new QTableView;
        grids[page]->setModel(rows[page]);
        grids[page]->setSelectionBehavior(QAbstractItemView::SelectRows);
        grids[page]->setSelectionMode(QAbstractItemView::SingleSelection);
        grids[page]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grids[page]->verticalHeader()->hide();
        grids[page]->horizontalHeader()->setStretchLastSection(true);
        grids[page]->setItemDelegate(new ShadingDelegate(GridShading::kListStep, grids[page]));
        auto *tab = new QWidget;
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->addWidget(grids[page]);
        if (page == Addresses) {
            tabLayout->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), tab));
            tabLayout->addWidget(mmoCimMegjegyzes);
        }
        pgDetails->addTab(tab, QString::fromUtf8(kPageNames[page]));
    }
    // The remark memo under the address grid follows its current row. The selection model stays
    // the same when loadPage clears the model.
    connect(grids[Addresses]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmPartnerDetails::addressRowChanged);

    btnUjAdat = MakeButton(this, "btnUjAdat", "Új felvitel");
    btnAdatMod = MakeButton(this, "btnAdatMod", "Módosít");
    btnTorol = MakeButton(this, "btnTorol", "Töröl");
    btnBezar = MakeButton(this, "btnBezar", "Bezár");
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUjAdat, btnAdatMod, btnTorol})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnBezar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgDetails);
    layout->addLayout(buttons);
    FitWindow(this, QSize(760, 420));

    connect(btnUjAdat, &QPushButton::clicked, this, &TfrmPartnerDetails::btnUjAdatClick);
    connect(btnAdatMod, &QPushButton::clicked, this, &TfrmPartnerDetails::btnAdatModClick);
    connect(btnTorol, &QPushButton::clicked, this, &TfrmPartnerDetails::btnTorolClick);
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmPartnerDetails::SetPartner(qint64 partnerId)
{
    m_partnerId = partnerId;
    // Each new partner starts on the units tab.
    pgDetails->setCurrentIndex(Units);
    // An open window shows the new partner's rows, not the previous one's.
    if (isVisible())
        reload();
}

TfrmPartnerDetailsEdit *TfrmPartnerDetails::editor()
{
    // The editor is held by a QPointer, so after closeEvent deletes it the next call builds a new
    // one.
    if (!frmPartnerDetailsEdit)
        frmPartnerDetailsEdit = new TfrmPartnerDetailsEdit(m_context, this);
    return frmPartnerDetailsEdit;
}

void TfrmPartnerDetails::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring the window from minimised keeps what it shows; only opening it reloads.
    if (event->spontaneous())
        return;
    RunGuarded([&] {
        // This creates the editor if needed, so the lookups are refreshed on every real opening.
        TfrmPartnerDetailsEdit *edit = editor();
        edit->SetTitleChoices(RuleTitleChoices(m_context.estate(), m_context.settings().claimLevel));
        edit->SetPhoneTypes(LoadPhoneTypes(m_context.common()));
    });
    reload();
}

void TfrmPartnerDetails::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Deleting a null pointer does nothing, so closing a window whose editor was never made is
    // fine.
    delete frmPartnerDetailsEdit.data();
    emit closed();
}

// Only the rule pages are passed here. Anything past Transactions and PartnerTexts maps to Remark.
RuleKind TfrmPartnerDetails::KindOf(int page)
{
    switch (page) {
    case Accounts:
        return RuleKind::BankAccount;
    case Transactions:
        return RuleKind::Transaction;
    case PartnerTexts:
        return RuleKind::PartnerText;
    default:
        return RuleKind::Remark;
    }
}

void TfrmPartnerDetails::reload()
{
    for (int page = 0; page < 7; ++page)
        loadPage(page);
    // The window widens to show the columns of the partner's units.
    FitWindowToGrid(this, grids[Units], width());
}

void TfrmPartnerDetails::loadPage(int page)
{
    QStandardItemModel *model = rows[page];
    // This keeps the current row, or -1 when there is none, for the clamp below. For example, row
    // 4 with three rows left selects row 2, and -1 selects row 0.
    const int keep = grids[page]->currentIndex().row();
    // clear() also drops the header labels, so they are set again on the next line.
    model->clear();
    model->setHorizontalHeaderLabels(Captions(page));
    RunGuarded([&] {
        switch (page) {
        case Units:
            // The list is kept so that grid row i maps to m_links[i] in changeItem and deleteItem.
            m_links = ListUnitLinks(m_context.estate(), m_partnerId);
            for (const UnitLink &l : m_links)
                AppendRow(model, {l.unitName, l.unitZip, l.unitCity, l.unitAddress, ShareText(l.unitArea),
                                  ShareText(l.ownerShare), ShareText(l.payingShare)});
            break;
        case Addresses:
            m_addresses = ListMailingAddresses(m_context.estate(), m_context.params().commonDbName, m_partnerId);
            for (const PartnerAddress &a : m_addresses)
                AppendRow(model, {a.zip, a.city, a.street, a.name, a.typeName});
            break;
        case Phones:
            m_phones = ListPhones(m_context.estate(), m_context.params().commonDbName, m_partnerId);
            for (const PartnerPhone &p : m_phones)
                AppendRow(model, {p.name, p.number, p.typeName});
            break;
        default: {
            // The rule pages map to m_rules slots 0 to 3 (Accounts 0, Transactions 1, PartnerTexts
            // 2, remarks 3). The reference makes the assignment replace the stored list.
            QList<IdentificationRule> &rules = m_rules[page - Accounts];
            rules = ListRules(m_context.estate(), KindOf(page), m_partnerId);
            for (const IdentificationRule &r : rules)
                AppendRow(model, {page == Accounts ? FormatAccountNumber(r.text) : r.text, DirectionText(r.direction),
                                  r.titleName});
        }
        }
    });
    // Every caption and text shows whole.
    SetColumnWidths(grids[page], QList<int>(model->columnCount(), 60));
    // An empty page selects nothing.
    if (model->rowCount() > 0)
        grids[page]->selectRow(std::clamp(keep, 0, model->rowCount() - 1));
    // This is called directly because an empty or unchanged list may not emit currentRowChanged.
    // With no row, the memo is cleared.
    if (page == Addresses)
        addressRowChanged();
}

void TfrmPartnerDetails::addressRowChanged()
{
    const int row = grids[Addresses]->currentIndex().row();
    // A row of -1, or one past m_addresses, shows no remark.
    mmoCimMegjegyzes->setPlainText(row >= 0 && row < m_addresses.size() ? m_addresses[row].remark : QString());
}

int TfrmPartnerDetails::currentRow() const
{
    const int page = pgDetails->currentIndex();
    const int row = grids[page]->currentIndex().row();
    // -1 means there is no current row on the visible page. The edit and delete actions then do
    // nothing.
    return row >= 0 && row < rows[page]->rowCount() ? row : -1;
}

void TfrmPartnerDetails::btnUjAdatClick()
{
    const int page = pgDetails->currentIndex();
    RunGuarded([&] {
        newItem(page);
    });
    // The page is reloaded whatever the editor's outcome, so the grid matches the stored rows.
    loadPage(page);
}

void TfrmPartnerDetails::btnAdatModClick()
{
    const int page = pgDetails->currentIndex();
    const int row = currentRow();
    if (row < 0)
        return;
    RunGuarded([&] {
        changeItem(page, row);
    });
    loadPage(page);
}

void TfrmPartnerDetails::btnTorolClick()
{
    const int page = pgDetails->currentIndex();
    const int row = currentRow();
    // The question is the current page's own, picked by the tab index.
    if (row < 0 || !AskYesNo(QString::fromUtf8(kDeleteQuestions[page])))
        return;
    RunGuarded([&] {
        deleteItem(page, row);
    });
    loadPage(page);
}

void TfrmPartnerDetails::newItem(int page)
{
    TfrmPartnerDetailsEdit *edit = editor();
    switch (page) {
    case Units:
        edit->ShowPage(TfrmPartnerDetailsEdit::UnitPage);
        edit->txtAlbetet->clear();
        edit->txtAlbetetId->clear();
        for (QLineEdit *share : {edit->txtTulajHanyad, edit->txtKktgHanyad, edit->txtSajatTulajHanyad, edit->txtSajatKktgHanyad,
                                 edit->txtSzabadTulajHanyad, edit->txtSzabadKktgHanyad})
            share->setText(QStringLiteral("0.0"));
        // This is enabled for new links. changeItem disables it while changing a link's shares and
        // enables it again afterwards.
        edit->btnAlbetet->setEnabled(true);
        ExecSaving(*edit, [&](int) {
            // An empty unit id converts to 0.
            AddUnitLink(m_context.estate(), m_partnerId, edit->txtAlbetetId->text().toLongLong(), edit->ownerShare(), edit->payingShare());
            return true;
        });
        return;
    case Addresses:
        // A partner may have only one mailing address, so "new" is refused once one exists.
        if (!m_addresses.isEmpty()) {
            ShowWarning(kOneMailingAddressOnly);
            return;
        }
        edit->ShowPage(TfrmPartnerDetailsEdit::AddressPage);
        edit->setAddress({});
        ExecSaving(*edit, [&](int) {
            const auto refusal = AddMailingAddress(m_context.estate(), m_partnerId, edit->address());
            if (refusal)
                ShowWarning(*refusal);
            // A refusal is shown and reported to ExecSaving as false.
            return !refusal;
        });
        return;
    case Phones:
        edit->ShowPage(TfrmPartnerDetailsEdit::PhonePage);
        edit->setPhone({});
        ExecSaving(*edit, [&](int) {
            AddPhone(m_context.estate(), m_partnerId, edit->phone());
            return true;
        });
        return;
    default: {
        const RuleKind kind = KindOf(page);
        IdentificationRule rule;
        rule.kind = kind;
        edit->ShowPage(TfrmPartnerDetailsEdit::PageOf(kind));
        edit->setRule(rule);
        ExecSaving(*edit, [&](int) {
            IdentificationRule typed = edit->rule(kind);
            typed.partnerId = m_partnerId;
            AddRule(m_context.estate(), typed);
            return true;
        });
    }
    }
}

void TfrmPartnerDetails::changeItem(int page, int row)
{
    TfrmPartnerDetailsEdit *edit = editor();
    switch (page) {
    case Units: {
        // The row is copied before the editor runs, so link.id stays valid inside the save lambda.
        const UnitLink link = m_links[row];
        edit->ShowPage(TfrmPartnerDetailsEdit::UnitPage);
        // The total and own share fields both start from the stored shares.
        edit->txtAlbetet->setText(link.unitName + ' ' + link.unitAddress);
        edit->txtAlbetetId->setText(QString::number(link.unitId));
        edit->txtTulajHanyad->setText(link.ownerShare.toString(1));
        edit->txtSajatTulajHanyad->setText(link.ownerShare.toString(1));
        edit->txtKktgHanyad->setText(link.payingShare.toString(1));
        edit->txtSajatKktgHanyad->setText(link.payingShare.toString(1));
        // Only the shares of an existing link change, and they are written by link.id, so the unit
        // cannot be switched.
        edit->btnAlbetet->setEnabled(false);
        ExecSaving(*edit, [&](int) {
            UpdateUnitLinkShares(m_context.estate(), link.id, edit->ownerShare(), edit->payingShare());
            return true;
        });
        edit->btnAlbetet->setEnabled(true);
        return;
    }
    case Addresses: {
        PartnerAddress address = m_addresses[row];
        // An error is shown even when the check still lets the edit go ahead.
        const AddressEditCheck check = CheckAddressEdit(address);
        if (!check.error.isEmpty())
            ShowError(check.error);
        if (!check.proceed)
            return;
        // The address being changed is marked as the default before it reaches the editor.
        address.isDefault = true;
        edit->ShowPage(TfrmPartnerDetailsEdit::AddressPage);
        edit->setAddress(address);
        ExecSaving(*edit, [&](int) {
            UpdateMailingAddress(m_context.estate(), m_partnerId, edit->address());
            return true;
        });
        return;
    }
    case Phones: {
        edit->ShowPage(TfrmPartnerDetailsEdit::PhonePage);
        edit->setPhone(m_phones[row]);
        ExecSaving(*edit, [&](int) {
            PartnerPhone phone = edit->phone();
            // The editor's phone gets the stored id, so the update hits the existing row.
            phone.id = m_phones[row].id;
            UpdatePhone(m_context.estate(), phone);
            return true;
        });
        return;
    }
    default: {
        const RuleKind kind = KindOf(page);
        // The stored rule supplies the id and the partner for the update. Only the edited fields
        // come from the editor.
        const IdentificationRule stored = m_rules[page - Accounts][row];
        edit->ShowPage(TfrmPartnerDetailsEdit::PageOf(kind));
        edit->setRule(stored);
        ExecSaving(*edit, [&](int) {
            IdentificationRule rule = edit->rule(kind);
            rule.id = stored.id;
            rule.partnerId = m_partnerId;
            const bool updated = UpdateRule(m_context.estate(), rule);
            // UpdateRule returning false leads to kRuleTextTaken being shown, and false is passed
            // on to ExecSaving.
            if (!updated)
                ShowWarning(kRuleTextTaken);
            return updated;
        });
    }
    }
}

void TfrmPartnerDetails::deleteItem(int page, int row)
{
    // One timestamp is taken for the deletion, whatever the page.
    const QDateTime now = Now();
    switch (page) {
    case Units:
        DeleteUnitLink(m_context.estate(), m_links[row].id, now);
        return;
    case Addresses:
        DeleteAddress(m_context.estate(), m_addresses[row].id, now);
        return;
    case Phones:
        DeletePhone(m_context.estate(), m_phones[row].id, now);
        return;
    default:
        // Rule pages delete by kind and the id taken from the page's slot in m_rules.
        DeleteRule(m_context.estate(), KindOf(page), m_rules[page - Accounts][row].id, now);
    }
}
