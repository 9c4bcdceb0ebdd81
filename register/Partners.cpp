/*
 * Checks, adds, edits, loads and deletes partner rows, and loads the partner types from the common
 * database. CheckPartner checks the fields before any write. AddPartner stores the partner and the
 * details given with it in one transaction. UpdatePartner and PartnerDeleteRefusal refuse the two
 * built-in partners, found by name. PartnerDeleteRefusal names the units that still block a delete
 * and must be asked before DeletePartner, which soft-deletes the row and retires its
 * identification rules at the same moment.
 */
#include "register/Partners.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "register/IdentificationRules.h"
#include "register/PartnerDetails.h"

#include <QSqlQuery>

namespace {

// Identifiers below 1 are stored as NULL.
QVariant IdOrNull(qint64 id)
{
    // A typed LongLong null is bound, so 0 or a negative id is stored as NULL in an integer
    // column.
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong));
}

QStringList UnitNames(QSqlQuery &&query)
{
    // The query is moved into the reader; only the unit names are kept.
    db::RowReader rows(std::move(query));
    QStringList names;
    while (rows.next())
        names << rows.text("albetet_nev");
    return names;
}

} // namespace

bool IsBuiltInPartnerName(const QString &name)
{
    // The match is exact: a name that differs only in case or spacing is not built-in.
    return name == kPostalChequePartner || name == kUnknownBankPartner;
}

std::optional<PartnerCheckFailure> CheckPartner(const PartnerData &data)
{
    using F = PartnerField;
    const QString &name = data.name;
    // Length comes first, so an over-long name gets that message even if it also has tabs or edge
    // spaces. The checks stop at the first failure, in field order.
    if (name.size() > kPartnerNameLength)
        return PartnerCheckFailure{F::Name, QStringLiteral("A név maximum 64 karakterből állhat!")};
    if (name.isEmpty())
        return PartnerCheckFailure{F::Name, QStringLiteral("A név kitöltése kötelező!")};
    if (name.contains('\t'))
        return PartnerCheckFailure{F::Name, QStringLiteral("A név nem tartalmazhat tab karaktert!")};
    if (name.startsWith(' '))
        return PartnerCheckFailure{F::Name, QStringLiteral("A név nem kezdődhet szóközzel!")};
    if (name.endsWith(' '))
        return PartnerCheckFailure{F::Name, QStringLiteral("A név nem végződhet szóközre!")};
    if (data.phone.size() > kPartnerPhoneLength)
        return PartnerCheckFailure{F::Phone, QStringLiteral("A telefonszám maximum 16 karakterből állhat!")};
    if (data.email.size() > kPartnerEmailLength)
        return PartnerCheckFailure{F::Email, QStringLiteral("Az email maximum 64 karakterből állhat!")};
    if (data.taxNumber.size() > kPartnerTaxNumberLength)
        return PartnerCheckFailure{F::TaxNumber, QStringLiteral("Az adószám maximum 16 karakterből állhat!")};
    // Zero or a negative type or title id counts as not given.
    if (data.typeId <= 0)
        return PartnerCheckFailure{F::Type, QStringLiteral("A partner típusát kötelező megadni!")};
    if (data.titleId <= 0)
        return PartnerCheckFailure{F::Title, QStringLiteral("A partnerhez tartozó jogcímet kötelező megadni!")};
    return std::nullopt;
}

qint64 AddPartner(const QSqlDatabase &estate, const PartnerData &data)
{
    // The same transaction as the full add, with no address, phones or rules.
    return AddPartner(estate, data, PartnerDetails{});
}

qint64 AddPartner(const QSqlDatabase &estate, const PartnerData &data, const PartnerDetails &details)
{
    // All the writes run in one transaction, and the new partner's id is its result.
    return db::RunTransaction(estate, [&] {
        const qint64 id = db::Exec(estate,
                                   QStringLiteral("INSERT INTO partner (partner_kod, partner_nev, partner_email, partner_adoszam, "
                                                  "partner_username, partner_password, partner_jogcim_id, partner_tip_id) "
                                                  "VALUES (?, ?, ?, ?, NULL, NULL, ?, ?)"),
                                   {data.phone, data.name, data.email, data.taxNumber, IdOrNull(data.titleId), IdOrNull(data.typeId)})
                              .lastInsertId()
                              .toLongLong();
        if (details.address) {
            // A refusal is thrown as db::DbError, so it leaves the transaction as an error rather
            // than a returned id.
            if (const auto refusal = AddMailingAddress(estate, id, *details.address))
                throw db::DbError(*refusal);
        }
        for (const PartnerPhone &phone : details.phones)
            AddPhone(estate, id, phone);
        // Each rule is a copy, so setting partnerId does not change the caller's details.
        for (IdentificationRule rule : details.rules) {
            rule.partnerId = id;
            AddRule(estate, rule);
        }
        return id;
    });
}

