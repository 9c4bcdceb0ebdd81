/*
 * Builds a cash-flow journal for each money account and writes it into a list table. LoadJournal
 * runs three queries. The first reads the accounts. The second rolls every live movement dated
 * before `from` into each account's opening balance. The third attaches the period's live items in
 * date order. The `indexOf` hash, filled by the first query, lets the other two attach their rows
 * without one query per account. FillJournal lays the result out in the JournalColumns fields: per
 * account a heading, an opening row, one row per item with a running balance, a closing row and a
 * blank row, then a grand-total block over all accounts.
 */
#include "reports/MoneyJournal.h"

#include "core/text/DateText.h"
#include "core/lists/ListColumns.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace journal {

namespace {

// The live items: the voucher is not cancelled and the item still moves money.
const QString kLiveItem = QStringLiteral("pforgfej_storno IS NULL AND pforgtet_szorzo<>0");

} // namespace

QList<JournalAccount> LoadJournal(const QSqlDatabase &estate, const QDate &from, const QDate &to)
{
    QList<JournalAccount> accounts;
    // Maps penzeszkoz_id to the account's place in `accounts`; only the first query writes it, so
    // the later queries must run after that block.
    QHash<qint64, int> indexOf;
    {
        db::RowReader q(db::Exec(estate, QStringLiteral("SELECT penzeszkoz_id, penzeszkoz_nev, penzeszkoz_nyito "
                                                        "FROM penzeszkozok ORDER BY penzeszkoz_id")));
        while (q.next()) {
            JournalAccount account;
            account.id = q.integer("penzeszkoz_id");
            account.name = q.text("penzeszkoz_nev");
            account.opening = q.decimal("penzeszkoz_nyito");
            // The size before appending is the index the new account takes.
            indexOf.insert(account.id, int(accounts.size()));
            accounts << account;
        }
    }
    {
        // Sums amount times multiplier of the live items dated strictly before `from`, per
        // account. Example: stored opening 1000, an earlier item of 500 with multiplier 1 and one
        // of 200 with multiplier -1 give 1300.
        db::RowReader q(db::Exec(estate,
                                 QStringLiteral("SELECT pforgfej_penzeszkoz_id, SUM(pforgtet_osszeg*pforgtet_szorzo) AS mozgas "
                                                "FROM pforgtet JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id "
                                                "WHERE %1 AND pforgtet_datum<? GROUP BY pforgfej_penzeszkoz_id")
                                     .arg(kLiveItem),
                                 {from}));
        while (q.next()) {
            const auto found = indexOf.constFind(q.integer("pforgfej_penzeszkoz_id"));
            // Movements of accounts that were not read are dropped; an account with no earlier
            // movement keeps its stored opening.
            if (found != indexOf.constEnd())
                accounts[*found].opening += q.decimal("mozgas");
        }
    }
    {
        // The LEFT JOINs keep items without a partner or title (their text is then empty). Ties on
        // date are ordered by header id, then item id, so FillJournal's running balance comes out
        // the same on every run.
        db::RowReader q(db::Exec(estate,
                                 QStringLiteral("SELECT pforgfej_penzeszkoz_id, pforgtet_szoveg, pforgfej_bsz, pforgfej_ebsz, "
                                                "pforgtet_datum, jogcim_nev, partner_nev, pforgtet_osszeg, pforgtet_szorzo, "
                                                "pforgtet_megjegyzes "
                                                "FROM pforgtet JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id "
                                                "LEFT JOIN partner ON pforgtet_partner_id=partner_id "
                                                "LEFT JOIN jogcim ON pforgtet_jogcim_id=jogcim_id "
                                                "WHERE %1 AND pforgtet_datum>=? AND pforgtet_datum<=? "
                                                "ORDER BY pforgtet_datum, pforgfej_id, pforgtet.id")
                                     .arg(kLiveItem),
                                 {from, to}));
        while (q.next()) {
            const auto found = indexOf.constFind(q.integer("pforgfej_penzeszkoz_id"));
            // Items of accounts not in the list are skipped.
            if (found == indexOf.constEnd())
                continue;
            JournalItem item;
            item.text = q.text("pforgtet_szoveg");
            item.voucher = q.text("pforgfej_bsz");
            item.bankNumber = q.text("pforgfej_ebsz");
            item.date = q.date("pforgtet_datum");
            item.title = q.text("jogcim_nev");
            item.partner = q.text("partner_nev");
            item.amount = q.decimal("pforgtet_osszeg");
            item.multiplier = q.int32("pforgtet_szorzo");
            item.note = q.text("pforgtet_megjegyzes");
            accounts[*found].items << item;
        }
    }
    return accounts;
}

