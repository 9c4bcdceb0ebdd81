/*
 * Tests the partner list query builder, its search, row-stepping and print helpers, and the
 * address, phone and unit-link operations of partner details. Each test seeds a scratch estate
 * through AddPartner or raw SQL. It then checks the exact SQL lines and texts the code produces,
 * or runs the query and reads the rows back. RunList executes the joined lines and hands the
 * finished query to a QSqlQueryModel. Column then reads one named field from every row in model
 * order. PartnerEstate adds a common database, which PartnerListSql and the List* functions
 * receive by name.
 */
#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/platform/ProgramValues.h"
#include "register/PartnerDetails.h"
#include "register/PartnerList.h"
#include "register/Partners.h"
#include "tests/register/AddressOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// A condominium with its common database, for the queries that name partner types.
struct PartnerEstate {
    ScratchEstate estate;
    // Members initialise in declaration order, so estate already exists when its scratch name for
    // the common database is taken here.
    QString common = estate.scratch().name("common");
    // The common database is created before the test body runs, because every list and detail
    // query in these tests is given its name.
    PartnerEstate() { CreateCommonDatabase(estate.scratch().server(), common, ProgramVersion(), CommonDbVersion, 1); }
};

// Joins the lines with newlines and runs them as one statement, so a caller can check or replace
// single lines, such as the last order line, before running.
void RunList(QSqlQueryModel &model, const ScratchEstate &estate, const QStringList &lines)
{
    QSqlQuery query(estate.db());
    // ASSERT_TRUE only returns from this helper, so after a failed statement the test continues
    // with whatever query the model held before.
    ASSERT_TRUE(query.exec(lines.join('\n'))) << query.lastError().text().toStdString();
    // The executed query is moved into the model, which then reads the rows already fetched.
    model.setQuery(std::move(query));
}

// Returns one string per row in model order; an unknown field gives index -1, an invalid model
// index and therefore an empty string in every row.
QStringList Column(QSqlQueryModel &model, const QString &field)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row, model.record().indexOf(field))).toString();
    return values;
}

} // namespace

