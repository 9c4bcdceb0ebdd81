/*
 * Lets the user pick condominiums of the installation and export them, together with the common
 * database, into one dump file. The constructor loads the installation's condominium list once and
 * hands that same list to the check list, so row r of the check list is m_estates[r].
 * CollectEstatesToExport relies on this when it turns check marks into database names, and
 * btnExportClick passes those names and the chosen file name to PartialExportToFile under
 * RunDatabaseExport.
 */
#include "core/ui/frmReszlegesExport.h"

#include "core/db/DataModule.h"
#include "core/dump/DatabaseDump.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ProgressDots.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmDatabaseExport.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmReszlegesExport::TfrmReszlegesExport(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmReszlegesExport"));
    setWindowTitle(QStringLiteral("Részleges Adatbázis Export"));
    Label1 = new QLabel(QStringLiteral("Jelölje ki az exportálandó házakat!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListView1 = new EstateCheckList(QStringLiteral("Export"), this);
    fileBox = new DumpFileBox(DumpFileBox::Mode::Save, this);
    Filename = fileBox->Filename;
    // Starts from the same default file name that the full database export proposes.
    Filename->setText(TfrmDatabaseExport::DefaultFileName(m_context));
    btnExport = MakeButton(this, "btnExport", "Export");
    btnExport->setDefault(true);
    btnClose = MakeButton(this, "btnClose", "Bezár");

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File név: "), this));
    fileRow->addWidget(fileBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnExport);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListView1, 1);
    layout->addLayout(fileRow);
    layout->addLayout(buttons);

    connect(btnExport, &QPushButton::clicked, this, &TfrmReszlegesExport::btnExportClick);
    // Through the close event, which a run of the window holds back.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    // Without a data module, or when the read fails inside RunGuarded, m_estates stays empty and
    // the list shows no rows.
    if (m_context.hasDataModule()) {
        RunGuarded([&] {
            m_estates = InstallationEstates(m_context.common());
        });
    }
    ListView1->setEstates(m_estates);
}

void TfrmReszlegesExport::SetFrameCaption(const QString &caption)
{
    setWindowTitle(caption);
}

QStringList TfrmReszlegesExport::CollectEstatesToExport() const
{
    QStringList names;
    for (int r = 0; r < ListView1->rowCount(); ++r)
        if (ListView1->isChecked(r))
            names << m_estates[r].dbName;
    return names;
}

void TfrmReszlegesExport::btnExportClick()
{
    // The file name and the checked names are read inside the lambda, at the time
    // RunDatabaseExport calls it.
    RunDatabaseExport(
        this, m_context,
        [this](const ProgressDot &dot) {
            return PartialExportToFile(InstallationDumpSource(m_context.dataModule()), Filename->text(),
                                       CollectEstatesToExport(), dot);
        },
        QStringLiteral("Az adatbázis mentése sikeresen megtörtént!"));
}
