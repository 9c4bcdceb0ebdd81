/*
 * Computes running numbers from the highest stored number of a stem and escapes the stem for LIKE.
 * Inside a transaction, the series is locked before the read. IncVoucherNumber continues a series
 * in memory after one NextVoucherNumber call. The file also finds the first cash account and lists
 * the mirror vouchers made from a bank statement.
 */
#include "core/books/VoucherNumbers.h"

#include "core/books/Codes.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/NumberText.h"

#include <QStringList>

#include <stdexcept>

namespace {

constexpr int kRunningWidth = 6;

[[noreturn]] void NotANumber(const QString &text)
{
    throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
}

} // namespace

QString EscapeLikePattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Escapes character by character: "a_b%" becomes "a\_b\%".
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString NextRunningNumber(const QSqlDatabase &database, const QString &table, const QString &column,
                          const QString &stem)
{
    // The running part is what follows stem + "/"; the highest counts numerically, and a
    // running part that is not digits is brought back to be reported.
    const QString part = QStringLiteral("SUBSTRING(%1, CHAR_LENGTH(?) + 2)").arg(db::QuoteName(column));
    // part appears four times in this statement, each time with its own CHAR_LENGTH(?). That is
    // why stem is bound four times before the LIKE pattern. With stem "/1/K" of length 4,
    // SUBSTRING starts at position 6, just after "/1/K/".
    QString sql = QStringLiteral("SELECT MAX(CASE WHEN %1 REGEXP '^[0-9]+$' THEN CAST(%1 AS UNSIGNED) END) AS highest, "
                                 "MIN(CASE WHEN %1 REGEXP '^[0-9]+$' THEN NULL ELSE %1 END) AS not_number "
                                 "FROM %2 WHERE %3 LIKE ?")
                      .arg(part, db::QuoteName(table), db::QuoteName(column));
    // The series lock comes before the locking read, so another transaction asking for the same
    // stem waits until this one ends.
    if (db::IsInTransaction(database)) {
        db::LockSeries(database, {NumberSeries(table, column, stem)});
        sql += QStringLiteral(" LOCK IN SHARE MODE");
    }
    // The escaped pattern "/1/K/%" admits only numbers under this exact stem. Any text after the
    // slash is then sorted by the REGEXP cases.
    db::RowReader query(db::Exec(database, sql, {stem, stem, stem, stem, EscapeLikePattern(stem + QLatin1Char('/')) + '%'}));
    QVariant highest;
    if (query.next()) {
        // One stored running part that is not digits ends the numbering, even when valid numbers
        // exist beside it.
        if (!query.isNull("not_number"))
            NotANumber(query.text("not_number"));
        highest = query.value("highest");
    }
    // With no matching rows, MAX is NULL. Counting then starts from "0", so the first number is
    // stem + "/000001".
    if (highest.isNull())
        return stem + QLatin1Char('/') + IncPaddedNumber(QStringLiteral("0"), 1, kRunningWidth);
    // highest is the numeric value with its leading zeros gone: 17 is passed on as "17", with
    // kRunningWidth as the width of the next number.
    return stem + QLatin1Char('/') + IncPaddedNumber(highest.toString(), 1, kRunningWidth);
}

QString NumberSeries(const QString &table, const QString &column, const QString &stem)
{
    // For example, "pforgfej.pforgfej_bsz /1/K".
    return table + QLatin1Char('.') + column + QLatin1Char(' ') + stem;
}

QString VoucherSeries(const QString &shortId, const QString &kind)
{
    // Uses the same table, column and stem as NextVoucherNumber, so the series it names is the one
    // that NextRunningNumber locks.
    return NumberSeries(QStringLiteral("pforgfej"), QStringLiteral("pforgfej_bsz"),
                        QLatin1Char('/') + shortId + QLatin1Char('/') + kind);
}

CashAccount FindCashAccount(const QSqlDatabase &estate)
{
    db::RowReader query(db::Exec(estate,
                                 QStringLiteral("SELECT penzeszkoz_id, penzeszkoz_azonosito FROM penzeszkozok "
                                                "WHERE penzeszkoz_penzeszkoztip_id = ? ORDER BY penzeszkoz_id"),
                                 {money_account_kinds::kCashDesk}));
    CashAccount account;
    if (query.next()) {
        account.id = query.integer("penzeszkoz_id");
        account.shortId = query.text("penzeszkoz_azonosito");
    }
    return account;
}

QString NextVoucherNumber(const QSqlDatabase &estate, const QString &shortId, const QString &kind)
{
    return NextRunningNumber(estate, QStringLiteral("pforgfej"), QStringLiteral("pforgfej_bsz"),
                             QLatin1Char('/') + shortId + QLatin1Char('/') + kind);
}

void IncVoucherNumber(QString &number)
{
    qsizetype start = number.size();
    // Walks back over ASCII digits only; isDigit alone would also accept digits of other scripts.
    // With "/1/K/000009", running is "000009" and its width stays 6.
    while (start > 0 && number[start - 1].isDigit() && number[start - 1].unicode() < 128)
        --start;
    const QString running = number.mid(start);
    if (running.isEmpty())
        NotANumber(number.mid(number.lastIndexOf(QLatin1Char('/')) + 1));
    number = number.left(start) + IncPaddedNumber(running, 1, static_cast<int>(running.size()));
}

QString VoucherIdsByRef(const QSqlDatabase &estate, qint64 ref)
{
    db::RowReader query(db::Exec(estate,
                                 QStringLiteral("SELECT pforgfej_id FROM pforgfej WHERE pforgfej_ruser_id=1 AND "
                                                "pforgfej_storno IS NULL AND pforgfej_ref=? ORDER BY pforgfej_id"),
                                 {ref}));
    QStringList ids;
    while (query.next())
        ids << query.text("pforgfej_id");
    if (ids.isEmpty())
        return QStringLiteral("(0)");
    return QLatin1Char('(') + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}
