/*
 * Registers one factory per report window with FormRegistry, keyed by the form's class name as a
 * string. Each lambda only constructs its form from the WindowContext and parent it is given, so
 * no window is built here. Nine names are registered, each mapped to its own form type.
 */
#include "reports/ui/ReportForms.h"

#include "core/ui/FormRegistry.h"
#include "reports/ui/frmBejovoSzla.h"
#include "reports/ui/frmEgyszSzamla.h"
#include "reports/ui/frmFolyoszla.h"
#include "reports/ui/frmFolyoszlaOssz.h"
#include "reports/ui/frmKozosKtgStat.h"
#include "reports/ui/frmNaplo.h"
#include "reports/ui/frmStatisztikak.h"
#include "reports/ui/frmSzlaStat.h"
#include "reports/ui/frmTetJogcimStat.h"

void RegisterReportForms()
{
    // TfrmBejovoSzla's constructor passes `parent` on to QDialog, so the new window joins that
    // parent's Qt object tree.
    FormRegistry::Register(QStringLiteral("TfrmBejovoSzla"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmBejovoSzla(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmNaplo"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmNaplo(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmFolyoszla"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmFolyoszla(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmEgyszSzamla"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmEgyszSzamla(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmSzlaStat"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmSzlaStat(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmFolyoszlaOssz"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmFolyoszlaOssz(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmKozosKtgStat"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmKozosKtgStat(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmStatisztikak"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmStatisztikak(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmTetJogcimStat"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmTetJogcimStat(context, parent);
    });
}
