#pragma once

#include "core/db/EstateSettings.h"
#include "core/platform/Notices.h"
#include "core/webexport/ExportTarget.h"
#include "core/webexport/MoneyItems.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class TdmPartner;

// A condominium of an export run: its identifier, database and name.
struct ExportedEstate {
    QString id;
    QString dbName;
    QString name;
};

// The balance documents of the open condominium (exp_ce_, exp_cf_, exp_ow_, exp_sum2_) come
// from the balance run, a layer above this one: the program hands the function that queues
// them (reports::ExportBalanceDocuments) to every run that exports a condominium, where the
// program is put together. It gets the condominium's money-movement items, read once for the
// export.
using BalanceDocumentsExporter =
    std::function<void(const ExportTarget &, const EstateSettings &, const QList<MoneyItem> &)>;

// The documents of the open condominium, queued in their order; one that fails leaves those
// before it queued.
void ExportEstateDocuments(const ExportTarget &target, const EstateSettings &settings,
                           const BalanceDocumentsExporter &balanceDocuments);

// ExportEstateDocuments after the financial check (its warning told to talk), then the
// export time recorded.
void ExportCurrentEstate(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments);

// Records now as the open condominium's last export, in its estate_param and in hazak.
void SaveWebExportDate(const QSqlDatabase &estate, const QSqlDatabase &common, CurrentEstateValues &current);

// One export per condominium, each opened, brought up to date and closed again; false when
// any failed. Failures are told to talk unless closing. An error while opening ends the run.
bool ExportEstates(TdmPartner &dm, const QList<ExportedEstate> &estates, bool closing, Conversation &talk,
                   const BalanceDocumentsExporter &balanceDocuments);

// Every condominium of the list.
bool ExportAllEstates(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments);

// Never exported or not for longer than the export interval, never-exported and oldest
// first, at most half of all condominiums rounded up; `interval` is the export switch's.
QList<ExportedEstate> ListEstatesDueForExport(const QSqlDatabase &common, const QString &interval);

// The export interval as SQL: the switch's value when it is a number and a unit, else "2 WEEK".
QString SafeExportInterval(const QString &interval);

// At shut-down, when automatic export is on: the condominiums due. Reports no failure; only
// the financial check's warnings are told.
void AutoWebExport(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments);

// The two menu items "Társasház web export" and "Összes társasház web export", telling
// talk what the boxes say. A condominium whose upgrade ends the program (a newer database)
// ends the run with the upgrade's ProgramEnd; nothing is reopened then.
void ExportCurrentEstateFromMenu(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments);
void ExportAllEstatesFromMenu(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments);
