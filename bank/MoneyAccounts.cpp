/*
 * Validates, lists, numbers, stores and removes money accounts kept in the penzeszkozok table.
 * CheckMoneyAccount must pass before InsertMoneyAccount or UpdateMoneyAccount is called, because
 * both re-parse the opening balance and call value() on it. That call throws
 * std::bad_optional_access when parsing fails. NextAccountId proposes a short id, and
 * InsertMoneyAccount proposes it again under a lock if the user kept the proposal. CashDeskWarning
 * and MoneyAccountInUse are separate checks that the caller combines.
 */
#include "bank/MoneyAccounts.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtils.h"

#include <QSqlQuery>

std::optional<Decimal> ParseOpeningBalance(const QString &text)
{
    // Returns nullopt when the cleaned text is not a number.
    return Decimal::parse(CleanNumberText(text));
}

std::optional<MoneyAccountFault> CheckMoneyAccount(const MoneyAccountInput &input)
{
    // The checks run in a fixed order and report only the first fault. The second field names the
    // input that caused it.
    if (input.name.isEmpty())
        return MoneyAccountFault{QStringLiteral("A név mező nem lehet üres!"), QStringLiteral("name")};
    const std::optional<Decimal> opening = ParseOpeningBalance(input.openingText);
    if (!opening)
        return MoneyAccountFault{QStringLiteral("Hibás nyitó egyenleg!"), QStringLiteral("opening")};
    // Only the ASCII letters are lowered, as the name is compared with "hitelszámla".
    QString lowered = input.name;
    // For example, "HITELSZÁMLA" lowers to "hitelszÁmla", whose upper-case Á does not match the
    // pattern. "Hitelszámla" does match.
    for (QChar &c : lowered)
        if (c.unicode() < 128)
            c = c.toLower();
    // A credit account may start at zero or below. An opening of 100 is refused, while 0.00001
    // itself still passes.
    if (lowered.contains(QStringLiteral("hitelszámla")) && *opening > *Decimal::parse(u"0.00001"))
        return MoneyAccountFault{QStringLiteral("A hitelszámla kezdőegyenlege nem lehet pozitív!"), QStringLiteral("opening")};
    if (!IsDigitsAndDashes(input.number))
        return MoneyAccountFault{QStringLiteral("Hibás számlaszám formátum!"), QStringLiteral("number")};
    return std::nullopt;
}

QList<MoneyAccount> ListMoneyAccounts(const QSqlDatabase &estate, const QString &commonDb)
{
    // The kind names live in the common database, so its name is quoted into the query. The LEFT
    // JOIN keeps accounts whose kind has no row.
    db::RowReader rows(db::Exec(estate, QStringLiteral("select penzeszkoz_id, penzeszkoz_nev, penzeszkoz_penzeszkoztip_id, "
                                                       "penzeszkoztip_nev, penzeszkoz_szla, penzeszkoz_azonosito, penzeszkoz_nyito "
                                                       "from penzeszkozok left join %1.penzeszkoztip "
                                                       "on penzeszkoz_penzeszkoztip_id=penzeszkoztip_id order by penzeszkoz_id")
                                            .arg(db::QuoteName(commonDb))));
    QList<MoneyAccount> accounts;
    while (rows.next()) {
        MoneyAccount a;
        a.id = rows.integer("penzeszkoz_id");
        a.name = rows.text("penzeszkoz_nev");
        a.kind = rows.int32("penzeszkoz_penzeszkoztip_id");
        a.kindName = rows.text("penzeszkoztip_nev");
        a.number = rows.text("penzeszkoz_szla");
        a.shortId = rows.text("penzeszkoz_azonosito");
        a.opening = rows.decimal("penzeszkoz_nyito");
        accounts << a;
    }
    return accounts;
}

QList<MoneyAccount> ListCashAccounts(const QSqlDatabase &estate)
{
    // Cash desks are sorted by name. Their number and short id are not read.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT penzeszkoz_id, penzeszkoz_nev, penzeszkoz_nyito FROM penzeszkozok "
                                               "WHERE penzeszkoz_penzeszkoztip_id = ? ORDER BY penzeszkoz_nev, penzeszkoz_id"),
                                {money_account_kinds::kCashDesk}));
    QList<MoneyAccount> accounts;
    while (rows.next()) {
        MoneyAccount a;
        a.id = rows.integer("penzeszkoz_id");
        a.name = rows.text("penzeszkoz_nev");
        a.kind = money_account_kinds::kCashDesk;
        a.opening = rows.decimal("penzeszkoz_nyito");
        accounts << a;
    }
    return accounts;
}

