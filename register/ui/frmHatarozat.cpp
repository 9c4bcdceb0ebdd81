#include "register/ui/frmHatarozat.h"

#include "core/platform/Clock.h"
#include "core/db/DataModule.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/ShadingDelegate.h"
#include "register/ResolutionReports.h"
#include "register/ui/frmUjHatarozat.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Even rows darken by 4 more per column.
constexpr int kResolutionsShadingStep = 4;

} // namespace

TfrmHatarozat::TfrmHatarozat(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHatarozat"));
    setWindowTitle(QStringLiteral("Közgyűlési határozatok"));
    setAttribute(Qt::WA_DeleteOnClose);

    rows = new QStandardItemModel(this);
    suiDBGrid1 = new QTableView(this);
    suiDBGrid1->setObjectName(QStringLiteral("suiDBGrid1"));
    suiDBGrid1->setModel(rows);
    suiDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    suiDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    suiDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    suiDBGrid1->verticalHeader()->hide();
    suiDBGrid1->setItemDelegate(new ShadingDelegate(kResolutionsShadingStep, suiDBGrid1));
    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    btnUjTetel = MakeButton(this, "btnUjTetel", "Új tétel");
    btnModTetel = MakeButton(this, "btnModTetel", "Módosítás");
    btnTetelTorol = MakeButton(this, "btnTetelTorol", "Törlés");
    suiButton2 = MakeButton(this, "suiButton2", "Megtekintés");
    btnAlbetetList = MakeButton(this, "btnAlbetetList", "Nyomtatás");
    suiButton1 = MakeButton(this, "suiButton1", "Kilép");
    // Picker buttons of the list layout; this window is never a picker.
    btnKeresOK = MakeButton(this, "btnKeresOK", "OK");
    btnKeresCancel = MakeButton(this, "btnKeresCancel", "Mégse");
    dialog = new TfrmUjHatarozat(this);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUjTetel, btnModTetel, btnTetelTorol, suiButton2, btnAlbetetList, btnKeresOK, btnKeresCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(suiDBGrid1);
    layout->addWidget(Panel2);
    FitWindow(this, QSize(900, 480));

    connect(btnUjTetel, &QPushButton::clicked, this, &TfrmHatarozat::btnUjTetelClick);
    connect(btnModTetel, &QPushButton::clicked, this, &TfrmHatarozat::btnModTetelClick);
    connect(btnTetelTorol, &QPushButton::clicked, this, &TfrmHatarozat::btnTetelTorolClick);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmHatarozat::suiButton2Click);
    connect(btnAlbetetList, &QPushButton::clicked, this, &TfrmHatarozat::btnAlbetetListClick);
    connect(suiButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(suiDBGrid1, &QTableView::doubleClicked, this, [this] {
        if (btnModTetel->isEnabled())
            btnModTetelClick();
    });
}

void TfrmHatarozat::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring the window from minimised keeps what it shows; only opening it reloads.
    if (event->spontaneous())
        return;
    refresh();
    RunGuarded([&] {
        dialog->setShareUnit(LoadShareUnit(EstateConnection()));
    });
}

int TfrmHatarozat::currentRow() const
{
    const int row = suiDBGrid1->currentIndex().row();
    return row >= 0 && row < m_resolutions.size() ? row : -1;
}

void TfrmHatarozat::refresh(qint64 select)
{
    if (select < 0 && currentRow() >= 0)
        select = m_resolutions[currentRow()].id;
    if (!RunGuarded([&] {
        m_resolutions = ListResolutions(EstateConnection());
    }))
        m_resolutions.clear();
    rows->clear();
    rows->setHorizontalHeaderLabels({QStringLiteral("Közgyűlés dátuma"), QStringLiteral("Napirendi pont címe"),
                                     QStringLiteral("Határozat száma"), QStringLiteral("Érvényesség kezdete"),
                                     QStringLiteral("Határozat")});
    int at = m_resolutions.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_resolutions.size(); ++i) {
        const Resolution &r = m_resolutions[i];
        rows->appendRow({new QStandardItem(ResolutionDateText(r.meetingDate)), new QStandardItem(r.title),
                         new QStandardItem(r.number), new QStandardItem(ResolutionDateText(r.validFrom)),
                         new QStandardItem(r.listText)});
        if (r.id == select)
            at = i;
    }
    const int widths[] = {110, 220, 110, 120, 400};
    SetColumnWidths(suiDBGrid1, QList<int>(std::begin(widths), std::end(widths)));
    FitWindowToGrid(this, suiDBGrid1, 900);
    if (at >= 0)
        suiDBGrid1->selectRow(at);
    Panel2->setText(QStringLiteral(" Összesen: %1 határozat").arg(m_resolutions.size()));
    btnModTetel->setEnabled(!m_resolutions.isEmpty());
    btnTetelTorol->setEnabled(!m_resolutions.isEmpty());
}

void TfrmHatarozat::btnUjTetelClick()
{
    int result = 4;
    while (result == 4) {
        ResolutionInput blank;
        blank.meetingDate = blank.validFrom = Now().date();
        dialog->setMode(1);
        dialog->setInput(blank);
        dialog->btnOKNext->setEnabled(true);
        result = dialog->exec();
        if (result != 1 && result != 4)
            return;
        if (!RunGuarded([&] {
            refresh(InsertResolution(EstateConnection(), dialog->input()));
        }))
            return;
    }
}

void TfrmHatarozat::btnModTetelClick()
{
    int result = 4;
    while (result == 4) {
        const int row = currentRow();
        if (row < 0)
            return;
        const Resolution shown = m_resolutions[row];
        const bool last = row == m_resolutions.size() - 1;
        dialog->setMode(0);
        dialog->setInput(InputOf(shown));
        dialog->btnOKNext->setEnabled(!last);
        result = dialog->exec();
        if (result != 1 && result != 4)
            return;
        if (!RunGuarded([&] {
            UpdateResolution(EstateConnection(), shown.id, dialog->input());
        }))
            return;
        // The list keeps its order by meeting date, so the next row is taken before the refresh.
        refresh(result == 4 && !last ? m_resolutions[row + 1].id : shown.id);
    }
}

void TfrmHatarozat::suiButton2Click()
{
    const int row = currentRow();
    if (row < 0)
        return;
    dialog->setMode(3);
    dialog->setInput(InputOf(m_resolutions[row]));
    dialog->exec();
}

void TfrmHatarozat::btnTetelTorolClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (!AskYesNo(kResolutionDeleteQuestion))
        return;
    RunGuarded([&] {
        DeleteResolution(EstateConnection(), m_resolutions[row].id);
    });
    refresh();
}

report::Document TfrmHatarozat::bookReport() const
{
    return BuildResolutionBook(ResolutionBookTable(m_resolutions),
                               {dmPartner->currentEstate.name, dmPartner->estateSettings.estateAgent});
}

void TfrmHatarozat::btnAlbetetListClick()
{
    PreviewReport(bookReport(), this);
}

void TfrmHatarozat::keyPressEvent(QKeyEvent *event)
{
    // Enter in the list changes the current resolution; Insert and Delete do nothing here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && suiDBGrid1->hasFocus()) {
        if (btnModTetel->isEnabled())
            btnModTetelClick();
        return;
    }
    QWidget::keyPressEvent(event);
}
