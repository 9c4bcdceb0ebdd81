/*
 * Validates and stores a unit's typed one-off charge, and deletes one-off charges or obligation
 * periods in bulk, each statement built with bound parameters through db::Exec. ChargeAmount
 * serves both the check and the insert, so an entry that passed CheckIndividualCharge is stored
 * with the amount the check accepted. DeleteObligationPeriods collects the affected units before
 * deleting, runs its deletion, item cleanup and reopening inside one db::RunTransaction, and the
 * message functions turn the returned counts into the texts shown afterwards.
 */
#include "register/SingleCharges.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/NumberText.h"
#include "core/books/ObligationRepair.h"

#include <QSqlQuery>

namespace charges {

std::optional<Decimal> ChargeAmount(const QString &amountText)
{
    // Cleaning comes first so that spaces and currency text around the number do not make
    // Decimal::parse fail.
    return Decimal::parse(CleanNumberText(amountText));
}

// Each check returns at once, so an entry with neither a unit nor a name reports only kNoUnit.
std::optional<QString> CheckIndividualCharge(const IndividualCharge &charge)
{
    if (charge.unitId < 0)
        return kNoUnit;
    if (charge.name.isEmpty())
        return kNoName;
    if (!ChargeAmount(charge.amountText))
        return kBadAmount;
    return std::nullopt;
}

qint64 AddIndividualCharge(const QSqlDatabase &estate, const IndividualCharge &charge)
{
    // An amount that does not parse is stored as a default-constructed Decimal rather than reading
    // an empty optional; it is bound as text through toString.
    const Decimal amount = ChargeAmount(charge.amountText).value_or(Decimal());
    return db::Exec(estate,
                    QStringLiteral("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                                   "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (?, ?, ?, ?, ?)"),
                    {charge.unitId, charge.date, amount.toString(), charge.name, obligation_kinds::kIndividual})
        .lastInsertId()
        .toLongLong();
}

int DeleteCharges(const QSqlDatabase &estate, const QDate &from, const QDate &to, UnitScope unit)
{
    // Both dates are compared inclusively, so from equal to to deletes the charges of that single
    // day.
    QString sql = QStringLiteral("DELETE FROM kozoskoltseg WHERE kozoskoltseg_datum >= ? AND kozoskoltseg_datum <= ? "
                                 "AND kozoskoltseg_kottipus >= ? AND kozoskoltseg_ref IS NULL");
    QVariantList values{from, to, obligation_kinds::kIndividual};
    // The condition and its value are appended together so the placeholder order matches the value
    // list.
    if (unit) {
        sql += QStringLiteral(" AND kozoskoltseg_albetet_id = ?");
        values << *unit;
    }
    return db::Exec(estate, sql, values).numRowsAffected();
}

int DeleteObligationPeriods(const QSqlDatabase &estate, const QDate &from, UnitScope unit)
{
    // One condition string and one value list serve both the SELECT and the DELETE, so the units
    // read are exactly those whose periods are deleted.
    const QString unitCondition = unit ? QStringLiteral(" AND tulajkktg_albetet_id = ?") : QString();
    QVariantList values{from};
    if (unit)
        values << *unit;

    // RunTransaction hands back the lambda's count as this function's result.
    return db::RunTransaction(estate, [&] {
        // The units that lose a period.
        db::RowReader losing(db::Exec(estate,
                                      QStringLiteral("SELECT DISTINCT tulajkktg_albetet_id FROM tulajkktg WHERE dattol >= ?")
                                          + unitCondition,
                                      values));
        // The units are read before the delete because afterwards their deleted periods can no
        // longer be found.
        QVariantList units;
        while (losing.next())
            units << losing.value("tulajkktg_albetet_id");

        const int deleted =
            db::Exec(estate, QStringLiteral("DELETE FROM tulajkktg WHERE dattol >= ?") + unitCondition, values).numRowsAffected();
        // Runs after the period rows are gone and inside the same transaction, so item rows go
        // with their periods or not at all.
        DeleteOrphanOwnerCostItems(estate);

        for (const QVariant &unitId : units) {
            // The <=> operator is MySQL's null-safe equality, so a NULL unit id still matches its
            // own earlier periods. Example: periods starting 1 Jan and 1 Mar, from 1 Feb: the
            // March period is deleted and the January one gets datig NULL.
            const QVariant last = db::Scalar(estate,
                                             QStringLiteral("SELECT id FROM tulajkktg WHERE dattol < ? AND tulajkktg_albetet_id <=> ? "
                                                            "ORDER BY dattol DESC, id DESC LIMIT 1"),
                                             {from, unitId});
            // A unit with no period before from has nothing to reopen.
            if (last.isValid())
                db::Exec(estate, QStringLiteral("UPDATE tulajkktg SET datig = NULL WHERE id = ?"), {last});
        }
        return deleted;
    });
}

QString ChargesDeletedMessage(int count)
{
    // Zero gets its own text instead of a count of 0.
    if (count == 0)
        return QStringLiteral("Nincs törölhető tétel a megadott dátumok között!");
    return QStringLiteral("Az egyedi, fogyasztásfüggő és jogi kötelezettségek törlődtek! (%1 tétel)").arg(count);
}

QString PeriodsDeletedMessage(int count)
{
    if (count == 0)
        return QStringLiteral("Nincs törölhető tétel a megadott dátum után!");
    return QStringLiteral("A közös költség előírások törlődtek (%1 tétel)").arg(count);
}

} // namespace charges
