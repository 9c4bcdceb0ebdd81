/*
 * Tests the partner record: field checks with their order and messages, storing values bound
 * rather than spliced into SQL, and the protection of built-in partners. It also covers the
 * all-or-nothing insert of a partner with its details, deletion refusals from live unit and proxy
 * links, and soft deletion. Each test runs on a fresh ScratchEstate. Count reads a single counted
 * value through db::Scalar, and Supplier builds a partner that passes every check, so that each
 * test varies only what it checks.
 */
#include "core/db/Db.h"
#include "register/PartnerDetails.h"
#include "register/Partners.h"
#include "tests/support/MessageRecorder.h"
#include "tests/register/AddressOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

namespace {

int Count(const ScratchEstate &estate, const QString &sql, const QVariantList &values = {})
{
    // The scalar is converted with toInt, so a NULL or non-numeric result reads as 0.
    return db::Scalar(estate.db(), sql, values).toInt();
}

PartnerData Supplier(const QString &name)
{
    // Values are name, phone, email, tax number, title id 17 and type id 3, each within its length
    // limit, so the partner passes CheckPartner.
    return {name, "+36 1 234 5678", "iroda@example.hu", "12345678-2-42", 17, 3};
}

} // namespace

TEST(Partners, DialogChecksInOrderWithTheirMessages)
{
    // One character past the 64 and 16 limits.
    const QString tooLong64 = QString(65, 'a');
    const QString tooLong16 = QString(17, '1');
    const struct {
        PartnerData data;
        PartnerField field;
        const char *message; // "" when accepted
    } cases[] = {
        {{tooLong64, "", "", "", 0, 0}, PartnerField::Name, "A név maximum 64 karakterből állhat!"},
        {{"", tooLong16, "", "", 0, 0}, PartnerField::Name, "A név kitöltése kötelező!"},
        {{"Kiss\tAnna", "", "", "", 4, 1}, PartnerField::Name, "A név nem tartalmazhat tab karaktert!"},
        {{" Kiss Anna", "", "", "", 4, 1}, PartnerField::Name, "A név nem kezdődhet szóközzel!"},
        {{"Kiss Anna ", "", "", "", 4, 1}, PartnerField::Name, "A név nem végződhet szóközre!"},
        {{"Kiss Anna", tooLong16, "", "", 4, 1}, PartnerField::Phone, "A telefonszám maximum 16 karakterből állhat!"},
        {{"Kiss Anna", "", tooLong64, "", 4, 1}, PartnerField::Email, "Az email maximum 64 karakterből állhat!"},
        {{"Kiss Anna", "", "", tooLong16, 4, 1}, PartnerField::TaxNumber, "Az adószám maximum 16 karakterből állhat!"},
        {{"Kiss Anna", "", "", "", 4, 0}, PartnerField::Type, "A partner típusát kötelező megadni!"},
        {{"Kiss Anna", "", "", "", 0, 1}, PartnerField::Title, "A partnerhez tartozó jogcímet kötelező megadni!"},
        // A built-in partner's name may be given to another partner.
        {{"Postai csekkbefizetések", "", "", "", 4, 2}, PartnerField::Name, ""},
        // Limits are characters, not bytes; names need not be unique.
        {{QString(64, u'ő'), QString(16, u'é'), QString(64, 'e'), QString(16, '9'), 4, 1}, PartnerField::Name, ""},
    };
    // Each case expects the first failing check only. A long name is reported before the missing
    // type and title, and an empty name before an over-long phone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.name.toStdString());
        const auto failure = CheckPartner(c.data);
        // An accepted case compares an empty message; the field is checked only when a failure is
        // returned.
        EXPECT_EQ(failure ? failure->message : QString(), QString::fromUtf8(c.message));
        if (failure) {
            EXPECT_EQ(failure->field, c.field);
        }
    }
    EXPECT_TRUE(IsBuiltInPartnerName("Postai csekkbefizetések"));
    EXPECT_TRUE(IsBuiltInPartnerName("Ismeretlen banki befizetések"));
    // Built-in names match exactly, so a change of case is not built in.
    EXPECT_FALSE(IsBuiltInPartnerName("ismeretlen banki befizetések"));
}

