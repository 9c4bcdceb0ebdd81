/*
 * Tests the money journal and the partner account reports against a scratch database. Each test
 * writes vouchers, their items and invoices straight into the tables, loads the report for March
 * 2026, fills a ListTable and reads cells back by field name. Cancelled vouchers and items with a
 * multiplier of 0 are expected to count nowhere, and the multiplier's sign decides income or
 * expense. Running balances are traced row by row from the opening.
 */
#include "reports/MoneyJournal.h"
#include "reports/PartnerAccount.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

namespace {

// One voucher with one item; returns nothing, the ids follow insertion order.
void Movement(const ScratchEstate &estate, int account, const char *date, const char *amount, int multiplier,
              qint64 partner = 0, bool cancelled = false, const char *number = "B-1")
{
    // The header holds the account, the voucher number later shown as iktato, and a fixed 'E-1'
    // shown as szlsz; a non-NULL storno stamp marks the voucher cancelled.
    estate.exec(QStringLiteral("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_bsz, pforgfej_ebsz, pforgfej_storno) "
                               "VALUES (?, ?, 'E-1', %1)")
                    .arg(cancelled ? QStringLiteral("NOW()") : QStringLiteral("NULL")),
                {account, QString::fromLatin1(number)});
    // LAST_INSERT_ID() ties the item to the header just inserted, so the two statements must run
    // in this order. A partner of 0 is stored as NULL.
    estate.exec(QStringLiteral("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_partner_id, pforgtet_jogcim_id, "
                               "pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgtet_szoveg) "
                               "VALUES (LAST_INSERT_ID(), ?, NULL, ?, ?, ?, 'tétel')"),
                {partner ? QVariant(partner) : QVariant(), QString::fromLatin1(date), QString::fromLatin1(amount),
                 multiplier});
}

void Invoice(const ScratchEstate &estate, const char *type, const char *due, const char *gross, qint64 partner,
             const char *number = "SZ-1")
{
    // Every invoice gets the same record date, so only the due date can place an invoice in or out
    // of the period. In the expectations below, type B acts as a payable and C as a receivable.
    estate.exec(QStringLiteral("INSERT INTO szamla (szamla_szlsz, szamla_ebsz, szamla_tipus, szamla_rdatum, szamla_fizhat, "
                               "szamla_partner_id, szamla_brutto_ertek) VALUES (?, 'K-9', ?, '2026-01-01', ?, ?, ?)"),
                {QString::fromLatin1(number), QString::fromLatin1(type), QString::fromLatin1(due), partner,
                 QString::fromLatin1(gross)});
}

// Yields nothing for an empty cell, which is how the tests check that a column is left blank.
std::optional<Decimal> Number(const ListTable &t, int row, const char *field)
{
    return t.number(row, t.columnOf(QString::fromLatin1(field)));
}

QString Text(const ListTable &t, int row, const char *field)
{
    return t.text(row, t.columnOf(QString::fromLatin1(field)));
}

const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);

} // namespace

