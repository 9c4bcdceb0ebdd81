/*
 * Reads and writes the rows that hang off one partner in the estate database: its links to units
 * with their owner and paying shares, its mailing address and its phone numbers. Every function
 * takes the connection and runs its SQL through db::Exec with bound values. Only the common
 * database's name is spliced into the text, quoted by Common. Deletion never removes a row: it
 * stamps a *_torolve time, and every list query keeps only rows where that column is NULL. The
 * share helpers work without the database: UnitFreeShares gives the unit's free parts,
 * OpeningShare seeds a dialog field from them, and TakeShare moves value between a field's free
 * and own parts.
 */
#include "register/PartnerDetails.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QSqlQuery>

namespace {

// A unit's shares are counted in per cent, so a fully shared unit sums to 100 in each share
// column.
const Decimal kWhole = Decimal(100);

// The common database's name is quoted before it is put in front of a table name (as
// "%1.cimtipus"), since a name cannot be bound as a query value.
QString Common(const QString &commonDb)
{
    return db::QuoteName(commonDb);
}

} // namespace

// ---- Unit links

QList<UnitLink> ListUnitLinks(const QSqlDatabase &estate, qint64 partnerId)
{
    // The LEFT JOIN keeps a link even when its unit row is not found. partner_albetet.id is named
    // with its table so that the row is read back under the label "id". Rows come grouped by unit
    // and, within a unit, in the order the links were made.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT partner_albetet.id, albetet_id, albetet_nev, albetet_irsz, albetet_varos, "
                                               "albetet_cim, albetet_alapterulet, partner_albetet_tulajhanyad, "
                                               "partner_albetet_kktgfizhanyad FROM partner_albetet "
                                               "LEFT JOIN albetetek ON albetet_id = partner_albetet_albetet_id "
                                               "WHERE partner_albetet_partner_id = ? AND partner_albetet_torolve IS NULL "
                                               "ORDER BY partner_albetet_albetet_id, partner_albetet.id"),
                                {partnerId}));
    QList<UnitLink> links;
    while (rows.next()) {
        UnitLink link;
        link.id = rows.integer("id");
        link.unitId = rows.integer("albetet_id");
        link.unitName = rows.text("albetet_nev");
        link.unitZip = rows.text("albetet_irsz");
        link.unitCity = rows.text("albetet_varos");
        link.unitAddress = rows.text("albetet_cim");
        link.unitArea = rows.decimal("albetet_alapterulet");
        link.ownerShare = rows.decimal("partner_albetet_tulajhanyad");
        link.payingShare = rows.decimal("partner_albetet_kktgfizhanyad");
        links.append(link);
    }
    return links;
}

qint64 AddUnitLink(const QSqlDatabase &estate, qint64 partnerId, qint64 unitId, const Decimal &ownerShare,
                   const Decimal &payingShare)
{
    // The shares are bound in their text form and the new row's id comes from lastInsertId. No
    // start or end date is written, so the link is valid at every date.
    return db::Exec(estate,
                    QStringLiteral("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                                   "partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad) VALUES (?, ?, ?, ?)"),
                    {partnerId, unitId, ownerShare.toString(), payingShare.toString()})
        .lastInsertId()
        .toLongLong();
}

void UpdateUnitLinkShares(const QSqlDatabase &estate, qint64 linkId, const Decimal &ownerShare, const Decimal &payingShare)
{
    // Only the two shares change; the partner and the unit of a link stay as they were made.
    db::Exec(estate,
             QStringLiteral("UPDATE partner_albetet SET partner_albetet_tulajhanyad = ?, partner_albetet_kktgfizhanyad = ? "
                            "WHERE id = ?"),
             {ownerShare.toString(), payingShare.toString(), linkId});
}

