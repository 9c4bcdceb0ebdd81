/*
 * Registers a factory for each of the bank and cash desk windows with FormRegistry under the
 * window's class name; each factory builds its window from the WindowContext and parent widget it
 * is given.
 */
#include "bank/ui/BankForms.h"

#include "bank/ui/frmBankrogzit.h"
#include "bank/ui/frmFizmod.h"
#include "bank/ui/frmPenzeszkozok.h"
#include "bank/ui/frmPenztarnaplo.h"
#include "bank/ui/frmPtBizonylat.h"
#include "core/ui/FormRegistry.h"

void RegisterBankForms()
{
    // The same lambda shape serves every window, so a further window needs only its name and its
    // class here.
    FormRegistry::Register(QStringLiteral("TfrmBankrogzit"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmBankrogzit(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmFizmod"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmFizmod(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmPtBizonylat"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmPtBizonylat(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmPenzeszkozok"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmPenzeszkozok(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmPenztarnaplo"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmPenztarnaplo(context, parent);
    });
}