TEST(Partners, AddAndChangeStoreTheValuesAsTyped)
{
    ScratchEstate estate;
    // Quotes, backslashes and line ends are values, not SQL.
    PartnerData data = Supplier(R"(Ó'Brien "Kft" \ Társa)");
    // A title id of 0 is stored as NULL, which the count below checks along with the unset
    // username and password.
    data.titleId = 0; // no title: NULL
    const qint64 id = AddPartner(estate.db(), data);
    EXPECT_EQ(LoadPartner(estate.db(), id)->name, data.name);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner WHERE partner_id = ? AND partner_jogcim_id IS NULL "
                            "AND partner_username IS NULL AND partner_password IS NULL AND partner_tip_id = 3",
                    {id}),
              1);

    data.name = "O'Brien Kft";
    data.titleId = 17;
    // UpdatePartner returns true when the row was changed, and the stored email shows the other
    // values were kept.
    EXPECT_TRUE(UpdatePartner(estate.db(), id, data));
    const PartnerData stored = *LoadPartner(estate.db(), id);
    EXPECT_EQ(stored.name, "O'Brien Kft");
    EXPECT_EQ(stored.titleId, 17);
    EXPECT_EQ(stored.email, "iroda@example.hu");

    // The built-in partners are never changed.
    EXPECT_FALSE(UpdatePartner(estate.db(), 1, data));
    EXPECT_EQ(LoadPartner(estate.db(), 1)->name, "Postai csekkbefizetések");

    // A partner created with a built-in partner's exact name counts as built in from then on.
    const qint64 namesake = AddPartner(estate.db(), Supplier(kPostalChequePartner));
    EXPECT_EQ(LoadPartner(estate.db(), namesake)->name, kPostalChequePartner);
    EXPECT_FALSE(UpdatePartner(estate.db(), namesake, data));
    EXPECT_EQ(PartnerDeleteRefusal(estate.db(), namesake, estate.clock().now().date()),
              std::optional<QString>("Ez egy beépített partner, nem törölhető!"));
}

TEST(Partners, APartnerWithItsDetailsIsStoredWhole)
{
    ScratchEstate estate;
    PartnerDetails details;
    details.address = AddressOf("1111", "Budapest", "Fő utca 1.", "Iroda", "2. emelet");
    details.phones = {{0, "+36 30 123 4567", "Mobil", 2, {}}};
    details.rules = {{RuleKind::BankAccount, 0, 0, "117730161111111100000000", "B", 4, {}},
                     {RuleKind::Remark, 0, 0, "KOZOS KTG", "B", 0, {}}};
    const qint64 id = AddPartner(estate.db(), Supplier("Fő Kft"), details);
    // The address is stored as default with type id 2, and the remark rule's title id of 0 is
    // stored as NULL.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_cimek WHERE partner_cimek_partner_id = ? "
                            "AND partner_cimek_default = 1 AND partner_cimek_cimtip_id = 2", {id}), 1);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_telefon WHERE partner_telefon_partner_id = ?", {id}), 1);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_bankszla WHERE partner_bankszla_partner_id = ? "
                            "AND partner_bankszla_jogcim_id = 4", {id}), 1);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_megj WHERE partner_megj_partner_id = ? "
                            "AND partner_megj_jogcim_id IS NULL", {id}), 1);

    // A row the database refuses (a zip longer than its column; a text latin2 cannot hold)
    // takes the partner and every row before it along.
    const int partners = Count(estate, "SELECT COUNT(*) FROM partner");
    const int addresses = Count(estate, "SELECT COUNT(*) FROM partner_cimek");
    const int phones = Count(estate, "SELECT COUNT(*) FROM partner_telefon");
    PartnerDetails wrongZip = details;
    // An 11-character zip is too long for its column, and the CJK character cannot be stored in
    // latin2; both inserts throw db::DbError.
    wrongZip.address->zip = QString(11, '1');
    EXPECT_THROW(AddPartner(estate.db(), Supplier("Hibás Kft"), wrongZip), db::DbError);
    PartnerDetails wrongRule = details;
    wrongRule.rules.append({RuleKind::Transaction, 0, 0, QStringLiteral("Díj 元"), "E", 0, {}});
    EXPECT_THROW(AddPartner(estate.db(), Supplier("Hibás Kft"), wrongRule), db::DbError);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner"), partners);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_cimek"), addresses);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_telefon"), phones);
    // Only Fő Kft's account and remark rule exist, so these totals stay at 1 after both failed
    // inserts.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_bankszla"), 1);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_megj"), 1);
}