void DeleteUnitLink(const QSqlDatabase &estate, qint64 linkId, const QDateTime &at)
{
    // The row stays in the table with `at` as its deletion time; ListUnitLinks leaves it out from
    // then on, but UnitFreeShares still counts its shares.
    db::Exec(estate, QStringLiteral("UPDATE partner_albetet SET partner_albetet_torolve = ? WHERE id = ?"), {at, linkId});
}

std::optional<QString> CheckUnitLink(qint64 unitId, const Decimal &ownerShare, const Decimal &payingShare)
{
    // The unit is checked first, so a link with no unit and no shares gets the unit message. Zero
    // or a negative id means no unit was chosen.
    if (unitId <= 0)
        return QStringLiteral("Kérem válasszon egy albetétet!");
    // Only both shares at zero are refused; a link with just an owner share or just a paying share
    // passes.
    if (ownerShare.isZero() && payingShare.isZero())
        return QStringLiteral("Nincs megadva semmilyen hányad!");
    return std::nullopt;
}

std::optional<QString> UnitCaption(const QSqlDatabase &estate, qint64 unitId)
{
    db::RowReader row(db::Exec(estate, QStringLiteral("SELECT albetet_nev, albetet_cim FROM albetetek WHERE albetet_id = ?"), {unitId}));
    if (!row.next())
        return std::nullopt;
    // The name and the address are joined by one space, as "A/1 Fő utca 2."; no row for the id
    // gives nothing.
    return row.text("albetet_nev") + ' ' + row.text("albetet_cim");
}

FreeShares UnitFreeShares(const QSqlDatabase &estate, qint64 unitId)
{
    // The sums run over every link of the unit, deleted and expired ones too, so the free part can
    // come out smaller than what live links hold.
    db::RowReader row(db::Exec(estate,
                               QStringLiteral("SELECT SUM(partner_albetet_tulajhanyad) AS owned, SUM(partner_albetet_kktgfizhanyad) AS paying "
                                              "FROM partner_albetet WHERE partner_albetet_albetet_id = ?"),
                               {unitId}));
    row.next();
    // Each free part is 100 minus its sum: links holding 60 and 15 owner shares leave 25 free.
    return {kWhole - row.decimal("owned"), kWhole - row.decimal("paying")};
}

ShareField OpeningShare(const Decimal &unitFree)
{
    // The own part takes all that is free and nothing stays free: a unit with 25 free opens as own
    // 25, free 0.
    return {Decimal(0), unitFree};
}

bool TakeShare(ShareField &field, const Decimal &value)
{
    // The limit is what is free plus what the field already holds, so the field's own part can be
    // re-entered. With free 10 and own 20, 30 is taken and 31 is refused, leaving the field as it
    // was.
    if (value > field.free + field.own)
        return false;
    // free 10, own 20, value 5: free becomes 25 and own 5. The total of free and own stays 30 in
    // every accepted case.
    field.free = field.free + field.own - value;
    field.own = value;
    return true;
}

// ---- Mailing address

QList<PartnerAddress> ListMailingAddresses(const QSqlDatabase &estate, const QString &commonDb, qint64 partnerId)
{
    // Only rows of the mailing kind are read, joined with the common database's address types for
    // their names; oldest first.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT id, partner_cimek_irsz, partner_cimek_varos, partner_cimek_cim, "
                                               "partner_cimek_szoveg, partner_cimek_megjegyzes, partner_cimek_cimtip_id, cimtip_nev, "
                                               "partner_cimek_default FROM partner_cimek "
                                               "LEFT JOIN %1.cimtipus ON cimtip_id = partner_cimek_cimtip_id "
                                               "WHERE partner_cimek_partner_id = ? AND partner_cimek_torolve IS NULL "
                                               "AND partner_cimek_cimtip_id = ? ORDER BY id")
                                    .arg(Common(commonDb)),
                                {partnerId, address_kinds::kMailing}));
    QList<PartnerAddress> addresses;
    while (rows.next()) {
        PartnerAddress a;
        a.id = rows.integer("id");
        a.zip = rows.text("partner_cimek_irsz");
        a.city = rows.text("partner_cimek_varos");
        a.street = rows.text("partner_cimek_cim");
        a.name = rows.text("partner_cimek_szoveg");
        a.remark = rows.text("partner_cimek_megjegyzes");
        a.typeId = rows.int32("partner_cimek_cimtip_id");
        a.typeName = rows.text("cimtip_nev");
        // A row counts as default only when the column holds exactly 1.
        a.isDefault = rows.int32("partner_cimek_default") == 1;
        addresses.append(a);
    }
    return addresses;
}

