/*
 * Tests the checks, formatting helpers and storage of partner identification rules against a
 * scratch estate database. A table-driven test passes rule kind, direction index, title and text
 * to IdentificationRuleFault and compares the notice it returns, or its absence. The other tests
 * write rules with AddRule, read them back with ListRules and flatten them with Texts. Remark and
 * partner-text rules stay unique per text and direction across partners and are removed for good.
 * Bank-account and transaction rules may repeat and are deleted by stamping a time. Title choices
 * are checked on seeded title rows, one of them marked deleted.
 */
#include "core/db/Db.h"
#include "register/IdentificationRules.h"
#include "register/TitleChoices.h"
#include "register/Partners.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

namespace {

// Builds a rule with id 0, so AddRule assigns the id, and with an empty last member; direction
// defaults to B and a title of 0 stands for none, as in the cases table.
IdentificationRule Rule(RuleKind kind, qint64 partner, const QString &text, const QString &direction = "B", qint64 title = 0)
{
    return {kind, 0, partner, text, direction, title, {}};
}

// Flattens each rule to text/direction/title name so lists compare as plain strings; a rule
// without a title ends in a bare slash, as in LAKAS 12/E/.
QStringList Texts(const QList<IdentificationRule> &rules)
{
    QStringList texts;
    for (const IdentificationRule &r : rules)
        texts << r.text + '/' + r.direction + '/' + r.titleName;
    return texts;
}

} // namespace

