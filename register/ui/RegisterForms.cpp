#include "register/ui/RegisterForms.h"

#include "core/ui/FormRegistry.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmLeosztArany.h"

void RegisterRegisterForms()
{
    FormRegistry::Register(QStringLiteral("TfrmAlbetetek"), [](QWidget *parent) { return new TfrmAlbetetek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmLeosztArany"), [](QWidget *parent) { return new TfrmLeosztArany(parent); });
}