QList<TsGridColProp> JournalColumns()
{
    // Field names are read as Latin-1, captions as UTF-8 because they carry accented letters.
    auto text = [](const char *field, const char *caption, int width) {
        return TextColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    };
    auto number = [](const char *field, const char *caption, bool showZero) {
        TsGridColProp c = NumberColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 14);
        // Only the egyenleg column passes true, so a zero balance shows while empty income and
        // expense cells stay blank.
        c.ShowZero = showZero;
        c.ShowZeroInSum = true;
        return c;
    };
    return {text("szoveg", "Szöveg", 32),     text("iktato", "Iktatószám", 22), text("szlsz", "Bsz", 12),
            text("datum", "Dátum", 12),       text("jogcim", "Jogcím", 32),     text("partner", "Partner", 24),
            number("bevetel", "Bevétel", false), number("kiadas", "Kiadás", false),
            number("egyenleg", "Egyenleg", true), text("megjegyzes", "Megjegyzés", 28)};
}

void FillJournal(ListTable &table, const QList<JournalAccount> &accounts)
{
    const QString closingProp = QStringLiteral("fsBold,TopLine,SumLine");
    // Appends a row, sets szoveg only for a non-null text (a null QString leaves the cell empty),
    // applies the row format and returns the row index for further SetValue calls.
    auto row = [&table](const QString &text, const QString &prop) {
        const int r = table.Append();
        if (!text.isNull())
            table.SetValue(r, QStringLiteral("szoveg"), text);
        table.SetProp(r, prop);
        return r;
    };
    // These default-constructed Decimals start at zero and collect over all accounts.
    Decimal grandOpening, grandIncome, grandExpense;
    for (const JournalAccount &account : accounts) {
        row(account.name, QString::fromLatin1(RowFormat::Heading));
        int r = row(QStringLiteral("Időszaki nyitó egyenleg"), QString::fromLatin1(RowFormat::Bold));
        table.SetValue(r, QStringLiteral("egyenleg"), QVariant::fromValue(account.opening));
        // `balance` starts from the opening that already includes the movements before the period.
        Decimal balance = account.opening, income, expense;
        for (const JournalItem &item : account.items) {
            r = row(item.text, QString());
            table.SetValue(r, QStringLiteral("iktato"), item.voucher);
            table.SetValue(r, QStringLiteral("szlsz"), item.bankNumber);
            table.SetValue(r, QStringLiteral("datum"), DateText(item.date));
            table.SetValue(r, QStringLiteral("jogcim"), item.title);
            table.SetValue(r, QStringLiteral("partner"), item.partner);
            // A multiplier of 1 or more counts as income, anything else as expense (the query
            // excludes 0). Example: balance 1300 and an item of 200 with multiplier -1 puts 200
            // under kiadas and makes the balance 1100.
            if (item.multiplier >= 1) {
                table.SetValue(r, QStringLiteral("bevetel"), QVariant::fromValue(item.amount));
                income += item.amount;
            } else {
                table.SetValue(r, QStringLiteral("kiadas"), QVariant::fromValue(item.amount));
                expense += item.amount;
            }
            // The signed effect comes from the multiplier, not from the column the amount landed
            // in.
            balance += item.amount * Decimal(item.multiplier);
            table.SetValue(r, QStringLiteral("egyenleg"), QVariant::fromValue(balance));
            table.SetValue(r, QStringLiteral("megjegyzes"), item.note);
        }
        // The closing row repeats the account name and carries the period's income and expense
        // with the final running balance.
        r = row(account.name, closingProp);
        table.SetValue(r, QStringLiteral("iktato"), QStringLiteral("Időszaki záró:"));
        table.SetValue(r, QStringLiteral("bevetel"), QVariant::fromValue(income));
        table.SetValue(r, QStringLiteral("kiadas"), QVariant::fromValue(expense));
        table.SetValue(r, QStringLiteral("egyenleg"), QVariant::fromValue(balance));
        // A row with null text and no format, leaving a blank separator.
        row(QString(), QString());
        grandOpening += account.opening;
        grandIncome += income;
        grandExpense += expense;
    }
    row(QStringLiteral("Mindösszesen"), QString::fromLatin1(RowFormat::Heading));
    int r = row(QStringLiteral("Időszaki nyitó egyenleg"), QString::fromLatin1(RowFormat::Bold));
    table.SetValue(r, QStringLiteral("egyenleg"), QVariant::fromValue(grandOpening));
    // The grand closing row has no text in szoveg, only the label in iktato.
    r = row(QString(), closingProp);
    table.SetValue(r, QStringLiteral("iktato"), QStringLiteral("Időszaki záró:"));
    table.SetValue(r, QStringLiteral("bevetel"), QVariant::fromValue(grandIncome));
    table.SetValue(r, QStringLiteral("kiadas"), QVariant::fromValue(grandExpense));
    // The grand closing balance is derived from the three totals instead of from the accounts'
    // running balances.
    table.SetValue(r, QStringLiteral("egyenleg"), QVariant::fromValue(grandOpening + grandIncome - grandExpense));
    row(QString(), QString());
}

QString PeriodLine(const QString &fromText, const QString &toText)
{
    // The two texts are joined with a hyphen and no spaces.
    return QStringLiteral("Időszak: ") + fromText + QLatin1Char('-') + toText;
}

} // namespace journal
