// Several bookkeepers on one condominium at once: each worker is a thread with a connection
// of its own, as another workstation would be. The work is bounded (a few operations per
// worker) and the checks are on what the database holds afterwards, never on timing.

#include "bank/CashVouchers.h"
#include "bank/StatementPosting.h"
#include "bank/StatementStore.h"
#include "core/db/Db.h"
#include "reports/Invoices.h"
#include "register/Partners.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QMutex>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <thread>

namespace {

constexpr qint64 kBank = 1;
constexpr qint64 kCash = 2;
// Matches the partner that the test inserts with id 3.
constexpr qint64 kAnna = 3;
// The seeded unit A/1.
constexpr qint64 kUnit = 1;
constexpr int kRounds = 8; // operations per worker

// direction is stored as the item's sign, and every item is dated 2026.03.10.
StatementItem Item(qint64 title, const char *amount, int direction, qint64 partner = -1, qint64 unit = -1)
{
    StatementItem item;
    item.date = QDate(2026, 3, 10);
    item.titleId = title;
    item.partnerId = partner;
    item.unitId = unit;
    item.amount = D(amount);
    item.sign = direction;
    item.text = QStringLiteral("Utalás");
    return item;
}

// A statement that moves the cash desk both ways and charges a fee to a unit.
const QList<StatementItem> kItems{
    Item(4, "1000", 1, kAnna, kUnit), // fee title
    Item(42, "500", -1),              // mirror income voucher
    Item(66, "300", 1),               // mirror expense voucher
    Item(16, "100", -1),
};

// Bank account, statement number and two dates. The R, P and D prefixes keep the workers'
// statement series apart.
StatementHeader Header(const QString &number)
{
    return {kBank, number, QDate(2026, 4, 2), QDate(2026, 3, 31)};
}

// An expense of 250 under title 16 with kAnna as cashier. Recording it stores kAnna as the default
// cashier, which the last check expects to find once.
CashVoucherInput Voucher()
{
    CashVoucherLine line;
    line.titleId = 16;
    line.amount = D("250");
    line.text = QStringLiteral("Irodaszer");
    line.date = QDate(2026, 3, 10);
    return {kCash, QStringLiteral("K"), QDate(2026, 3, 10), kAnna, QStringLiteral("tester"), {line}};
}

// Invoices of type C, numbered "/C/…" as the last assertion reads.
invoices::InvoiceHeader InvoiceHead()
{
    invoices::InvoiceHeader header;
    header.type = QStringLiteral("C");
    header.recorded = QDate(2026, 1, 15);
    header.fulfilled = QDate(2026, 1, 14);
    header.deadline = QDate(2026, 1, 30);
    header.partnerId = kAnna;
    header.paymentMethodId = 2;
    return header;
}

// Net, VAT and gross all come from one split of the gross price 1270 at 27 percent, so they agree
// with each other.
QList<invoices::InvoiceLine> InvoiceLines()
{
    invoices::InvoiceLine line;
    line.text = QStringLiteral("Javítás");
    line.vatId = 8;
    line.ratePercent = D("27");
    const invoices::UnitAmounts unit = invoices::FromGrossPrice(D("1270"), line.ratePercent);
    line.net = unit.net;
    line.vat = unit.vat;
    line.gross = unit.gross;
    return {line};
}

// What the workers met that a user would have been shown as a failure.
class Failures {
public:
    void add(const QString &what)
    {
        // Workers on several threads add here, so each append is taken under the mutex.
        QMutexLocker locker(&m_mutex);
        m_list << what;
    }
    // Read only after RunWorkers has joined every thread.
    QStringList list() const { return m_list; }

private:
    QMutex m_mutex;
    QStringList m_list;
};

// Runs each worker on its own thread and connection, all released at once.
void RunWorkers(const ScratchEstate &estate, Failures &failures,
                const QList<std::function<void(const QSqlDatabase &)>> &workers)
{
    // The latch counts every worker. Each thread connects first and then waits, so connection time
    // does not stagger the start of the work.
    std::latch start(workers.size());
    std::vector<std::thread> threads;
    for (const auto &work : workers) {
        threads.emplace_back([&, work] {
            // Connection names must differ per thread, so each gets a fresh UUID.
            const QString connection = QStringLiteral("worker_") + QUuid::createUuid().toString(QUuid::Id128);
            try {
                db::ConnectionSettings settings = TestServerSettings();
                settings.database = estate.name();
                const QSqlDatabase database = db::Connect(connection, settings);
                start.arrive_and_wait();
                work(database);
            } catch (const std::exception &e) {
                failures.add(QString::fromUtf8(e.what()));
            }
            // Runs after the try block, so the connection is dropped on both success and failure.
            db::Drop(connection);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace

TEST(ConcurrentBookkeeping, NumbersStayUniqueAndNothingIsOrphaned)
{
    ScratchEstate estate;
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES (3, 'Kiss Anna', 1)");
    estate.seedUnits({{1, "A/1"}});
    // Title 4, the first statement item, charges 100 to the item's unit.
    estate.exec("UPDATE jogcim SET jogcim_csekkdij_1=100, jogcim_csekkdij_2=100, jogcim_csekkdij_nev='Csekkdíj' WHERE jogcim_id=4");

    // Statements that one user re-posts while another deletes them.
    for (int i = 0; i < kRounds; ++i)
        ASSERT_TRUE(PostStatementItems(estate.db(), Header(QStringLiteral("R%1").arg(i)), kItems).posted);

    Failures failures;
    QMutex countsMutex;
    // Guarded by countsMutex, since both sameStatements workers update them.
    int duplicatePosted = 0, duplicateRefused = 0;

    // Two workers run this, giving 16 K vouchers that the gap check counts.
    const auto cashDesk = [&](const QSqlDatabase &db) {
        for (int i = 0; i < kRounds; ++i)
            if (const CashVoucherResult r = RecordCashVoucher(db, Voucher()); !r.recorded)
                failures.add(r.error);
    };
    const auto newStatements = [&](const QSqlDatabase &db) {
        for (int i = 0; i < kRounds; ++i)
            if (const auto r = PostStatementItems(db, Header(QStringLiteral("P%1").arg(i)), kItems, StatementBasis{}); !r.posted)
                failures.add(r.error);
    };
    // Two users post the same new statements: each is stored once, the other user is told.
    const auto sameStatements = [&](const QSqlDatabase &db) {
        // Both workers post D0…D7. For each number one posts it and the other gets
        // kPostedMeanwhile, so each counter ends at kRounds.
        for (int i = 0; i < kRounds; ++i) {
            const auto r = PostStatementItems(db, Header(QStringLiteral("D%1").arg(i)), kItems, StatementBasis{});
            QMutexLocker locker(&countsMutex);
            if (r.posted)
                ++duplicatePosted;
            else if (r.error == storetexts::kPostedMeanwhile)
                ++duplicateRefused;
            else
                failures.add(r.error);
        }
    };
    // Two workers post 8 invoices each and cancel the even ones. Worked: 2 × (8 + 4) = 24 rows,
    // the 3 × kRounds checked below, up to /C/000024.
    const auto invoicing = [&](const QSqlDatabase &db) {
        for (int i = 0; i < kRounds; ++i) {
            const QString number = invoices::PostInvoice(db, InvoiceHead(), InvoiceLines(), 1);
            if (i % 2 == 0)
                invoices::StornoInvoice(db, number, QDate(2026, 1, 20), 1);
        }
    };
    // The loaded id and stamp are the basis of the re-post. A statement deleted since loading is
    // refused with kDeletedMeanwhile, which is not a failure.
    const auto repost = [&](const QSqlDatabase &db) {
        for (int i = 0; i < kRounds; ++i) {
            const auto loaded = LoadStoredStatement(db, kBank, QStringLiteral("R%1").arg(i));
            if (!loaded)
                continue; // already deleted
            const auto r = PostStatementItems(db, Header(QStringLiteral("R%1").arg(i)), kItems,
                                              StatementBasis{loaded->id, loaded->stamp});
            if (!r.posted && r.error != storetexts::kDeletedMeanwhile)
                failures.add(r.error);
        }
    };
    // Every R statement must still exist when its deletion comes, so a re-post may never drop it.
    const auto remove = [&](const QSqlDatabase &db) {
        for (int i = 0; i < kRounds; ++i)
            if (!DeleteStoredStatement(db, kBank, QStringLiteral("R%1").arg(i)))
                failures.add(QStringLiteral("R%1 was not there to delete").arg(i));
    };
    RunWorkers(estate, failures,
               {cashDesk, cashDesk, newStatements, sameStatements, sameStatements, invoicing, invoicing, repost, remove});

    EXPECT_EQ(failures.list(), QStringList());
    EXPECT_EQ(duplicatePosted, kRounds);
    EXPECT_EQ(duplicateRefused, kRounds);

    const auto count = [&](const char *sql) { return db::Scalar(estate.db(), QString::fromUtf8(sql)).toLongLong(); };
    // Worked: statements are the P and D series, 2 × 8 = 16, with 16 × 4 = 64 items. Each of them
    // makes one fee charge, 16 in all, through its title-4 item.
    const struct {
        const char *what;
        const char *sql;
        qint64 expected;
    } checks[] = {
        {"voucher and statement numbers used twice",
         "SELECT COUNT(*) FROM (SELECT pforgfej_bsz FROM pforgfej GROUP BY pforgfej_bsz HAVING COUNT(*) > 1) d", 0},
        {"invoice numbers used twice",
         "SELECT COUNT(*) FROM (SELECT szamla_szlsz FROM szamla GROUP BY szamla_szlsz HAVING COUNT(*) > 1) d", 0},
        {"statements stored twice",
         "SELECT COUNT(*) FROM (SELECT 1 FROM pforgfej WHERE pforgfej_biztip='B' "
         "GROUP BY pforgfej_penzeszkoz_id, pforgfej_ebsz HAVING COUNT(*) > 1) d", 0},
        {"items without their header",
         "SELECT COUNT(*) FROM pforgtet LEFT JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id WHERE pforgfej_id IS NULL", 0},
        {"live mirror vouchers of a missing statement",
         "SELECT COUNT(*) FROM pforgfej m LEFT JOIN pforgfej s ON m.pforgfej_ref=s.pforgfej_id "
         "WHERE m.pforgfej_ref IS NOT NULL AND m.pforgfej_storno IS NULL AND s.pforgfej_id IS NULL", 0},
        {"fee charges of a missing voucher",
         "SELECT COUNT(*) FROM kozoskoltseg LEFT JOIN pforgfej ON kozoskoltseg_ref=pforgfej_id "
         "WHERE kozoskoltseg_kottipus=2 AND kozoskoltseg_ref IS NOT NULL AND pforgfej_id IS NULL", 0},
        {"invoice lines without their invoice",
         "SELECT COUNT(*) FROM szamla_tetel LEFT JOIN szamla ON szamla_tetel_szamla_id=szamla_id WHERE szamla_id IS NULL", 0},
        {"re-posted statements left after their deletion", "SELECT COUNT(*) FROM pforgfej WHERE pforgfej_ebsz LIKE 'R%'", 0},
        {"statements", "SELECT COUNT(*) FROM pforgfej WHERE pforgfej_biztip='B'", 2 * kRounds},
        {"items of the statements",
         "SELECT COUNT(*) FROM pforgtet JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id WHERE pforgfej_biztip='B'",
         2 * kRounds * kItems.size()},
        {"fee charges", "SELECT COUNT(*) FROM kozoskoltseg WHERE kozoskoltseg_kottipus=2", 2 * kRounds},
        {"invoices and their stornos", "SELECT COUNT(*) FROM szamla", 3 * kRounds},
        {"the cashier, saved once", "SELECT COUNT(*) FROM estate_param WHERE bucket_name='default_cashier'", 1},
    };
    for (const auto &c : checks)
        EXPECT_EQ(count(c.sql), c.expected) << c.what;

    // Cash voucher and invoice numbers have no gaps: a failed attempt takes no number.
    for (const char *stem : {"/2/K/", "/2/L/"}) {
        // SUBSTRING from position 6 skips the five characters of the stem. With numbers unique, a
        // count equal to the maximum means the series runs 1…n.
        QSqlQuery q = db::Exec(estate.db(),
                               "SELECT COUNT(*), MAX(CAST(SUBSTRING(pforgfej_bsz, 6) AS UNSIGNED)) FROM pforgfej "
                               "WHERE pforgfej_bsz LIKE ?",
                               {QString::fromLatin1(stem) + '%'});
        ASSERT_TRUE(q.next());
        EXPECT_GT(q.value(0).toLongLong(), 0) << stem;
        EXPECT_EQ(q.value(0).toLongLong(), q.value(1).toLongLong()) << stem;
    }
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT MAX(szamla_szlsz) FROM szamla").toString(), "/C/000024");
}