TEST(PartnerList, QueryFiltersOrdersAndGathersTheRules)
{
    PartnerEstate e;
    const QSqlDatabase estate = e.estate.db();
    PartnerDetails annaDetails;
    annaDetails.address = AddressOf("1111", "Budapest", "Fő utca 1.");
    // Anna gets one rule of each kind, with title ids 4, 0, 11 and 0, so the gathered columns
    // below show both named titles and untitled rules.
    annaDetails.rules = {{RuleKind::Remark, 0, 0, "LAKAS 12", "B", 4, {}},
                         {RuleKind::BankAccount, 0, 0, "11111111", "B", 0, {}},
                         {RuleKind::Transaction, 0, 0, "KOZOS KOLTSEG", "B", 11, {}},
                         {RuleKind::PartnerText, 0, 0, "KISS A", "B", 0, {}}};
    // The partner values are name, phone, email, tax number, title id and type id, so Anna is of
    // type 1 and Zoltán of type 3.
    const qint64 anna = AddPartner(estate, {"Kiss Anna", "", "", "", 4, 1}, annaDetails);
    const qint64 zoli = AddPartner(estate, {"Ács Zoltán", "", "", "", 17, 3});
    AddPartner(estate, {"Törölt Tibor", "", "", "", 4, 1});
    // Setting partner_torolve soft-deletes Tibor, so the "where partner_torolve is null" line must
    // keep him out of every result below.
    e.estate.exec("UPDATE partner SET partner_torolve = NOW() WHERE partner_nev = 'Törölt Tibor'");
    // A deleted account and a deleted address are not shown.
    e.estate.exec("INSERT INTO partner_bankszla (partner_bankszla_partner_id, partner_bankszla_bankszlsz, partner_bankszla_torolve) "
                  "VALUES (?, '99999999', NOW())",
                  {anna});

    EXPECT_EQ(PartnerTypeFilterLine({}), "");
    // Each type id becomes an or-ed partner_tip_id term inside a single and-clause; the double
    // space before the second term is part of the exact text.
    EXPECT_EQ(PartnerTypeFilterLine({1, 3}), "and ( partner_tip_id=1 or  partner_tip_id=3)");

    PartnerListOrder order;
    QSqlQueryModel model;
    // With no type filter and a default order, the last two lines are the live-partner condition
    // and the order by name, which keeps its trailing space.
    QStringList lines = PartnerListSql(e.common, {}, order);
    EXPECT_EQ(lines.last(), "order by partner_nev ");
    EXPECT_EQ(lines[lines.size() - 2], "where partner_torolve is null");
    RunList(model, e.estate, lines);
    // Four rows: the two live partners added here and the two built-in partners a new estate
    // already holds; Tibor is absent.
    EXPECT_EQ(Column(model, "partner_nev"),
              QStringList({"Ács Zoltán", "Ismeretlen banki befizetések", "Kiss Anna", "Postai csekkbefizetések"}));
    const int annaRow = Column(model, "partner_id").indexOf(QString::number(anna));
    // chr joins Anna's live rule texts in the order bank account, remark, partner text,
    // transaction; the deleted account 99999999 is left out.
    EXPECT_EQ(Column(model, "chr")[annaRow], "11111111,LAKAS 12,KISS A,KOZOS KOLTSEG");
    // jog lists the title name of each rule in the same order as chr, with "-" where the rule's
    // title id is 0: the account and the partner text here.
    EXPECT_EQ(Column(model, "jog")[annaRow], "-,Közös költség banki utalás,-,Közös költség befiz. bankban");
    EXPECT_EQ(Column(model, "partner_cimek_varos")[annaRow], "Budapest");
    EXPECT_EQ(Column(model, "partnertip_nev")[annaRow], "Tulajdonos");
    // Row 0 is Ács Zoltán, who has no rules, so his gathered text is empty rather than null.
    EXPECT_EQ(Column(model, "chr")[0], "");

    // Owners and suppliers, by type name downward.
    order.clickColumn(1, "partnertip_nev");
    // A first click on a column that is not yet the sort field starts it ascending; the second
    // click on the same field flips it to descending.
    EXPECT_EQ(order.direction, "asc");
    order.clickColumn(1, "partnertip_nev");
    EXPECT_EQ(order.orderByLine(), "order by partnertip_nev desc");
    // With a type filter, the and-clause follows the where line and so sits just before the order
    // line.
    lines = PartnerListSql(e.common, {1, 3}, order);
    EXPECT_EQ(lines[lines.size() - 2], "and ( partner_tip_id=1 or  partner_tip_id=3)");
    RunList(model, e.estate, lines);
    // Only types 1 and 3 remain, so the built-in partners drop out, and descending type order puts
    // Anna before Zoltán.
    EXPECT_EQ(Column(model, "partner_nev"), QStringList({"Kiss Anna", "Ács Zoltán"}));
    EXPECT_EQ(Column(model, "partner_id")[1], QString::number(zoli));

    // Only the list's own fields are sorted on; the order replaces the last line.
    order.clickColumn(0, "partner_id; drop table partner");
    // A field that is not one of the list's own is ignored and the previous sort field stays, so
    // no text given to clickColumn reaches the order line.
    EXPECT_EQ(order.field, "partnertip_nev");
    order.clickColumn(0, "partner_nev");
    // Switching to a different field starts ascending again, even though the previous field was
    // descending.
    EXPECT_EQ(order.orderByLine(), "order by partner_nev asc");
    // WithOrder drops the last line of the text and puts the current order line in its place.
    EXPECT_EQ(WithOrder("a\nb\norder by x ", order), "a\nb\norder by partner_nev asc");
}