TEST(IdentificationRules, ChecksOfDirectionTitleAndText)
{
    ScratchEstate estate;
    // Direction is an index as in DirectionOfIndex, so 0 is B and 1 is E, and 2 is the index
    // DirectionIndex gives for M. The partner-text cases show both length rules: AB is too short,
    // A followed by three spaces has only one non-space, and A  B passes with two. Partner texts
    // and bank accounts allow 32 characters, transactions 64.
    const struct {
        RuleKind kind;
        int direction;
        qint64 title; // 0: none
        QString text;
        const char *error; // "" when accepted
    } cases[] = {
        {RuleKind::Remark, 2, 0, "LAKAS 12", "A tranzakció típusa nem lehet mindegy!"},
        {RuleKind::Remark, 0, 17, "LAKAS 12", "Ez a jogcím csak kiadási tranzakcióhoz társítható!"}, // water fee: expense tree
        {RuleKind::Remark, 1, 4, "LAKAS 12", "Ez a jogcím csak bevételi tranzakcióhoz társítható!"},  // bank transfer: income tree
        {RuleKind::Remark, 0, 4, "LAKAS 12", ""},
        {RuleKind::Remark, 1, 0, "LAKAS 12", ""},
        {RuleKind::PartnerText, 0, 0, "AB", "A karaktersorozatnak legalább 3 karakterből kell állnia!"},
        {RuleKind::PartnerText, 0, 0, "A   ", "Legalább 2 nem szóköz karakternek lennie kell!"},
        {RuleKind::PartnerText, 0, 0, "A  B", ""},
        {RuleKind::PartnerText, 0, 0, QString(33, 'x'), "A karaktersorozat legfeljebb 32 karakterből állhat! Jelenlegi hossz: 33."},
        {RuleKind::BankAccount, 0, 0, QString(33, '1'), "A karaktersorozat legfeljebb 32 karakterből állhat! Jelenlegi hossz: 33."},
        {RuleKind::Transaction, 1, 0, QString(64, 'x'), ""},
        {RuleKind::Transaction, 1, 0, QString(65, 'x'), "A karaktersorozat legfeljebb 64 karakterből állhat! Jelenlegi hossz: 65."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The title sets are reloaded from the database for each case, and the whole optional
        // Notice is compared, not only its text.
        const std::optional<Notice> fault =
            IdentificationRuleFault(LoadTitleSets(estate.db()), c.kind, c.direction, c.title, c.text);
        // *c.error == 0 tests the first byte, so an empty error string selects nullopt and any
        // other string an ErrorNotice with that text.
        EXPECT_EQ(fault, *c.error == 0 ? std::nullopt : std::optional<Notice>(ErrorNotice(QString::fromUtf8(c.error))));
    }
}

TEST(IdentificationRules, DirectionsAndAccountNumbers)
{
    EXPECT_EQ(DirectionText("E"), "Elutalt");
    EXPECT_EQ(DirectionText("B"), "Beérkezett");
    EXPECT_EQ(DirectionText("M"), "Mindegy");
    // An empty direction reads the same as M.
    EXPECT_EQ(DirectionText(""), "Mindegy");
    EXPECT_EQ(DirectionIndex("M"), 2);
    EXPECT_EQ(DirectionOfIndex(0), "B");
    EXPECT_EQ(DirectionOfIndex(1), "E");

    // Twenty-four digits are split into three groups of eight by hyphens and sixteen digits into
    // two; a text starting with letters comes back as given.
    EXPECT_EQ(FormatAccountNumber("117730161111111100000000"), "11773016-11111111-00000000");
    EXPECT_EQ(FormatAccountNumber("1177301611111111"), "11773016-11111111");
    EXPECT_EQ(FormatAccountNumber("HU42117730161111111100000000"), "HU42117730161111111100000000");
}

TEST(IdentificationRules, RemarkAndPartnerTextsAreUniquePerDirection)
{
    ScratchEstate estate;
    const qint64 anna = AddPartner(estate.db(), {"Kiss Anna", "", "", "", 4, 1});
    const qint64 bela = AddPartner(estate.db(), {"Nagy Béla", "", "", "", 4, 1});
    for (RuleKind kind : {RuleKind::Remark, RuleKind::PartnerText}) {
        SCOPED_TRACE(int(kind));
        // Anna gets a B rule with title 4 and an E rule without a title for the same text.
        AddRule(estate.db(), Rule(kind, anna, "LAKAS 12", "B", 4));
        AddRule(estate.db(), Rule(kind, anna, "LAKAS 12", "E"));
        // The same text and direction for another partner, in other letters: the rule moves.
        const qint64 moved = AddRule(estate.db(), Rule(kind, bela, "lakas 12", "B", 11));
        // Anna keeps only her E rule: her B rule matched Béla's lowercase text and direction, and
        // the stored rule now has Béla's text and his title 11.
        EXPECT_EQ(Texts(ListRules(estate.db(), kind, anna)), QStringList({"LAKAS 12/E/"}));
        EXPECT_EQ(Texts(ListRules(estate.db(), kind, bela)), QStringList({"lakas 12/B/Közös költség befiz. bankban"}));

        // A change that would repeat a text and direction is refused and changes nothing.
        IdentificationRule clash = ListRules(estate.db(), kind, anna).first();
        clash.direction = "B";
        EXPECT_FALSE(UpdateRule(estate.db(), clash));
        EXPECT_EQ(Texts(ListRules(estate.db(), kind, anna)), QStringList({"LAKAS 12/E/"}));
        // With a new text the same change repeats nothing and is accepted, direction B included.
        clash.text = "LAKAS 13";
        EXPECT_TRUE(UpdateRule(estate.db(), clash));
        EXPECT_EQ(Texts(ListRules(estate.db(), kind, anna)), QStringList({"LAKAS 13/B/"}));

        // These rules are removed for good.
        DeleteRule(estate.db(), kind, moved, estate.clock().now());
        EXPECT_TRUE(ListRules(estate.db(), kind, bela).isEmpty());
    }
}

TEST(IdentificationRules, AccountAndTransactionRulesRepeatAndAreDeletedSoftly)
{
    ScratchEstate estate;
    const qint64 anna = AddPartner(estate.db(), {"Kiss Anna", "", "", "", 4, 1});
    const QDateTime now = estate.clock().now();
    for (RuleKind kind : {RuleKind::BankAccount, RuleKind::Transaction}) {
        SCOPED_TRACE(int(kind));
        // Both identical rules are accepted for these kinds, giving two live rows.
        const qint64 first = AddRule(estate.db(), Rule(kind, anna, "11773016", "B", 4));
        const qint64 second = AddRule(estate.db(), Rule(kind, anna, "11773016", "B", 4));
        EXPECT_EQ(ListRules(estate.db(), kind, anna).size(), 2);

        // Deleting both in the same second leaves one deleted row and no live one.
        DeleteRule(estate.db(), kind, first, now);
        DeleteRule(estate.db(), kind, second, now);
        EXPECT_TRUE(ListRules(estate.db(), kind, anna).isEmpty());
        // The table names come from the schema so the count can test the deletion stamp column
        // directly.
        const QString table = kind == RuleKind::BankAccount ? "partner_bankszla" : "partner_tranzakcio";
        // The count is 1, not 2, after two deletions stamped with the same now.
        EXPECT_EQ(db::Scalar(estate.db(), QString("SELECT COUNT(*) FROM %1 WHERE %1_torolve = ?").arg(table), {now}).toInt(), 1);

        // A rule of the same text may be made again and changed.
        IdentificationRule again = Rule(kind, anna, "11773016", "E");
        // Storing the returned id in the rule makes UpdateRule target that row.
        again.id = AddRule(estate.db(), again);
        again.direction = "B";
        again.titleId = 11;
        EXPECT_TRUE(UpdateRule(estate.db(), again));
        EXPECT_EQ(Texts(ListRules(estate.db(), kind, anna)), QStringList({"11773016/B/Közös költség befiz. bankban"}));
    }
}

TEST(IdentificationRules, TitleChoices)
{
    ScratchEstate estate;
    // Adds groups 25 and 97 at level 1 under parent 2, each with one level-2 child, and a level-2
    // title under parent 8.
    estate.exec("INSERT INTO jogcim (jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev) VALUES "
                "(25, 1, 2, 'Csoport 25'), (97, 1, 2, 'Csoport 97'), (200, 2, 25, 'A tiltott'), (201, 2, 97, 'A tiltott 2'), "
                "(202, 2, 8, 'A megengedett')");
    // Marks title 24 deleted; TitleName below still finds its name.
    estate.exec("UPDATE jogcim SET jogcim_torolve = NOW() WHERE jogcim_id = 24");
    auto names = [](const QList<TitleChoice> &choices) {
        QStringList list;
        for (const TitleChoice &c : choices)
            list << c.name;
        return list;
    };
    const QStringList partner = names(PartnerTitleChoices(estate.db(), 2));
    const QStringList rule = names(RuleTitleChoices(estate.db(), 2));
    EXPECT_EQ(partner.first(), "A megengedett");
    EXPECT_TRUE(partner.contains("A tiltott"));
    // The rule list leaves out the children of groups 25 and 97, which the partner list keeps.
    EXPECT_FALSE(rule.contains("A tiltott"));
    EXPECT_FALSE(rule.contains("A tiltott 2"));
    EXPECT_FALSE(partner.contains("Szemétszállítás")); // deleted
    EXPECT_FALSE(partner.contains("Közművek"));        // not the deepest level
    // Those two children are the only difference in size between the two lists.
    EXPECT_EQ(rule.size() + 2, partner.size());
    EXPECT_EQ(TitleName(estate.db(), 24), "Szemétszállítás");
}
