#pragma once

#include "core/webexport/WebExportBalanceDocuments.h"
#include "register/Ownership.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Readers of the open condominium that the balance notices, the owners' balances and the
// web export's documents share.
namespace reports {

// The units that are not deleted, by identifier.
QList<qint64> LiveUnits(const QSqlDatabase &estate);

// The common-cost items of every unit's obligation period running on `day`; a period
// without items gives one row with an empty name and 0.
QList<CommonCostItemRow> CommonCostItemRowsOf(const QSqlDatabase &estate, const QDate &day);

// An ownership that is not deleted, as the summary's owners text reads it.
using SummaryOwnership = ownership::UnitOwner;
// Every ownership that is not deleted whose partner exists, by unit, the smallest share first,
// then in the order they were recorded.
QList<SummaryOwnership> ReadSummaryOwnerships(const QSqlDatabase &estate);
// The owners texts of the ownerships that run on `day` (see SummaryOwnersOn).
QHash<qint64, QString> OwnersTextsOn(const QList<SummaryOwnership> &ownerships, const QDate &day);

// The owners text of the summary per unit on `day`: the first four non-empty names,
// smallest ownership share first, joined by ", "; "..." follows when the unit has more
// owners than names were taken.
QHash<qint64, QString> SummaryOwnersOn(const QSqlDatabase &estate, const QDate &day);

} // namespace reports
