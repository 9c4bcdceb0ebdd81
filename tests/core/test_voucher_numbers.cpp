/*
 * Tests how numbers of the form "/<short id>/<kind>/<running number>" are found and advanced, how
 * the cash account is looked up, and which voucher ids a statement reference lists. Each database
 * test fills the pforgfej header table of a ScratchEstate through AddHeader and compares the
 * results with fixed expectations. The table is emptied between cases, so each case sees only its
 * own rows.
 */
#include "core/db/Db.h"
#include "core/books/VoucherNumbers.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stores a cash-voucher header with this number; cancelled when storno is set.
qint64 AddHeader(const ScratchEstate &estate, const QString &number, bool storno = false, QVariant ruser = {},
                 QVariant ref = {})
{
    // Every header goes to money account 2 with the kind column 'K', whatever kind its number
    // carries, so the numbering cases rest on the number text alone.
    estate.exec("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, pforgfej_ruser_id, "
                "pforgfej_ref, pforgfej_storno) VALUES (2, 'K', ?, ?, ?, " +
                    QString(storno ? "NOW()" : "NULL") + ")",
                {number, ruser, ref});
    return db::Scalar(estate.db(), "SELECT LAST_INSERT_ID()").toLongLong();
}

} // namespace

TEST(VoucherNumbers, NextNumberOfAStem)
{
    ScratchEstate estate;
    const struct {
        const char *title;
        QStringList stored;
        QStringList cancelled;
        QString shortId;
        const char *kind;
        QString expected;
    } cases[] = {
        {"first of an account", {}, {}, "1", "K", "/1/K/000001"},
        {"after 000009", {"/1/K/000009"}, {}, "1", "K", "/1/K/000010"},
        {"kinds count apart", {"/1/L/000007"}, {}, "1", "K", "/1/K/000001"},
        {"1 beside 10", {"/10/K/000050", "/1/K/000003"}, {}, "1", "K", "/1/K/000004"},
        {"10 beside 1", {"/10/K/000050", "/1/K/000003"}, {}, "10", "K", "/10/K/000051"},
        {"cancelled highest is not reused", {"/1/K/000004"}, {"/1/K/000005"}, "1", "K", "/1/K/000006"},
        {"past 999999", {"/1/K/000500", "/1/K/999999", "/1/K/1000000"}, {}, "1", "K", "/1/K/1000001"},
        {"underscore is no wildcard", {"/AB1/K/000777", "/A_1/K/000002"}, {}, "A_1", "K", "/A_1/K/000003"},
        {"percent is no wildcard", {"/X/K/000010"}, {}, "%", "K", "/%/K/000001"},
        {"backslash", {"/a\\b/K/000004", "/ab/K/000009"}, {}, "a\\b", "K", "/a\\b/K/000005"},
    };
    // Worked cases: with "/10/K/000050" and "/1/K/000003" stored, the stem "/1/K/" must not match
    // "/10/K/", so the answer is "/1/K/000004". With "/1/K/999999" and "/1/K/1000000" stored, the
    // highest is taken by value, because by text "999999" would win and give a duplicate
    // "1000000".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        estate.exec("DELETE FROM pforgfej");
        for (const QString &number : c.stored)
            AddHeader(estate, number);
        for (const QString &number : c.cancelled)
            AddHeader(estate, number, true);
        EXPECT_EQ(NextVoucherNumber(estate.db(), c.shortId, c.kind), c.expected);
    }

    // A running part that is not a number stops the numbering of its stem only.
    estate.exec("DELETE FROM pforgfej");
    AddHeader(estate, "/1/K/00001x");
    EXPECT_THROW(NextVoucherNumber(estate.db(), "1", "K"), std::invalid_argument);
    EXPECT_EQ(NextVoucherNumber(estate.db(), "1", "L"), "/1/L/000001");

    // Invoice numbers share the rule: "/B" does not see "/BX".
    estate.exec("INSERT INTO szamla (szamla_szlsz, szamla_tipus) VALUES ('/B/000041', 'B'), ('/BX/000100', 'X')");
    // NextRunningNumber takes the table and column by name, so the stem rule serves any number
    // column; here the highest under "/B/" is 41, giving 42.
    EXPECT_EQ(NextRunningNumber(estate.db(), "szamla", "szamla_szlsz", "/B"), "/B/000042");
}

TEST(VoucherNumbers, IncVoucherNumber)
{
    const struct {
        const char *number;
        const char *next;
    } cases[] = {
        {"/1/K/000009", "/1/K/000010"},
        {"/12/L/000099", "/12/L/000100"},
        {"/1/K/999999", "/1/K/1000000"},
        {"/1/K/1000000", "/1/K/1000001"},
    };
    // The running part keeps its six-digit width while it fits and grows past it: 999999 becomes
    // 1000000.
    for (const auto &c : cases) {
        QString number = c.number;
        IncVoucherNumber(number);
        EXPECT_EQ(number, c.next);
    }
    QString broken = "/1/K/";
    EXPECT_THROW(IncVoucherNumber(broken), std::invalid_argument);
}

TEST(VoucherNumbers, CashAccountAndMirrorVouchers)
{
    ScratchEstate estate;
    const CashAccount seeded = FindCashAccount(estate.db());
    EXPECT_EQ(seeded.id, 2);
    EXPECT_EQ(seeded.shortId, "2");
    // Giving account 2 another type leaves the estate without a cash account, which is reported as
    // id -1 with an empty short id.
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_penzeszkoztip_id=1 WHERE penzeszkoz_id=2");
    const CashAccount none = FindCashAccount(estate.db());
    EXPECT_FALSE(none.exists());
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(none.shortId, "");

    // Live mirror vouchers of statement 7: written by the posting (user 1), not cancelled.
    const qint64 first = AddHeader(estate, "/2/L/000001", false, 1, 7);
    AddHeader(estate, "/2/L/000002", true, 1, 7);
    AddHeader(estate, "/2/L/000003", false, {}, 7);
    AddHeader(estate, "/2/L/000004", false, 1, 8);
    const qint64 last = AddHeader(estate, "/2/K/000001", false, 1, 7);
    // Only the first and last headers match: the second is cancelled, the third has no user and
    // the fourth refers to statement 8. The K header counts as well, so kinds are not filtered.
    EXPECT_EQ(VoucherIdsByRef(estate.db(), 7), QString("(%1,%2)").arg(first).arg(last));
    EXPECT_EQ(VoucherIdsByRef(estate.db(), 9), "(0)");
}
