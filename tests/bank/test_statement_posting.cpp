/*
 * Tests that bank statements post correctly: the header, items, cash-desk mirror vouchers and
 * cheque fee charges they write, and the postings they refuse. PostStatement reports through
 * message boxes, which MessageRecorder captures. PostStatementItems returns a
 * StatementPostingResult holding the error, focus field and faulty item index. Each test builds
 * its own PostingFixture on a scratch condominium and checks the stored rows with SQL through the
 * fixture's helpers. Posting with a StatementBasis read by LoadStoredStatement refuses work on a
 * statement that another user has since changed, reposted or deleted.
 */
#include "bank/StatementFileImport.h"
#include "bank/StatementPosting.h"
#include "bank/ui/StatementBoxes.h"
#include "core/db/Db.h"
#include "core/text/StorableText.h"
#include "register/Partners.h"
#include "tests/bank/PostingItems.h"
#include "tests/bank/StatementExpect.h"
#include "tests/support/Amounts.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestFiles.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pt = postingtexts;

namespace {

constexpr qint64 kBank = 1;          // the seeded bank account
constexpr qint64 kExpenseTitle = 16; // under the expense tree
// The tests below show that items of this title pass the balance check only while each side totals
// at most 0.50.
constexpr qint64 kOutsideTitle = 300; // in neither tree

// Partner and unit -1 mean none and are stored as NULL. The direction becomes pforgtet_szorzo: 1
// for money in, -1 for money out. The default date, 2026-03-10, falls before the default statement
// date, 2026-03-31.
StatementItem Item(qint64 title, const char *amount, int direction, qint64 partner = -1, qint64 unit = -1,
                   QDate date = QDate(2026, 3, 10))
{
    return PostingItem(title, amount, direction, partner, unit, date);
}

// A condominium with owner Kiss Anna (partner 3) of unit 1, and title 4 charging a fee of
// 100 before 1 March 2026 and 150 from then on.
struct PostingFixture {
    ScratchEstate estate;
    MessageRecorder boxes;
    // Set from the database by name in the constructor; -1 only until then.
    qint64 unknown = -1;
    qint64 cheque = -1;
    // These match the partner and unit ids that the constructor seeds.
    const qint64 anna = 3;
    const qint64 unit = 1;

    PostingFixture()
    {
        estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES (3, 'Kiss Anna', 1)");
        estate.seedUnits({{1, "A/1"}});
        // Title 4 charges jogcim_csekkdij_1 (100) for fees dated before jogcim_csekkdij_datum and
        // jogcim_csekkdij_2 (150) from that day on.
        estate.exec("UPDATE jogcim SET jogcim_csekkdij_datum='2026-03-01', jogcim_csekkdij_1=100, jogcim_csekkdij_2=150, "
                    "jogcim_csekkdij_nev='Csekkdíj' WHERE jogcim_id=4");
        // The unknown bank partner and the postal cheque partner are found by name.
        // RefusalsWriteNothing renames them to show that posting needs both.
        unknown = db::Scalar(estate.db(), "SELECT partner_id FROM partner WHERE partner_nev=?", {kUnknownBankPartner})
                      .toLongLong();
        cheque = db::Scalar(estate.db(), "SELECT partner_id FROM partner WHERE partner_nev=?", {kPostalChequePartner})
                     .toLongLong();
    }

