/*
 * Makes the register's windows creatable by class name. Each FormRegistry entry maps a class name
 * to a lambda that builds a new window of that class with the given parent and window context. The
 * function also connects, once per run, the obligation periods signal to a refresh of three open
 * windows: the period list, the bulk maintenance window and the unit list. Because of the guard,
 * calling RegisterRegisterForms again adds no second connection.
 */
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
    // Each call of a lambda builds a fresh window; the registry keys are class names with the T
    // prefix.
    FormRegistry::Register(QStringLiteral("TfrmAlbetetek"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmAlbetetek(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmHatarozat"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmHatarozat(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmEgyediKotelez"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmEgyediKotelez(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmEgyediKotTorles"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmEgyediKotTorles(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmFogyKot"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmFogyKot(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmFogyasztasTetelek"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmFogyasztasTetelek(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmJogcim"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmJogcim(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmKKtgLeosztas"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmKKtgLeosztas(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmAktKktgLista"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmAktKktgLista(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmKamat"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmKamat(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmKktgTetelek"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmKktgTetelek(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmLeosztArany"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmLeosztArany(context, parent);
    });
    // TfrmPartner is also built directly, as a modal picker, by ShowPartnerPicker without going
    // through this registry.
    FormRegistry::Register(QStringLiteral("TfrmPartner"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmPartner(context, parent);
    });
    // The refresh below finds windows by object name without the T, "frmKktgKotFelv", not by these
    // registry keys.
    FormRegistry::Register(QStringLiteral("TfrmKktgKotFelv"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmKktgKotFelv(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmTomKarb"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmTomKarb(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmAlbetetTulaj"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmAlbetetTulaj(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmAlbetetMeghatalmazott"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmAlbetetMeghatalmazott(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmJelenletiIv"), [](QWidget *parent, const WindowContext &context) -> QWidget * {
        return new TfrmJelenletiIv(context, parent);
    });

    // Windows that show obligation periods or their amounts reload when an allocation records new ones.
    static bool connected = false;
    // Without this flag, a second registration would add a second connection and refresh each
    // window twice per signal.
    if (!connected) {
        connected = true;
        // The lambda captures nothing and has no context object, so the connection lasts as long
        // as the ObligationEvents instance. RefreshOpenForm skips windows that are not open.
        QObject::connect(&ObligationEvents::instance(), &ObligationEvents::periodsChanged, [] {
            obligation_windows::RefreshOpenForm(obligation_windows::kPeriodsForm);
            obligation_windows::RefreshOpenForm(obligation_windows::kBulkForm);
            obligation_windows::RefreshOpenForm(obligation_windows::kUnitsForm);
        });
    }
}
