/*
 * Builds a partner current-account list for a date range and shows it in the window's own
 * TfrmBrowse. The partner comes from the picker, which fills the visible name and a hidden id, or
 * from a typed name looked up at run time. With no name, no partner is passed to the load. A run
 * proceeds only after SetType(1). The partner tables are opened on first show and closed on close,
 * tracked by m_partnersOpen.
 */
#include "reports/ui/frmFolyoszla.h"

#include "core/platform/Clock.h"
#include "core/db/SharedDatasets.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "register/ui/PartnerPicker.h"
#include "reports/MoneyJournal.h"
#include "reports/PartnerAccount.h"
#include "core/ui/WindowParts.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kPartners = QStringLiteral("qryPartner");
}

TfrmFolyoszla::TfrmFolyoszla(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmFolyoszla"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Szállítói partner folyószámla"));
    txtPartnerNev = MakeEdit(this, "txtPartnerNev");
    QAction *pick = txtPartnerNev->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                             QLineEdit::TrailingPosition);
    txtPartnerid = MakeEdit(this, "txtPartnerid");
    txtPartnerid->hide();
    datFolyotol = MakeDateBox(this, "datFolyotol");
    datFolyoig = MakeDateBox(this, "datFolyoig");
    btnLegyujt = MakeButton(this, "btnLegyujt", "Legyűjt");
    btnClose = MakeButton(this, "btnClose", "Bezár");
    browse = new TfrmBrowse(m_context, this);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Partner:"), this));
    layout->addWidget(txtPartnerNev, 1);
    layout->addWidget(new QLabel(QStringLiteral("Dátum:"), this));
    layout->addWidget(datFolyotol);
    layout->addWidget(new QLabel(QStringLiteral("-"), this));
    layout->addWidget(datFolyoig);
    layout->addWidget(btnLegyujt);
    layout->addWidget(btnClose);
    FitWindow(this, QSize(760, 60));

    connect(pick, &QAction::triggered, this, &TfrmFolyoszla::txtPartnerNevButtonClick);
    // A name typed over the picked one is looked up again when the list is built.
    connect(txtPartnerNev, &QLineEdit::textEdited, txtPartnerid, &QLineEdit::clear);
    connect(btnLegyujt, &QPushButton::clicked, this, &TfrmFolyoszla::btnLegyujtClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    CallOnFirstShow(this, [this] { FormShow(); });
}

void TfrmFolyoszla::SetType(int type)
{
    // Only 1 enables the run; any other value disables it, and btnLegyujtClick then does nothing.
    m_run = type == 1;
}

void TfrmFolyoszla::closeEvent(QCloseEvent *event)
{
    if (m_partnersOpen) {
        m_context.datasets().CloseTables(kPartners);
        m_partnersOpen = false;
    }
    QWidget::closeEvent(event);
}

// The period defaults to 1 January of the current year through today.
void TfrmFolyoszla::FormShow()
{
    const QDate today = Now().date();
    datFolyotol->setDate(QDate(today.year(), 1, 1));
    datFolyoig->setDate(today);
    if (!m_partnersOpen) {
        m_context.datasets().OpenTables(kPartners);
        m_partnersOpen = true;
    }
}

void TfrmFolyoszla::txtPartnerNevButtonClick()
{
    // The picker is limited by PartnerPickerFilter::NotOwners.
    const std::optional<PickedPartner> partner = ShowPartnerPicker(m_context, this, PartnerPickerFilter::NotOwners);
    if (!partner)
        return;
    txtPartnerNev->setText(partner->name);
    txtPartnerid->setText(QString::number(partner->id));
}

void TfrmFolyoszla::btnLegyujtClick()
{
    if (!m_run)
        return;
    std::optional<qint64> partner;
    std::optional<partneraccount::PartnerAccount> account;
    RunGuarded([&] {
        // A blank or whitespace-only name leaves partner empty, so the account is loaded without a
        // partner.
        if (!txtPartnerNev->text().trimmed().isEmpty()) {
            bool known = false;
            partner = txtPartnerid->text().toLongLong(&known);
            // No numeric id in the hidden field means the name was typed, so it is looked up by
            // name.
            if (!known) {
                const partneraccount::PartnerByName found =
                    partneraccount::FindPartnerByName(m_context.estate(), txtPartnerNev->text());
                if (!found.id) {
                    ShowWarning(found.problem);
                    txtPartnerNev->setFocus();
                    // Returning from the guarded lambda leaves account empty, so nothing is shown.
                    return;
                }
                partner = found.id;
                // Stores the found id, so a later run with the same name skips the lookup.
                txtPartnerid->setText(QString::number(*found.id));
            }
        }
        account = partneraccount::LoadPartnerAccount(m_context.estate(), partner,
                                                     datFolyotol->date(), datFolyoig->date());
    });
    // Also empty when the guarded code failed.
    if (!account)
        return;
    // The browse columns are set up before the rows are filled into its mtTemp table.
    TfrmFrmUtils *utils = browse->Utils;
    utils->SetupBrowse(partneraccount::PartnerAccountColumns());
    partneraccount::FillPartnerAccount(utils->mtTemp, *account);
    const QString title = QStringLiteral("Partner folyószámla");
    const QStringList lines{QStringLiteral("Partner:") + txtPartnerNev->text(),
                            journal::PeriodLine(datFolyotol->text(), datFolyoig->text())};
    browse->ShowTitledList(title, lines);
}
