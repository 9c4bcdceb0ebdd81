/*
 * Shows a per-partner balance summary, as of today, in the window's own TfrmBrowse. The radio
 * buttons come from partnersummary::BalanceFilterItems(). BuildList loads the sums, fills the
 * browse table and shows the checked item's caption as the list's header line.
 */
#include "reports/ui/frmFolyoszlaOssz.h"

#include "core/platform/Clock.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "reports/PartnerSummary.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmFolyoszlaOssz::TfrmFolyoszlaOssz(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmFolyoszlaOssz"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Partner folyószámla összesítő"));

    auto *group = new QGroupBox(QStringLiteral("Szűrés egyenlegre"), this);
    group->setObjectName(QStringLiteral("gbEgyenlegtip"));
    rgEgyenlegtip = new QButtonGroup(this);
    rgEgyenlegtip->setObjectName(QStringLiteral("rgEgyenlegtip"));
    auto *groupLayout = new QVBoxLayout(group);
    const QStringList items = partnersummary::BalanceFilterItems();
    // Each button's id in the group is its index in the item list.
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], group);
        rgEgyenlegtip->addButton(button, i);
        groupLayout->addWidget(button);
    }
    // The first item starts checked, and an exclusive group keeps one checked, so checkedButton()
    // returns a button when BuildList runs.
    rgEgyenlegtip->button(0)->setChecked(true);
    btnLegyujt = MakeButton(this, "btnLegyujt", "Legyűjt");
    btnClose = MakeButton(this, "btnClose", "Bezár");
    browse = new TfrmBrowse(m_context, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLegyujt);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    FitWindow(this, QSize(360, 220));

    connect(btnLegyujt, &QPushButton::clicked, this, &TfrmFolyoszlaOssz::BuildList);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmFolyoszlaOssz::BuildList()
{
    QList<partnersummary::PartnerSums> partners;
    // A failed load returns before the browse table is touched.
    if (!RunGuarded([&] { partners = partnersummary::LoadPartnerSums(m_context.estate(), Now().date()); }))
        return;
    TfrmFrmUtils *utils = browse->Utils;
    utils->SetupBrowse(partnersummary::PartnerSummaryColumns());
    partnersummary::FillPartnerSummary(utils->mtTemp, partners);
    const QString title = QStringLiteral("Összesített partner folyószámla");
    // The checked caption goes into the list's header lines under the title.
    const QString filter = rgEgyenlegtip->checkedButton()->text();
    browse->ShowTitledList(title, {filter});
}
