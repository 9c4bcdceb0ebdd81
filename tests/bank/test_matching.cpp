/*
 * Checks how bank statement lines are matched to a partner, title and unit, and how matching rules
 * are learnt, all against a scratch estate filled by Seed. The first test runs lines through
 * MatchedItemOf and BuildItems and compares each resulting item. The other two call LearnRule with
 * requests built by Request, then check the result, the boxes MessageRecorder captured and the
 * rule tables read back with Rows. Answers for the boxes are queued on the recorder before the
 * LearnRule call and are used in the order the boxes appear.
 */
#include "bank/Matching.h"
#include "bank/ui/StatementBoxes.h"
#include "core/db/Db.h"
#include "core/text/StorableText.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// Partners: 3 an owner (default title 4), 4 a supplier (default title 8), 5 a deleted one.
// Units: 1 "A/1" and 2 "A/2" owned by partner 3 from 2020, 3 "B/1" deleted, 4 "C/1" owned until 2022.
void Seed(const ScratchEstate &estate)
{
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id, partner_jogcim_id) VALUES "
                "(3, 'Kiss Anna', 1, 4), (4, 'Víz Zrt.', 2, 8)");
    // Partner 5 carries a deletion time, so its account rule must not match, and its transaction
    // rule is handed over to a live partner in the learning test.
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id, partner_jogcim_id, partner_torolve) VALUES "
                "(5, 'Régi Kft.', 2, 8, '2021-01-01 00:00:00')");
    estate.seedUnits({{1, "A/1"}, {2, "A/2"}, {4, "C/1"}});
    // Unit 3 is inserted apart from seedUnits so that it can carry a deletion time; partner 3 owns
    // it, yet no case may pick it.
    estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_torolve) VALUES (3, 'B/1', '2021-01-01 00:00:00')");
    // The ownerships are listed with unit 3 first and unit 1 last, yet the cases expect unit 1 as
    // the owner's first live unit, so the pick does not follow insertion order. Only unit 4's
    // ownership, ending 2022-12-31, covers dates in 2019.
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_ervkezd, "
                "partner_albetet_ervvege) VALUES (3, 3, '2020-01-01', NULL), (3, 2, '2020-01-01', NULL), "
                "(3, 1, '2020-01-01', NULL), (3, 4, '2019-01-01', '2022-12-31')");
}

// The fixed id 7 must come back on every matched item. The amount must parse as a Decimal written
// with a dot, and its sign picks the direction. The default date lies after every 2020 ownership
// start and after unit 4's ownership ends, so partner 3 gets unit 1.
StatementLine Line(const char *amount, const char *account, const char *remark, const char *bankPartner = "",
                   const char *transaction = "", QDate date = QDate(2024, 3, 5))
{
    StatementLine line;
    line.id = 7;
    line.date = date;
    line.signedAmount = *Decimal::parse(QString::fromLatin1(amount));
    line.counterAccount = QString::fromUtf8(account);
    line.remark = QString::fromUtf8(remark);
    line.bankPartner = QString::fromUtf8(bankPartner);
    line.transactionText = QString::fromUtf8(transaction);
    return line;
}

} // namespace