TEST(MoneyJournal, OpeningRunningBalanceAndTotals)
{
    ScratchEstate estate;
    // Only accounts 1 and 2 remain, so the journal has exactly two account blocks.
    estate.exec(QStringLiteral("DELETE FROM penzeszkozok WHERE penzeszkoz_id>2"));
    estate.exec(QStringLiteral("UPDATE penzeszkozok SET penzeszkoz_nyito=1000.50 WHERE penzeszkoz_id=1"));
    Movement(estate, 1, "2026-02-10", "200", 1);           // before the period
    Movement(estate, 1, "2026-02-11", "999", 1, 0, true);  // cancelled: counts nowhere
    Movement(estate, 1, "2026-03-05", "300", -1);
    Movement(estate, 1, "2026-03-02", "99.50", 1);
    Movement(estate, 1, "2026-03-06", "500", 1, 0, true);
    Movement(estate, 1, "2026-03-07", "77", 0);             // an item without effect
    Movement(estate, 1, "2026-04-01", "10", 1);             // after the period

    const QList<journal::JournalAccount> accounts = journal::LoadJournal(estate.db(), kFrom, kTo);
    ASSERT_EQ(accounts.size(), 2);
    // 1000.50 stored plus the 200 before March; the cancelled 999 is left out.
    EXPECT_EQ(accounts[0].opening, D("1200.50"));
    // The cancelled 500, the 0-multiplier 77 and the April 10 drop out. The items come in date
    // order even though 2 March was inserted after 5 March.
    ASSERT_EQ(accounts[0].items.size(), 2);
    EXPECT_EQ(accounts[0].items[0].date, QDate(2026, 3, 2));
    EXPECT_EQ(accounts[1].opening, D("0"));
    EXPECT_TRUE(accounts[1].items.isEmpty());

    ListTable t;
    t.SetupBrowse(journal::JournalColumns());
    journal::FillJournal(t, accounts);
    // heading, opening, 2 items, closing, empty; cash desk: 4; grand: 4
    ASSERT_EQ(t.rowCount(), 14);
    // Rows 0-5 belong to the operating account, 6-9 to the cash desk and 10-13 to the grand total.
    EXPECT_EQ(Text(t, 0, "szoveg"), QStringLiteral("Üzemeltetési számla"));
    EXPECT_EQ(t.Prop(0), QStringLiteral("fejlecsor"));
    EXPECT_EQ(Number(t, 1, "egyenleg"), D("1200.5"));
    EXPECT_EQ(Number(t, 2, "bevetel"), D("99.5"));
    // Running balance: 1200.5 + 99.5 = 1300; row 3 then takes 300 off, leaving 1000, which is also
    // the closing balance.
    EXPECT_EQ(Number(t, 2, "egyenleg"), D("1300"));
    EXPECT_EQ(Text(t, 2, "datum"), QStringLiteral("2026.03.02."));
    EXPECT_EQ(Text(t, 2, "iktato"), QStringLiteral("B-1"));
    EXPECT_EQ(Text(t, 2, "szlsz"), QStringLiteral("E-1"));
    EXPECT_EQ(Number(t, 3, "kiadas"), D("300"));
    // An expense row leaves the income column blank rather than showing zero.
    EXPECT_FALSE(Number(t, 3, "bevetel"));
    EXPECT_EQ(Number(t, 3, "egyenleg"), D("1000"));
    EXPECT_EQ(Text(t, 4, "iktato"), QStringLiteral("Időszaki záró:"));
    EXPECT_EQ(Number(t, 4, "bevetel"), D("99.5"));
    EXPECT_EQ(Number(t, 4, "kiadas"), D("300"));
    EXPECT_EQ(Number(t, 4, "egyenleg"), D("1000"));
    EXPECT_EQ(t.Prop(4), QStringLiteral("fsBold,TopLine,SumLine"));

    // An account without movements: opening and closing balance alike, zero totals.
    EXPECT_EQ(Text(t, 6, "szoveg"), QStringLiteral("Pénztár"));
    EXPECT_EQ(Number(t, 7, "egyenleg"), D("0"));
    // Unlike the blank cells of item rows, the closing row shows its zero totals.
    EXPECT_EQ(Number(t, 8, "bevetel"), D("0"));
    EXPECT_EQ(Number(t, 8, "kiadas"), D("0"));
    EXPECT_EQ(Number(t, 8, "egyenleg"), D("0"));

    EXPECT_EQ(Text(t, 10, "szoveg"), QStringLiteral("Mindösszesen"));
    // The grand total adds the blocks: opening 1200.5 + 0, income 99.5, expense 300, closing 1000.
    EXPECT_EQ(Number(t, 11, "egyenleg"), D("1200.5"));
    EXPECT_EQ(Number(t, 12, "bevetel"), D("99.5"));
    EXPECT_EQ(Number(t, 12, "kiadas"), D("300"));
    EXPECT_EQ(Number(t, 12, "egyenleg"), D("1000"));
}

TEST(MoneyJournal, ZeroRunningBalanceIsShownOnItemRows)
{
    ScratchEstate estate;
    estate.exec(QStringLiteral("DELETE FROM penzeszkozok WHERE penzeszkoz_id>1"));
    Movement(estate, 1, "2026-03-02", "100", 1);
    Movement(estate, 1, "2026-03-03", "100", -1);
    ListTable t;
    t.SetupBrowse(journal::JournalColumns());
    journal::FillJournal(t, journal::LoadJournal(estate.db(), kFrom, kTo));
    const int balance = t.columnOf(QStringLiteral("egyenleg"));
    // Row 3 is the second item, where +100 and -100 bring the balance back to 0.
    ASSERT_EQ(Number(t, 3, "egyenleg"), D("0"));
    // A zero balance on an item row must still be displayed for the row's property.
    EXPECT_TRUE(ShowsNumber(t.column(balance), *Number(t, 3, "egyenleg"), t.Prop(3)));
    EXPECT_EQ(journal::PeriodLine(QStringLiteral("2026.03.01."), QStringLiteral("2026.03.31.")),
              QStringLiteral("Időszak: 2026.03.01.-2026.03.31."));
}

