/*
 * Reads and writes the data of the two charge families, consumption-based and legal. FamilyOf
 * supplies each family's captions, type code and kind offset. Items live in fogy_tetel, and a
 * non-NULL fogy_tetel_torolve keeps an item out of the live lists. Units come from albetetek,
 * filtered by the ownership links running at the given moment. Recorded charges become
 * kozoskoltseg rows whose kind is the item id shifted by the family's offset.
 */
#include "register/ConsumptionCharges.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/StorableText.h"
#include "register/Ownership.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace charges {

const ChargeFamily &FamilyOf(int type)
{
    // These function-local statics are built on the first call, so the returned references stay
    // valid for the program's lifetime.
    static const ChargeFamily consumption{kConsumptionType,
                                          QStringLiteral("Fogyasztásfüggő kötelezettségek tételei"),
                                          QStringLiteral("Nyitóegyenleg és fogyasztásfüggő kötelezettségek"),
                                          QStringLiteral("Fogyasztásfüggő"),
                                          QStringLiteral("fogyásztásfüggő"),
                                          obligation_kinds::kConsumptionOffset};
    static const ChargeFamily legal{kLegalType,
                                    QStringLiteral("Jogi kötelezettségek tételei"),
                                    QStringLiteral("Jogi kötelezettségek"),
                                    QStringLiteral("Jogi"),
                                    QStringLiteral("jogi"),
                                    obligation_kinds::kLegalOffset};
    // Any type other than kLegalType, unknown values included, falls back to the consumption
    // family.
    return type == kLegalType ? legal : consumption;
}

int ChargeKind(int type, qint64 itemId)
{
    // The item id is narrowed to int before the family's offset is added.
    return int(itemId) + FamilyOf(type).kindOffset;
}

namespace {

ChargeItem ItemOf(const db::RowReader &query)
{
    return {query.integer("id"), query.text("fogy_tetel_nev"), query.text("fogy_tetel_megj")};
}

} // namespace

QList<ChargeItem> LiveChargeItems(const QSqlDatabase &estate, int type)
{
    // Only undeleted items of the family's type are listed, in id order.
    db::RowReader query(db::Exec(estate,
                                 QStringLiteral("SELECT id, fogy_tetel_nev, fogy_tetel_megj FROM fogy_tetel "
                                                "WHERE fogy_tetel_tipus = ? AND fogy_tetel_torolve IS NULL ORDER BY id"),
                                 {FamilyOf(type).type}));
    QList<ChargeItem> items;
    while (query.next())
        items << ItemOf(query);
    return items;
}

std::optional<ChargeItem> LoadChargeItem(const QSqlDatabase &estate, qint64 id)
{
    // This query has no type or deleted filter, so it also returns a deleted item or an item of
    // the other family.
    db::RowReader query(db::Exec(estate, QStringLiteral("SELECT id, fogy_tetel_nev, fogy_tetel_megj FROM fogy_tetel WHERE id = ?"), {id}));
    if (!query.next())
        return std::nullopt;
    return ItemOf(query);
}

qint64 AddChargeItem(const QSqlDatabase &estate, int type, const ChargeItem &item)
{
    // Both jogcim columns and the deleted marker start out NULL. The new row's id comes from
    // lastInsertId.
    return db::Exec(estate,
                    QStringLiteral("INSERT INTO fogy_tetel (fogy_tetel_nev, fogy_tetel_megj, fogy_tetel_tipus, fogy_tetel_jogcim1, "
                                   "fogy_tetel_jogcim2, fogy_tetel_torolve) VALUES (?, ?, ?, NULL, NULL, NULL)"),
                    {item.name, item.note, FamilyOf(type).type})
        .lastInsertId()
        .toLongLong();
}

void UpdateChargeItem(const QSqlDatabase &estate, const ChargeItem &item)
{
    db::Exec(estate, QStringLiteral("UPDATE fogy_tetel SET fogy_tetel_nev = ?, fogy_tetel_megj = ? WHERE id = ?"),
             {item.name, item.note, item.id});
}

void DeleteChargeItem(const QSqlDatabase &estate, qint64 id)
{
    // The row itself is removed here; fogy_tetel_torolve is not set.
    db::Exec(estate, QStringLiteral("DELETE FROM fogy_tetel WHERE id = ?"), {id});
}

