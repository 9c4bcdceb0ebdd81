/*
 * Tests two input checks that return an optional Notice: TextLengthFault, given a text and a
 * maximum length, and TitleDirectionFault, given a transaction direction, a title id and the
 * TitleSets loaded from the database. The title tests use the TitleTree fixture, which creates a
 * fresh database on the test server for each test, holding one jogcim table, and drops it
 * afterwards. Rows go in through AddTitles or the fixed AddTree. LoadTitleSets reads them into
 * income and expense ByteSets, and Members turns a set into a sorted list for comparison. Both
 * checks are driven by case tables in which an empty message means no fault.
 */
#include "core/db/Db.h"
#include "core/books/InputChecks.h"
#include "core/books/TitleSets.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <initializer_list>

// The cases fix the order of the checks: the three-character minimum comes first, then the
// maximum, then the count of non-blank characters, so seventy blanks against a maximum of 64
// report the length, not the blanks. Length counts characters, not UTF-16 units: the emoji takes
// two units, yet 31 letters plus the emoji make 32 and pass.
TEST(InputChecks, CheckTextLength)
{
    const QString tooShort = "A karaktersorozatnak legalább 3 karakterből kell állnia!";
    const QString blanks = "Legalább 2 nem szóköz karakternek lennie kell!";
    struct Case {
        QString text;
        int maxLength;
        QString message; // "" when the text passes
    };
    const Case cases[] = {
        {"", 32, tooShort},
        {"ab", 32, tooShort},
        {"ab", 1, tooShort}, // the minimum comes first, whatever the maximum
        {"abc", 32, ""},
        {"a  b", 32, ""},    // two letters, two blanks
        {"a   ", 32, blanks}, // one letter, three blanks
        {"   ", 32, blanks},
        {QString(32, 'x'), 32, ""},
        {QString(33, 'x'), 32, "A karaktersorozat legfeljebb 32 karakterből állhat! Jelenlegi hossz: 33."},
        {QString(70, ' '), 64, "A karaktersorozat legfeljebb 64 karakterből állhat! Jelenlegi hossz: 70."},
        {QString(31, 'x') + QStringLiteral("\U0001F600"), 32, ""}, // an emoji is one character
        {QString(32, 'x') + QStringLiteral("\U0001F600"), 32, "A karaktersorozat legfeljebb 32 karakterből állhat! Jelenlegi hossz: 33."},
    };
    for (const Case &c : cases) {
        // Names the failing text in gtest's output, since all cases share one loop.
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<Notice> fault = TextLengthFault(c.text, c.maxLength);
        // An empty message stands for no fault; otherwise the returned Notice must equal an
        // ErrorNotice carrying exactly that text.
        EXPECT_EQ(fault, c.message.isEmpty() ? std::nullopt : std::optional<Notice>(ErrorNotice(c.message)));
    }
}

namespace {

// A condominium database holding only a small title tree.
class TitleTree : public ::testing::Test {
protected:
    // Each test gets its own database, named by the scratch helper and quoted before use. It holds
    // only the jogcim columns the title sets read: id, level, parent id and deletion time.
    void SetUp() override
    {
        const QString name = scratch.name("estate");
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        estate = ConnectTestServer(name);
        db::Exec(estate, "CREATE TABLE jogcim (jogcim_id INT NOT NULL PRIMARY KEY, jogcim_szint INT NOT NULL DEFAULT 0, "
                         "jogcim_eszintid INT NOT NULL DEFAULT 0, jogcim_torolve DATETIME NULL) ENGINE=InnoDB");
    }

    // The handle is emptied before db::Drop is given the connection's name, so the fixture holds
    // no live copy of the connection when it is dropped.
    void TearDown() override
    {
        const QString connection = estate.connectionName();
        estate = QSqlDatabase();
        db::Drop(connection);
    }

    // Rows of (id, level, parent, deleted).
    void AddTitles(std::initializer_list<std::tuple<int, int, int, bool>> rows)
    {
        // A deleted row gets a fixed timestamp in jogcim_torolve; a live row gets NULL.
        for (const auto &[id, level, parent, deleted] : rows)
            db::Exec(estate, "INSERT INTO jogcim VALUES (?, ?, ?, ?)",
                     {id, level, parent, deleted ? QVariant("2020-01-01 00:00:00") : QVariant()});
    }

