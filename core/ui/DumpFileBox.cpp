/*
 * Builds a line edit and a browse button on one row without margins; the button opens a file
 * dialog set up for saving or opening by the mode and writes the chosen path back into the edit.
 */
#include "core/ui/DumpFileBox.h"

#include "core/dump/DatabaseDump.h"
#include "core/ui/WindowParts.h"

#include <QFileDialog>
#include <QHBoxLayout>

DumpFileBox::DumpFileBox(Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    Filename = MakeEdit(this, "Filename");
    Filename->setMinimumWidth(300);
    btnBrowse = new QToolButton(this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("..."));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Filename, 1);
    row->addWidget(btnBrowse);
    connect(btnBrowse, &QToolButton::clicked, this, &DumpFileBox::browse);
}

QStringList DumpFileBox::Filters()
{
    return {QStringLiteral("All files (*)"), QStringLiteral("Omnar adatbázisok (*.Omnar)")};
}

void DumpFileBox::browse()
{
    QFileDialog dialog(this);
    dialog.setNameFilters(Filters());
    // Index 1 is the Omnar filter; reordering Filters changes which one is preselected.
    dialog.selectNameFilter(Filters().at(1));
    dialog.setAcceptMode(m_mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save accepts names not yet on disk; Open accepts only existing files.
    dialog.setFileMode(m_mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name already in the box starts the dialog on that file.
    if (!Filename->text().isEmpty())
        dialog.selectFile(Filename->text());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    // Only a name chosen for saving passes through WithDumpExtension; an opened file keeps its
    // name as chosen.
    Filename->setText(m_mode == Mode::Save ? WithDumpExtension(chosen) : chosen);
}
