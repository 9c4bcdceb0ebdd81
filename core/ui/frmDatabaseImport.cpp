/*
 * A fixed-size dialog that loads a dump file through ImportDatabase, replacing the databases or
 * adding to them, and it may ask through a modal TfrmReszlegesImport which estates to take.
 * btnImportClick keeps the window from closing with a WindowRun while the load is waited for, and
 * shows progress dots. It ends the dialog by the outcome: NotStarted rejects, and any load that
 * was tried accepts. A ProgramEnd thrown by the load shows its notices and ends the application.
 * done() resets the caption, the file name and the overwrite box for the next showing.
 */
#include "core/ui/frmDatabaseImport.h"

#include "core/db/DataModule.h"
#include "core/dump/DatabaseImport.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"
#include "core/ui/ProgressDots.h"
#include "core/ui/WindowParts.h"
#include "core/ui/WindowRun.h"
#include "core/ui/frmReszlegesImport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const char *const kCaption = "Adatbázis import";

} // namespace

TfrmDatabaseImport::TfrmDatabaseImport(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmDatabaseImport"));
    setWindowTitle(QString::fromUtf8(kCaption));
    Label1 = new QLabel(QStringLiteral("File név: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    fileBox = new DumpFileBox(DumpFileBox::Mode::Open, this);
    Filename = fileBox->Filename;
    cbxOverwrite = new QCheckBox(QStringLiteral("Meglévő adatbázis törlése"), this);
    cbxOverwrite->setObjectName(QStringLiteral("cbxOverwrite"));
    cbxOverwrite->setChecked(true);
    cbxOverwrite->hide();
    btnImport = MakeButton(this, "btnImport", "Import");
    btnImport->setDefault(true);
    btnClose = MakeButton(this, "btnClose", "Bezár");

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(Label1);
    fileRow->addWidget(fileBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbxOverwrite);
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnImport, &QPushButton::clicked, this, &TfrmDatabaseImport::btnImportClick);
    // Through the close event, which a run of the window holds back.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmDatabaseImport::SetFrameCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TfrmDatabaseImport::btnImportClick()
{
    // An empty name shows the error box and ends the dialog rejected, so no load is tried.
    if (Filename->text().isEmpty()) {
        ShowError(QStringLiteral("Hiba történt az importálás során: nincs file név megadva!"));
        reject();
        return;
    }
    // Without a data module the method returns with the dialog still open and no message.
    if (!m_context.hasDataModule())
        return;
    // The run lasts to the end of the function, so a close asked during the load is carried out
    // only after accept() or reject() have run.
    const WindowRun run(this); // the load is waited for with the window system working
    LabelDots dots(m_context);
    ImportOptions options;
    options.overwrite = cbxOverwrite->isChecked();
    const WebExportSwitches &switches = m_context.webExport();
    options.traceDir = ImportTraceDir(switches.debug, switches.dumpDir, m_context.workDir());
    // The callback gets the estate list by reference, on which the choice dialog is built. It
    // returns true only when the user accepts that dialog.
    auto choose = [this](QList<DumpEstate> &estates) {
        TfrmReszlegesImport choice(estates, this);
        return choice.exec() == QDialog::Accepted;
    };
    // NotStarted remains only if ImportDatabase returns it. A std::exception turns it into Failed,
    // which still accepts.
    ImportOutcome outcome = ImportOutcome::NotStarted;
    try {
        outcome = ImportDatabase(m_context.dataModule(), Filename->text(), options, choose, BoxConversation(),
                                 dots.callback());
    } catch (const ProgramEnd &end) {
        ShowNotices(end.notices);
        // reject() ends this dialog's exec() and QApplication::exit(0) the application's loop; the
        // return skips the outcome handling below.
        reject();
        QApplication::exit(0);
        return;
    } catch (const std::exception &e) {
        // Whatever was loaded, a condominium must be chosen again.
        ShowError(QString::fromUtf8(e.what()));
        outcome = ImportOutcome::Failed;
    }
    // Only a completed import keeps what the dots left; every other outcome restores them.
    if (outcome != ImportOutcome::Imported)
        dots.restore();
    if (outcome == ImportOutcome::NotStarted)
        reject();
    else
        accept();
}

void TfrmDatabaseImport::done(int result)
{
    // The base done() runs first, so the fields are reset after the dialog is already hidden.
    QDialog::done(result);
    setWindowTitle(QString::fromUtf8(kCaption));
    Filename->clear();
    cbxOverwrite->setChecked(true);
    cbxOverwrite->hide();
}
