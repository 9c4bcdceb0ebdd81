#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The bank account (penzeszkoz_id) whose number, without its "-" separators, equals the
// trimmed text; of several such accounts the last one. Cash desks and an empty text match
// nothing.
std::optional<qint64> FindBankAccountByNumber(const QSqlDatabase &estate, const QString &accountNumber);