    // The fields are the account, the statement's number, the recording date (stored as
    // pforgfej_rdatum) and the statement date (pforgfej_tdatum). The same number reposts the
    // existing statement; a different number makes a new one.
    StatementHeader header(const char *number = "2026/3") const
    {
        return {kBank, QString::fromLatin1(number), QDate(2026, 4, 2), QDate(2026, 3, 31)};
    }
    // Returns the first column of the first result row as an integer.
    qint64 count(const QString &sql) const { return db::Scalar(estate.db(), sql).toLongLong(); }
    // Totals the rows of the header, item and fee tables. Zero means a refusal left no trace in
    // any of them.
    qint64 rows() const
    {
        return count("SELECT (SELECT COUNT(*) FROM pforgfej) + (SELECT COUNT(*) FROM pforgtet) + "
                     "(SELECT COUNT(*) FROM kozoskoltseg)");
    }
    // Turns each result row into its fields joined by '|', with SQL nulls written as NULL.
    // Comparing these lists checks both the stored values and their order.
    QStringList column(const QString &sql, const QVariantList &values = {}) const
    {
        QStringList out;
        QSqlQuery query = db::Exec(estate.db(), sql, values);
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            out << fields.join('|');
        }
        return out;
    }
};

} // namespace

TEST(StatementPosting, WritesStatementFeesAndMirrorVouchers)
{
    PostingFixture f;
    // Dated before 1 March, so its fee takes the lower rate. The second item, dated 1 March, takes
    // the higher one.
    StatementItem first = Item(4, "25000.50", 1, f.anna, f.unit, QDate(2026, 2, 28));
    // The doubled hyphen is stored as a single one. Items without their own text store the default
    // "Utalás".
    first.text = QStringLiteral("Közös--költség");
    const QList<StatementItem> items{
        first,
        Item(4, "12000", 1, f.anna, f.unit, QDate(2026, 3, 1)),
        Item(4, "8000", 1, f.unknown),                 // unknown payer: no unit, so no fee
        Item(kExpenseTitle, "1234.56", -1),
        Item(42, "50000", -1, f.anna),                 // cash withdrawn: income voucher of the cash desk
        Item(66, "20000.01", 1),                       // cash paid in: expense voucher
    };
    ASSERT_TRUE(PostStatement(f.estate.db(), f.header(), items));
    // The mirror vouchers are reported before the fee charges.
    EXPECT_EQ(f.boxes.texts(), QStringList({pt::kMirrorsWritten, pt::kFeesWritten}));

    const qint64 id = f.count("SELECT pforgfej_id FROM pforgfej WHERE pforgfej_biztip='B'");
    // The own number "/1/B/000001" is built from account 1, voucher type B and a six-digit
    // counter. The user, partner, ref and storno columns stay NULL.
    EXPECT_EQ(f.column("SELECT pforgfej_penzeszkoz_id, pforgfej_bsz, pforgfej_ebsz, pforgfej_rdatum, pforgfej_tdatum, "
                       "pforgfej_partner_id, pforgfej_ruser_id, pforgfej_ref, pforgfej_storno FROM pforgfej WHERE pforgfej_id=?",
                       {id}),
              QStringList({"1|/1/B/000001|2026/3|2026-04-02|2026-03-31|NULL|NULL|NULL|NULL"}));
    // Amounts are stored unsigned, with the sign kept in pforgtet_szorzo. The bank account and
    // remark columns come from PostingItem.
    EXPECT_EQ(f.column("SELECT pforgtet_jogcim_id, pforgtet_partner_id, pforgtet_albetet_id, pforgtet_datum, pforgtet_osszeg, "
                       "pforgtet_szorzo, pforgtet_szoveg, pforgtet_megjegyzes, pforgtet_bankszla FROM pforgtet "
                       "WHERE pforgtet_pforgfej_id=? ORDER BY pforgtet.id",
                       {id}),
              QStringList({
                  "4|3|1|2026-02-28|25000.50|1|Közös-költség|közl|11773016-00000002",
                  "4|3|1|2026-03-01|12000.00|1|Utalás|közl|11773016-00000002",
                  QStringLiteral("4|%1|NULL|2026-03-10|8000.00|1|Utalás|közl|11773016-00000002").arg(f.unknown),
                  "16|NULL|NULL|2026-03-10|1234.56|-1|Utalás|közl|11773016-00000002",
                  "42|3|NULL|2026-03-10|50000.00|-1|Utalás|közl|11773016-00000002",
                  "66|NULL|NULL|2026-03-10|20000.01|1|Utalás|közl|11773016-00000002",
              }));
    // The fee of the item's day, charged the day after.
    EXPECT_EQ(f.column("SELECT kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, kozoskoltseg_jogcim, "
                       "kozoskoltseg_kottipus, kozoskoltseg_ref FROM kozoskoltseg ORDER BY kozoskoltseg_datum"),
              QStringList({QStringLiteral("1|2026-03-01|100.00|Csekkdíj|2|%1").arg(id),
                           QStringLiteral("1|2026-03-02|150.00|Csekkdíj|2|%1").arg(id)}));
    // Cash items get a voucher on cash desk 2, pointing to the statement through pforgfej_ref.
    // Title 42, money out of the bank, becomes an L voucher with title 70 and multiplier 1,
    // keeping partner 3. Title 66, money into the bank, becomes a K voucher with title 71 and
    // multiplier -1. So the cash side always carries the opposite sign.
    EXPECT_EQ(f.column("SELECT pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, pforgfej_partner_id, pforgfej_tdatum, "
                       "pforgfej_megjegyzes, pforgfej_ruser_id, pforgfej_ref, pforgtet_jogcim_id, pforgtet_partner_id, "
                       "pforgtet_albetet_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgtet_megjegyzes "
                       "FROM pforgfej JOIN pforgtet ON pforgtet_pforgfej_id=pforgfej_id WHERE pforgfej_ref=? ORDER BY pforgfej_id",
                       {id}),
              QStringList({QStringLiteral("2|L|/2/L/000001|3|2026-03-31|NULL|1|%1|70|3|NULL|2026-03-10|50000.00|1|közl").arg(id),
                           QStringLiteral("2|K|/2/K/000001|NULL|2026-03-31|NULL|1|%1|71|NULL|NULL|2026-03-10|20000.01|-1|közl").arg(id)}));

    // The next statement of the account takes the next own number.
    ASSERT_TRUE(PostStatement(f.estate.db(), f.header("2026/4"), {Item(kExpenseTitle, "10", -1)}));
    // The counter runs per account and voucher type, so the second B statement of account 1 gets
    // 000002.
    EXPECT_EQ(f.column("SELECT pforgfej_bsz FROM pforgfej WHERE pforgfej_ebsz='2026/4'"), QStringList({"/1/B/000002"}));
}

