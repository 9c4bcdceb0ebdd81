/*
 * Reads, checks, saves and soft-deletes units in albetetek with their allocation-ratio values in
 * albetet_leoszt_arany. The dialog is filled by LoadUnit and LoadUnitRatios, checked by CheckUnit,
 * then written by SaveUnit, which changes the unit row and all its ratio rows in one transaction.
 * Deletion is gated by DeletionBlockers and only marks the row with a time and a new name; the
 * queries here then skip it by albetet_torolve IS NULL. ValueText and ParseValue convert ratio
 * values between Decimal and the comma form used in editing boxes.
 */
#include "register/Units.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/NumberText.h"
#include "core/text/StorableText.h"

#include <QHash>
#include <QSqlQuery>

namespace units {

std::optional<QString> CheckUnit(const QSqlDatabase &estate, const UnitData &unit, const QString &shownName)
{
    // Whitespace alone counts as empty, though the name is stored untrimmed.
    if (unit.name.trimmed().isEmpty())
        return kEmptyName;
    // A saved unit whose name is unchanged or changed only in letter case skips the uniqueness
    // query.
    if (unit.id >= 0 && unit.name.compare(shownName, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // No row holds a name the database cannot keep; writing it is refused, naming the field.
    if (!ToStorableText(unit.name).storable())
        return std::nullopt;
    // The unit's own row never counts against it.
    const QVariant other = db::Scalar(estate,
                                      QStringLiteral("SELECT albetet_id FROM albetetek WHERE albetet_torolve IS NULL "
                                                     "AND albetet_nev = ? AND albetet_id <> ?"),
                                      {unit.name, unit.id});
    // Any returned identifier means another live unit has the name; the unit's own row is excluded
    // by albetet_id <> ?.
    if (other.isValid())
        return kNameTaken;
    return std::nullopt;
}

std::optional<UnitData> LoadUnit(const QSqlDatabase &estate, qint64 id)
{
    db::RowReader query(db::Exec(estate,
                                 QStringLiteral("SELECT albetet_nev, albetet_irsz, albetet_varos, albetet_cim, albetet_hrsz, "
                                                "albetet_megjegyzes FROM albetetek WHERE albetet_id = ? AND albetet_torolve IS NULL"),
                                 {id}));
    // No row when the id does not exist or the unit is soft-deleted.
    if (!query.next())
        return std::nullopt;
    UnitData unit;
    unit.id = id;
    unit.name = query.text("albetet_nev");
    unit.zip = query.text("albetet_irsz");
    unit.city = query.text("albetet_varos");
    unit.address = query.text("albetet_cim");
    unit.parcel = query.text("albetet_hrsz");
    unit.note = query.text("albetet_megjegyzes");
    return unit;
}

Decimal RatioDefault(const QString &defaultText)
{
    // A default that does not clean into one number gives 0 instead of failing.
    return Decimal::parse(CleanNumberText(defaultText)).value_or(Decimal());
}

QList<UnitRatioValue> LoadUnitRatios(const QSqlDatabase &estate, qint64 unitId)
{
    QHash<qint64, Decimal> stored;
    // A unit not yet saved has no stored values, so the query is skipped.
    if (unitId >= 0) {
        db::RowReader values(db::Exec(estate,
                                      QStringLiteral("SELECT albetet_leoszt_arany_leoszt_arany_id, albetet_leoszt_arany_szam "
                                                     "FROM albetet_leoszt_arany WHERE albetet_leoszt_arany_albetet_id = ? ORDER BY id"),
                                      {unitId}));
        while (values.next()) {
            const qint64 ratio = values.integer("albetet_leoszt_arany_leoszt_arany_id");
            // Only the earliest stored row per ratio counts, the same rule BuildUnitList applies.
            if (!stored.contains(ratio))
                stored.insert(ratio, values.decimal("albetet_leoszt_arany_szam"));
        }
    }
    QList<UnitRatioValue> ratios;
    db::RowReader query(db::Exec(estate,
                                 QStringLiteral("SELECT kktg_leoszt_arany_id, kktg_leoszt_arany_nev, kktg_leoszt_arany_me, "
                                                "kktg_leoszt_arany_default, kktg_leoszt_arany_default_ossz, kktg_leoszt_arany_megjegyzes "
                                                "FROM kktg_leoszt_arany ORDER BY kktg_leoszt_arany_id")));
    while (query.next()) {
        UnitRatioValue r;
        r.ratioId = query.integer("kktg_leoszt_arany_id");
        r.name = query.text("kktg_leoszt_arany_nev");
        r.unit = query.text("kktg_leoszt_arany_me");
        r.defaultValue = query.text("kktg_leoszt_arany_default");
        r.defaultTotal = query.text("kktg_leoszt_arany_default_ossz");
        r.note = query.text("kktg_leoszt_arany_megjegyzes");
        // For a saved unit, a ratio with nothing stored gets value()'s default Decimal, which is
        // 0.
        r.value = unitId < 0 ? RatioDefault(r.defaultValue) : stored.value(r.ratioId);
        ratios << r;
    }
    return ratios;
}

qint64 SaveUnit(const QSqlDatabase &estate, const UnitData &unit, const QList<UnitRatioValue> &ratios)
{
    // The unit row and its ratio rows change together in this transaction; the lambda's id becomes
    // the result.
    return db::RunTransaction(estate, [&] {
        qint64 id = unit.id;
        if (id < 0) {
            // The three columns not taken from UnitData are inserted as 0.
            QSqlQuery insert = db::Exec(estate,
                                        QStringLiteral("INSERT INTO albetetek (albetet_nev, albetet_irsz, albetet_varos, albetet_cim, "
                                                       "albetet_alapterulet, albetet_tulajhanyad, albetet_legkobm, albetet_hrsz, "
                                                       "albetet_megjegyzes) VALUES (?, ?, ?, ?, 0, 0, 0, ?, ?)"),
                                        {unit.name, unit.zip, unit.city, unit.address, unit.parcel, unit.note});
            // The new id keys the ratio rows written below and is returned.
            id = insert.lastInsertId().toLongLong();
        } else {
            db::Exec(estate,
                     QStringLiteral("UPDATE albetetek SET albetet_nev = ?, albetet_irsz = ?, albetet_varos = ?, albetet_cim = ?, "
                                    "albetet_hrsz = ?, albetet_megjegyzes = ? WHERE albetet_id = ?"),
                     {unit.name, unit.zip, unit.city, unit.address, unit.parcel, unit.note, id});
        }
        // Every old value is removed first, so a ratio absent from `ratios` or now 0 loses its
        // stored row.
        db::Exec(estate, QStringLiteral("DELETE FROM albetet_leoszt_arany WHERE albetet_leoszt_arany_albetet_id = ?"), {id});
        for (const UnitRatioValue &ratio : ratios) {
            // Rounded before the zero test: 0.004 becomes 0.00, is not stored, and reads back as
            // 0.
            const Decimal value = ratio.value.rounded(kValueDecimals);
            if (value.isZero())
                continue;
            db::Exec(estate,
                     QStringLiteral("INSERT INTO albetet_leoszt_arany (albetet_leoszt_arany_albetet_id, "
                                    "albetet_leoszt_arany_leoszt_arany_id, albetet_leoszt_arany_szam) VALUES (?, ?, ?)"),
                     {id, ratio.ratioId, value.toString()});
        }
        return id;
    });
}

void SaveUnitNote(const QSqlDatabase &estate, qint64 id, const QString &note)
{
    // Only the note changes; with no albetet_torolve condition a deleted unit's note is written
    // too.
    db::Exec(estate, QStringLiteral("UPDATE albetetek SET albetet_megjegyzes = ? WHERE albetet_id = ?"), {note, id});
}

QStringList DeletionBlockers(const QSqlDatabase &estate, qint64 id, const QDate &today)
{
    // An end date equal to today still blocks, and links without an end date always do.
    db::RowReader query(db::Exec(estate,
                                 QStringLiteral("SELECT partner_nev FROM partner_albetet "
                                                "LEFT JOIN partner ON partner_albetet_partner_id = partner_id "
                                                "WHERE partner_albetet_albetet_id = ? AND partner_albetet_torolve IS NULL "
                                                "AND (partner_albetet_ervvege IS NULL OR ? <= partner_albetet_ervvege) "
                                                "ORDER BY partner_albetet.id"),
                                 {id, today}));
    QStringList names;
    while (query.next())
        names << query.text("partner_nev");
    return names;
}

QString DeletionBlockedMessage(const QStringList &owners)
{
    return QStringLiteral("Az albetét nem törölhető mert a következő tulajdonos(ok) érvényességi ideje még nem járt le: ")
        + owners.join(QStringLiteral(", "))
        + QStringLiteral("\r\nAz albetét törléséhez kérem zárja le a tulajdonosk érvényességi idejét!");
}

QString DeletedUnitName(const QString &name)
{
    static const QString kOpen = QStringLiteral("** ");
    static const QString kClose = QStringLiteral(" **");
    // The kept part is 64 − 3 − 3 = 58 characters, so a 64-character name is cut to 58 and the
    // result is 64 long.
    return kOpen + name.left(kNameLength - kOpen.size() - kClose.size()) + kClose;
}

void SoftDeleteUnit(const QSqlDatabase &estate, qint64 id, const QDateTime &now)
{
    // Loading first gives the current name to wrap and returns for a missing or already deleted
    // unit.
    const std::optional<UnitData> unit = LoadUnit(estate, id);
    if (!unit)
        return;
    // The albetet_torolve IS NULL condition keeps a second call from wrapping an already deleted
    // name again.
    db::Exec(estate,
             QStringLiteral("UPDATE albetetek SET albetet_torolve = ?, albetet_nev = ? WHERE albetet_id = ? AND albetet_torolve IS NULL"),
             {now, DeletedUnitName(unit->name), id});
}

QString ValueText(const Decimal &value)
{
    // Example: "10.5" becomes "10,5"; only the point is replaced.
    return value.toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<Decimal> ParseValue(const QString &text)
{
    QString cleaned = text;
    // Drops plain and non-breaking spaces and turns the comma into a point: "1 200,5" becomes
    // "1200.5".
    cleaned.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
    // An empty or all-space entry counts as 0, not as an error.
    if (cleaned.isEmpty())
        return Decimal();
    return Decimal::parse(cleaned);
}

} // namespace units
