#include "register/ui/RegisterForms.h"

#include "core/ui/FormRegistry.h"
#include "register/ObligationEvents.h"
#include "register/ui/ObligationWindows.h"
#include "register/ui/frmAktKktgLista.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmHatarozat.h"
#include "register/ui/frmEgyediKotTorles.h"
#include "register/ui/frmEgyediKotelez.h"
#include "register/ui/frmFogyKot.h"
#include "register/ui/frmFogyasztasTetelek.h"
#include "register/ui/frmJogcim.h"
#include "register/ui/frmKKtgLeosztas.h"
#include "register/ui/frmKamat.h"
#include "register/ui/frmKktgKotFelv.h"
#include "register/ui/frmKktgTetelek.h"
#include "register/ui/frmLeosztArany.h"
#include "register/ui/frmPartner.h"
#include "register/ui/frmTomKarb.h"
#include "register/ui/frmAlbetetMeghatalmazott.h"
#include "register/ui/frmAlbetetTulaj.h"
#include "register/ui/frmJelenletiIv.h"

void RegisterRegisterForms()
{
    FormRegistry::Register(QStringLiteral("TfrmAlbetetek"), [](QWidget *parent) -> QWidget * { return new TfrmAlbetetek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmHatarozat"), [](QWidget *parent) -> QWidget * { return new TfrmHatarozat(parent); });
    FormRegistry::Register(QStringLiteral("TfrmEgyediKotelez"), [](QWidget *parent) -> QWidget * { return new TfrmEgyediKotelez(parent); });
    FormRegistry::Register(QStringLiteral("TfrmEgyediKotTorles"), [](QWidget *parent) -> QWidget * { return new TfrmEgyediKotTorles(parent); });
    FormRegistry::Register(QStringLiteral("TfrmFogyKot"), [](QWidget *parent) -> QWidget * { return new TfrmFogyKot(parent); });
    FormRegistry::Register(QStringLiteral("TfrmFogyasztasTetelek"), [](QWidget *parent) -> QWidget * { return new TfrmFogyasztasTetelek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmJogcim"), [](QWidget *parent) -> QWidget * { return new TfrmJogcim(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKKtgLeosztas"), [](QWidget *parent) -> QWidget * { return new TfrmKKtgLeosztas(parent); });
    FormRegistry::Register(QStringLiteral("TfrmAktKktgLista"), [](QWidget *parent) -> QWidget * { return new TfrmAktKktgLista(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKamat"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmKamat(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmKktgTetelek"), [](QWidget *parent) -> QWidget * { return new TfrmKktgTetelek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmLeosztArany"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmLeosztArany(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmPartner"), [](QWidget *parent) -> QWidget * { return new TfrmPartner(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKktgKotFelv"), [](QWidget *parent) -> QWidget * { return new TfrmKktgKotFelv(parent); });
    FormRegistry::Register(QStringLiteral("TfrmTomKarb"), [](QWidget *parent) -> QWidget * { return new TfrmTomKarb(parent); });
    FormRegistry::Register(QStringLiteral("TfrmAlbetetTulaj"), [](QWidget *parent) -> QWidget * { return new TfrmAlbetetTulaj(parent); });
    FormRegistry::Register(QStringLiteral("TfrmAlbetetMeghatalmazott"),
                           [](QWidget *parent) -> QWidget * { return new TfrmAlbetetMeghatalmazott(parent); });
    FormRegistry::Register(QStringLiteral("TfrmJelenletiIv"), [](QWidget *parent) -> QWidget * { return new TfrmJelenletiIv(parent); });

    // Windows that show obligation periods or their amounts reload when an allocation records new ones.
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(&ObligationEvents::instance(), &ObligationEvents::periodsChanged, [] {
            obligation_windows::RefreshOpenForm(obligation_windows::kPeriodsForm);
            obligation_windows::RefreshOpenForm(obligation_windows::kBulkForm);
            obligation_windows::RefreshOpenForm(obligation_windows::kUnitsForm);
        });
    }
}
