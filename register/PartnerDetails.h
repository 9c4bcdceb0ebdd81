#pragma once

#include "core/books/Codes.h"
#include "core/text/Decimal.h"
#include "register/IdentificationRules.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// What belongs to one partner besides its own row: its unit links, its mailing address and
// its phone numbers (the identification rules are in IdentificationRules.h). Database
// errors are thrown as db::DbError.

// Column sizes of the address and phone texts.
inline constexpr int kAddressZipLength = 10;
inline constexpr int kAddressCityLength = 64;
inline constexpr int kAddressStreetLength = 80;
inline constexpr int kAddressNameLength = 64;
inline constexpr int kPhoneNumberLength = 64;
inline constexpr int kPhoneNameLength = 64;

// A partner has one mailing address (address_kinds::kMailing).
// Phone type a new number starts with ("Mobil").
inline constexpr int kDefaultPhoneType = 2;

// ---- Unit links (partner_albetet), the partner's side.

struct UnitLink {
    qint64 id = 0;
    qint64 unitId = 0;
    QString unitName, unitZip, unitCity, unitAddress;
    Decimal unitArea;
    Decimal ownerShare;   // partner_albetet_tulajhanyad, per cent
    Decimal payingShare;  // partner_albetet_kktgfizhanyad, per cent
};

// The partner's links that are not deleted, expired ones included, by unit.
QList<UnitLink> ListUnitLinks(const QSqlDatabase &estate, qint64 partnerId);
// A link without start or end date, valid at every date.
qint64 AddUnitLink(const QSqlDatabase &estate, qint64 partnerId, qint64 unitId, const Decimal &ownerShare,
                   const Decimal &payingShare);
void UpdateUnitLinkShares(const QSqlDatabase &estate, qint64 linkId, const Decimal &ownerShare, const Decimal &payingShare);
void DeleteUnitLink(const QSqlDatabase &estate, qint64 linkId, const QDateTime &at);

// The refusal of a link's "Rögzít" (a plain message), or nothing.
std::optional<QString> CheckUnitLink(qint64 unitId, const Decimal &ownerShare, const Decimal &payingShare);

// "albetet_nev albetet_cim" of a unit, or nothing when there is no such unit.
std::optional<QString> UnitCaption(const QSqlDatabase &estate, qint64 unitId);

// What is still free of a unit's shares: 100 minus the sums over every link of the unit,
// deleted and expired ones too. Advisory only.
struct FreeShares {
    Decimal owner;
    Decimal paying;
    bool exhausted() const { return owner.isZero() && paying.isZero(); }
};
FreeShares UnitFreeShares(const QSqlDatabase &estate, qint64 unitId);
inline const QString kUnitFullyAssigned = QStringLiteral("Ez az albetét 100 %-ban ki van osztva !");

// One share field of the link dialog with the free part and the link's own part beside it.
struct ShareField {
    Decimal free;
    Decimal own;
};
// A share field once its unit is chosen: the field offers all that is free, so the link
// holds that part and nothing further is free.
ShareField OpeningShare(const Decimal &unitFree);
// Leaving a share field with `value`: when more than free + own, false (and nothing
// changes); else the field's own part becomes value and the free part what remains.
bool TakeShare(ShareField &field, const Decimal &value);
inline const QString kNoFreeOwnerShare = QStringLiteral("Nincs ekkora szabad tulajdoni hányad !");
inline const QString kNoFreePayingShare = QStringLiteral("Nincs ekkora szabad megosztási arány !");

// ---- Mailing address (partner_cimek).

struct PartnerAddress {
    qint64 id = 0;
    QString zip, city, street;
    QString name;    // partner_cimek_szoveg
    QString remark;  // partner_cimek_megjegyzes
    int typeId = address_kinds::kMailing;
    QString typeName;
    bool isDefault = true;
};

// The partner's live mailing addresses (one, normally).
QList<PartnerAddress> ListMailingAddresses(const QSqlDatabase &estate, const QString &commonDb, qint64 partnerId);

// A partner's default mailing address, as the notices and the web export print it.
struct MailingAddress {
    QString zip, city, street; // empty when not stored
    bool complete = false;     // postcode, city and street are all stored (none is NULL)
};
// The live default mailing addresses of every partner, in one read: by partner, in the order
// they were recorded (a partner has one, normally).
QHash<qint64, QList<MailingAddress>> DefaultMailingAddresses(const QSqlDatabase &estate);

inline const QString kOneMailingAddressOnly = QStringLiteral("Csak egy levelezési cím engedélyezett!");
// Adds the partner's mailing address, marked default; refused (nothing, the warning to show)
// while the partner has a live one.
std::optional<QString> AddMailingAddress(const QSqlDatabase &estate, qint64 partnerId, const PartnerAddress &address);

// Before an address is edited: a row of another type is refused (the error, and `proceed`
// false); a row not marked default gets the error too, but is edited and stored as default.
struct AddressEditCheck {
    QString error; // "" when none
    bool proceed = true;
};
AddressEditCheck CheckAddressEdit(const PartnerAddress &address);

// Stores the edited address as the partner's only default mailing address.
void UpdateMailingAddress(const QSqlDatabase &estate, qint64 partnerId, const PartnerAddress &address);
void DeleteAddress(const QSqlDatabase &estate, qint64 addressId, const QDateTime &at);

// ---- Phone numbers (partner_telefon).

struct PartnerPhone {
    qint64 id = 0;
    QString number;
    QString name;
    int typeId = kDefaultPhoneType;
    QString typeName;
};

QList<PartnerPhone> ListPhones(const QSqlDatabase &estate, const QString &commonDb, qint64 partnerId);
qint64 AddPhone(const QSqlDatabase &estate, qint64 partnerId, const PartnerPhone &phone);
void UpdatePhone(const QSqlDatabase &estate, const PartnerPhone &phone);
void DeletePhone(const QSqlDatabase &estate, qint64 phoneId, const QDateTime &at);

struct PhoneType {
    int id = 0;
    QString name;
};
QList<PhoneType> LoadPhoneTypes(const QSqlDatabase &common);

// ---- Everything stored with a new partner (AddPartner).

struct PartnerDetails {
    std::optional<PartnerAddress> address;
    QList<PartnerPhone> phones;
    QList<IdentificationRule> rules;
};
