#include "bank/BankAccountLookup.h"

#include "core/db/Db.h"

std::optional<qint64> FindBankAccountByNumber(const QSqlDatabase &estate, const QString &accountNumber)
{
    const QString wanted = accountNumber.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    QSqlQuery rows = db::Exec(estate, QStringLiteral("select penzeszkoz_id, penzeszkoz_szla from penzeszkozok "
                                                     "where penzeszkoz_penzeszkoztip_id=1 order by penzeszkoz_id"));
    std::optional<qint64> found;
    while (rows.next())
        if (rows.value(1).toString().remove(QLatin1Char('-')) == wanted)
            found = rows.value(0).toLongLong();
    return found;
}