TEST(PartnerList, SearchMovesAndPrint)
{
    PartnerEstate e;
    const QSqlDatabase estate = e.estate.db();
    PartnerDetails details;
    details.address = AddressOf("2000", "Szentendre", "Duna sor 2.");
    AddPartner(estate, {"Éber Éva", "+36 1 111", "eva@example.hu", "", 4, 1}, details);
    // The lower-case name checks that the prefix search ignores case, accented capitals included.
    AddPartner(estate, {"ács zoltán", "", "", "", 17, 3});
    QSqlQueryModel model;
    RunList(model, e.estate, PartnerListSql(e.common, {}, PartnerListOrder()));

    const struct {
        const char *text;
        int row;
    } searches[] = {{"", -1}, {"ÁCS", 0}, {"éb", 1}, {"Ismeretlen", 2}, {"x", -1}};
    for (const auto &s : searches)
        EXPECT_EQ(FindRowByPrefix(model, "partner_nev", QString::fromUtf8(s.text)), s.row) << s.text;
    // The search works on any named column, here the type name, where row 2 is the first match.
    EXPECT_EQ(FindRowByPrefix(model, "partnertip_nev", "szol"), 2);

    // The stepped row is clamped to 0 .. count-1: 1 + 10 with 4 rows gives 3, 3 − 10 gives 0, and
    // an empty list gives -1.
    EXPECT_EQ(SteppedRow(0, -1, 4), 0);
    EXPECT_EQ(SteppedRow(1, 10, 4), 3);
    EXPECT_EQ(SteppedRow(3, -10, 4), 0);
    EXPECT_EQ(SteppedRow(0, 1, 0), -1);
    // The memo puts the rule texts and the title names on two labelled lines separated by CRLF.
    EXPECT_EQ(AssignmentMemo("11111111,LAKAS", "-,Víz"), "Hozzárendelt karaktersor: 11111111,LAKAS\r\nHozzárendelt jogcímek: -,Víz");

    ListTable table;
    table.SetupBrowse(PartnerPrintColumns());
    // The print table takes one row per model row and seven columns from PartnerPrintColumns, with
    // the city caption at column 3.
    FillPartnerPrint(table, model);
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.columnCount(), 7);
    EXPECT_EQ(table.column(3).Caption, "Város");
    // Row 1 is Éber Éva: name, type name, zip and city come first, and her phone sits in column 6.
    EXPECT_EQ(table.text(1, 0), "Éber Éva");
    EXPECT_EQ(table.text(1, 1), "Tulajdonos");
    EXPECT_EQ(table.text(1, 2), "2000");
    EXPECT_EQ(table.text(1, 3), "Szentendre");
    EXPECT_EQ(table.text(1, 6), "+36 1 111");
    // An empty type list prints no line at all; otherwise the label is followed by the names
    // joined with commas.
    EXPECT_EQ(PartnerPrintTypeLine({}), "");
    EXPECT_EQ(PartnerPrintTypeLine({"Tulajdonos", "Szállító"}), "Partner típus:Tulajdonos,Szállító");
}

