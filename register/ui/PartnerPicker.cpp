#include "register/ui/PartnerPicker.h"

#include "core/ui/frmMain.h"
#include "register/ui/frmPartner.h"

#include <QPointer>

int ShowPartnerPicker(QWidget *owner, PartnerPickerFilter filter)
{
    QWidget *open = TfrmMain::FindForm(QStringLiteral("frmPartner"));
    if (open && !(owner && open->isAncestorOf(owner))) {
        open->setObjectName(QString());
        open->close();
        delete open;
    }
    QPointer<TfrmPartner> picker = new TfrmPartner(owner);
    picker->btnKeresOK->show();
    if (filter == PartnerPickerFilter::Owners)
        picker->SetToOwners();
    else if (filter == PartnerPickerFilter::NotOwners)
        picker->SetToNotOwners();
    // The window frees itself when it closes.
    return picker->exec();
}
