#include "register/PartnerDetails.h"

#include "core/db/Db.h"

#include <QSqlQuery>

namespace {

const Decimal kWhole = Decimal(100);

QString Common(const QString &commonDb)
{
    return db::QuoteName(commonDb);
}

} // namespace

// ---- Unit links

QList<UnitLink> ListUnitLinks(const QSqlDatabase &estate, qint64 partnerId)
{
    QSqlQuery rows = db::Exec(estate,
                              QStringLiteral("SELECT partner_albetet.id, albetet_id, albetet_nev, albetet_irsz, albetet_varos, "
                                             "albetet_cim, albetet_alapterulet, partner_albetet_tulajhanyad, "
                                             "partner_albetet_kktgfizhanyad FROM partner_albetet "
                                             "LEFT JOIN albetetek ON albetet_id = partner_albetet_albetet_id "
                                             "WHERE partner_albetet_partner_id = ? AND partner_albetet_torolve IS NULL "
                                             "ORDER BY partner_albetet_albetet_id, partner_albetet.id"),
                              {partnerId});
    QList<UnitLink> links;
    while (rows.next()) {
        UnitLink link;
        link.id = rows.value(0).toLongLong();
        link.unitId = rows.value(1).toLongLong();
        link.unitName = rows.value(2).toString();
        link.unitZip = rows.value(3).toString();
        link.unitCity = rows.value(4).toString();
        link.unitAddress = rows.value(5).toString();
        link.unitArea = Decimal::fromSql(rows.value(6));
        link.ownerShare = Decimal::fromSql(rows.value(7));
        link.payingShare = Decimal::fromSql(rows.value(8));
        links.append(link);
    }
    return links;
}

qint64 AddUnitLink(const QSqlDatabase &estate, qint64 partnerId, qint64 unitId, const Decimal &ownerShare,
                   const Decimal &payingShare)
{
    return db::Exec(estate,
                    QStringLiteral("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                                   "partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad) VALUES (?, ?, ?, ?)"),
                    {partnerId, unitId, ownerShare.toString(), payingShare.toString()})
        .lastInsertId()
        .toLongLong();
}

void UpdateUnitLinkShares(const QSqlDatabase &estate, qint64 linkId, const Decimal &ownerShare, const Decimal &payingShare)
{
    db::Exec(estate,
             QStringLiteral("UPDATE partner_albetet SET partner_albetet_tulajhanyad = ?, partner_albetet_kktgfizhanyad = ? "
                            "WHERE id = ?"),
             {ownerShare.toString(), payingShare.toString(), linkId});
}

void DeleteUnitLink(const QSqlDatabase &estate, qint64 linkId, const QDateTime &at)
{
    db::Exec(estate, QStringLiteral("UPDATE partner_albetet SET partner_albetet_torolve = ? WHERE id = ?"), {at, linkId});
}

std::optional<QString> CheckUnitLink(qint64 unitId, const Decimal &ownerShare, const Decimal &payingShare)
{
    if (unitId <= 0)
        return QStringLiteral("Kérem válasszon egy albetétet!");
    if (ownerShare.isZero() && payingShare.isZero())
        return QStringLiteral("Nincs megadva semmilyen hányad!");
    return std::nullopt;
}

std::optional<QString> UnitCaption(const QSqlDatabase &estate, qint64 unitId)
{
    QSqlQuery row = db::Exec(estate, QStringLiteral("SELECT albetet_nev, albetet_cim FROM albetetek WHERE albetet_id = ?"), {unitId});
    if (!row.next())
        return std::nullopt;
    return row.value(0).toString() + ' ' + row.value(1).toString();
}

FreeShares UnitFreeShares(const QSqlDatabase &estate, qint64 unitId)
{
    QSqlQuery row = db::Exec(estate,
                             QStringLiteral("SELECT SUM(partner_albetet_tulajhanyad), SUM(partner_albetet_kktgfizhanyad) "
                                            "FROM partner_albetet WHERE partner_albetet_albetet_id = ?"),
                             {unitId});
    row.next();
    return {kWhole - Decimal::fromSql(row.value(0)), kWhole - Decimal::fromSql(row.value(1))};
}

ShareField OpeningShare(const Decimal &unitFree)
{
    return {Decimal(0), unitFree};
}

bool TakeShare(ShareField &field, const Decimal &value)
{
    if (value > field.free + field.own)
        return false;
    field.free = field.free + field.own - value;
    field.own = value;
    return true;
}

// ---- Mailing address

QList<PartnerAddress> ListMailingAddresses(const QSqlDatabase &estate, const QString &commonDb, qint64 partnerId)
{
    QSqlQuery rows = db::Exec(estate,
                              QStringLiteral("SELECT id, partner_cimek_irsz, partner_cimek_varos, partner_cimek_cim, "
                                             "partner_cimek_szoveg, partner_cimek_megjegyzes, partner_cimek_cimtip_id, cimtip_nev, "
                                             "partner_cimek_default FROM partner_cimek "
                                             "LEFT JOIN %1.cimtipus ON cimtip_id = partner_cimek_cimtip_id "
                                             "WHERE partner_cimek_partner_id = ? AND partner_cimek_torolve IS NULL "
                                             "AND partner_cimek_cimtip_id = ? ORDER BY id")
                                  .arg(Common(commonDb)),
                              {partnerId, address_kinds::kMailing});
    QList<PartnerAddress> addresses;
    while (rows.next()) {
        PartnerAddress a;
        a.id = rows.value(0).toLongLong();
        a.zip = rows.value(1).toString();
        a.city = rows.value(2).toString();
        a.street = rows.value(3).toString();
        a.name = rows.value(4).toString();
        a.remark = rows.value(5).toString();
        a.typeId = rows.value(6).toInt();
        a.typeName = rows.value(7).toString();
        a.isDefault = rows.value(8).toInt() == 1;
        addresses.append(a);
    }
    return addresses;
}