TEST(PartnerDetails, OneMailingAddressPhonesAndUnitLinks)
{
    PartnerEstate e;
    const QSqlDatabase estate = e.estate.db();
    const QDateTime now = e.estate.clock().now();
    const qint64 anna = AddPartner(estate, {"Kiss Anna", "", "", "", 4, 1});

    // One live mailing address; after its deletion a new one may come.
    EXPECT_FALSE(AddMailingAddress(estate, anna, AddressOf("1111", "Budapest", "Fő u. 1.", "Otthon", "kapucsengő: 12")));
    EXPECT_EQ(AddMailingAddress(estate, anna, AddressOf("2000", "Szentendre", "")), std::optional<QString>(kOneMailingAddressOnly));
    QList<PartnerAddress> addresses = ListMailingAddresses(estate, e.common, anna);
    ASSERT_EQ(addresses.size(), 1);
    EXPECT_EQ(addresses[0].typeName, "Levelezési cím");
    EXPECT_EQ(addresses[0].remark, "kapucsengő: 12");
    // DeleteAddress soft-deletes at the given time, which empties the list and lets a new mailing
    // address be added.
    DeleteAddress(estate, addresses[0].id, now);
    EXPECT_TRUE(ListMailingAddresses(estate, e.common, anna).isEmpty());
    EXPECT_FALSE(AddMailingAddress(estate, anna, AddressOf("2000", "Szentendre", "Duna sor 2.")));

    // An address not marked default is repaired when stored; one of another type is not edited.
    e.estate.exec("UPDATE partner_cimek SET partner_cimek_default = 0 WHERE partner_cimek_partner_id = ?", {anna});
    PartnerAddress address = ListMailingAddresses(estate, e.common, anna).first();
    // A missing default flag is reported but editing proceeds; an address of another type id is
    // reported and refused.
    EXPECT_EQ(CheckAddressEdit(address).error, "Belső hiba! A default cím beállítás rossz! Javítjuk.");
    EXPECT_TRUE(CheckAddressEdit(address).proceed);
    PartnerAddress other = address;
    other.typeId = 1;
    EXPECT_EQ(CheckAddressEdit(other).error, "Belső hiba! Hibás címtipus!");
    EXPECT_FALSE(CheckAddressEdit(other).proceed);
    address.city = "Pomáz";
    // Storing the edit sets the default flag again, so the flags summed over all of Anna's rows,
    // deleted one included, come to exactly 1.
    UpdateMailingAddress(estate, anna, address);
    address = ListMailingAddresses(estate, e.common, anna).first();
    EXPECT_EQ(address.city, "Pomáz");
    EXPECT_TRUE(address.isDefault);
    EXPECT_EQ(db::Scalar(estate, "SELECT SUM(partner_cimek_default) FROM partner_cimek WHERE partner_cimek_partner_id = ?", {anna}).toInt(), 1);

    // Phones: a deleted number disappears.
    const qint64 phone = AddPhone(estate, anna, {0, "+36 30 111 2222", "Saját", 2, {}});
    AddPhone(estate, anna, {0, "+36 1 333 4444", "Munkahely", 3, {}});
    UpdatePhone(estate, {phone, "+36 30 999 8888", "Saját", 4, {}});
    // DeletePhone gets the id one above the first phone's, which the test takes to be the second
    // phone's id; the remaining phone shows its updated number and the name of type 4.
    DeletePhone(estate, phone + 1, now);
    const QList<PartnerPhone> phones = ListPhones(estate, e.common, anna);
    ASSERT_EQ(phones.size(), 1);
    EXPECT_EQ(phones[0].number, "+36 30 999 8888");
    EXPECT_EQ(phones[0].typeName, "Hivatalos");

    // Unit links: the free shares count every link of the unit, deleted and expired ones too.
    e.estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_cim) VALUES (1, 'A/1', 'Fő u. 1. fsz. 1.')");
    // The caption is the unit name and its address joined by a space; an unknown unit id gives no
    // caption.
    EXPECT_EQ(UnitCaption(estate, 1), std::optional<QString>("A/1 Fő u. 1. fsz. 1."));
    EXPECT_FALSE(UnitCaption(estate, 9));
    EXPECT_EQ(UnitFreeShares(estate, 1).owner, Decimal(100));
    // The owner shares 60.5 and 39.5 fill the 100. The second link still counts after deletion, so
    // the unit is exhausted.
    const qint64 link = AddUnitLink(estate, anna, 1, *Decimal::parse(u"60.5"), Decimal(100));
    const qint64 gone = AddUnitLink(estate, anna, 1, *Decimal::parse(u"39.5"), Decimal(0));
    DeleteUnitLink(estate, gone, now);
    const FreeShares free = UnitFreeShares(estate, 1);
    EXPECT_TRUE(free.exhausted());
    // After the update, paying shares are 99.9 on the live link plus 0 on the deleted one, so 100
    // − 99.9 = 0.1 stays free.
    UpdateUnitLinkShares(estate, link, *Decimal::parse(u"50.5"), *Decimal::parse(u"99.9"));
    const QList<UnitLink> links = ListUnitLinks(estate, anna);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].unitName, "A/1");
    EXPECT_EQ(links[0].ownerShare, *Decimal::parse(u"50.5"));
    EXPECT_EQ(UnitFreeShares(estate, 1).paying, *Decimal::parse(u"0.1"));
}

