#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The units (albetétek) of the open condominium: their data, their allocation-ratio
// values, the checks of the unit dialog and soft deletion.

struct UnitData {
    qint64 id = -1; // -1 for a unit not saved yet
    QString name;
    QString zip;
    QString city;
    QString address;
    QString parcel;
    QString note;
};

// One allocation ratio as the unit dialog offers it, with the unit's value for it.
struct UnitRatioValue {
    qint64 ratioId = 0;
    QString name;         // kktg_leoszt_arany_nev
    QString unit;         // kktg_leoszt_arany_me
    QString defaultValue; // kktg_leoszt_arany_default
    QString defaultTotal; // kktg_leoszt_arany_default_ossz
    QString note;         // kktg_leoszt_arany_megjegyzes
    Decimal value;
};

namespace units {

inline const QString kCheckPrefix = QStringLiteral("Hiba a bevitt adatokban: ");
inline const QString kEmptyName = QStringLiteral("A név nem lehet üres!");
inline const QString kNameTaken = QStringLiteral("Ez az albetét név már szerepel az adatbázisban!");
inline const QString kDeleteQuestion = QStringLiteral("Biztosan törölni szeretné a kiválasztott albetétet?");

// Lengths of the unit's text columns.
inline constexpr int kNameLength = 64;
inline constexpr int kZipLength = 8;
inline constexpr int kCityLength = 64;
inline constexpr int kAddressLength = 64;
inline constexpr int kParcelLength = 32;
// Decimals a ratio value keeps.
inline constexpr int kValueDecimals = 2;

// The first fault of the dialog's data (without kCheckPrefix), or nullopt. shownName is
// the name the dialog was opened with: a unit keeping it, in any letter case, is not
// compared with the others. Names are compared as the database does (letter case
// ignored); deleted units do not count.
std::optional<QString> CheckUnit(const QSqlDatabase &estate, const UnitData &unit, const QString &shownName);

// A live unit's data; nullopt when there is no such live unit.
std::optional<UnitData> LoadUnit(const QSqlDatabase &estate, qint64 id);

// Every allocation ratio in table order with the unit's values: a unit not saved yet
// (id < 0) starts from each ratio's default, others from their stored values (0 when
// none is stored).
QList<UnitRatioValue> LoadUnitRatios(const QSqlDatabase &estate, qint64 unitId);

// A ratio's default value as a number: the text cleaned to digits, sign and point;
// 0 when empty or not one number.
Decimal RatioDefault(const QString &defaultText);

// Saves the unit (inserted when its id is below 0, otherwise updated) and replaces its
// ratio values with those that are not 0 at two decimals, all in one transaction;
// nothing is left behind when a statement fails (db::DbError). Returns the unit's id.
qint64 SaveUnit(const QSqlDatabase &estate, const UnitData &unit, const QList<UnitRatioValue> &ratios);

// Stores the note of a unit on its own.
void SaveUnitNote(const QSqlDatabase &estate, qint64 id, const QString &note);

// Names of the partners whose ownership of the unit has not ended by today (an end date
// of today still counts); such owners keep the unit from being deleted.
QStringList DeletionBlockers(const QSqlDatabase &estate, qint64 id, const QDate &today);
QString DeletionBlockedMessage(const QStringList &owners);

// The name a deleted unit keeps: "** " + name + " **", the name cut so that it fits.
QString DeletedUnitName(const QString &name);
// Marks a live unit deleted at `now` and gives it its deleted name. Its ownership links,
// proxies, ratio values, obligations and money movements stay as they are.
void SoftDeleteUnit(const QSqlDatabase &estate, qint64 id, const QDateTime &now);

// A ratio value as an editing box shows it: decimal comma, no thousands separators, no
// trailing zeros ("10,5", "1200"). Lists and prints write it by ExactNumberText.
QString ValueText(const Decimal &value);
// A typed ratio value ("10,5", "10.5", "1 200"); nullopt when it is not one number.
std::optional<Decimal> ParseValue(const QString &text);

} // namespace units
