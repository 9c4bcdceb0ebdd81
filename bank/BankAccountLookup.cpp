/*
 * Looks up a bank-type money account by its number, comparing each stored number with its dashes
 * stripped against the trimmed text.
 */
#include "bank/BankAccountLookup.h"

#include "core/books/Codes.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"

std::optional<qint64> FindBankAccountByNumber(const QSqlDatabase &estate, const QString &accountNumber)
{
    const QString wanted = accountNumber.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("select penzeszkoz_id, penzeszkoz_szla from penzeszkozok "
                                               "where penzeszkoz_penzeszkoztip_id = ? order by penzeszkoz_id"),
                                {money_account_kinds::kBankAccount}));
    std::optional<qint64> found;
    // Every row is read to the end, so with ids ascending the highest matching id is the one
    // returned.
    while (rows.next())
        if (rows.text("penzeszkoz_szla").remove(QLatin1Char('-')) == wanted)
            found = rows.integer("penzeszkoz_id");
    return found;
}
