#include "register/ui/RegisterForms.h"

#include "core/ui/FormRegistry.h"
#include "register/ui/frmAktKktgLista.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmJogcim.h"
#include "register/ui/frmKKtgLeosztas.h"
#include "register/ui/frmKamat.h"
#include "register/ui/frmKktgTetelek.h"
#include "register/ui/frmLeosztArany.h"

void RegisterRegisterForms()
{
    FormRegistry::Register(QStringLiteral("TfrmAlbetetek"), [](QWidget *parent) -> QWidget * { return new TfrmAlbetetek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmJogcim"), [](QWidget *parent) -> QWidget * { return new TfrmJogcim(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKKtgLeosztas"), [](QWidget *parent) -> QWidget * { return new TfrmKKtgLeosztas(parent); });
    FormRegistry::Register(QStringLiteral("TfrmAktKktgLista"), [](QWidget *parent) -> QWidget * { return new TfrmAktKktgLista(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKamat"), [](QWidget *parent) -> QWidget * { return new TfrmKamat(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKktgTetelek"), [](QWidget *parent) -> QWidget * { return new TfrmKktgTetelek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmLeosztArany"), [](QWidget *parent) -> QWidget * { return new TfrmLeosztArany(parent); });
}