TEST(Matching, ItemsFromRules)
{
    ScratchEstate estate;
    Seed(estate);
    // Account rules: 0001 has no title of its own, 0002 fits only positive amounts and brings
    // title 11, 0003 is retired, 0004 belongs to the deleted partner and 0005 is stored with a
    // dash. The cases show the number is compared after trimming blanks but with dashes kept, so a
    // dashed and an undashed form never meet.
    estate.exec("INSERT INTO partner_bankszla (partner_bankszla_partner_id, partner_bankszla_bankszlsz, partner_bankszla_trtipus, "
                "partner_bankszla_jogcim_id, partner_bankszla_torolve) VALUES "
                "(4, '1177301600000001', 'M', NULL, NULL), (3, '1177301600000002', 'B', 11, NULL), "
                "(3, '1177301600000003', 'M', NULL, '2023-01-01 00:00:00'), (5, '1177301600000004', 'M', NULL, NULL), "
                "(4, '11773016-00000005', 'M', NULL, NULL)");
    // Remark rules: VIZDIJ is marked 'E', which fits only negative amounts. Partner 99 does not
    // exist and comes back as partner 0 with no name. Title 999 does not exist and falls back to
    // the partner's default title 4.
    estate.exec("INSERT INTO partner_megj (partner_megj_partner_id, partner_megj_megj, partner_megj_trtipus, partner_megj_jogcim_id) "
                "VALUES (3, 'KOZOS KTG', 'B', NULL), (4, 'VIZDIJ', 'E', NULL), (99, 'ISMERETLEN', 'M', NULL), "
                "(3, 'HIANYZO JOGCIM', 'M', 999)");
    // Title 6 is deleted below, and the case expects no match at all for this bank partner text
    // rather than a fall back to the partner's default title.
    estate.exec("INSERT INTO partner_partnermegj (partner_partnermegj_partner_id, partner_partnermegj_partnermegj, "
                "partner_partnermegj_trtipus, partner_partnermegj_jogcim_id) VALUES (4, 'VIZMU', 'M', 6)");
    estate.exec("INSERT INTO partner_tranzakcio (partner_tranzakcio_partner_id, partner_tranzakcio_szoveg, partner_tranzakcio_trtipus, "
                "partner_tranzakcio_jogcim_id) VALUES (4, 'SZAMLADIJ', 'E', NULL), (3, 'KAMAT', 'M', 999)");
    estate.exec("UPDATE jogcim SET jogcim_torolve = '2023-01-01 00:00:00' WHERE jogcim_id = 6");

    // Each case gives the expected partner, name, title and unit; -1 means none. The cases also
    // show three rules: an account rule wins over a remark in the same line, a remark matches in
    // any letter case as part of a longer remark, and ownership counts from its first day.
    const struct {
        const char *name;
        StatementLine line;
        qint64 partner;
        const char *partnerName;
        qint64 jogcim;
        qint64 unit;
    } cases[] = {
        {"account without title: partner's default", Line("-100", " 1177301600000001 ", ""), 4, "Víz Zrt.", 8, -1},
        {"account written with dashes, stored without", Line("-100", "11773016-00000001", ""), -1, "???", -1, -1},
        {"account stored with dashes", Line("100", "11773016-00000005", ""), 4, "Víz Zrt.", 8, -1},
        {"account stored with dashes, written without", Line("100", "1177301600000005", ""), -1, "???", -1, -1},
        {"account rule's own title, owner's first live unit", Line("100", "1177301600000002", "kozos ktg"), 3, "Kiss Anna", 11, 1},
        {"account rule of a direction that does not fit", Line("-100", "1177301600000002", ""), -1, "???", -1, -1},
        {"retired account rule, then remark in small letters", Line("100", "1177301600000003", "márc. kozos ktg"), 3, "Kiss Anna", 4, 1},
        {"account rule of a deleted partner", Line("100", "1177301600000004", ""), -1, "???", -1, -1},
        {"remark rule of the other direction", Line("100", "", "vizdij"), -1, "???", -1, -1},
        {"remark rule whose partner is missing", Line("100", "", "ismeretlen"), 0, "???", -1, -1},
        {"remark rule whose title is missing", Line("100", "", "hianyzo jogcim"), 3, "Kiss Anna", 4, 1},
        {"bank partner rule with a deleted title", Line("-5", "", "", "Vizmu Zrt"), -1, "???", -1, -1},
        {"transaction rule of the other direction", Line("100", "", "", "", "szamladij jovairas"), 4, "Víz Zrt.", 8, -1},
        {"transaction rule whose title is missing", Line("100", "", "", "", "KAMAT"), 3, "???", -1, -1},
        {"owner's units ended before the date", Line("100", "", "KOZOS KTG", "", "", QDate(2019, 6, 1)), 3, "Kiss Anna", 4, 4},
        {"line on the day the ownership starts", Line("100", "", "KOZOS KTG", "", "", QDate(2020, 1, 1)), 3, "Kiss Anna", 4, 1},
        {"nothing matches", Line("100", "", "x", "y", "z"), -1, "???", -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const StatementItem item = MatchedItemOf(estate.db(), c.line);
        EXPECT_EQ(item.partnerId, c.partner);
        EXPECT_EQ(item.partnerName, QString::fromUtf8(c.partnerName));
        EXPECT_EQ(item.titleId, c.jogcim);
        EXPECT_EQ(item.unitId, c.unit);
        EXPECT_EQ(item.lineId, 7);
        EXPECT_EQ(item.signedAmount, c.line.signedAmount);
        // The item keeps the signed amount and also its absolute value, so -100 gives amount 100.
        EXPECT_EQ(item.amount, c.line.signedAmount.abs());
    }

    // BuildItems keeps the lines' order.
    const QList<StatementItem> items =
        BuildItems(estate.db(), {Line("-1", "1177301600000001", ""), Line("2", "", "KOZOS KTG"), Line("3", "", "")});
    // BuildItems gives the same items as matching the lines one by one: -1 on account 0001 reaches
    // partner 4 with sign -1, the remark brings unit A/1 and the name of title 4, and the empty
    // remark leaves the third line unmatched.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].partnerId, 4);
    EXPECT_EQ(items[0].sign, -1);
    EXPECT_EQ(items[1].unitName, "A/1");
    EXPECT_EQ(items[1].titleName, "Közös költség banki utalás");
    EXPECT_EQ(items[2].partnerName, "???");
}

namespace {

// Reads every row into a list of its column values, taking the column count from the current
// record, so whole tables can be compared with nested list literals.
QList<QList<QVariant>> Rows(const ScratchEstate &estate, const QString &sql)
{
    QSqlQuery query = db::Exec(estate.db(), sql);
    QList<QList<QVariant>> rows;
    while (query.next()) {
        QList<QVariant> row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

// The name is Kiss Anna only for id 3 and Víz Zrt. otherwise, and any positive title id gets the
// same title text, so the helper fits only the partners and title used here. Direction 0 is learnt
// as 'B' and 1 as 'E', as the rows read back later show.
LearnRequest Request(RuleKind kind, qint64 partner, qint64 jogcim, int direction, const char *text)
{
    LearnRequest request;
    request.kind = kind;
    request.partnerId = partner;
    request.partnerName = partner == 3 ? "Kiss Anna" : "Víz Zrt.";
    request.titleId = jogcim;
    request.titleText = jogcim > 0 ? "Közös költség banki utalás" : "";
    request.directionIndex = direction;
    request.defaultText = QString::fromUtf8(text);
    return request;
}

} // namespace

TEST(Matching, LearningRefusals)
{
    ScratchEstate estate;
    Seed(estate);
    MessageRecorder boxes;
    const struct {
        const char *name;
        LearnRequest request;
        LearnResult result;
        const char *lastBox; // "" when only the input box was shown
    } cases[] = {
        {"no partner", Request(RuleKind::Remark, -1, -1, 0, "abc"), LearnResult::NoPartner, "Nincs partner kiválasztva!"},
        {"remark of two letters", Request(RuleKind::Remark, 3, -1, 0, "ab"), LearnResult::Refused,
         "A karaktersorozatnak legalább 3 karakterből kell állnia!"},
        {"account of seven characters", Request(RuleKind::BankAccount, 3, -1, 0, "1234567"), LearnResult::Refused,
         "A karaktersorozatnak legalább 8 karakterből kell állnia!"},
        {"account with a blank", Request(RuleKind::BankAccount, 3, -1, 0, "1234 5678"), LearnResult::Refused,
         "Nem szerepelhet szóköz!"},
        {"income title for an expense", Request(RuleKind::Transaction, 3, 4, 1, "KAMAT JOVAIRAS"), LearnResult::Refused, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        EXPECT_EQ(LearnRule(estate.db(), c.request), c.result);
        // Every refusal ends with an error box, even the title case whose text is not compared.
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().kind, mkError);
        if (c.lastBox) {
            EXPECT_EQ(boxes.shown().last().text, QString::fromUtf8(c.lastBox));
        }
    }
    // With Cancel queued for the input box, a valid request ends as Cancelled.
    boxes.answer(static_cast<int>(DlgButton::Cancel));
    EXPECT_EQ(LearnRule(estate.db(), Request(RuleKind::Remark, 3, -1, 0, "abcdef")), LearnResult::Cancelled);
    // A text the database cannot keep is asked for again with what was typed.
    boxes.clear();
    // The first answer holds '€', which the database cannot store. The error box is dismissed with
    // OK, the input box comes back holding the typed text, and Cancel ends the attempt, so exactly
    // three boxes appear.
    boxes.answer(static_cast<int>(DlgButton::OK), "díj € A/1");
    boxes.answer(DlgButton::OK);
    boxes.answer(DlgButton::Cancel);
    EXPECT_EQ(LearnRule(estate.db(), Request(RuleKind::Remark, 3, -1, 0, "abcdef")), LearnResult::Cancelled);
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[1].kind, mkError);
    EXPECT_EQ(boxes.shown()[1].text, UnstorableTextMessage("Azonosító szöveg", U'€'));
    EXPECT_EQ(boxes.shown()[2].inputText, "díj € A/1");
    // No refusal or cancellation above may have written to any of the four rule tables.
    for (const char *table : {"partner_bankszla", "partner_megj", "partner_partnermegj", "partner_tranzakcio"})
        EXPECT_EQ(db::Scalar(estate.db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0) << table;
}

TEST(Matching, LearningWritesAndMovesRules)
{
    ScratchEstate estate;
    Seed(estate);
    MessageRecorder boxes;
    const auto megj = [&] {
        return Rows(estate, "SELECT partner_megj_partner_id, COALESCE(partner_megj_jogcim_id, -1), partner_megj_megj, partner_megj_trtipus "
                            "FROM partner_megj ORDER BY id");
    };

    // A new rule, its text cut to the width and confirmed with its direction's word.
    EXPECT_EQ(LearnRule(estate.db(), Request(RuleKind::Remark, 3, 4, 0, "kozos koltseg A/1 2024 marcius es aprilis")),
              LearnResult::Written);
    // The input box was offered the default text cut to its first 32 characters. The row stores
    // the text as typed, while the confirmation shows it in capitals.
    EXPECT_EQ(boxes.shown().first().inputText, "kozos koltseg A/1 2024 marcius e");
    EXPECT_EQ(boxes.shown().first().caption, "Partner azonosítása..");
    EXPECT_EQ(boxes.texts().last(), "A hozzárendelés megtörtént:\r\nHa a tranzakció típusa 'Jóváírás' és a megjegyzés mezőben "
                                    "szerepel a(z) 'KOZOS KOLTSEG A/1 2024 MARCIUS E',\r\nakkor a tranzakcióhoz az aktuális "
                                    "partner (Kiss Anna) és jogcím (Közös költség banki utalás) rendelődik.");
    EXPECT_EQ(megj(), (QList<QList<QVariant>>{{3, 4, "kozos koltseg A/1 2024 marcius e", "B"}}));

    // The same rule again: nothing is written.
    boxes.clear();
    // Repeating the partner, title, text and direction gives AlreadyStored and ends with an
    // information box.
    EXPECT_EQ(LearnRule(estate.db(), Request(RuleKind::Remark, 3, 4, 0, "kozos koltseg A/1 2024 marcius e")),
              LearnResult::AlreadyStored);
    EXPECT_EQ(boxes.shown().last().kind, mkInformation);

    // A rule of both directions learnt again for one direction: the "M" row becomes a "B" row.
    estate.exec("INSERT INTO partner_megj (partner_megj_partner_id, partner_megj_megj, partner_megj_trtipus) VALUES (3, 'LAKAS A1', 'M')");
    boxes.clear();
    // Learning LAKAS A1 for direction 0 finds the 'M' row and warns in the second box. It then
    // updates that row to 'B' instead of adding one, so the table still holds two rows.
    EXPECT_EQ(LearnRule(estate.db(), Request(RuleKind::Remark, 3, -1, 0, "LAKAS A1")), LearnResult::Written);
    EXPECT_EQ(boxes.texts().at(1), "Ez a karaktersorozat már rögzítve van ehhez a partnerhez, ugyanezzel a jogcímmel de más "
                                   "(mindkét oldali) tr. típussal! Ez most felülíródik.");
    EXPECT_EQ(megj().last(), (QList<QVariant>{3, -1, "LAKAS A1", "B"}));
    EXPECT_EQ(megj().size(), 2);

    // A rule of another live partner moves only on "Igen".
    estate.exec("INSERT INTO partner_bankszla (partner_bankszla_partner_id, partner_bankszla_bankszlsz, partner_bankszla_trtipus) "
                "VALUES (4, '1177301600000001', 'E')");
    const auto accounts = [&] {
        return Rows(estate, "SELECT partner_bankszla_partner_id, partner_bankszla_trtipus FROM partner_bankszla "
                            "WHERE partner_bankszla_torolve IS NULL ORDER BY id");
    };
    // Both No and Cancel to the move question give Declined and leave partner 4's row live and
    // unchanged.
    for (DlgButton answer : {DlgButton::No, DlgButton::Cancel}) {
        boxes.clear();
        // The request's default text is empty, so the account number comes from the queued input
        // answer.
        boxes.answer(static_cast<int>(DlgButton::OK), "1177301600000001");
        boxes.answer(answer);
        EXPECT_EQ(LearnRule(estate.db(), Request(RuleKind::BankAccount, 3, -1, 1, "")), LearnResult::Declined);
        EXPECT_EQ(boxes.texts().at(1),
                  "Ez a számlaszám már rögzítve van!\r\nA számlaszámhoz rendelt partner: Víz Zrt.\r\nAz azonosítás áthelyeződjön a mostani partnerhez?");
        EXPECT_EQ(accounts(), (QList<QList<QVariant>>{{4, "E"}}));
    }
    boxes.answer(static_cast<int>(DlgButton::OK), "1177301600000001");
    boxes.answer(DlgButton::Yes);
    // With Yes, the account's only live row names partner 3 and keeps 'E'; rows with a deletion
    // time are left out of the comparison.
    EXPECT_EQ(LearnRule(estate.db(), Request(RuleKind::BankAccount, 3, -1, 1, "")), LearnResult::Written);
    // One live rule for the account, now the owner's: the next import finds him.
    EXPECT_EQ(accounts(), (QList<QList<QVariant>>{{3, "E"}}));
    EXPECT_EQ(MatchByAccountNumber(estate.db(), "1177301600000001", 'E').partnerId, 3);

    // A transaction rule of a deleted partner passes to the current one after a notice.
    estate.exec("INSERT INTO partner_tranzakcio (partner_tranzakcio_partner_id, partner_tranzakcio_szoveg, partner_tranzakcio_trtipus) "
                "VALUES (5, 'SZAMLAVEZETES', 'M')");
    boxes.clear();
    // Partner 5 is deleted, so no question is asked, only a notice. Afterwards the table holds a
    // single row, now for partner 4 and with 'E' in place of 'M'.
    EXPECT_EQ(LearnRule(estate.db(), Request(RuleKind::Transaction, 4, -1, 1, "SZAMLAVEZETES")), LearnResult::Written);
    EXPECT_EQ(boxes.texts().at(1), "Ez a tranzakció már rögzítve van egy törölt partnerhez!\r\nA törölt partner: Régi Kft.\r\n"
                                   "A tranzakció a mostani partnerhez rendelődik.");
    EXPECT_EQ(Rows(estate, "SELECT partner_tranzakcio_partner_id, partner_tranzakcio_trtipus FROM partner_tranzakcio"),
              (QList<QList<QVariant>>{{4, "E"}}));
}
