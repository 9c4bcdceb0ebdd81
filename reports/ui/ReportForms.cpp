#include "reports/ui/ReportForms.h"

#include "core/webexport/WebExportRuns.h"
#include "core/ui/FormRegistry.h"
#include "reports/BalanceDocuments.h"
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
    FormRegistry::Register(QStringLiteral("TfrmBejovoSzla"), [](QWidget *parent) { return new TfrmBejovoSzla(parent); });
    FormRegistry::Register(QStringLiteral("TfrmNaplo"), [](QWidget *parent) { return new TfrmNaplo(parent); });
    FormRegistry::Register(QStringLiteral("TfrmFolyoszla"), [](QWidget *parent) { return new TfrmFolyoszla(parent); });
    FormRegistry::Register(QStringLiteral("TfrmEgyszSzamla"), [](QWidget *parent) { return new TfrmEgyszSzamla(parent); });
    FormRegistry::Register(QStringLiteral("TfrmSzlaStat"), [](QWidget *parent) { return new TfrmSzlaStat(parent); });
    FormRegistry::Register(QStringLiteral("TfrmFolyoszlaOssz"), [](QWidget *parent) { return new TfrmFolyoszlaOssz(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKozosKtgStat"), [](QWidget *parent) { return new TfrmKozosKtgStat(parent); });
    FormRegistry::Register(QStringLiteral("TfrmStatisztikak"),
                           [](QWidget *parent) { return new TfrmStatisztikak(parent); });
    FormRegistry::Register(QStringLiteral("TfrmTetJogcimStat"),
                           [](QWidget *parent) { return new TfrmTetJogcimStat(parent); });
    SetBalanceDocumentsExporter(
        [](const ExportTarget &target, const EstateSettings &estateSettings, const QList<MoneyItem> &items) {
            reports::ExportBalanceDocuments(target, estateSettings, items);
        });
}
