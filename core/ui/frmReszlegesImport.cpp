/*
 * Asks which condominiums of a dump to import and records the answer in the caller's list. The
 * dialog keeps a reference to that list, so the list must outlive it. Row r of the check list is
 * estates[r], and btnImportClick copies each row's check mark into that estate's chosen flag
 * before accepting.
 */
#include "core/ui/frmReszlegesImport.h"

#include "core/ui/WindowParts.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmReszlegesImport::TfrmReszlegesImport(QList<DumpEstate> &estates, QWidget *parent)
    : QDialog(parent)
    , m_estates(estates)
{
    setObjectName(QStringLiteral("frmReszlegesImport"));
    setWindowTitle(QStringLiteral("Adatbázis hozzáadása"));
    QString label = QStringLiteral("Jelölje ki az importálandó házakat!");
    // The overwrite warning is appended once, as soon as any estate is found that already exists.
    for (const DumpEstate &e : estates) {
        if (e.existsAlready) {
            label += QStringLiteral(" A pirossal jelölt házak felül fognak íródni!");
            break;
        }
    }
    Label1 = new QLabel(label, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListView1 = new EstateCheckList(QStringLiteral("Import"), this);
    ListView1->setEstates(estates);
    btnImport = MakeButton(this, "btnImport", "Import");
    btnImport->setDefault(true);
    btnClose = MakeButton(this, "btnClose", "Bezár");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);

    connect(btnImport, &QPushButton::clicked, this, &TfrmReszlegesImport::btnImportClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    FitWindow(this, sizeHint());
}

void TfrmReszlegesImport::btnImportClick()
{
    bool any = false;
    for (int r = 0; r < ListView1->rowCount(); ++r) {
        m_estates[r].chosen = ListView1->isChecked(r);
        any = any || m_estates[r].chosen;
    }
    // Every chosen flag has already been written, so when nothing is checked all of them are false
    // at the rejection.
    if (!any) {
        ShowError(QStringLiteral("Nincs társasház kiválasztva!"));
        reject();
        return;
    }
    accept();
}
