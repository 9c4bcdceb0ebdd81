#pragma once

#include <QString>

// The two obligation windows reload their data when another window changes the periods
// (the allocation, the bulk deletion, each other): it calls RefreshData on the open one.
namespace obligation_windows {

inline const QString kPeriodsForm = QStringLiteral("frmKktgKotFelv");
inline const QString kBulkForm = QStringLiteral("frmTomKarb");
// The units list shows the current common cost of each unit.
inline const QString kUnitsForm = QStringLiteral("frmAlbetetek");
inline constexpr const char *kRefreshMethod = "RefreshData";

// Reloads the named window when it is open.
void RefreshOpenForm(const QString &name);

} // namespace obligation_windows