// A Windows-1250 statement file whose texts hold an en dash (byte 0x96) and Hungarian quotes
// is read and posted with plain ones. A remark with a character the database cannot keep
// stops the posting by name with nothing written; mended, the statement posts.
TEST(StatementPosting, AWindows1250FileWithTypographicTextsPosts)
{
    PostingFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath("kivonat.csv");
    const QByteArray bytes = Cp1250File({"Dátum;Összeg;Dnem;Partner;Közlemény;Tranzakció neve;Ellenszámla",
                                         "2026.03.05;-1 234,50;HUF;Kovács – Tóth Bt.;Javítás – „sürgős”…;Átutalás – díj;11773016-33333333",
                                         "2026.03.06;-500;HUF;Posta;Díj: 5 €;Átutalás;11773016-44444444"});
    // Checks that the encoded file really holds the single-byte forms of the typographic
    // characters, so the reading path below meets them.
    ASSERT_TRUE(bytes.contains("\x96") && bytes.contains("\x84") && bytes.contains("\x94") && bytes.contains("\x80"));
    ASSERT_TRUE(WriteFile(path, bytes));
    // The lookup finds no account; a text layout is recognised without one.
    const RecognisedStatementFile file = RecogniseStatementFile(path, [](const QString &) { return std::optional<qint64>(); });
    ASSERT_EQ(file.format, RecognisedStatementFile::Format::Text);
    const StatementReading reading = ReadRecognisedStatement(file, QDate(2026, 3, 31));
    ASSERT_EQ(reading.lines.size(), 2);
    // The window shows the texts as they are posted.
    EXPECT_EQ(reading.lines[0].remark, "Javítás - \"sürgős\"...");
    EXPECT_EQ(reading.lines[0].bankPartner, "Kovács - Tóth Bt.");
    EXPECT_EQ(reading.lines[1].remark, "Díj: 5 €");
    QList<StatementItem> items;
    for (const StatementLine &line : reading.lines) {
        // UnmatchedItemOf leaves the item without a title. The expense title is set so that only
        // the euro sign can stop the posting.
        items << UnmatchedItemOf(line);
        items.last().titleId = kExpenseTitle;
    }

    EXPECT_FALSE(PostStatement(f.estate.db(), f.header(), items));
    // The refusal names the field "Tétel megjegyzése" and the character it cannot keep.
    EXPECT_EQ(f.boxes.texts(), QStringList({UnstorableTextMessage("Tétel megjegyzése", U'€')}));
    // The first item, which is valid, is not written either: the whole statement is refused.
    EXPECT_EQ(f.rows(), 0);

    items[1].remark = "Díj: 5 EUR";
    ASSERT_TRUE(PostStatement(f.estate.db(), f.header(), items));
    // The debit of -1 234,50 is stored as 1234.50. The transaction name goes to pforgtet_szoveg
    // and the remark to pforgtet_megjegyzes.
    EXPECT_EQ(f.column("SELECT pforgtet_szoveg, pforgtet_megjegyzes, pforgtet_osszeg FROM pforgtet ORDER BY pforgtet.id"),
              QStringList({"Átutalás - díj|Javítás - \"sürgős\"...|1234.50", "Átutalás|Díj: 5 EUR|500.00"}));
}