TEST(PartnerAccount, InvoiceAndPaymentOfOnePartner)
{
    ScratchEstate estate;
    estate.seedPartners({{10, "Szállító"}, {11, "Másik"}});
    Invoice(estate, "B", "2026-02-20", "2500", 10, "SZ-0");     // opening payable
    Movement(estate, 1, "2026-02-25", "500", -1, 10);           // opening payment made
    Movement(estate, 1, "2026-02-26", "700", -1, 10, true);     // cancelled
    Invoice(estate, "B", "2026-03-10", "10000", 10, "SZ-1");
    Movement(estate, 1, "2026-03-15", "4000", -1, 10, false, "B-7");
    Movement(estate, 1, "2026-03-16", "1111", -1, 10, true);    // cancelled
    Invoice(estate, "B", "2026-04-05", "3000", 10, "SZ-2");     // due after the period
    Invoice(estate, "C", "2026-03-20", "800", 10, "SZ-3");      // outgoing
    Movement(estate, 2, "2026-03-21", "300", 1, 10);            // payment received
    Invoice(estate, "B", "2026-03-11", "999", 11);              // another partner
    Movement(estate, 1, "2026-03-11", "55", -1, 11);

    const partneraccount::PartnerAccount account =
        partneraccount::LoadPartnerAccount(estate.db(), 10, kFrom, kTo);
    // 2500 due in February less the 500 paid then; the cancelled 700 does not reduce it.
    EXPECT_EQ(account.openingPayable, D("2000"));
    EXPECT_EQ(account.openingReceivable, D("0"));
    // SZ-1, the B-7 payment, the outgoing SZ-3 and the 300 received. SZ-2, due in April, and
    // partner 11's rows are left out.
    ASSERT_EQ(account.movements.size(), 4);

    ListTable t;
    t.SetupBrowse(partneraccount::PartnerAccountColumns());
    partneraccount::FillPartnerAccount(t, account);
    // One opening row, one row per movement in date order, and one total row.
    ASSERT_EQ(t.rowCount(), 6);
    EXPECT_EQ(Text(t, 0, "szlsz"), QStringLiteral("Időszaki nyitó"));
    EXPECT_EQ(Number(t, 0, "kot_egyenleg"), D("2000"));
    EXPECT_EQ(Text(t, 1, "iktato"), QStringLiteral("SZ-1"));
    EXPECT_EQ(Number(t, 1, "kot_osszeg"), D("10000"));
    // The payable balance rises by the incoming invoice, 2000 + 10000, and falls to 8000 after the
    // 4000 paid.
    EXPECT_EQ(Number(t, 1, "kot_egyenleg"), D("12000"));
    // An invoice row shows its invoice number in iktato; a payment row shows its voucher number.
    EXPECT_EQ(Text(t, 2, "iktato"), QStringLiteral("B-7"));
    EXPECT_EQ(Text(t, 2, "datum"), QStringLiteral("2026.03.15."));
    EXPECT_EQ(Number(t, 2, "terh_osszeg"), D("4000"));
    EXPECT_EQ(Number(t, 2, "kot_egyenleg"), D("8000"));
    EXPECT_EQ(Number(t, 3, "kov_osszeg"), D("800"));
    EXPECT_EQ(Number(t, 3, "kov_egyenleg"), D("800"));
    EXPECT_EQ(Number(t, 4, "jov_osszeg"), D("300"));
    // The receivable balance goes from 800 to 500 after the 300 received. Every row carries both
    // balances, so the payable one stays at 8000.
    EXPECT_EQ(Number(t, 4, "kov_egyenleg"), D("500"));
    EXPECT_EQ(Number(t, 4, "kot_egyenleg"), D("8000"));
    EXPECT_EQ(Text(t, 5, "szlsz"), QStringLiteral("Időszaki összesen"));
    EXPECT_EQ(Number(t, 5, "kot_osszeg"), D("10000"));
    EXPECT_EQ(Number(t, 5, "terh_osszeg"), D("4000"));
    EXPECT_EQ(Number(t, 5, "kot_egyenleg"), D("8000"));
    EXPECT_EQ(Number(t, 5, "kov_osszeg"), D("800"));
    EXPECT_EQ(Number(t, 5, "jov_osszeg"), D("300"));
    EXPECT_EQ(Number(t, 5, "kov_egyenleg"), D("500"));
    EXPECT_EQ(t.Prop(5), QStringLiteral("fsBold,SumLine,TopLine"));

    // Every partner: the other partner's invoice and payment join in.
    const partneraccount::PartnerAccount all =
        partneraccount::LoadPartnerAccount(estate.db(), std::nullopt, kFrom, kTo);
    // Partner 11 has nothing before March, so the opening is unchanged; its invoice and its 55
    // payment add two movements.
    EXPECT_EQ(all.openingPayable, D("2000"));
    EXPECT_EQ(all.movements.size(), 6);
}

TEST(PartnerAccount, PaymentsOnlyWithoutInvoices)
{
    ScratchEstate estate;
    Movement(estate, 1, "2026-03-02", "1500", 1, 1);
    Movement(estate, 1, "2026-03-03", "0.25", -1, 1);
    Movement(estate, 1, "2026-03-04", "40", 0, 1);   // no effect: neither made nor received
    const partneraccount::PartnerAccount account = partneraccount::LoadPartnerAccount(estate.db(), 1, kFrom, kTo);
    ASSERT_EQ(account.movements.size(), 2);
    // Multiplier 1 counts as received and -1 as paid; the multiplier-0 row is dropped, and 0.25 is
    // kept to the fillér.
    EXPECT_EQ(account.movements[0].kind, partneraccount::MovementKind::PaymentReceived);
    EXPECT_EQ(account.movements[1].kind, partneraccount::MovementKind::PaymentMade);
    EXPECT_EQ(account.movements[1].amount, D("0.25"));
}