bool UpdatePartner(const QSqlDatabase &estate, qint64 id, const PartnerData &data)
{
    // The stored name is tested, not the new one, so a built-in partner cannot be renamed into an
    // ordinary one. A missing partner gives false too.
    const std::optional<PartnerData> stored = LoadPartner(estate, id);
    if (!stored || IsBuiltInPartnerName(stored->name))
        return false;
    // The username and the password are cleared on every update.
    db::Exec(estate,
             QStringLiteral("UPDATE partner SET partner_kod = ?, partner_nev = ?, partner_email = ?, partner_adoszam = ?, "
                            "partner_username = NULL, partner_password = NULL, partner_jogcim_id = ?, partner_tip_id = ? "
                            "WHERE partner_id = ?"),
             {data.phone, data.name, data.email, data.taxNumber, IdOrNull(data.titleId), IdOrNull(data.typeId), id});
    return true;
}

std::optional<PartnerData> LoadPartner(const QSqlDatabase &estate, qint64 id)
{
    db::RowReader row(db::Exec(estate,
                               QStringLiteral("SELECT partner_nev, partner_kod, partner_email, partner_adoszam, partner_jogcim_id, "
                                              "partner_tip_id FROM partner WHERE partner_id = ?"),
                               {id}));
    if (!row.next())
        return std::nullopt;
    // The values go in PartnerData's order: name, phone (partner_kod), email, tax number, title
    // id, type id.
    return PartnerData{row.text("partner_nev"), row.text("partner_kod"),      row.text("partner_email"),
                       row.text("partner_adoszam"), row.integer("partner_jogcim_id"), row.int32("partner_tip_id")};
}

std::optional<QString> PartnerDeleteRefusal(const QSqlDatabase &estate, qint64 id, const QDate &today)
{
    const std::optional<PartnerData> partner = LoadPartner(estate, id);
    // A partner that is not found skips this test and goes on to the unit checks.
    if (partner && IsBuiltInPartnerName(partner->name))
        return QStringLiteral("Ez egy beépített partner, nem törölhető!");
    // A link still counts when it is not deleted and has no end date or ends on or after today: a
    // link ending yesterday does not block, one ending today does.
    const QStringList owned = UnitNames(db::Exec(
        estate,
        QStringLiteral("SELECT albetet_nev FROM partner_albetet LEFT JOIN albetetek ON partner_albetet_albetet_id = albetet_id "
                       "WHERE partner_albetet_partner_id = ? AND partner_albetet_torolve IS NULL "
                       "AND (partner_albetet_ervvege IS NULL OR ? <= partner_albetet_ervvege) ORDER BY partner_albetet.id"),
        {id, today}));
    if (!owned.isEmpty())
        return QStringLiteral("A partner nem törölhető mert még tulajdonos vagy közös költség fizető a következő albetétekben: ")
               + owned.join(QStringLiteral(", "));
    // The same test for the units where the partner is a proxy.
    const QStringList proxied = UnitNames(db::Exec(
        estate,
        QStringLiteral("SELECT albetet_nev FROM meghatalmazott LEFT JOIN albetetek ON meghatalmazott_albetet_id = albetet_id "
                       "WHERE meghatalmazott_partner_id = ? AND meghatalmazott_torolve IS NULL "
                       "AND (meghatalmazott_ervvege IS NULL OR ? <= meghatalmazott_ervvege) ORDER BY meghatalmazott.id"),
        {id, today}));
    if (!proxied.isEmpty())
        return QStringLiteral("A partner nem törölhető mert meghatalmazottként szerepel a következő albetéteknél: ")
               + proxied.join(QStringLiteral(", "));
    return std::nullopt;
}

void DeletePartner(const QSqlDatabase &estate, qint64 id, const QDateTime &at)
{
    // Both writes share one transaction and one moment, so the partner and its rules carry the
    // same deletion time.
    db::RunTransaction(estate, [&] {
        db::Exec(estate, QStringLiteral("UPDATE partner SET partner_torolve = ? WHERE partner_id = ?"), {at, id});
        RetirePartnerRules(estate, id, at);
    });
}

QList<PartnerType> LoadPartnerTypes(const QSqlDatabase &common)
{
    // Types come in id order, from the common database's own connection.
    db::RowReader rows(db::Exec(common, QStringLiteral("SELECT partnertip_id, partnertip_nev FROM partnertipus ORDER BY partnertip_id")));
    QList<PartnerType> types;
    while (rows.next())
        types.append({rows.int32("partnertip_id"), rows.text("partnertip_nev")});
    return types;
}
