#pragma once

#include "core/books/Codes.h"
#include "core/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Consumption-based and legal charges: the two catalogues of charge items (fogy_tetel)
// and the recording of many units' charges on one date as rows of kozoskoltseg.
namespace charges {

// The two families share the windows; the type number selects one.
struct ChargeFamily {
    int type = charge_item_kinds::kConsumption;
    QString catalogueCaption; // caption of the item catalogue
    QString entryCaption;     // caption of the entry grid
    QString itemWord;         // "Fogyasztásfüggő" / "Jogi": start of the item dialog's caption
    QString word;             // the family's word in the texts: "jogi" as in "jogi kötelezettségek"
    int kindOffset = obligation_kinds::kConsumptionOffset; // a charge's kind is its item's id + this
};

// The kinds of charge item (fogy_tetel_tipus) by their short names in this namespace.
inline constexpr int kConsumptionType = charge_item_kinds::kConsumption;
inline constexpr int kLegalType = charge_item_kinds::kLegal;

// The family of a type: kLegalType legal, anything else consumption-based.
const ChargeFamily &FamilyOf(int type);
// The kind a charge of this item is stored with (id + an obligation_kinds offset).
int ChargeKind(int type, qint64 itemId);

// Length of fogy_tetel_nev.
inline constexpr int kItemNameLength = 32;

struct ChargeItem {
    qint64 id = -1; // -1: not stored yet
    QString name;
    QString note;
};

// The live items of a family in table order.
QList<ChargeItem> LiveChargeItems(const QSqlDatabase &estate, int type);
std::optional<ChargeItem> LoadChargeItem(const QSqlDatabase &estate, qint64 id);
qint64 AddChargeItem(const QSqlDatabase &estate, int type, const ChargeItem &item);
void UpdateChargeItem(const QSqlDatabase &estate, const ChargeItem &item);
// Deletes the item outright; charges stored with it keep their name and kind.
void DeleteChargeItem(const QSqlDatabase &estate, qint64 id);

inline const QString kItemCheckPrefix = QStringLiteral("Hiba a bevitt adatokban: ");
inline const QString kItemEmptyName = QStringLiteral("A név nem lehet üres!");
inline const QString kItemNameTaken = QStringLiteral("Ez a tétel már szerepel az adatbázisban!");
inline const QString kItemDeleteQuestion = QStringLiteral("Biztosan törölni kívánja a tételt?");

// The first fault of the item dialog (without kItemCheckPrefix), or nullopt. A new item,
// or one whose name changed from shownName other than in letter case, must not share its
// name with a live item of either family (compared as the database does, case ignored).
std::optional<QString> CheckChargeItem(const QSqlDatabase &estate, const QString &name, bool isNew,
                                       const QString &shownName);

// A unit row of the entry grid.
struct ChargeUnit {
    qint64 id = 0;
    QString name;
    QString zip;
    QString city;
    QString address;
    QString note;
    QString owners; // names of the owners at `now`, joined with ","
};

// The live units in id order that have a current ownership link (not deleted, a share of
// 0 or more, valid at `now`) or no link at all; a unit whose links all ended or were
// deleted is left out. Each with its current owners by descending share.
QList<ChargeUnit> LoadChargeUnits(const QSqlDatabase &estate, const QDateTime &now);

// One amount to record.
struct ChargeCell {
    qint64 unitId = 0;
    qint64 itemId = 0;
    QString itemName;
    Decimal amount;
};

// Writes the cells as charges of the family due on `date`, in the given order, in one
// transaction: either every row is written or, on a database error (thrown), none.
void RecordCharges(const QSqlDatabase &estate, int type, const QDate &date, const QList<ChargeCell> &cells);

// Texts of the entry grid.
QString RecordedMessage(int type);
QString RecordFailedMessage(int type, const QString &error);
QString NothingToRecordMessage(int type);

} // namespace charges
