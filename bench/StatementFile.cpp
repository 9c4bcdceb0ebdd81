/*
 * Builds test data for the bank statement import benchmark. AddMatchingRules writes identification
 * rules into the estate's partner tables. StatementFileOf reads owners and service providers back
 * through Partners and turns them into a statement whose lines reach each kind of rule. RandomCase
 * mixes the letter case of the names it is given. The rules must exist before the file is
 * imported, and both partner kinds need at least one partner past identifier 2.
 */
#include "bench/StatementFile.h"

#include "core/books/Codes.h"
#include "core/platform/CodePage.h"
#include "core/db/Db.h"

#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

namespace bench {
namespace {

// Holds a partner's name with the lowest of its bank account numbers; account is empty when the
// partner has none, since the LEFT JOIN gives NULL.
struct Named {
    QString name;
    QString account;
};

QList<Named> Partners(const QSqlDatabase &estate, int type)
{
    QList<Named> partners;
    // GROUP BY partner_id keeps one row per partner. partner_id > 2 leaves out partners 1 and 2,
    // which AddMatchingRules names directly in its transaction rules.
    QSqlQuery rows = db::Exec(estate, QStringLiteral("SELECT partner_nev, MIN(partner_bankszla_bankszlsz) FROM partner "
                                                     "LEFT JOIN partner_bankszla ON partner_bankszla_partner_id = partner_id "
                                                     "WHERE partner_tip_id = ? AND partner_id > 2 GROUP BY partner_id "
                                                     "ORDER BY partner_id"),
                              {type});
    while (rows.next())
        partners << Named{rows.value(0).toString(), rows.value(1).toString()};
    return partners;
}

QString RandomCase(QRandomGenerator &random, const QString &text)
{
    QString result;
    // bounded(3) is non-zero two times in three, so about a third of the characters have their
    // case flipped; characters without case pass through unchanged.
    for (const QChar c : text)
        result += random.bounded(3) ? c : (c.isUpper() ? c.toLower() : c.toUpper());
    return result;
}

} // namespace

void AddMatchingRules(const QSqlDatabase &estate)
{
    // INSERT IGNORE skips rows that would duplicate a unique key, so a second call does not fail.
    // Only even-numbered owners get a rule, their names upper-cased and cut to 32 characters.
    db::Exec(estate, QStringLiteral("INSERT IGNORE INTO partner_megj (partner_megj_partner_id, partner_megj_megj, "
                                    "partner_megj_trtipus) SELECT partner_id, LEFT(UPPER(partner_nev), 32), 'B' FROM partner "
                                    "WHERE partner_tip_id = ? AND partner_id % 2 = 0 ORDER BY partner_id"),
             {partner_kinds::kOwner});
    // Every service provider past the first two gets a rule, with its name cut to 32 characters
    // but left in its own case.
    db::Exec(estate, QStringLiteral("INSERT IGNORE INTO partner_partnermegj (partner_partnermegj_partner_id, "
                                    "partner_partnermegj_partnermegj, partner_partnermegj_trtipus) "
                                    "SELECT partner_id, LEFT(partner_nev, 32), 'M' FROM partner "
                                    "WHERE partner_tip_id = ? AND partner_id > 2 ORDER BY partner_id"),
             {partner_kinds::kServiceProvider});
    // Adds three fixed rules on partners 1 and 2; only the second one carries a ledger title.
    db::Exec(estate, QStringLiteral("INSERT IGNORE INTO partner_tranzakcio (partner_tranzakcio_partner_id, partner_tranzakcio_szoveg, "
                                    "partner_tranzakcio_trtipus, partner_tranzakcio_jogcim_id) VALUES "
                                    "(1, 'POSTAI CSEKK', 'B', NULL), (2, 'KÉSZPÉNZBEFIZETÉS', 'B', ?), "
                                    "(2, 'ÁTUTALÁS JÓVÁÍRÁS', 'M', NULL)"),
             {ledger_titles::kCommonCostBankDeposit});
}

QByteArray StatementFileOf(const QSqlDatabase &estate, int lines, int year)
{
    const QList<Named> owners = Partners(estate, partner_kinds::kOwner);
    const QList<Named> suppliers = Partners(estate, partner_kinds::kServiceProvider);
    // The fixed seed and the ordered partner queries make the same database and arguments give the
    // same bytes on every call.
    QRandomGenerator random(2026);
    QStringList text;
    text << QStringLiteral("Könyvelés dátuma;Értéknap;Számlaszám;Partner neve;Partner számlaszáma;Összeg;"
                           "Terhelés vagy jóváírás (T/J);Tranzakció típusa;Közlemény");
    const QDate first(year, 1, 1);
    for (int i = 0; i < lines; ++i) {
        // The offset stays below daysInYear, so every date falls inside the year; for 2024, with
        // 366 days, offsets 0 to 365 run from 1 January to 31 December.
        const QDate day = first.addDays(random.bounded(first.daysInYear()));
        // at() needs a non-empty list, so both partner kinds must have partners.
        const Named &owner = owners.at(random.bounded(static_cast<int>(owners.size())));
        const Named &supplier = suppliers.at(random.bounded(static_cast<int>(suppliers.size())));
        // Builds a 16-digit account: "1", then a number below 10^9 zero-padded to 15 digits; 42
        // gives 1000000000000042.
        const QString stranger = QStringLiteral("1%1").arg(random.bounded(1000000000), 15, 10, QLatin1Char('0'));
        QString partner, account, transaction = QStringLiteral("Átutalás jóváírás"), remark;
        QString amount = QString::number(5000 + random.bounded(40000));
        // Line kinds cycle with i % 10. Five are owner payments from known accounts, two are
        // owners named only in the remark, one is a supplier named in the partner field, one is a
        // postal cheque without an account, and one is a bank fee.
        switch (i % 10) {
        case 0: case 1: case 2: case 3: case 4:
            partner = owner.name;
            account = owner.account;
            remark = QStringLiteral("Közös költség %1. hó").arg(day.month());
            break;
        case 5: case 6:
            partner = QStringLiteral("Ismeretlen");
            account = stranger;
            transaction = QStringLiteral("Bankon belüli átvezetés");
            remark = QStringLiteral("befizető: ") + RandomCase(random, owner.name);
            break;
        case 7:
            partner = RandomCase(random, supplier.name);
            account = stranger;
            transaction = QStringLiteral("Csoportos beszedés");
            // Supplier debits get a decimal comma and two-digit cents; draws of 15000 and 7 give
            // -25000,07.
            amount = QStringLiteral("-%1,%2").arg(10000 + random.bounded(200000)).arg(random.bounded(100), 2, 10, QLatin1Char('0'));
            remark = QStringLiteral("Számla %1").arg(i);
            break;
        case 8:
            partner = QStringLiteral("Magyar Posta");
            transaction = RandomCase(random, QStringLiteral("Postai csekk befizetés"));
            remark = QStringLiteral("csekk %1").arg(i);
            break;
        default:
            partner = QStringLiteral("Idegen Kft.");
            account = stranger;
            transaction = QStringLiteral("Bankköltség");
            amount = QStringLiteral("-%1").arg(100 + random.bounded(900));
            break;
        }
        const QString date = day.toString(QStringLiteral("yyyy.MM.dd"));
        // The direction column comes from the amount's sign: T when it starts with '-', J
        // otherwise.
        text << QStringList{date, date, QStringLiteral("11773016-11111111"), partner, account, amount,
                            amount.startsWith(QLatin1Char('-')) ? QStringLiteral("T") : QStringLiteral("J"), transaction, remark}
                    .join(QLatin1Char(';'));
    }
    // Every line ends with CRLF, the last one included.
    return ToWindows1250(text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace bench
