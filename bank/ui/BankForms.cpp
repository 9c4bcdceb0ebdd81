#include "bank/ui/BankForms.h"

#include "bank/ui/frmFizmod.h"
#include "core/ui/FormRegistry.h"

void RegisterBankForms()
{
    FormRegistry::Register(QStringLiteral("TfrmFizmod"), [](QWidget *parent) { return new TfrmFizmod(parent); });
}
