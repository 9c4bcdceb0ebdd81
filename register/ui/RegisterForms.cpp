#include "register/ui/RegisterForms.h"

#include "core/ui/FormRegistry.h"
#include "register/ui/frmJogcim.h"

void RegisterRegisterForms()
{
    FormRegistry::Register(QStringLiteral("TfrmJogcim"), [](QWidget *parent) -> QWidget * { return new TfrmJogcim(parent); });
}