std::optional<QString> AddMailingAddress(const QSqlDatabase &estate, qint64 partnerId, const PartnerAddress &address)
{
    const bool hasOne = db::Scalar(estate,
                                   QStringLiteral("SELECT COUNT(*) FROM partner_cimek WHERE partner_cimek_partner_id = ? "
                                                  "AND partner_cimek_torolve IS NULL AND partner_cimek_cimtip_id = ?"),
                                   {partnerId, address_kinds::kMailing})
                            .toInt()
        > 0;
    if (hasOne)
        return kOneMailingAddressOnly;
    db::Exec(estate,
             QStringLiteral("INSERT INTO partner_cimek (partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, "
                            "partner_cimek_cim, partner_cimek_szoveg, partner_cimek_megjegyzes, partner_cimek_default, "
                            "partner_cimek_cimtip_id) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
             {partnerId, address.zip, address.city, address.street, address.name, address.remark, address_kinds::kMailing});
    return std::nullopt;
}

AddressEditCheck CheckAddressEdit(const PartnerAddress &address)
{
    if (address.typeId != address_kinds::kMailing)
        return {QStringLiteral("Belső hiba! Hibás címtipus!"), false};
    if (!address.isDefault)
        return {QStringLiteral("Belső hiba! A default cím beállítás rossz! Javítjuk."), true};
    return {};
}

void UpdateMailingAddress(const QSqlDatabase &estate, qint64 partnerId, const PartnerAddress &address)
{
    db::RunTransaction(estate, [&] {
        db::Exec(estate, QStringLiteral("UPDATE partner_cimek SET partner_cimek_default = 0 WHERE partner_cimek_partner_id = ?"),
                 {partnerId});
        db::Exec(estate,
                 QStringLiteral("UPDATE partner_cimek SET partner_cimek_irsz = ?, partner_cimek_varos = ?, partner_cimek_cim = ?, "
                                "partner_cimek_szoveg = ?, partner_cimek_megjegyzes = ?, partner_cimek_cimtip_id = ?, "
                                "partner_cimek_default = 1 WHERE id = ?"),
                 {address.zip, address.city, address.street, address.name, address.remark, address_kinds::kMailing, address.id});
    });
}

void DeleteAddress(const QSqlDatabase &estate, qint64 addressId, const QDateTime &at)
{
    db::Exec(estate, QStringLiteral("UPDATE partner_cimek SET partner_cimek_torolve = ? WHERE id = ?"), {at, addressId});
}

// ---- Phone numbers

QList<PartnerPhone> ListPhones(const QSqlDatabase &estate, const QString &commonDb, qint64 partnerId)
{
    QSqlQuery rows = db::Exec(estate,
                              QStringLiteral("SELECT id, partner_telefon_telefonszam, partner_telefon_szoveg, "
                                             "partner_telefon_teltip_id, teltip_nev FROM partner_telefon "
                                             "LEFT JOIN %1.telefontipus ON teltip_id = partner_telefon_teltip_id "
                                             "WHERE partner_telefon_partner_id = ? AND partner_telefon_torolve IS NULL ORDER BY id")
                                  .arg(Common(commonDb)),
                              {partnerId});
    QList<PartnerPhone> phones;
    while (rows.next())
        phones.append({rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toInt(),
                       rows.value(4).toString()});
    return phones;
}

qint64 AddPhone(const QSqlDatabase &estate, qint64 partnerId, const PartnerPhone &phone)
{
    return db::Exec(estate,
                    QStringLiteral("INSERT INTO partner_telefon (partner_telefon_partner_id, partner_telefon_telefonszam, "
                                   "partner_telefon_szoveg, partner_telefon_teltip_id) VALUES (?, ?, ?, ?)"),
                    {partnerId, phone.number, phone.name, phone.typeId})
        .lastInsertId()
        .toLongLong();
}

void UpdatePhone(const QSqlDatabase &estate, const PartnerPhone &phone)
{
    db::Exec(estate,
             QStringLiteral("UPDATE partner_telefon SET partner_telefon_telefonszam = ?, partner_telefon_szoveg = ?, "
                            "partner_telefon_teltip_id = ? WHERE id = ?"),
             {phone.number, phone.name, phone.typeId, phone.id});
}

void DeletePhone(const QSqlDatabase &estate, qint64 phoneId, const QDateTime &at)
{
    db::Exec(estate, QStringLiteral("UPDATE partner_telefon SET partner_telefon_torolve = ? WHERE id = ?"), {at, phoneId});
}

QList<PhoneType> LoadPhoneTypes(const QSqlDatabase &common)
{
    QSqlQuery rows = db::Exec(common, QStringLiteral("SELECT teltip_id, teltip_nev FROM telefontipus ORDER BY teltip_id"));
    QList<PhoneType> types;
    while (rows.next())
        types.append({rows.value(0).toInt(), rows.value(1).toString()});
    return types;
}
