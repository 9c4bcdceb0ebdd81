#include "register/ui/RegisterForms.h"

#include "core/ui/FormRegistry.h"
#include "register/ui/frmKamat.h"

void RegisterRegisterForms()
{
    FormRegistry::Register(QStringLiteral("TfrmKamat"), [](QWidget *parent) { return new TfrmKamat(parent); });
}
