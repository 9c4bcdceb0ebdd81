/*
 * Checks db::RunTransaction on a scratch estate database. A lock conflict (deadlock or lock-wait
 * timeout) runs the whole work function again, up to db::kTransactionTries times, and rolls back
 * each failed attempt. Any other error ends the run at once. A nested call joins the outer
 * transaction, and a row held by a second connection ends in db::LockConflictMessage. Every row
 * these tests write has a bucket name beginning with "try", so Rows sees only their own writes.
 */
#include "core/db/Db.h"
#include "tests/support/ScratchEstate.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Counts estate_param rows that match 'try%', that is try1..try3, tryagain and tryinner. The count
// shows how many attempts' inserts outlived their rollback.
qint64 Rows(const ScratchEstate &estate)
{
    return db::Scalar(estate.db(), "SELECT COUNT(*) FROM estate_param WHERE bucket_name LIKE 'try%'").toLongLong();
}

} // namespace

TEST(DbTransactions, LockConflictsRunTheWholeWorkAgain)
{
    ScratchEstate estate;
    const QSqlDatabase db = estate.db();

    // Fails twice after writing, then goes through: only the last attempt's row stays.
    int calls = 0;
    // Attempt 1 throws a deadlock and attempt 2 a lock-wait timeout, each after its insert.
    // Attempt 3 returns 3. Rows try1 and try2 are rolled back, so only try3 stays and the count is
    // 1.
    const int result = db::RunTransaction(db, [&] {
        ++calls;
        db::Exec(db, "INSERT INTO estate_param (bucket_name, bucket_value) VALUES (?, 'x')", {QStringLiteral("try%1").arg(calls)});
        if (calls < 3)
            throw db::DbError(db::LockConflictMessage(), calls == 1 ? db::kErrDeadlock : db::kErrLockWaitTimeout);
        return calls;
    });
    EXPECT_EQ(result, 3);
    EXPECT_EQ(Rows(estate), 1);
    EXPECT_FALSE(db::IsInTransaction(db));

    // A conflict that never ends reaches the caller in the user's language after the last try;
    // other errors are not tried again. Nothing stays written.
    const struct {
        int code;
        int tries;
    } cases[] = {{db::kErrDeadlock, db::kTransactionTries}, {db::kErrDuplicateEntry, 1}};
    for (const auto &c : cases) {
        calls = 0;
        try {
            db::RunTransaction(db, [&] {
                ++calls;
                db::Exec(db, "INSERT INTO estate_param (bucket_name, bucket_value) VALUES ('tryagain', 'x')");
                throw db::DbError(db::LockConflictMessage(), c.code);
            });
            ADD_FAILURE() << c.code;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.nativeCode(), c.code);
            // The duplicate-entry error carries the same LockConflictMessage text, yet
            // IsLockConflict must be false for it. The verdict rests on the native code, not on
            // the message.
            EXPECT_EQ(db::IsLockConflict(e), c.code != db::kErrDuplicateEntry);
        }
        EXPECT_EQ(calls, c.tries) << c.code;
        EXPECT_EQ(Rows(estate), 1) << c.code;
    }

    // Series locks belong to a transaction.
    EXPECT_THROW(db::LockSeries(db, {"outside"}), std::logic_error);
}

TEST(DbTransactions, InnerTransactionsJoinTheOuterOne)
{
    ScratchEstate estate;
    const QSqlDatabase db = estate.db();
    try {
        db::RunTransaction(db, [&] {
            // The inner call does not commit on its own. The outer throw rolls back 'tryinner' as
            // well, so Rows is 0 and no transaction is left open.
            db::RunTransaction(db, [&] {
                db::Exec(db, "INSERT INTO estate_param (bucket_name, bucket_value) VALUES ('tryinner', 'x')");
            });
            EXPECT_TRUE(db::IsInTransaction(db));
            throw std::runtime_error("the outer work fails after the inner one");
        });
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(Rows(estate), 0);
    EXPECT_FALSE(db::IsInTransaction(db));
}

TEST(DbTransactions, ARowAnotherConnectionHoldsEndsInTheUsersMessage)
{
    ScratchEstate estate;
    db::ConnectionSettings settings = TestServerSettings();
    settings.database = estate.name();
    const QString holderName = QStringLiteral("holder_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase holder = db::Connect(holderName, settings);
        ASSERT_TRUE(holder.transaction());
        // FOR UPDATE inside the holder's open transaction keeps the Omnar_version row locked until
        // the rollback below.
        db::Exec(holder, "SELECT bucket_value FROM estate_param WHERE bucket_name = 'Omnar_version' FOR UPDATE");

        // A one-second lock wait makes each of the kTransactionTries attempts fail quickly with a
        // lock-wait timeout.
        db::Exec(estate.db(), "SET SESSION innodb_lock_wait_timeout = 1");
        int calls = 0;
        try {
            db::RunTransaction(estate.db(), [&] {
                ++calls;
                db::Exec(estate.db(), "UPDATE estate_param SET bucket_value = 'x' WHERE bucket_name = 'Omnar_version'");
            });
            ADD_FAILURE() << "the held row was written";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(db::IsLockConflict(e));
            EXPECT_EQ(e.message(), db::LockConflictMessage()); // not the server's English text
        }
        EXPECT_EQ(calls, db::kTransactionTries);
        // Rolling back releases the row lock before the holder connection leaves scope and is
        // dropped by name.
        holder.rollback();
    }
    db::Drop(holderName);
}