TEST(StatementPosting, RefusalsWriteNothing)
{
    PostingFixture f;
    // Each line of a balance-check fault ends with the item's text and its amount.
    const QString faultTail = QStringLiteral(" Utalás, 10 Ft");
    struct Case {
        const char *name;
        QList<StatementItem> items;
        QString error;
        // The field the window should move to after the refusal.
        StatementPostingResult::Focus focus;
        // The index of the first faulty item, or -1 when no single item is at fault.
        int faultyItem;
    };
    // In "sign and missing title" the debit-side expense title given as a credit is a sign error
    // (item 1) and the title 0 item has no title. Each fault is listed on its own CRLF-separated
    // line after kBalanceCheck. In the last case 0.26 + 0.25 = 0.51 exceeds the 0.50 limit.
    const QList<Case> cases{
        {"no items", {}, pt::kNoItems, StatementPostingResult::ItemDate, -1},
        {"after the statement date", {Item(kExpenseTitle, "10", -1), Item(kExpenseTitle, "10", -1, -1, -1, QDate(2026, 4, 1))},
         pt::kDateAfterStatement, StatementPostingResult::ItemDate, 1},
        {"year before", {Item(kExpenseTitle, "10", -1, -1, -1, QDate(2025, 12, 31))},
         QStringLiteral("A tétel dátumának éve nem lehet korábbi mint a kivonat dátumának éve (2026)!"),
         StatementPostingResult::ItemDate, 0},
        {"unknown payer with unit", {Item(4, "10", 1, f.unknown, f.unit)}, pt::kUnknownPartnerWithUnit,
         StatementPostingResult::Unit, 0},
        {"bank payment without unit", {Item(11, "10", 1, f.anna)}, pt::kUnknownPartnerMissing, StatementPostingResult::Unit, 0},
        {"bank payment without partner", {Item(4, "10", 1, -1, f.unit)}, pt::kUnknownPartnerMissing,
         StatementPostingResult::Unit, 0},
        {"cheque partner with unit", {Item(12, "10", 1, f.cheque, f.unit)}, pt::kChequePartnerWithUnit,
         StatementPostingResult::Unit, 0},
        {"cheque without unit", {Item(12, "10", 1, f.anna)}, pt::kChequePartnerMissing, StatementPostingResult::Unit, 0},
        {"cash payment title", {Item(13, "10", 1, f.anna, f.unit)}, pt::kCashPayment, StatementPostingResult::Title, 0},
        {"cash desk side title", {Item(70, "10", 1)}, pt::kCashTransfer, StatementPostingResult::Title, 0},
        {"sign and missing title", {Item(kExpenseTitle, "5", -1), Item(kExpenseTitle, "10", 1), Item(0, "10", 1)},
         pt::kBalanceCheck + "\r\nElőjel hiba: 2026.03.10. J16" + faultTail + "\r\nNincs jogcím: 2026.03.10." + faultTail,
         StatementPostingResult::None, 1},
        {"refund without unit", {Item(117, "10", -1)},
         pt::kBalanceCheck + "\r\nA közös költség visszafizetése jogcímhez nincs albetét hozzárendelve: 2026.03.10." + faultTail,
         StatementPostingResult::None, 0},
        {"outside both trees", {Item(kOutsideTitle, "1000", 1)}, pt::kBalanceCheck, StatementPostingResult::None, -1},
        {"outside both trees above the tolerance", {Item(kOutsideTitle, "0.26", 1), Item(kOutsideTitle, "0.25", 1)},
         pt::kBalanceCheck, StatementPostingResult::None, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StatementPostingResult result = PostStatementItems(f.estate.db(), f.header(), c.items);
        EXPECT_FALSE(result.posted);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(result.faultyItem, c.faultyItem);
        // Checked after every case, so no refusal leaves a partial write behind.
        EXPECT_EQ(f.rows(), 0);
    }

    // The window shows the refusal in an error box.
    EXPECT_FALSE(PostStatement(f.estate.db(), f.header(""), {Item(kExpenseTitle, "10", -1)}));
    // A statement without a number is refused before anything else, with kNoNumber shown in a box.
    EXPECT_EQ(f.boxes.texts(), QStringList({pt::kNoNumber}));

    // With the unknown partner renamed, posting is refused even though the item uses no partner.
    // The name is restored before the cheque partner is renamed, so each check lacks one partner
    // only.
    f.estate.exec("UPDATE partner SET partner_nev='Bank' WHERE partner_id=?", {f.unknown});
    EXPECT_EQ(PostStatementItems(f.estate.db(), f.header(), {Item(kExpenseTitle, "10", -1)}).error, pt::kNoUnknownPartner);
    f.estate.exec("UPDATE partner SET partner_nev=? WHERE partner_id=?", {kUnknownBankPartner, f.unknown});
    f.estate.exec("UPDATE partner SET partner_nev='Posta' WHERE partner_id=?", {f.cheque});
    EXPECT_EQ(PostStatementItems(f.estate.db(), f.header(), {Item(kExpenseTitle, "10", -1)}).error, pt::kNoChequePartner);
    EXPECT_EQ(f.rows(), 0);
}

TEST(StatementPosting, ToleranceAndMissingCashDesk)
{
    PostingFixture f;
    // Items outside both trees pass up to 0.50 in all, on the credit side and on the debit side.
    const StatementPostingResult tolerated = PostStatementItems(
        f.estate.db(), f.header(), {Item(kOutsideTitle, "0.25", 1), Item(kOutsideTitle, "0.25", 1), Item(kExpenseTitle, "7", -1)});
    EXPECT_TRUE(tolerated.posted) << tolerated.error.toStdString();
    const StatementPostingResult paidOut =
        PostStatementItems(f.estate.db(), f.header("2026/6"), {Item(kOutsideTitle, "0.25", -1), Item(kOutsideTitle, "0.25", -1)});
    EXPECT_TRUE(paidOut.posted) << paidOut.error.toStdString();

    // Without a cash desk each cash item warns and the statement goes in without its cash side.
    f.estate.exec("DELETE FROM penzeszkozok WHERE penzeszkoz_id<>1");
    ASSERT_TRUE(PostStatement(f.estate.db(), f.header("2026/5"), {Item(42, "100", -1), Item(66, "50", 1)}));
    // One warning for each cash item.
    EXPECT_EQ(f.boxes.texts(), QStringList({pt::kNoCashDesk, pt::kNoCashDesk}));
    // The bank side is stored while no mirror voucher is written.
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM pforgfej WHERE pforgfej_ref IS NOT NULL"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM pforgtet WHERE pforgtet_jogcim_id IN (42, 66)"), 2);
}