TEST(PartnerDetails, LinkChecksAndShareFields)
{
    const Decimal zero(0);
    // A unit id of 0 means no unit was chosen, and it is reported even when a share is given.
    EXPECT_EQ(CheckUnitLink(0, Decimal(10), zero), std::optional<QString>("Kérem válasszon egy albetétet!"));
    EXPECT_EQ(CheckUnitLink(3, zero, zero), std::optional<QString>("Nincs megadva semmilyen hányad!"));
    // One non-zero share, owner or paying, is enough to pass.
    EXPECT_FALSE(CheckUnitLink(3, zero, *Decimal::parse(u"0.1")));

    // 60 % of the unit is free: the field offers it, and no more can be taken.
    ShareField field = OpeningShare(Decimal(60));
    EXPECT_EQ(field.own, Decimal(60));
    EXPECT_TRUE(field.free.isZero());
    // Taking more than the total fails and leaves own unchanged. Taking 25 leaves 60 − 25 = 35
    // free, and taking 60 again succeeds because the total still holds 60.
    EXPECT_FALSE(TakeShare(field, *Decimal::parse(u"60.1")));
    EXPECT_EQ(field.own, Decimal(60));
    EXPECT_TRUE(TakeShare(field, Decimal(25)));
    EXPECT_EQ(field.free, Decimal(35));
    EXPECT_EQ(field.own, Decimal(25));
    EXPECT_TRUE(TakeShare(field, Decimal(60)));
    EXPECT_TRUE(field.free.isZero());
}

TEST(PartnerDetails, DefaultMailingAddressesOfEveryPartner)
{
    // No common database is needed, since only the partner_cimek rows are read.
    ScratchEstate estate;
    // Partner 1: one complete address besides a deleted one, a home address and one not marked
    // default; partner 2: two default ones, the second without a city; partner 3: none.
    estate.exec("INSERT INTO partner_cimek (id, partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, "
                "partner_cimek_cim, partner_cimek_cimtip_id, partner_cimek_default, partner_cimek_torolve) VALUES "
                "(1, 1, '1111', 'Budapest', 'Fő u. 1.', ?, 1, '2024-01-01'), "
                "(2, 1, '2000', 'Szentendre', 'Duna sor 2.', ?, 1, NULL), "
                "(3, 1, '3000', 'Hatvan', 'Otthon u. 3.', ?, 1, NULL), "
                "(4, 1, '4000', 'Debrecen', 'Piac u. 4.', ?, 0, NULL), "
                "(5, 2, '5000', 'Szolnok', 'Tisza u. 5.', ?, 1, NULL), "
                "(6, 2, '6000', NULL, 'Kossuth u. 6.', ?, 1, NULL)",
                {address_kinds::kMailing, address_kinds::kMailing, address_kinds::kHome, address_kinds::kMailing,
                 address_kinds::kMailing, address_kinds::kMailing});
    // Only live, default, mailing-type rows are kept per partner: row 1 is deleted, row 3 is a
    // home address and row 4 is not default, so partner 1 keeps only row 2.
    const QHash<qint64, QList<MailingAddress>> addresses = DefaultMailingAddresses(estate.db());
    auto text = [&](qint64 partner) {
        QStringList texts;
        for (const MailingAddress &a : addresses.value(partner))
            texts << QStringLiteral("%1 %2 %3%4").arg(a.zip, a.city, a.street, a.complete ? "" : " (incomplete)");
        return texts.join(" | ");
    };
    EXPECT_EQ(text(1), "2000 Szentendre Duna sor 2.");
    // The NULL city of row 6 prints as empty, leaving a double space, and marks that address
    // incomplete.
    EXPECT_EQ(text(2), "5000 Szolnok Tisza u. 5. | 6000  Kossuth u. 6. (incomplete)");
    // Partner 3 has no rows, so it gets no key rather than an empty list.
    EXPECT_FALSE(addresses.contains(3));
}
