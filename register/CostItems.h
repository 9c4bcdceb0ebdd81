#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The components of the monthly common cost (table kktg_tetelek).
struct CostItem {
    qint64 id = -1;
    QString name;
};

// Names hold at most this many characters.
inline constexpr int kCostItemNameLength = 32;

QList<CostItem> LiveCostItems(const QSqlDatabase &estate);
qint64 AddCostItem(const QSqlDatabase &estate, const QString &name);
void RenameCostItem(const QSqlDatabase &estate, qint64 id, const QString &name);

// Why the item cannot be deleted (obligations recorded on it add up to other than 0), or nothing.
std::optional<QString> CostItemDeleteRefusal(const QSqlDatabase &estate, qint64 id);
// Marks the item deleted; stored obligations keep showing its name.
void DeleteCostItem(const QSqlDatabase &estate, qint64 id);
