/*
 * Specialises the unit-link dialog for a standing proxy: the base class supplies the partner and
 * start-date fields, setEntry resets them and loads one proxy, and problems() reports only a
 * missing partner.
 */
#include "register/ui/frmUjMeghatalmazott.h"

#include "core/ui/WindowParts.h"
#include "register/Ownership.h"
#include "register/Proxies.h"

TfrmUjMeghatalmazott::TfrmUjMeghatalmazott(const WindowContext &context, QWidget *parent)
    : TfrmUnitLinkDialog(context, parent, "frmUjMeghatalmazott", proxies::kDialogCaption, QStringLiteral("Meghatalmazott:"))
{
    FitWindow(this, sizeHint());
}

void TfrmUjMeghatalmazott::setEntry(qint64 partnerId, const QString &partnerName, const QDate &start)
{
    restart();
    setPartner(partnerId, partnerName);
    datErvKezd->setDate(start);
}

QStringList TfrmUjMeghatalmazott::problems() const
{
    // A partner id of 0 or less counts as none chosen; an empty list means the entry may be saved.
    return partnerId() > 0 ? QStringList() : QStringList{ownership::kChoosePartner};
}
