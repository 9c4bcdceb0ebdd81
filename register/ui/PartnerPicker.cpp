#include "register/ui/PartnerPicker.h"

#include "core/ui/WindowContext.h"
#include "core/ui/frmMain.h"
#include "register/ui/frmPartner.h"

#include <QPointer>

std::optional<PickedPartner> ShowPartnerPicker(const WindowContext &context, QWidget *owner, PartnerPickerFilter filter)
{
    QWidget *open = TfrmMain::FindForm(QStringLiteral("frmPartner"));
    if (open && !(owner && open->isAncestorOf(owner))) {
        open->setObjectName(QString());
        open->close();
        delete open;
    }
    QPointer<TfrmPartner> picker = new TfrmPartner(context, owner);
    picker->btnKeresOK->show();
    if (filter == PartnerPickerFilter::Owners)
        picker->SetToOwners();
    else if (filter == PartnerPickerFilter::NotOwners)
        picker->SetToNotOwners();
    // The window reports the choice before it hides (and gives back its use of the query);
    // it frees itself when it closes.
    std::optional<PickedPartner> choice;
    QObject::connect(picker, &TfrmPartner::partnerPicked, picker, [&choice](const PickedPartner &p) { choice = p; });
    const int result = picker->exec();
    return result == 1 ? choice : std::nullopt;
}