std::optional<QString> CheckChargeItem(const QSqlDatabase &estate, const QString &name, bool isNew, const QString &shownName)
{
    if (name.isEmpty())
        return kItemEmptyName;
    // When an item keeps its shown name, even with different letter case, the duplicate lookup is
    // skipped.
    if (!isNew && name.compare(shownName, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // No row holds a name the database cannot keep; writing it is refused, naming the field.
    if (!ToStorableText(name).storable())
        return std::nullopt;
    // Only live items are searched, so a deleted item's name can be taken again.
    const QVariant taken = db::Scalar(
        estate, QStringLiteral("SELECT id FROM fogy_tetel WHERE fogy_tetel_torolve IS NULL AND fogy_tetel_nev = ? LIMIT 1"), {name});
    if (taken.isValid())
        return kItemNameTaken;
    return std::nullopt;
}

QList<ChargeUnit> LoadChargeUnits(const QSqlDatabase &estate, const QDateTime &now)
{
    // A unit that has ownership links, deleted ones included, but none running now is left out.
    QSet<qint64> linked;
    // Every unit that was ever linked is collected, whatever the dates of its links.
    db::RowReader links(db::Exec(estate, QStringLiteral("SELECT DISTINCT partner_albetet_albetet_id FROM partner_albetet")));
    while (links.next())
        linked.insert(links.integer("partner_albetet_albetet_id"));
    QList<ownership::UnitOwner> current = ownership::OwnersAt(estate, now);
    // Owners are sorted by share before their names are gathered, so each unit's names come out
    // largest share first.
    ownership::SortByShare(current, ownership::ShareOrder::LargestFirst);
    QSet<qint64> owned;
    QHash<qint64, QStringList> names;
    for (const ownership::UnitOwner &owner : current) {
        // An owner with a negative share neither keeps the unit listed nor adds a name; a zero
        // share does both.
        if (owner.ownerShare.signum() < 0)
            continue;
        owned.insert(owner.unitId);
        // An unnamed owner still keeps the unit listed but adds no name.
        if (owner.named)
            names[owner.unitId] << owner.partnerName;
    }

    db::RowReader query(db::Exec(estate, QStringLiteral("SELECT albetet_id, albetet_nev, albetet_irsz, albetet_varos, albetet_cim, "
                                                        "albetet_megjegyzes FROM albetetek WHERE albetet_torolve IS NULL "
                                                        "ORDER BY albetet_id")));
    QList<ChargeUnit> units;
    while (query.next()) {
        ChargeUnit unit;
        unit.id = query.integer("albetet_id");
        // A unit with no links at all is kept, and its owners text is empty.
        if (linked.contains(unit.id) && !owned.contains(unit.id))
            continue;
        unit.name = query.text("albetet_nev");
        unit.zip = query.text("albetet_irsz");
        unit.city = query.text("albetet_varos");
        unit.address = query.text("albetet_cim");
        unit.note = query.text("albetet_megjegyzes");
        unit.owners = names.value(unit.id).join(QLatin1Char(','));
        units << unit;
    }
    return units;
}

void RecordCharges(const QSqlDatabase &estate, int type, const QDate &date, const QList<ChargeCell> &cells)
{
    // All cells are inserted in one transaction under the same date. Each amount is stored as its
    // text form, and the item name goes into the jogcim column.
    db::RunTransaction(estate, [&] {
        for (const ChargeCell &cell : cells)
            db::Exec(estate,
                     QStringLiteral("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                                    "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (?, ?, ?, ?, ?)"),
                     {cell.unitId, date, cell.amount.toString(), cell.itemName, ChargeKind(type, cell.itemId)});
    });
}

QString RecordedMessage(int type)
{
    return QStringLiteral("A ") + FamilyOf(type).word + QStringLiteral(" kötelezettségek leosztása sikeresen megtörtént!");
}

QString RecordFailedMessage(int type, const QString &error)
{
    // A carriage return separates the sentence from the error message.
    return QStringLiteral("Hiba történt a ") + FamilyOf(type).word + QStringLiteral(" kötelezettségek leosztása során!")
        + QStringLiteral("\rHibaüzenet: ") + error;
}

QString NothingToRecordMessage(int type)
{
    return QStringLiteral("Nincs rögzítendő ") + FamilyOf(type).word + QStringLiteral(" kötelezettség!");
}

} // namespace charges