QHash<qint64, QList<MailingAddress>> DefaultMailingAddresses(const QSqlDatabase &estate)
{
    QHash<qint64, QList<MailingAddress>> addresses;
    // One query for all partners: only live default rows of the mailing kind that belong to a
    // partner.
    db::RowReader rows(db::Exec(
        estate, QStringLiteral("SELECT partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, partner_cimek_cim "
                               "FROM partner_cimek WHERE partner_cimek_default = 1 AND partner_cimek_cimtip_id = ? "
                               "AND partner_cimek_torolve IS NULL AND partner_cimek_partner_id IS NOT NULL ORDER BY id"),
        {address_kinds::kMailing}));
    while (rows.next()) {
        // The raw values are kept so that a NULL can be told apart from an empty text before
        // TextOrEmpty turns both into "".
        const QVariant zip = rows.value("partner_cimek_irsz"), city = rows.value("partner_cimek_varos"),
                       street = rows.value("partner_cimek_cim");
        // A partner with more than one such row gets them all, in id order, under its id.
        addresses[rows.integer("partner_cimek_partner_id")]
            << MailingAddress{db::TextOrEmpty(zip), db::TextOrEmpty(city), db::TextOrEmpty(street),
                              !zip.isNull() && !city.isNull() && !street.isNull()};
    }
    return addresses;
}

std::optional<QString> AddMailingAddress(const QSqlDatabase &estate, qint64 partnerId, const PartnerAddress &address)
{
    // Every live mailing row counts here, default or not, so any one of them blocks a new one.
    const bool hasOne = db::Scalar(estate,
                                   QStringLiteral("SELECT COUNT(*) FROM partner_cimek WHERE partner_cimek_partner_id = ? "
                                                  "AND partner_cimek_torolve IS NULL AND partner_cimek_cimtip_id = ?"),
                                   {partnerId, address_kinds::kMailing})
                            .toInt()
        > 0;
    if (hasOne)
        return kOneMailingAddressOnly;
    // The new row is always stored as the default, whatever address.isDefault says.
    db::Exec(estate,
             QStringLiteral("INSERT INTO partner_cimek (partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, "
                            "partner_cimek_cim, partner_cimek_szoveg, partner_cimek_megjegyzes, partner_cimek_default, "
                            "partner_cimek_cimtip_id) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
             {partnerId, address.zip, address.city, address.street, address.name, address.remark, address_kinds::kMailing});
    return std::nullopt;
}

AddressEditCheck CheckAddressEdit(const PartnerAddress &address)
{
    // The type is tested first, so a row of another type is refused even when it is also not
    // marked default.
    if (address.typeId != address_kinds::kMailing)
        return {QStringLiteral("Belső hiba! Hibás címtipus!"), false};
    // This error is shown but proceed stays true: the edit goes on and UpdateMailingAddress stores
    // the row as default.
    if (!address.isDefault)
        return {QStringLiteral("Belső hiba! A default cím beállítás rossz! Javítjuk."), true};
    // No error and proceed true.
    return {};
}

void UpdateMailingAddress(const QSqlDatabase &estate, qint64 partnerId, const PartnerAddress &address)
{
    // Both updates run in one transaction, so the partner is never left with two defaults or with
    // none between them.
    db::RunTransaction(estate, [&] {
        // Every row of the partner loses its default mark, of any type and deleted ones too; the
        // next update then marks the edited row as the only one.
        db::Exec(estate, QStringLiteral("UPDATE partner_cimek SET partner_cimek_default = 0 WHERE partner_cimek_partner_id = ?"),
                 {partnerId});
        // The type is written back as the mailing kind, whatever address.typeId holds.
        db::Exec(estate,
                 QStringLiteral("UPDATE partner_cimek SET partner_cimek_irsz = ?, partner_cimek_varos = ?, partner_cimek_cim = ?, "
                                "partner_cimek_szoveg = ?, partner_cimek_megjegyzes = ?, partner_cimek_cimtip_id = ?, "
                                "partner_cimek_default = 1 WHERE id = ?"),
                 {address.zip, address.city, address.street, address.name, address.remark, address_kinds::kMailing, address.id});
    });
}

void DeleteAddress(const QSqlDatabase &estate, qint64 addressId, const QDateTime &at)
{
    // A soft delete as for unit links; the row drops out of ListMailingAddresses and
    // DefaultMailingAddresses.
    db::Exec(estate, QStringLiteral("UPDATE partner_cimek SET partner_cimek_torolve = ? WHERE id = ?"), {at, addressId});
}

// ---- Phone numbers

QList<PartnerPhone> ListPhones(const QSqlDatabase &estate, const QString &commonDb, qint64 partnerId)
{
    // Phones of every type, oldest first, with the type's name from the common database; a type
    // with no row there still lists the phone.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT id, partner_telefon_telefonszam, partner_telefon_szoveg, "
                                               "partner_telefon_teltip_id, teltip_nev FROM partner_telefon "
                                               "LEFT JOIN %1.telefontipus ON teltip_id = partner_telefon_teltip_id "
                                               "WHERE partner_telefon_partner_id = ? AND partner_telefon_torolve IS NULL ORDER BY id")
                                    .arg(Common(commonDb)),
                                {partnerId}));
    QList<PartnerPhone> phones;
    while (rows.next())
        phones.append({rows.integer("id"), rows.text("partner_telefon_telefonszam"), rows.text("partner_telefon_szoveg"), rows.int32("partner_telefon_teltip_id"),
                       rows.text("teltip_nev")});
    return phones;
}