    // Roots 1 and 2 head the two trees; the trailing notes mark the rows that exercise the
    // exclusions in LoadTitleSets.
    void AddTree()
    {
        AddTitles({
            {1, 0, 0, false},   {2, 0, 0, false},
            {10, 1, 1, false},  {11, 2, 10, false}, {12, 2, 10, true}, {50, 3, 11, false},
            {30, 1, 1, true},   {31, 2, 30, false}, // under a deleted parent
            {300, 1, 1, false}, {40, 2, 300, false}, // a parent beyond 255 still counts
            {20, 1, 2, false},  {21, 2, 20, false}, {22, 1, 2, true},
            {60, 2, 1, false},  // level 2 straight under the root
        });
    }

    ScratchDatabases scratch;
    QSqlDatabase estate;
};

// Only indices 0 to 255 are tested, and members come out ascending, so they compare directly with
// sorted lists.
QList<int> Members(const ByteSet &set)
{
    QList<int> members;
    for (int i = 0; i < 256; ++i)
        if (set.test(i))
            members << i;
    return members;
}

} // namespace

TEST_F(TitleTree, LoadTitleSets)
{
    AddTree();
    const TitleSets sets = LoadTitleSets(estate);
    // 12 is deleted, 31 hangs under the deleted 30, 50 is at level 3, 60 is level 2 right under
    // the root, and 300 lies beyond the set's range, so all of these are left out. Its child 40
    // still counts.
    EXPECT_EQ(Members(sets.income), (QList<int>{1, 10, 11, 40}));
    // 22 is deleted, leaving the root, its level-1 title 20 and that title's child 21.
    EXPECT_EQ(Members(sets.expense), (QList<int>{2, 20, 21}));
}

TEST_F(TitleTree, LoadTitleSetsWithoutFirstLevelTitles)
{
    AddTitles({{1, 0, 0, false}, {2, 0, 0, false}, {20, 1, 2, true}, {21, 2, 20, false}});
    const TitleSets sets = LoadTitleSets(estate);
    // With its only level-1 title deleted, each tree keeps just its root; 21 goes out together
    // with its parent 20.
    EXPECT_EQ(Members(sets.income), QList<int>{1});
    EXPECT_EQ(Members(sets.expense), QList<int>{2});
}

TEST_F(TitleTree, CheckJogcimDirection)
{
    AddTree();
    const QString any = "A tranzakció típusa nem lehet mindegy!";
    const QString expenseOnly = "Ez a jogcím csak kiadási tranzakcióhoz társítható!";
    const QString incomeOnly = "Ez a jogcím csak bevételi tranzakcióhoz társítható!";
    struct Case {
        int direction;
        int jogcim;
        QString message; // "" when the title fits
    };
    // jdAny always fails, even with no title (-1), while no title passes under either real
    // direction. Under jdIncome a title outside the income set draws expenseOnly even when it is
    // in no set at all (0, 300). Likewise, under jdExpense a title outside the expense set draws
    // incomeOnly (999).
    const Case cases[] = {
        {jdAny, 10, any},   {jdAny, -1, any},
        {jdIncome, -1, ""}, {jdExpense, -1, ""},
        {jdIncome, 1, ""},  {jdIncome, 10, ""}, {jdIncome, 11, ""}, {jdIncome, 40, ""},
        {jdIncome, 20, expenseOnly}, {jdIncome, 12, expenseOnly}, {jdIncome, 31, expenseOnly},
        {jdIncome, 50, expenseOnly}, {jdIncome, 60, expenseOnly}, {jdIncome, 300, expenseOnly},
        {jdIncome, 0, expenseOnly},
        {jdExpense, 2, ""}, {jdExpense, 21, ""},
        {jdExpense, 10, incomeOnly}, {jdExpense, 22, incomeOnly}, {jdExpense, 999, incomeOnly},
        {-1, 20, ""}, {5, 20, ""}, // no direction chosen, or an unknown one, passes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", title " << c.jogcim);
        // The sets are reloaded for each case, so they always match the table as it stands.
        const std::optional<Notice> fault = TitleDirectionFault(c.direction, c.jogcim, LoadTitleSets(estate));
        EXPECT_EQ(fault, c.message.isEmpty() ? std::nullopt : std::optional<Notice>(ErrorNotice(c.message)));
    }

    // A title deleted since is no longer in its tree.
    db::Exec(estate, "UPDATE jogcim SET jogcim_torolve=NOW() WHERE jogcim_id=11");
    // Once 11 has a deletion time, the reloaded income set no longer holds it, and the check
    // returns a fault.
    EXPECT_TRUE(TitleDirectionFault(jdIncome, 11, LoadTitleSets(estate)));
}
