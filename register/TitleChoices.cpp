/*
 * Reads the live ledger titles of one tree level as id and name pairs for lookup boxes; both list
 * queries share one reader helper, and TitleName looks up a single name without the live filter.
 */
#include "register/TitleChoices.h"

#include "core/books/Codes.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QSqlQuery>

namespace {

// Rows are kept in the order the query returns them.
QList<TitleChoice> Choices(const QSqlDatabase &estate, const QString &sql, const QVariantList &values)
{
    db::RowReader rows(db::Exec(estate, sql, values));
    QList<TitleChoice> choices;
    while (rows.next())
        choices.append({rows.integer("jogcim_id"), rows.text("jogcim_nev")});
    return choices;
}

} // namespace

QList<TitleChoice> PartnerTitleChoices(const QSqlDatabase &estate, int claimLevel)
{
    // Ordering by id after the name keeps titles with equal names in a stable order.
    return Choices(estate,
                   QStringLiteral("SELECT jogcim_id, jogcim_nev FROM jogcim WHERE jogcim_torolve IS NULL AND jogcim_szint = ? "
                                  "ORDER BY jogcim_nev, jogcim_id"),
                   {claimLevel});
}

QList<TitleChoice> RuleTitleChoices(const QSqlDatabase &estate, int claimLevel)
{
    // Only rows whose direct parent is one of the two listed titles are left out; the filter
    // compares jogcim_eszintid alone.
    return Choices(estate,
                   QStringLiteral("SELECT jogcim_id, jogcim_nev FROM jogcim WHERE jogcim_torolve IS NULL AND jogcim_szint = ? "
                                  "AND jogcim_eszintid <> ? AND jogcim_eszintid <> ? ORDER BY jogcim_nev, jogcim_id"),
                   {claimLevel, ledger_titles::kRemovedBranchParents[0], ledger_titles::kRemovedBranchParents[1]});
}

QString TitleName(const QSqlDatabase &estate, qint64 id)
{
    return db::Scalar(estate, QStringLiteral("SELECT jogcim_nev FROM jogcim WHERE jogcim_id = ?"), {id}).toString();
}
