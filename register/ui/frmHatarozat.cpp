/*
 * Keeps the book of general-meeting resolutions on top of ListMaintenanceWindow, with picker OK
 * and Cancel buttons and two buttons of its own for viewing and printing. refresh rereads the
 * resolutions into m_resolutions and the row model and reselects by id. The one reused
 * TfrmUjHatarozat serves new entries (mode 1), changes (mode 0) and viewing (mode 3). In new and
 * change, results 1 and 4 reread the list and 4 runs the loop again. opened also passes the share
 * unit text to the dialog.
 */
#include "register/ui/frmHatarozat.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/ReportPrinter.h"
#include "register/ResolutionReports.h"
#include "register/ui/frmUjHatarozat.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Even rows darken by 4 more per column.
constexpr int kResolutionsShadingStep = 4;

} // namespace

TfrmHatarozat::TfrmHatarozat(const WindowContext &context, QWidget *parent)
    : ListMaintenanceWindow({.objectName = "frmHatarozat",
                             .title = QStringLiteral("Közgyűlési határozatok"),
                             .size = QSize(900, 480),
                             .shadingStep = kResolutionsShadingStep,
                             .own = {{"suiButton2", "Megtekintés"}, {"btnAlbetetList", "Nyomtatás"}},
                             .pickerButtons = true,
                             .enterChanges = true},
                            parent)
    , m_context(context)
{
    suiDBGrid1 = grid();
    Panel2 = countLine();
    btnUjTetel = addButton();
    btnModTetel = changeButton();
    btnTetelTorol = removeButton();
    suiButton2 = ownButton(0);
    btnAlbetetList = ownButton(1);
    suiButton1 = exitButton();
    btnKeresOK = pickerOkButton();
    btnKeresCancel = pickerCancelButton();
    dialog = new TfrmUjHatarozat(m_context, this);

    connect(suiButton2, &QPushButton::clicked, this, &TfrmHatarozat::suiButton2Click);
    connect(btnAlbetetList, &QPushButton::clicked, this, &TfrmHatarozat::btnAlbetetListClick);
}

void TfrmHatarozat::opened()
{
    // The list is read first, in its own guard, so a failed share unit read does not leave the
    // list empty.
    refresh();
    RunGuarded([&] {
        const ShareUnit shareUnit = LoadShareUnit(m_context.estate());
        ShowNotices(shareUnit.notices);
        dialog->setShareUnit(shareUnit.text);
    });
}

void TfrmHatarozat::refresh(qint64 select)
{
    // Without an id to select, the current resolution stays selected.
    if (select < 0 && currentRow() >= 0)
        select = m_resolutions[currentRow()].id;
    if (!RunGuarded([&] {
        m_resolutions = ListResolutions(m_context.estate());
    }))
        m_resolutions.clear();
    rows->clear();
    rows->setHorizontalHeaderLabels({QStringLiteral("Közgyűlés dátuma"), QStringLiteral("Napirendi pont címe"),
                                     QStringLiteral("Határozat száma"), QStringLiteral("Érvényesség kezdete"),
                                     QStringLiteral("Határozat")});
    // When the id is not found, the first row is selected.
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
    listShown(at, QStringLiteral(" Összesen: %1 határozat").arg(m_resolutions.size()));
}

void TfrmHatarozat::btnUjTetelClick()
{
    // Starting at 4 makes the loop run at least once.
    int result = 4;
    while (result == 4) {
        ResolutionInput blank;
        // A blank resolution is dated today, both meeting and validity.
        blank.meetingDate = blank.validFrom = Now().date();
        dialog->setMode(1);
        dialog->setInput(blank);
        dialog->btnOKNext->setEnabled(true);
        qint64 id = -1;
        result = ExecSaving(*dialog, [&](int) {
            id = InsertResolution(m_context.estate(), dialog->input());
            return true;
        });
        // Other results end without rereading; result 1 rereads onto the new id and then leaves
        // the loop.
        if (result != 1 && result != 4)
            return;
        refresh(id);
    }
}

void TfrmHatarozat::btnModTetelClick()
{
    int result = 4;
    while (result == 4) {
        // Read again each round: after refresh selects the next id, this is that next row.
        const int row = currentRow();
        if (row < 0)
            return;
        // A copy, since refresh replaces m_resolutions while shown.id is still needed.
        const Resolution shown = m_resolutions[row];
        // On the last row there is no next one, so OK-next is disabled.
        const bool last = row == m_resolutions.size() - 1;
        dialog->setMode(0);
        dialog->setInput(InputOf(shown));
        dialog->btnOKNext->setEnabled(!last);
        result = ExecSaving(*dialog, [&](int) {
            UpdateResolution(m_context.estate(), shown.id, dialog->input());
            return true;
        });
        if (result != 1 && result != 4)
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
    // Viewing does not go through ExecSaving and ignores the dialog's result, so nothing is
    // written.
    dialog->setMode(3);
    dialog->setInput(InputOf(m_resolutions[row]));
    dialog->exec();
}

void TfrmHatarozat::btnTetelTorolClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Asks only when a row is selected.
    if (!AskYesNo(kResolutionDeleteQuestion))
        return;
    RunGuarded([&] {
        // Even when the delete fails, the list is reread and shows what is stored.
        DeleteResolution(m_context.estate(), m_resolutions[row].id);
    });
    refresh();
}

report::Document TfrmHatarozat::bookReport() const
{
    // The book lists the resolutions as read by the last refresh, headed with the estate's name
    // and agent.
    return BuildResolutionBook(ResolutionBookTable(m_resolutions),
                               {m_context.estateValues().name, m_context.settings().estateAgent});
}

void TfrmHatarozat::btnAlbetetListClick()
{
    PreviewReport(bookReport(), this);
}
