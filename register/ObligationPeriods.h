#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <stdexcept>

// The monthly obligation periods of one unit (tulajkktg) with their amounts per
// common-cost item (tulajkktg_tetel): reading them, starting a new period, changing a
// period's amounts and deleting the running period. Every change runs in one transaction.
namespace obligations {

inline const QString kNoUnits = QStringLiteral("Az adatbázisban nincsen albetét!");
inline const QString kStartNotLater =
    QStringLiteral("Az érvényesség kezdete nagyobb kell legyen, mint a jelenleg érvényben lévő adatok kezdő dátuma!");
inline const QString kNothingToDelete = QStringLiteral("Nincs mit törölni!");
inline const QString kOnlyOpenDeletable = QStringLiteral("Csak a jelenleg érvényben lévő kötelezettség törölhető!");
inline const QString kPeriodGone = QStringLiteral("A kiválasztott kötelezettség már nem létezik!");
inline const QString kDeleteQuestion = QStringLiteral("Biztosan törli a kötelezettséget?");
// The amount column keeps two decimals and ten integer digits.
inline const QString kBadAmount = QStringLiteral("Hibás összeg: %1");

// A check that failed when the operation was about to write; what() holds the message.
class Refused : public std::runtime_error {
public:
    explicit Refused(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct UnitEntry {
    qint64 id = 0;
    QString name;
};

struct Period {
    qint64 id = 0;
    QDate from;
    QDate to;      // null for a period without end (the running one)
    Decimal total; // the monthly total of its items

    bool isOpen() const { return to.isNull(); }
};

// One line of the window's item list.
struct ItemAmount {
    qint64 itemId = 0;
    QString name;
    Decimal amount;
    bool live = true; // a deleted item shows only while the period uses it
};

// The live units in identifier order.
QList<UnitEntry> LiveUnits(const QSqlDatabase &estate);

// The unit's periods ordered by their start (then by identifier), each with its total.
QList<Period> UnitPeriods(const QSqlDatabase &estate, qint64 unitId);

// Every live item, then each deleted item that the period uses, with the period's amounts
// (0 for an item without a row; several rows of one item add up). A period below 1 gives
// the live items with 0.
QList<ItemAmount> PeriodItems(const QSqlDatabase &estate, qint64 periodId);

// An amount as the list takes it: blanks, thousands separators and " Ft" ignored, a
// decimal comma or point, at most two decimals; an empty text is 0. nullopt when the text
// is not such a number or does not fit the amount column.
std::optional<Decimal> ParseItemAmount(const QString &text);

// Why a new period from `start` cannot follow the unit's periods, or nullopt: it must
// start after the start of the last one.
std::optional<QString> CheckNewPeriod(const QList<Period> &periods, const QDate &start);
// Why the selected period cannot be deleted, or nullopt: there must be one and it must be open.
std::optional<QString> CheckDeletePeriod(const QList<Period> &periods, qint64 selectedId);
// The first amount the amount column cannot keep, as kBadAmount, or nullopt.
std::optional<QString> CheckAmounts(const QList<ItemAmount> &items);

// Ends the unit's last period the day before `start` (replacing an end it had) and opens
// a new period from `start` with a row for every item whose amount is not 0. Throws Refused
// when CheckNewPeriod or CheckAmounts refuses, db::DbError when a statement fails; nothing
// is written then. Returns the new period's identifier.
qint64 StartNewPeriod(const QSqlDatabase &estate, qint64 unitId, const QDate &start, const QList<ItemAmount> &items);

// Replaces the period's item rows with the items whose amount is not 0; its dates stay.
void ChangePeriodAmounts(const QSqlDatabase &estate, qint64 periodId, const QList<ItemAmount> &items);

// Deletes the unit's open period with its items and reopens the unit's last remaining
// period (its end becomes NULL). Refused when the period is not the unit's or not open.
void DeleteOpenPeriod(const QSqlDatabase &estate, qint64 unitId, qint64 periodId);

} // namespace obligations
