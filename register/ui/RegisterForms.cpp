#include "register/ui/RegisterForms.h"

#include "core/ui/FormRegistry.h"
#include "register/ui/frmJogcim.h"
#include "register/ui/frmKamat.h"

void RegisterRegisterForms()
{
    FormRegistry::Register(QStringLiteral("TfrmJogcim"), [](QWidget *parent) -> QWidget * { return new TfrmJogcim(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKamat"), [](QWidget *parent) -> QWidget * { return new TfrmKamat(parent); });
}