TEST(StatementPosting, RepostingRewritesItemsVouchersAndFees)
{
    PostingFixture f;
    ASSERT_TRUE(PostStatementItems(f.estate.db(), f.header(),
                                   {Item(4, "100", 1, f.anna, f.unit), Item(42, "500", -1, f.anna)}).posted);
    const qint64 id = f.count("SELECT pforgfej_id FROM pforgfej WHERE pforgfej_biztip='B'");
    const qint64 firstVoucher = f.count("SELECT pforgfej_id FROM pforgfej WHERE pforgfej_ref IS NOT NULL");

    // Reposting under the same number with a new statement date and new items.
    StatementHeader edited = f.header();
    edited.statementDate = QDate(2026, 3, 30);
    const StatementPostingResult again = PostStatementItems(
        f.estate.db(), edited, {Item(4, "120", 1, f.anna, f.unit, QDate(2026, 2, 27)), Item(42, "600", -1, f.anna)});
    ASSERT_TRUE(again.posted) << again.error.toStdString();
    // The statement keeps its header id and its own number; only its contents are rewritten.
    EXPECT_EQ(again.statementId, id);
    EXPECT_EQ(again.ownNumber, "/1/B/000001");
    EXPECT_EQ(f.column("SELECT pforgfej_bsz, pforgfej_tdatum FROM pforgfej WHERE pforgfej_id=?", {id}),
              QStringList({"/1/B/000001|2026-03-30"}));
    EXPECT_EQ(f.column("SELECT pforgtet_jogcim_id, pforgtet_osszeg FROM pforgtet WHERE pforgtet_pforgfej_id=? ORDER BY pforgtet.id",
                       {id}),
              QStringList({"4|120.00", "42|600.00"}));
    // The earlier mirror voucher is cancelled, a new one with the next number replaces it.
    EXPECT_EQ(f.column("SELECT pforgfej_bsz, pforgfej_storno IS NOT NULL, pforgtet_szorzo, pforgtet_osszeg FROM pforgfej "
                       "JOIN pforgtet ON pforgtet_pforgfej_id=pforgfej_id WHERE pforgfej_ref=? ORDER BY pforgfej_id",
                       {id}),
              QStringList({"/2/L/000001|1|0|500.00", "/2/L/000002|0|1|600.00"}));
    // The replacement voucher is a new row, not the old one reused.
    EXPECT_GT(f.count("SELECT MAX(pforgfej_id) FROM pforgfej"), firstVoucher);
    // Only one fee row is left, recomputed from the new item date: 2026-02-27 gives a charge on
    // 2026-02-28 at the rate before 1 March.
    EXPECT_EQ(f.column("SELECT kozoskoltseg_datum, kozoskoltseg_osszeg FROM kozoskoltseg WHERE kozoskoltseg_ref=?", {id}),
              QStringList({"2026-02-28|100.00"}));
}