QList<MoneyAccount> ListBankAccounts(const QSqlDatabase &estate)
{
    // An empty short id sorts as if it were 99, so accounts without one come after the low
    // numbers. The id breaks ties.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT penzeszkoz_id, penzeszkoz_nev, penzeszkoz_azonosito, "
                                               "IF(penzeszkoz_azonosito = '', 99, penzeszkoz_azonosito) AS pa "
                                               "FROM penzeszkozok WHERE penzeszkoz_penzeszkoztip_id = ? ORDER BY pa, penzeszkoz_id"),
                                {money_account_kinds::kBankAccount}));
    QList<MoneyAccount> accounts;
    while (rows.next()) {
        MoneyAccount a;
        a.id = rows.integer("penzeszkoz_id");
        a.name = rows.text("penzeszkoz_nev");
        a.shortId = rows.text("penzeszkoz_azonosito");
        a.kind = money_account_kinds::kBankAccount;
        accounts << a;
    }
    return accounts;
}

QString NextAccountId(const QSqlDatabase &estate)
{
    // The numeric greatest: a text maximum would propose "10" again once "10" and "9" exist.
    // Inside a transaction a locking read, which sees what others committed meanwhile.
    const QVariant greatest =
        db::Scalar(estate, QStringLiteral("SELECT MAX(CAST(penzeszkoz_azonosito AS UNSIGNED)) FROM penzeszkozok "
                                          "WHERE penzeszkoz_azonosito REGEXP '^[0-9]+$'%1")
                               .arg(db::IsInTransaction(estate) ? QLatin1String(" LOCK IN SHARE MODE") : QLatin1String()));
    // Only all-digit short ids count. For example, "9", "10" and "A1" propose "11". With no
    // digit-only id, the proposal is "1".
    return QString::number((greatest.isNull() ? 0 : greatest.toLongLong()) + 1);
}

qint64 InsertMoneyAccount(const QSqlDatabase &estate, const MoneyAccountInput &input, const QString &proposedId)
{
    return db::RunTransaction(estate, [&] {
        // The series lock together with the locking read in NextAccountId keep two concurrent
        // inserts from taking the same proposed id.
        db::LockSeries(estate, {QStringLiteral("penzeszkozok.penzeszkoz_azonosito")});
        QString shortId = input.shortId;
        // A short id the user typed is kept as is. Only an unchanged proposal is replaced by a
        // fresh number, because another user may have taken the old one meanwhile.
        if (!proposedId.isEmpty() && shortId == proposedId)
            shortId = NextAccountId(estate);
        // New accounts are always bank accounts, whatever kind the input came from.
        QSqlQuery insert = db::Exec(estate,
                                    QStringLiteral("insert into penzeszkozok (penzeszkoz_nev, penzeszkoz_penzeszkoztip_id, penzeszkoz_szla, "
                                                   "penzeszkoz_azonosito, penzeszkoz_nyito) values (?, ?, ?, ?, ?)"),
                                    {input.name, money_account_kinds::kBankAccount, input.number, shortId,
                                     ParseOpeningBalance(input.openingText).value().toString()});
        return insert.lastInsertId().toLongLong();
    });
}

void UpdateMoneyAccount(const QSqlDatabase &estate, qint64 id, const MoneyAccountInput &input)
{
    // The kind is never changed by an update.
    db::Exec(estate,
             QStringLiteral("update penzeszkozok set penzeszkoz_nev=?, penzeszkoz_szla=?, penzeszkoz_azonosito=?, "
                            "penzeszkoz_nyito=? where penzeszkoz_id=?"),
             {input.name, input.number, input.shortId, ParseOpeningBalance(input.openingText).value().toString(), id});
}

bool MoneyAccountInUse(const QSqlDatabase &estate, qint64 id)
{
    return db::Scalar(estate, QStringLiteral("SELECT COUNT(*) FROM pforgfej WHERE pforgfej_penzeszkoz_id=?"), {id}).toLongLong() > 0;
}

void DeleteMoneyAccount(const QSqlDatabase &estate, qint64 id)
{
    // This deletes whether or not the account is used. MoneyAccountInUse has to be asked
    // separately beforehand.
    db::Exec(estate, QStringLiteral("DELETE from penzeszkozok WHERE penzeszkoz_id=?"), {id});
}

QString CashDeskWarning(const QSqlDatabase &estate)
{
    const qint64 cashDesks =
        db::Scalar(estate, QStringLiteral("select count(*) from penzeszkozok where penzeszkoz_penzeszkoztip_id = ?"),
                   {money_account_kinds::kCashDesk})
            .toLongLong();
    // Exactly one cash desk gives an empty warning. Zero and more than one each have their own
    // message.
    if (cashDesks == 0)
        return QStringLiteral("Nincs házipénztár megadva! Ez később hibát okozhat!");
    if (cashDesks > 1)
        return QStringLiteral("A pénzeszközök között több házipénzár is szerepel! Ez később hibát okozhat!");
    return {};
}