qint64 AddPhone(const QSqlDatabase &estate, qint64 partnerId, const PartnerPhone &phone)
{
    // The new row's id is returned so the caller can edit or delete that phone later.
    return db::Exec(estate,
                    QStringLiteral("INSERT INTO partner_telefon (partner_telefon_partner_id, partner_telefon_telefonszam, "
                                   "partner_telefon_szoveg, partner_telefon_teltip_id) VALUES (?, ?, ?, ?)"),
                    {partnerId, phone.number, phone.name, phone.typeId})
        .lastInsertId()
        .toLongLong();
}

void UpdatePhone(const QSqlDatabase &estate, const PartnerPhone &phone)
{
    // The row is found by phone.id; the partner of a phone is never changed.
    db::Exec(estate,
             QStringLiteral("UPDATE partner_telefon SET partner_telefon_telefonszam = ?, partner_telefon_szoveg = ?, "
                            "partner_telefon_teltip_id = ? WHERE id = ?"),
             {phone.number, phone.name, phone.typeId, phone.id});
}

void DeletePhone(const QSqlDatabase &estate, qint64 phoneId, const QDateTime &at)
{
    // A soft delete, as for addresses and unit links.
    db::Exec(estate, QStringLiteral("UPDATE partner_telefon SET partner_telefon_torolve = ? WHERE id = ?"), {at, phoneId});
}

QList<PhoneType> LoadPhoneTypes(const QSqlDatabase &common)
{
    // This runs on the common database's own connection, so the table needs no database prefix.
    db::RowReader rows(db::Exec(common, QStringLiteral("SELECT teltip_id, teltip_nev FROM telefontipus ORDER BY teltip_id")));
    QList<PhoneType> types;
    while (rows.next())
        types.append({rows.int32("teltip_id"), rows.text("teltip_nev")});
    return types;
}
