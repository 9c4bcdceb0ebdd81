#pragma once

#include "core/webexport/MoneyItems.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "core/webexport/ExportTarget.h"

// The web-export documents that the data module builds. Each reads the open condominium
// (or, for exp_haz, the common database), builds its items and queues the document with
// QueueWebExportDocument; in the names below <id> is the open condominium's identifier.
// Database errors throw db::DbError, the exporter's refusals WebExportError.

// "exp_haz", array "hazak": the condominiums of the common list that are not deleted, or
// only the open one when currentOnly.
void ExportHazakDocument(const ExportTarget &target, bool currentOnly);
// "exp_jogcim_<id>", array "jogcim": every ledger title, deleted ones too.
void ExportJogcimDocument(const ExportTarget &target);
// "exp_pe_<id>", array "penzeszkoz": the money accounts with their balances at 1 January 2014.
void ExportPenzeszkozDocument(const ExportTarget &target);
// The same out of the condominium's money-movement items read once for the export.
void ExportPenzeszkozDocument(const ExportTarget &target, const QList<MoneyItem> &items);
// "exp_me_<id>", array "meghatalmazottak": the standing proxies.
void ExportMeghatalmazottDocument(const ExportTarget &target);
// "exp_naplo_<id>", array "naplo": the money-movement items from 1 January 2014 to the day
// the program started. An item without a money account throws "Belső hiba: 89005!".
void ExportNaploDocument(const ExportTarget &target);
// The same out of the condominium's money-movement items read once for the export.
void ExportNaploDocument(const ExportTarget &target, const QList<MoneyItem> &items);
// "exp_hat_<id>", array "hatarozat": the resolutions in meeting order.
void ExportHatarozatDocument(const ExportTarget &target);
// "exp_es_<id>", array "albetetek": the units with their floor area and ratio sums.
void ExportUnitsDocument(const ExportTarget &target);

// The four footnote rows of a condominium's estate_param (read on the common connection)
// joined and escaped with JsonEscape; a missing row counts as empty.
QString EstateFootnote(const ExportTarget &target, const QString &dbName);

// The select columns of the four ratio sums of the units document: for each of alb_szam,
// tul_hany, fut_leg, nem_viz_alapt the sum of the ratio whose name (A to Z lower-cased) is
// "albetétek száma", "tulajdoni hányad", "fűtött légtér", "nem vízórás alapterület", or
// "0 AS <alias>" when the condominium has no ratio of that name.
QString AreaRatioColumns(const ExportTarget &target);

// The latest change of the named tables (comma-separated) of the open condominium as the
// server records it; the empty date-time without names or without a recorded change.
QDateTime TablesLastUpdate(const ExportTarget &target, const QString &tableNames);
