/*
 * A fixed-size dialog that exports the installation to a dump file named in a DumpFileBox. The
 * Export button hands a lambda to RunDatabaseExport, which gives it a progress callback. The
 * lambda writes InstallationDumpSource, over the context's data module, to the name in the box
 * when it runs. done() resets the caption and the file name after every close, so the next showing
 * starts fresh.
 */
#include "core/ui/frmDatabaseExport.h"

#include "core/db/DataModule.h"
#include "core/dump/DatabaseDump.h"
#include "core/ui/ProgressDots.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmDatabaseExport::TfrmDatabaseExport(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmDatabaseExport"));
    setWindowTitle(QStringLiteral("Adatbázis export"));
    Label1 = new QLabel(QStringLiteral("File név: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    fileBox = new DumpFileBox(DumpFileBox::Mode::Save, this);
    // Filename is the line edit inside the file box, kept as a member so the dialog can read and
    // reset it directly.
    Filename = fileBox->Filename;
    Filename->setText(DefaultFileName(m_context));
    btnImport = MakeButton(this, "btnImport", "Export");
    btnImport->setDefault(true);
    btnClose = MakeButton(this, "btnClose", "Bezár");

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(Label1);
    fileRow->addWidget(fileBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnImport, &QPushButton::clicked, this, &TfrmDatabaseExport::btnImportClick);
    // Through the close event, which a run of the window holds back.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

QString TfrmDatabaseExport::DefaultFileName(const WindowContext &context)
{
    // Without a data module the box starts empty; a common database named "haz" gives "haz"
    // followed by kDumpExtension.
    return context.hasDataModule() ? context.params().commonDbName + QLatin1String(kDumpExtension) : QString();
}

void TfrmDatabaseExport::SetFrameCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TfrmDatabaseExport::btnImportClick()
{
    RunDatabaseExport(
        this, m_context,
        [this](const ProgressDot &dot) {
            return ExportToFile(InstallationDumpSource(m_context.dataModule()), Filename->text(), dot);
        },
        QStringLiteral("Az exportálás sikeresen megtörtént!"));
}

void TfrmDatabaseExport::done(int result)
{
    // The base done() hides the dialog and ends exec() first. The reset then makes a caption given
    // through SetFrameCaption last for one showing only.
    QDialog::done(result);
    setWindowTitle(QStringLiteral("Adatbázis export"));
    Filename->setText(DefaultFileName(m_context));
}
