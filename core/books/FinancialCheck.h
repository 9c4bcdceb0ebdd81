#pragma once

#include "core/platform/Notices.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>


// The consistency check of the money movements ("Pénzügyi tételek ellenőrzése").

// The problems found, as lines ending in CR LF (the last remark without one); "" when
// nothing is wrong. Checks, in this order: items whose voucher header is missing (deleted
// here at once), the cash desk, and the items dated from 1 January of the year before
// today's: income and expense must balance by ledger title within 0.5, the bank must not
// record cash payments of common cost (title 13) and the cash desk no transfers, bank or
// postal payments of it (titles 4, 11, 12). Database errors are thrown as db::DbError.
QString FindFinancialProblems(const QSqlDatabase &estate, const QDate &today);

// The menu item's action on a condominium: the problems as a warning, or an information
// saying that the check found none since the start of last year.
Notice CheckFinancialItems(const QSqlDatabase &estate);

// For the web export of a condominium: a warning with the condominium's name and the
// problems, when there are any.
std::optional<Notice> ReportFinancialProblems(const QSqlDatabase &estate, const QString &estateName);
