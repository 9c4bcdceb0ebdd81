#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The catalogue of allocation ratios (kktg_leoszt_arany): the quantities by which the
// common cost is shared among the units. Ratios 1 to 3 are built in.

struct AllocationRatio {
    qint64 id = -1; // -1 for a ratio not saved yet
    QString name;
    QString unit;         // unit of measure shown beside the values
    bool perUnit = false; // "Albetétenkénti leosztás"
    QString defaultValue; // a unit's default value (free text)
    QString defaultTotal; // the expected total of the units' values (free text)
    QString note;
};

namespace ratios {

inline constexpr qint64 kUnitCount = 1; // "Albetétek száma"
inline constexpr qint64 kShare = 2;     // "Tulajdoni hányad", the ownership share
inline constexpr qint64 kFloorArea = 3; // "Alapterület"

inline constexpr int kNameLength = 32;
inline constexpr int kUnitLength = 16;
inline constexpr int kDefaultLength = 16;

inline const QString kEmptyName = QStringLiteral("A név mező nem lehet üres!");
inline const QString kEmptyUnit = QStringLiteral("A mértékegység mező nem lehet üres!");
inline const QString kBadShareUnit = QStringLiteral("A mértékegység nem megfelelő!");
inline const QString kBuiltIn = QStringLiteral("Ez egy beépített tétel, nem lehet törölni!");
inline const QString kDeleteQuestion =
    QStringLiteral("Az ehhez a leosztási arányhoz tartozó összes adat törlődni fog. Biztosan töröljem?");

inline bool IsBuiltIn(qint64 id) { return id <= 3; }
// What the dialog lets the user change: everything of a new ratio; of a stored one, the
// name above 3 and the unit above 3 and of the share.
inline bool NameEditable(qint64 id) { return id < 0 || id > 3; }
inline bool UnitEditable(qint64 id) { return id < 0 || id > 3 || id == kShare; }

// The total that a share unit names: "/ 10000" and "/10000" give "10000". The unit must
// be longer than 3 characters, begin with "/" and at most one blank, and the rest may
// hold only digits and commas (at least one digit); nullopt otherwise.
std::optional<QString> ShareTotal(const QString &unit);

// What the dialog's total field holds after the unit was edited: for the share the
// total its unit names ("" while the unit does not fit); other ratios keep `total`.
QString TotalForUnit(qint64 id, const QString &unit, const QString &total);

struct RatioFault {
    enum Field { Name, Unit } field;
    QString message;
};
// The first failing check of the dialog's data, or nullopt.
std::optional<RatioFault> CheckRatio(const AllocationRatio &ratio);

// Every ratio in table order.
QList<AllocationRatio> LoadRatios(const QSqlDatabase &estate);
std::optional<AllocationRatio> LoadRatio(const QSqlDatabase &estate, qint64 id);

// A new ratio (its total empty); returns its id.
qint64 InsertRatio(const QSqlDatabase &estate, const AllocationRatio &ratio);
// Stores a ratio; a name or unit the ratio's rules keep fixed stays as stored, and the
// share's total follows its unit.
void UpdateRatio(const QSqlDatabase &estate, const AllocationRatio &ratio);
void SaveRatioNote(const QSqlDatabase &estate, qint64 id, const QString &note);

// Deletes a ratio that is not built in, together with the units' values for it, in one
// transaction; false for a built-in ratio. Recorded allocations keep their prices.
bool DeleteRatio(const QSqlDatabase &estate, qint64 id);

} // namespace ratios
