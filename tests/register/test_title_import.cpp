/*
 * Tests for copying the title table (jogcim) from a second estate database into the current one.
 * One test checks a full copy that mirrors the source, identifiers included. Another checks that a
 * copy failing partway leaves the target untouched. A third covers the choice of source
 * condominium, which is looked up by database name in the common database's hazak rows. The last
 * covers the confirmation, which is refused once the target has money items. Each test builds its
 * own ScratchEstate, builds a SecondEstate from it as the source, and reshapes the source so that
 * a copy that did happen can be told apart from one that did not.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramValues.h"
#include "register/TitleEdit.h"
#include "register/TitleImport.h"
#include "register/ui/TitleBoxes.h"
#include "tests/register/TitleTestUtils.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

namespace {

// A source tree that differs from the seed: a renamed, a deleted, a moved and a new title
// with fees, and a gap in the identifiers.
void ReshapeSource(const SecondEstate &source)
{
    source.exec("UPDATE jogcim SET jogcim_nev = 'Vízdíj (közös)' WHERE jogcim_id = 17");
    source.exec("UPDATE jogcim SET jogcim_torolve = '2024-05-06 07:08:09' WHERE jogcim_id = 9");
    source.exec("UPDATE jogcim SET jogcim_sorrend = 12, jogcim_kod = 'K1' WHERE jogcim_id = 14");
    // Setting the fee date and both fee amounts on title 12 makes the fee columns part of the row
    // comparison as well.
    source.exec("UPDATE jogcim SET jogcim_csekkdij_datum = '2025-07-01', jogcim_csekkdij_1 = 100, jogcim_csekkdij_2 = 130 "
                "WHERE jogcim_id = 12");
    // Title 250 is placed at level 2 under 77 at position 20, which the first test reads back from
    // the target as 2/77/20.
    source.exec("INSERT INTO jogcim (jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend) "
                "VALUES (250, 2, 77, 'Lépcsőház', 20)");
}

} // namespace

TEST(JogcimImport, CopyReplacesEveryRowAndKeepsIdentifiers)
{
    ScratchEstate target;
    SecondEstate source(target);
    ReshapeSource(source);
    // The target gets a row the source lacks, and loses seed row 5 that the source still has.
    // After the copy the first must be gone and the second back, which shows the copy replaces the
    // whole table instead of merging into it.
    AddTitleChild(target.db(), 2, "Csak itt");
    target.exec("DELETE FROM jogcim WHERE jogcim_id = 5");

    CopyTitleRows(source.db(), target.db());
    EXPECT_EQ(AllTitleRows(target.db()), AllTitleRows(source.db()));
    // Place reads back level/parent/position. Title 250 keeps its identifier, and title 5 returns
    // at level 1 under 1 at position 2.
    EXPECT_EQ(Place(target.db(), 250), "2/77/20");
    EXPECT_EQ(Place(target.db(), 5), "1/1/2");
}

TEST(JogcimImport, ACopyFailingMidwayLeavesTheTitlesAsTheyWere)
{
    ScratchEstate target;
    SecondEstate source(target);
    ReshapeSource(source);
    // A name longer than the target's column, in a row that comes after most others.
    source.exec("ALTER TABLE jogcim MODIFY jogcim_nev varchar(100)");
    // Eighty characters fit the widened source column but not the target's, so the copy throws
    // when it writes row 250, after earlier rows went in.
    source.exec("UPDATE jogcim SET jogcim_nev = ? WHERE jogcim_id = 250", {QString(80, 'n')});
    AddTitleChild(target.db(), 2, "Csak itt");
    // The snapshot is taken after the target-only child was added, so the comparison also shows
    // that the failed copy did not remove that row.
    const QStringList before = AllTitleRows(target.db());

    EXPECT_THROW(CopyTitleRows(source.db(), target.db()), db::DbError);
    EXPECT_EQ(AllTitleRows(target.db()), before);
}

TEST(JogcimImport, ChoosingTheOtherCondominium)
{
    ScratchEstate current;
    SecondEstate source(current);
    ReshapeSource(source);
    TestWorkDir work(current.scratch());
    // The common database is created for this run, and its hazak rows map each listed name to a
    // database name in haz_section_nev.
    CreateCommonDatabase(current.scratch().server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 5);
    MessageRecorder boxes;
    auto dm = work.dataModuleOn(current.name());
    ASSERT_TRUE(dm->connect(TdmPartner::dbCommon));
    // Three listed condominiums: the source, the current estate itself, and a database name that
    // was never created.
    db::Exec(dm->connection(TdmPartner::dbCommon),
             "INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES (1, 'Forrás', ?), (2, 'Mostani', ?), (3, 'Üres', ?)",
             {source.name(), current.name(), current.scratch().name("gone")});
    const QStringList seed = AllTitleRows(current.db());
    // importFrom uses the common connection to resolve the chosen name and the current database as
    // the target. afterCopy is passed through to ImportTitleTree.
    auto importFrom = [&](const QString &chosen, const std::function<void()> &afterCopy = {}) {
        return ShowVerdict(ImportTitleTree(dm->connection(TdmPartner::dbCommon), current.db(),
                                            dm->settingsOf(TdmPartner::dbEstate), chosen, afterCopy));
    };

    // The current one itself and a name that is not a condominium are refused.
    for (const QString &chosen : {current.name(), QStringLiteral("nincs_ilyen"), QString()}) {
        SCOPED_TRACE(chosen.toStdString());
        boxes.clear();
        // The current estate, an unknown name and an empty string each return false with the same
        // error box.
        EXPECT_FALSE(importFrom(chosen));
        EXPECT_EQ(Boxes(boxes), QStringList({"error: Kérem válasszon egy másik házat!"}));
    }
    // A listed condominium whose database is missing: the connection fails, nothing changes.
    EXPECT_THROW(importFrom(current.scratch().name("gone")), db::DbError);
    // seed was taken before any attempt, so this also confirms that the refused choices above left
    // the titles alone.
    EXPECT_EQ(AllTitleRows(current.db()), seed);

    boxes.clear();
    int boxesBeforeReload = -1;
    // The count taken inside afterCopy must be 0, so no box, including the success box, has been
    // shown by the time that callback runs.
    EXPECT_TRUE(importFrom(source.name(), [&] { boxesBeforeReload = boxes.shown().size(); }));
    EXPECT_EQ(boxesBeforeReload, 0);
    EXPECT_EQ(Boxes(boxes), QStringList({"info: A jogcím importálás sikeresen megtörtént!"}));
    // After a successful import the target holds exactly the source's rows, reshaped ones
    // included.
    EXPECT_EQ(AllTitleRows(current.db()), AllTitleRows(source.db()));
}

TEST(JogcimImport, RefusedOnceTheCondominiumHasMoneyItems)
{
    ScratchEstate estate;
    MessageRecorder boxes;
    const QString question = "question: Az importálás felül fogja írni a jelenlegi jogcímtörzset! Folytatja?";

    // Only the first question gets the queued No answer, and the second call returns true; both
    // calls ask the same question.
    boxes.answer(DlgButton::No);
    EXPECT_FALSE(ConfirmJogcimImport(estate.db()));
    EXPECT_TRUE(ConfirmJogcimImport(estate.db()));
    EXPECT_EQ(Boxes(boxes), QStringList({question, question}));

    // A cancelled item counts too.
    estate.exec("INSERT INTO pforgtet (pforgtet_jogcim_id, pforgtet_szorzo, pforgtet_storno) VALUES (4, 0, '2025-01-01')");
    boxes.clear();
    EXPECT_FALSE(ConfirmJogcimImport(estate.db()));
    // With a pforgtet row for title 4 the question is still asked first and only then the refusal
    // error. A row with a storno date still blocks the import.
    EXPECT_EQ(Boxes(boxes), QStringList({question, "error: A jogcímekre már lett tétel rögzítve, így nem törölhetőek!"}));
}