TEST(Partners, DeletionRefusals)
{
    ScratchEstate estate;
    const QDate today = estate.clock().now().date();
    estate.seedUnits({{1, "A/1"}, {2, "A/2"}, {3, "B/1"}});
    const qint64 owner = AddPartner(estate.db(), Supplier("Tulajdonos"));
    const qint64 proxy = AddPartner(estate.db(), Supplier("Meghatalmazott"));
    const qint64 former = AddPartner(estate.db(), Supplier("Volt tulajdonos"));
    // Live links: open-ended, ending today; a link ended yesterday and a deleted one do not count.
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_ervvege, "
                "partner_albetet_torolve) VALUES (?, 1, NULL, NULL), (?, 2, ?, NULL), (?, 3, ?, NULL), (?, 1, NULL, NOW())",
                {owner, owner, today, former, today.addDays(-1), former});
    // The proxy link ends today, so it counts on today's date.
    estate.exec("INSERT INTO meghatalmazott (meghatalmazott_partner_id, meghatalmazott_albetet_id, meghatalmazott_ervvege) "
                "VALUES (?, 3, ?)",
                {proxy, today});

    EXPECT_EQ(PartnerDeleteRefusal(estate.db(), 1, today), std::optional<QString>("Ez egy beépített partner, nem törölhető!"));
    EXPECT_EQ(PartnerDeleteRefusal(estate.db(), 2, today), std::optional<QString>("Ez egy beépített partner, nem törölhető!"));
    // The refusal lists the unit names of all live owner links, joined with commas.
    EXPECT_EQ(PartnerDeleteRefusal(estate.db(), owner, today),
              std::optional<QString>(
                  "A partner nem törölhető mert még tulajdonos vagy közös költség fizető a következő albetétekben: A/1, A/2"));
    EXPECT_EQ(PartnerDeleteRefusal(estate.db(), proxy, today),
              std::optional<QString>("A partner nem törölhető mert meghatalmazottként szerepel a következő albetéteknél: B/1"));
    EXPECT_FALSE(PartnerDeleteRefusal(estate.db(), former, today));
    // The day after the end date, the proxy link no longer counts.
    EXPECT_FALSE(PartnerDeleteRefusal(estate.db(), proxy, today.addDays(1))); // the proxy ended yesterday by then
}

TEST(Partners, SoftDeletionTakesTheLiveAccountAndTransactionRules)
{
    ScratchEstate estate;
    const QDateTime now = estate.clock().now();
    PartnerDetails details;
    details.address = AddressOf("1111", "Budapest", "Fő utca 1.");
    details.phones = {{0, "123", "", 2, {}}};
    // The same account twice (both live) and a transaction text.
    details.rules = {{RuleKind::BankAccount, 0, 0, "11111111", "B", 0, {}},
                     {RuleKind::BankAccount, 0, 0, "11111111", "B", 0, {}},
                     {RuleKind::Transaction, 0, 0, "KOZOS KOLTSEG", "B", 0, {}},
                     {RuleKind::Remark, 0, 0, "LAKAS 12", "B", 0, {}},
                     {RuleKind::PartnerText, 0, 0, "KISS ANNA", "B", 0, {}}};
    const qint64 id = AddPartner(estate.db(), Supplier("Kiss Anna"), details);
    const qint64 other = AddPartner(estate.db(), Supplier("Nagy Béla"));
    estate.exec("INSERT INTO partner_bankszla (partner_bankszla_partner_id, partner_bankszla_bankszlsz, partner_bankszla_trtipus, "
                "partner_bankszla_torolve) VALUES (?, '22222222', 'B', '2020-01-01 00:00:00'), (?, '33333333', 'B', NULL)",
                {id, other});

    // Deletion stamps the partner's partner_torolve with the given time.
    DeletePartner(estate.db(), id, now);
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT partner_torolve FROM partner WHERE partner_id = ?", {id}).toDateTime(), now);
    // Every live account and transaction rule of the partner is gone from the live ones; an
    // earlier deletion keeps its time; another partner's rule stays live.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_bankszla WHERE partner_bankszla_partner_id = ? "
                            "AND partner_bankszla_torolve IS NULL", {id}), 0);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_bankszla WHERE partner_bankszla_torolve = ?", {now}), 1);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_bankszla WHERE partner_bankszla_torolve = '2020-01-01 00:00:00'"), 1);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_bankszla WHERE partner_bankszla_partner_id = ? "
                            "AND partner_bankszla_torolve IS NULL", {other}), 1);
    // The transaction rule is stamped with the same time as the accounts.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_tranzakcio WHERE partner_tranzakcio_torolve = ?", {now}), 1);
    // Remark and partner-name rules, the address and the phone stay as they are.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_megj WHERE partner_megj_partner_id = ?", {id}), 1);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_partnermegj WHERE partner_partnermegj_partner_id = ?", {id}), 1);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_cimek WHERE partner_cimek_torolve IS NULL AND partner_cimek_partner_id = ?", {id}), 1);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_telefon WHERE partner_telefon_torolve IS NULL AND partner_telefon_partner_id = ?", {id}), 1);
}