TEST(StatementPosting, FailureMidwayLeavesNothing)
{
    PostingFixture f;
    ASSERT_TRUE(PostStatementItems(f.estate.db(), f.header(), {Item(4, "100", 1, f.anna, f.unit), Item(42, "500", -1)}).posted);
    // A snapshot of all three tables, to show that failed postings change nothing.
    const QStringList before = f.column("SELECT * FROM pforgfej ORDER BY pforgfej_id") +
                               f.column("SELECT * FROM pforgtet ORDER BY id") + f.column("SELECT * FROM kozoskoltseg");

    // The fee charges are written last; refusing them must undo the statement, its items and vouchers.
    f.estate.exec("CREATE TRIGGER refuse_fee BEFORE INSERT ON kozoskoltseg FOR EACH ROW "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no fees today'");
    const QList<StatementItem> items{Item(4, "130", 1, f.anna, f.unit), Item(66, "70", 1)};
    // Reposting the existing number throws, and even the clearing of its old contents is undone.
    EXPECT_THROW(PostStatementItems(f.estate.db(), f.header(), items), db::DbError);
    // A new statement is rolled back in the same way.
    EXPECT_THROW(PostStatementItems(f.estate.db(), f.header("2026/9"), items), db::DbError);
    EXPECT_EQ(f.column("SELECT * FROM pforgfej ORDER BY pforgfej_id") + f.column("SELECT * FROM pforgtet ORDER BY id") +
                  f.column("SELECT * FROM kozoskoltseg"),
              before);
}

TEST(StatementPosting, WorkOnAStatementAnotherUserChangedIsNotWritten)
{
    PostingFixture f;
    const QSqlDatabase db = f.estate.db();
    const QList<StatementItem> items{Item(4, "100", 1, f.anna, f.unit), Item(42, "500", -1, f.anna)};
    ASSERT_TRUE(PostStatementItems(db, f.header(), items).posted);
    const auto loaded = LoadStoredStatement(db, kBank, "2026/3");
    ASSERT_TRUE(loaded);
    // What the window read: the statement's id and its stamp at that moment.
    const StatementBasis seen{loaded->id, loaded->stamp};
    const auto everything = [&] {
        return f.column("SELECT * FROM pforgfej ORDER BY pforgfej_id") + f.column("SELECT * FROM pforgtet ORDER BY id") +
               f.column("SELECT * FROM kozoskoltseg ORDER BY id");
    };

    // Unchanged since it was read: the posting goes through.
    ASSERT_TRUE(PostStatementItems(db, f.header(), items, seen).posted);
    const auto reread = LoadStoredStatement(db, kBank, "2026/3");
    ASSERT_TRUE(reread);
    // A successful posting changes the stamp, so the earlier basis is now out of date.
    EXPECT_NE(reread->stamp, seen.stamp);
    const StatementBasis current{reread->id, reread->stamp};

    // What the window read is out of date: nothing is written and the user is told why.
    QStringList before = everything();
    const struct {
        StatementBasis basis;
        QString message;
    } outdated[] = {
        {seen, storetexts::kChangedMeanwhile},       // another user posted it again
        {StatementBasis{}, storetexts::kPostedMeanwhile}, // the window took it for a new statement
    };
    for (const auto &c : outdated) {
        const StatementPostingResult refused = PostStatementItems(db, f.header(), items, c.basis);
        EXPECT_FALSE(refused.posted);
        EXPECT_EQ(refused.error, c.message);
        // Deleting with an out-of-date basis is refused with the same message as posting.
        EXPECT_EQ(DeleteLoadedStatement(db, kBank, "2026/3", c.basis), c.message);
        EXPECT_EQ(everything(), before);
    }

    // Deleted by another user meanwhile: neither posting nor deleting writes anything.
    ASSERT_TRUE(DeleteStoredStatement(db, kBank, "2026/3"));
    before = everything();
    EXPECT_EQ(PostStatementItems(db, f.header(), items, current).error, storetexts::kDeletedMeanwhile);
    EXPECT_EQ(DeleteLoadedStatement(db, kBank, "2026/3", current), storetexts::kDeletedMeanwhile);
    EXPECT_EQ(everything(), before);
    // No uncancelled mirror voucher referring to a statement is left after the delete.
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM pforgfej WHERE pforgfej_storno IS NULL AND pforgfej_ref IS NOT NULL"), 0);
}
