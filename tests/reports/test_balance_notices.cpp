/*
 * Tests for balance notices and the balance summary. The fixture fills a scratch estate database
 * with units, charge items, monthly charge records, partners, addresses, ownership shares and
 * payments. The tests run LoadUnitNotices, LoadOwnerNotices and LoadSummary against that data and
 * turn the results into texts with NoticeTextsOf and OwnerNoticeTextsOf. They lay notices out with
 * BuildNotices and compare page items through small variant helpers, then check the summary list's
 * rows and its xlsx export read back from disk. The progress test fixes the order in which the
 * loaders call the RunProgress callbacks, and checks that they stop when asked.
 */
#include "core/lists/ListTable.h"
#include "core/lists/XlsxExport.h"
#include "core/text/DateText.h"
#include "reports/BalanceNotices.h"
#include "reports/OwnerBalances.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/XlsxReadBack.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

using namespace reports;

namespace {

QDate Day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// Unit 1 (parcel number, address) has two owners on the to-date, the first with a mailing
// address, a past owner and one with a zero share; 10 000 a month from 2025 in two items.
// Unit 2 has one owner without mailing address and no parcel number; unit 3 no owner; unit
// 4 is deleted.
class NoticeFixture : public ::testing::Test {
protected:
    // The database the loaders read. gtest builds a new fixture for each test, and SetUp refills
    // it, so a test's extra inserts never reach another test.
    ScratchEstate estate;

    // Empties all nine tables before inserting, so each test sees exactly these rows whatever the
    // scratch estate held before. The deletes must come first, or the fixed ids below could
    // collide with rows already there.
    void SetUp() override
    {
        for (const char *table : {"albetetek", "kktg_tetelek", "tulajkktg", "tulajkktg_tetel", "partner",
                                  "partner_cimek", "partner_albetet", "pforgtet", "kozoskoltseg"})
            estate.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Unit 2 has a NULL parcel and unit 3 an empty one, and the tests expect an empty parcel
        // text for both. Unit 4 has a deletion time set, so the loaders leave it out even when it
        // is asked for by id.
        estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_irsz, albetet_varos, albetet_cim, "
                    "albetet_hrsz, albetet_torolve) VALUES "
                    "(1, 'A/1', '6720', 'Szeged', 'Tisza u. 5. 1/1', '1234/A/1', NULL), "
                    "(2, 'A/2', '6720', 'Szeged', 'Tisza u. 5. 1/2', NULL, NULL), "
                    "(3, 'A/3', '6720', 'Szeged', 'Tisza u. 5. 1/3', '', NULL), "
                    "(4, 'A/4', NULL, NULL, NULL, NULL, '2025-01-01 00:00:00')");
        estate.exec("INSERT INTO kktg_tetelek (kktg_tetelek_id, kktg_tetelek_nev) VALUES "
                    "(1, 'Közös költség'), (2, 'Felújítási alap')");
        // Only unit 1 and the deleted unit 4 have charge records, both open-ended from 2025-01-01.
        // Units 2 and 3 are therefore charged nothing, which gives their 0/0 charge phases in the
        // progress test.
        estate.exec("INSERT INTO tulajkktg (id, tulajkktg_albetet_id, dattol, datig) VALUES "
                    "(1, 1, '2025-01-01', NULL), (2, 4, '2025-01-01', NULL)");
        // Record 1 splits unit 1's monthly charge into 8000 and 2000, 10 000 in all. This is the
        // total the items line prints and the base for the owners' shares.
        estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES "
                    "(1, 1, 8000), (1, 2, 2000), (2, 1, 500)");
        estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES (11, 'Nagy Éva', 1), "
                    "(12, 'Kiss Ödön', 1), (13, 'Régi Rita', 1), (14, 'Zéró Zoltán', 1), (15, 'Tóth Tas', 1)");
        // Partner 11 has a default address of type 2 and becomes unit 1's mailing address. Partner
        // 15's only address is type 1, and the tests expect no address block for unit 2, so only
        // type 2 serves as a mailing address here.
        estate.exec("INSERT INTO partner_cimek (partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, "
                    "partner_cimek_cim, partner_cimek_cimtip_id, partner_cimek_default) VALUES "
                    "(11, '1011', 'Budapest', 'Fő u. 1.', 2, 1), (15, '6000', 'Kecskemét', 'Kör u. 3.', 1, 1)");
        // Share periods as of the to-date 2025-02-28: partner 11 started in 2024 and partner 12 is
        // unbounded, so both are current. Partner 13 ended on 2024-12-31 and is a past owner.
        // Partner 14 has a zero share, and partner 15 owns all of unit 2.
        estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                    "partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, partner_albetet_ervkezd, "
                    "partner_albetet_ervvege) VALUES (11, 1, 50, 50, '2024-01-01', NULL), "
                    "(12, 1, 50, 50, NULL, NULL), (13, 1, 100, 100, NULL, '2024-12-31'), (14, 1, 0, 0, NULL, NULL), "
                    "(15, 2, 100, 100, NULL, NULL)");
        // Both payments are by partner 11 on unit 1, 15 000 in all. Against two months of 10 000
        // this gives unit 1 a closing of -5000.
        estate.exec("INSERT INTO pforgtet (pforgtet_albetet_id, pforgtet_partner_id, pforgtet_datum, pforgtet_osszeg, "
                    "pforgtet_szorzo, pforgtet_jogcim_id) VALUES (1, 11, '2025-01-15', 10000, 1, 4), "
                    "(1, 11, '2025-02-12', 5000, 1, 4)");
    }

    // Charges fall on the 10th of each month. The owner test expects a charge row dated
    // 2025-02-10.
    BalanceSettings settings() const
    {
        BalanceSettings s;
        s.rules.commonExpenseDay = 10;
        return s;
    }
};

// The top of a page item.
double TopOf(const report::Item &item)
{
    if (const auto *t = std::get_if<report::Text>(&item))
        return t->rect.y();
    if (const auto *l = std::get_if<report::Line>(&item))
        return l->from.y();
    return std::get<report::Box>(item).rect.y();
}

// Works on a copy and returns it. Page y grows downward, so moving up subtracts, and a Line moves
// both endpoints so it keeps its slope.
report::Item MovedUp(report::Item item, double by)
{
    if (auto *t = std::get_if<report::Text>(&item))
        t->rect.translate(0, -by);
    else if (auto *l = std::get_if<report::Line>(&item))
        l->from.ry() -= by, l->to.ry() -= by;
    else
        std::get<report::Box>(item).rect.translate(0, -by);
    return item;
}

// Two page items alike: the same kind, text and font in the same place (to a millionth of a mm).
void ExpectSameItem(const report::Item &got, const report::Item &expected)
{
    ASSERT_EQ(got.index(), expected.index());
    if (const auto *e = std::get_if<report::Text>(&expected)) {
        const auto &g = std::get<report::Text>(got);
        EXPECT_EQ(g.text, e->text);
        EXPECT_EQ(g.font.pointSize, e->font.pointSize);
        EXPECT_EQ(g.font.bold, e->font.bold);
        // Each coordinate is checked on its own, so a failure names the text whose rectangle
        // differs.
        const std::pair<double, double> measures[] = {{g.rect.x(), e->rect.x()},
                                                      {g.rect.y(), e->rect.y()},
                                                      {g.rect.width(), e->rect.width()},
                                                      {g.rect.height(), e->rect.height()}};
        for (const auto &[a, b] : measures)
            EXPECT_NEAR(a, b, 1e-6) << e->text.toStdString();
    } else if (const auto *l = std::get_if<report::Line>(&expected)) {
        const auto &g = std::get<report::Line>(got);
        EXPECT_NEAR(g.from.y(), l->from.y(), 1e-6);
        EXPECT_NEAR(g.to.y(), l->to.y(), 1e-6);
    }
}

// A notice with one part switched off lays out as the whole notice without that part's bands:
// the parts above it stay, the parts below move up by exactly the room the part takes (its
// heading, lines and gap), and nothing else changes.
void ExpectLaidOutWithoutThePart(const UnitNotice &notice, const NoticeSettings &whole, const NoticeSettings &partOff)
{
    const report::Document all = BuildNotices({notice}, whole);
    const report::Document without = BuildNotices({notice}, partOff);
    ASSERT_EQ(all.pages.size(), 1);
    ASSERT_EQ(without.pages.size(), 1);
    const NoticeTexts t = NoticeTextsOf(notice, whole);
    // Returns the height of the whole layout's text equal to memo, less one pixel, in mm. If no
    // such text exists, it records a failure and returns 0 so the comparison still runs.
    const auto memoHeight = [&](const QString &memo) {
        for (const report::Item &item : all.pages[0].items)
            if (const auto *text = std::get_if<report::Text>(&item); text && text->text == memo)
                return text->rect.height() - report::PixelsToMm(1);
        ADD_FAILURE() << "no memo " << memo.toStdString();
        return 0.0;
    };
    // The part's texts and the room its bands take, by the design's band heights.
    QStringList part;
    double room = 0;
    if (!partOff.parts.items) {
        part << QStringLiteral("Közös költség tételek:") << t.itemsTotal;
        for (const NoticeItem &item : t.itemRows)
            part << item.name << WholeAmount(item.amount) + QStringLiteral(" Ft");
        // Heading band 30 px, 18 px per item row and a 26 px gap. For example, one item row gives
        // 30 + 18 + 26 = 74 px, converted to mm.
        room = report::PixelsToMm(30 + 18 * t.itemRows.size() + 26);
    } else if (!partOff.parts.sentence) {
        part << t.sentence.join(QLatin1Char('\n'));
        room = report::PixelsToMm(16) + memoHeight(part.first());
    } else {
        part << t.footnotes;
        room = report::PixelsToMm(8) + memoHeight(part.first());
    }
    // The top of the part is the smallest y among its texts. The 1e9 sentinel stays only if none
    // of them is on the page, which the assert below rejects.
    double partTop = 1e9;
    QList<report::Item> expected;
    for (const report::Item &item : all.pages[0].items)
        if (const auto *text = std::get_if<report::Text>(&item); text && part.contains(text->text))
            partTop = std::min(partTop, text->rect.y());
    ASSERT_LT(partTop, 1e9) << "the whole notice shows the part";
    // Drops the part's texts, moves every other item whose top lies strictly below the part's top,
    // and keeps the rest in order. The comparison is index by index, so the shorter layout must
    // emit items in the same order as the whole one.
    for (const report::Item &item : all.pages[0].items) {
        if (const auto *text = std::get_if<report::Text>(&item); text && part.contains(text->text))
            continue;
        expected << (TopOf(item) > partTop ? MovedUp(item, room) : item);
    }
    const QList<report::Item> &got = without.pages[0].items;
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameItem(got[i], expected[i]);
    }
}

// Base settings shared by the text tests. The city and print date give the "Szeged, 2025.03.05."
// line that every case expects.
NoticeSettings Settings()
{
    NoticeSettings s;
    s.estateName = QStringLiteral("Tisza Társasház");
    s.estateCity = QStringLiteral("Szeged");
    s.agent = QStringLiteral("Gazda Géza");
    s.footnotes = QStringLiteral("Számlaszámunk: 11111111-22222222");
    s.webAddress = QStringLiteral("https://haz.example.net/omnar");
    s.printDate = Day(2025, 3, 5);
    return s;
}

} // namespace

// No unit id loads all live units in id order: 1, 2 and 3, with the deleted unit 4 left out. The
// period 2025-01-01 to 2025-02-28 charges unit 1 two months of 10 000, and 15 000 was paid, hence
// the -5000 closing.
TEST_F(NoticeFixture, NoticesOfTheLiveUnitsOnTheToDate)
{
    const QList<UnitNotice> notices =
        LoadUnitNotices(estate.db(), settings(), Day(2025, 1, 1), Day(2025, 2, 28), std::nullopt);
    ASSERT_EQ(notices.size(), 3);
    const NoticeSettings s = Settings();

    const NoticeTexts one = NoticeTextsOf(notices[0], s);
    EXPECT_EQ(one.unitLine, "A/1 6720 Szeged Tisza u. 5. 1/1");
    EXPECT_EQ(one.parcel, "Hrsz.: 1234/A/1");
    EXPECT_TRUE(one.addressBlock);
    EXPECT_EQ(one.address, QStringList({"Nagy Éva", "Budapest", "Fő u. 1.", "1011"}));
    EXPECT_EQ(one.ownersLabel, "Tulajdonosok:");
    EXPECT_EQ(one.owners, QStringList({"Nagy Éva", "Kiss Ödön"})); // past and zero-share owners left out
    ASSERT_EQ(one.itemRows.size(), 2);
    EXPECT_EQ(one.itemRows[1].name, "Felújítási alap");
    EXPECT_EQ(one.itemsTotal, "Összes havonta fizetendő közös költség: 10 000 Ft");
    // Two months charged, 15 000 paid.
    EXPECT_EQ(notices[0].balance.closing(), Decimal(-5000));
    EXPECT_EQ(one.sentence, QStringList{"Közös költség egyenlege 2025.02.28.-i állapot szerint 5 000 Ft tartozást mutat."});
    EXPECT_EQ(one.placeAndDate, "Szeged, 2025.03.05.");
    EXPECT_EQ(one.agentTitle, "Közös Képviselő");

    const NoticeTexts two = NoticeTextsOf(notices[1], s);
    EXPECT_TRUE(two.parcel.isEmpty());
    EXPECT_FALSE(two.addressBlock); // the owner has no mailing address
    EXPECT_EQ(two.ownersLabel, "Tulajdonos:");
    EXPECT_EQ(two.owners, QStringList{"Tóth Tas"});

    const NoticeTexts three = NoticeTextsOf(notices[2], s);
    EXPECT_TRUE(three.parcel.isEmpty());
    EXPECT_TRUE(three.addressBlock); // no owner: an empty name above the unit's address
    EXPECT_EQ(three.address, QStringList({"", "Szeged", "Tisza u. 5. 1/3", "6720"}));
    EXPECT_EQ(three.owners, QStringList{""});

    // A unit id limits the run to that unit. The deleted unit 4 yields an empty list, not an empty
    // notice.
    const QList<UnitNotice> chosen = LoadUnitNotices(estate.db(), settings(), Day(2025, 1, 1), Day(2025, 2, 28), 2);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].name, "A/2");
    EXPECT_TRUE(LoadUnitNotices(estate.db(), settings(), Day(2025, 1, 1), Day(2025, 2, 28), 4).isEmpty());
}

// The notices' whole amounts and dates are the list's number and date texts.
TEST(BalanceNotices, AmountsAndDatesAsTheListsWriteThem)
{
    for (const char *text : {"0", "0.49", "-0.5", "0.5", "7", "-7", "999", "1000", "-1000", "12345.5", "-999999.49",
                             "1000000", "123456789012.99", "-123456789012345", "999999999999999.4", "1000000000000000",
                             "-98765432109876543.21"}) {
        SCOPED_TRACE(text);
        const Decimal value = *Decimal::parse(QString::fromLatin1(text));
        EXPECT_EQ(WholeAmount(value), FormatListNumber(RoundAmount(value), 30, 0));
    }
    for (const QDate &date : {QDate(2024, 3, 5), QDate(1999, 12, 31), QDate(1000, 1, 1), QDate(9999, 12, 31),
                              QDate(999, 6, 7), QDate(10000, 1, 1), QDate()}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DateText(date), date.isNull() ? QString() : date.toString(QStringLiteral("yyyy.MM.dd.")));
    }
}

TEST(BalanceNotices, TextsByBalanceAndSettings)
{
    UnitNotice unit;
    unit.name = QStringLiteral("B/7");
    unit.parcel = QStringLiteral("99");
    unit.owners = {{QStringLiteral("Kovács Kata"), true, QStringLiteral("1111"), QStringLiteral("Pécs"), QStringLiteral("Ág u. 2.")}};
    unit.items = {{QStringLiteral("Közös költség"), Decimal(12345)}};
    unit.balance.to = Day(2025, 6, 30);
    auto withClosing = [&](const char *closing) {
        UnitNotice n = unit;
        n.balance.opening = D(closing);
        return n;
    };
    const QString thanks = QStringLiteral("Köszönjük, hogy határidőn belül rendezte közös költség előírását!");
    const QString start = QStringLiteral("Közös költség egyenlege 2025.06.30.-i állapot szerint ");
    NoticeSettings off = Settings();
    // All four part flags are off. The case table still expects the standard message, so it does
    // not depend on these flags.
    off.parts = {false, false, false, false};
    NoticeSettings coop = Settings();
    coop.housingCooperative = true;
    NoticeSettings noMessage = Settings();
    noMessage.printStandardMessage = false;
    // A new installation has no web address: the message that names it is left out.
    NoticeSettings noAddress = Settings();
    // A blank web address counts as none, so the standard message is empty.
    noAddress.webAddress = QStringLiteral(" ");
    NoticeSettings itemsOff = Settings(), sentenceOff = Settings(), footnotesOff = Settings();
    itemsOff.parts.items = false;
    sentenceOff.parts.sentence = false;
    footnotesOff.parts.footnotes = false;

    // Each case holds texts built up front, the expected sentence lines, which parts and the
    // message appear, and the agent title. Single-part cases also carry the settings for the
    // layout check.
    const struct {
        const char *name;
        NoticeTexts texts;
        QStringList sentence;
        bool items, history, footnotes, message;
        QString title;
        const NoticeSettings *partOff = nullptr; // laid out as the whole notice without the part
    } cases[] = {
        {"debt", NoticeTextsOf(withClosing("-1234567.4"), Settings()), {start + "1 234 567 Ft tartozást mutat."},
         true, true, true, true, "Közös Képviselő"},
        {"overpaid", NoticeTextsOf(withClosing("2500"), Settings()), {start + "2 500 Ft túlfizetést mutat.", thanks},
         true, true, true, true, "Közös Képviselő"},
        {"zero", NoticeTextsOf(withClosing("0"), Settings()), {start + "0 Ft.", thanks}, true, true, true, true,
         "Közös Képviselő"},
        {"all boxes off", NoticeTextsOf(withClosing("-10"), off), {}, false, false, false, true, "Közös Képviselő"},
        {"cooperative", NoticeTextsOf(withClosing("0"), coop), {start + "0 Ft.", thanks}, true, true, true, true,
         "Lakásszövetkezeti Elnök"},
        {"no standard message", NoticeTextsOf(withClosing("0"), noMessage), {start + "0 Ft.", thanks}, true, true,
         true, false, "Közös Képviselő"},
        {"no web address", NoticeTextsOf(withClosing("0"), noAddress), {start + "0 Ft.", thanks}, true, true, true,
         false, "Közös Képviselő"},
        {"items off", NoticeTextsOf(withClosing("0"), itemsOff), {start + "0 Ft.", thanks}, false, true, true, true,
         "Közös Képviselő", &itemsOff},
        {"sentence off", NoticeTextsOf(withClosing("0"), sentenceOff), {}, true, true, true, true, "Közös Képviselő",
         &sentenceOff},
        {"footnotes off", NoticeTextsOf(withClosing("0"), footnotesOff), {start + "0 Ft.", thanks}, true, true, false,
         true, "Közös Képviselő", &footnotesOff},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A zero or positive closing adds the thanks line as a second sentence line. A debt has
        // only one line.
        EXPECT_EQ(c.texts.sentence, c.sentence);
        EXPECT_EQ(c.texts.items, c.items);
        EXPECT_EQ(c.texts.history, c.history);
        EXPECT_EQ(c.texts.footnotes.isEmpty(), !c.footnotes);
        EXPECT_EQ(c.texts.standardMessage.isEmpty(), !c.message);
        EXPECT_EQ(c.texts.agentTitle, c.title);
        // The closing part stays in every case.
        EXPECT_EQ(c.texts.agent, "Gazda Géza");
        EXPECT_EQ(c.texts.placeAndDate, "Szeged, 2025.03.05.");
        // The layout check always uses a zero opening and full Settings as the whole notice,
        // changing only the one part.
        if (c.partOff)
            ExpectLaidOutWithoutThePart(withClosing("0"), Settings(), *c.partOff);
    }
    // The notices by owner print the message by the same settings.
    OwnerNotice owner;
    // An owner notice with only a to-date is enough to see whether the message is kept.
    owner.balance.to = Day(2025, 6, 30);
    for (const auto &[name, settings, message] : {std::tuple{"owner", Settings(), true},
                                                  std::tuple{"owner, no standard message", noMessage, false},
                                                  std::tuple{"owner, no web address", noAddress, false}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OwnerNoticeTextsOf(owner, settings).standardMessage.isEmpty(), !message);
    }
    const QString web = QStringLiteral("https://haz.example.net/omnar");
    // The boolean argument switches the estate wording. False names a Társasház, and true names a
    // Lakásszövetkezet instead.
    EXPECT_TRUE(StandardMessage(false, web).contains("Társasház"));
    EXPECT_FALSE(StandardMessage(true, web).contains("Társasház"));
    EXPECT_TRUE(StandardMessage(true, web).contains("Lakásszövetkezet"));
    // The message names the web service the books are exported to.
    NoticeSettings elsewhere = Settings();
    // Leading spaces are trimmed from the address, since the message must contain it without the
    // space.
    elsewhere.webAddress = QStringLiteral(" ") + web;
    const QString message = NoticeTextsOf(withClosing("0"), elsewhere).standardMessage;
    EXPECT_TRUE(message.contains(QStringLiteral("interneten, a https://haz.example.net/omnar oldalon"))) << message.toStdString();
}

// What a page item shows and where, to compare two layouts.
QString ItemText(const report::Item &item)
{
    if (const auto *t = std::get_if<report::Text>(&item))
        return QStringLiteral("T %1 %2 %3 %4 %5 %6 %7 %8 %9|")
                   .arg(t->rect.x(), 0, 'g', 17)
                   .arg(t->rect.y(), 0, 'g', 17)
                   .arg(t->rect.width(), 0, 'g', 17)
                   .arg(t->rect.height(), 0, 'g', 17)
                   .arg(t->font.pointSize)
                   .arg(t->font.bold)
                   .arg(int(t->align))
                   .arg(t->wordWrap)
                   .arg(t->text);
    if (const auto *l = std::get_if<report::Line>(&item))
        return QStringLiteral("L %1 %2 %3").arg(l->from.x()).arg(l->from.y(), 0, 'g', 17).arg(l->to.x());
    return QStringLiteral("B");
}

// A "page" marker before each page's items makes page breaks part of the comparison.
QStringList PageItems(const QList<report::Page> &pages)
{
    QStringList items;
    for (const report::Page &page : pages) {
        items << QStringLiteral("page");
        for (const report::Item &item : page.items)
            items << ItemText(item);
    }
    return items;
}

TEST(BalanceNotices, ManyNoticesLaidOutAsEachAlone)
{
    // Enough notices to be laid out in parts side by side; long histories run onto a second
    // page, and the balance sentences repeat and differ.
    QList<UnitNotice> notices;
    // Owner count (i % 4), parcel (empty every third notice), monthly amount, opening and history
    // length vary with i. History length is (i * 7) % 61, up to 60 rows. For example, i = 8 gives
    // 56 rows and i = 9 gives 2.
    for (int i = 0; i < 70; ++i) {
        UnitNotice n;
        n.unitId = i + 1;
        n.name = QStringLiteral("A/%1").arg(i + 1);
        n.city = QStringLiteral("Szeged");
        n.parcel = i % 3 ? QStringLiteral("77/%1").arg(i) : QString();
        for (int o = 0; o < i % 4; ++o)
            n.owners << NoticeOwner{QStringLiteral("Tulaj %1-%2").arg(i).arg(o), o == 0 && i % 2, "6720", "Szeged", "Fő u. 1."};
        n.items = {{QStringLiteral("Közös költség"), Decimal(10000 + 100 * (i % 5))}};
        n.balance.to = Day(2025, 12, 31);
        // Openings run from -3000 to 3000 in steps of 1000, so both balance sentences occur.
        n.balance.opening = Decimal(1000 * (i % 7) - 3000);
        Decimal balance = n.balance.opening;
        for (int r = 0; r < (i * 7) % 61; ++r) {
            // Rows alternate a charge of -(10000 + i) with a payment of 10000. Each row stores the
            // running balance after it.
            const Decimal amount = r % 2 ? Decimal(10000) : Decimal(-10000 - i);
            balance += amount;
            n.balance.rows << BalanceRow{Day(2025, 1 + r % 12, 10), r % 2 ? QStringLiteral(" Befizető ") : QString(),
                                         QStringLiteral("Közös költség"), 4, amount, balance, false};
        }
        notices << n;
    }
    const NoticeSettings s = Settings();
    const report::Document all = BuildNotices(notices, s);
    QList<report::Page> alone;
    for (const UnitNotice &n : notices)
        alone << BuildNotices({n}, s).pages;
    // More pages than notices proves that at least one long history ran onto a second page.
    EXPECT_GT(alone.size(), notices.size());
    EXPECT_EQ(all.title, "Közös költség egyenleg értesítő");
    const QStringList expected = PageItems(alone);
    const QStringList got = PageItems(all.pages);
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "item " << i;
}

TEST_F(NoticeFixture, OwnersOnTheToDateAndIncompleteMailingAddresses)
{
    // Unit 2: Tóth Tas (address of another kind only), one owner from the to-date on and one
    // until the to-date (and the first again from the day after). Unit 3: an owner whose
    // mailing address lacks a part.
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES (16, 'Új Ubul', 1), "
                "(17, 'Múlt Márta', 1), (18, 'Cím Nélküli', 1)");
    estate.exec("INSERT INTO partner_cimek (partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, "
                "partner_cimek_cim, partner_cimek_cimtip_id, partner_cimek_default) VALUES "
                "(16, '1011', 'Budapest', 'Fő u. 2.', 2, 1), (18, '1011', NULL, 'Fő u. 3.', 2, 1)");
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                "partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, partner_albetet_ervkezd, "
                "partner_albetet_ervvege) VALUES (16, 2, 50, 50, '2025-02-28', NULL), "
                "(17, 2, 50, 50, '2020-01-01', '2025-02-28'), (16, 2, 50, 50, '2025-03-01', NULL), "
                "(18, 3, 50, 50, NULL, NULL)");
    const QList<UnitNotice> notices =
        LoadUnitNotices(estate.db(), settings(), Day(2025, 1, 1), Day(2025, 2, 28), std::nullopt);
    ASSERT_EQ(notices.size(), 3);
    const NoticeSettings s = Settings();
    EXPECT_EQ(NoticeTextsOf(notices[1], s).owners, QStringList({"Tóth Tas", "Új Ubul", "Múlt Márta"}));
    EXPECT_EQ(NoticeTextsOf(notices[1], s).ownersLabel, "Tulajdonosok:");

    // Each case overwrites all three address fields of partner 18, so the cases do not depend on
    // each other's order. A null, empty or blank part each drops the address block, but the
    // owner's name is still listed.
    const struct {
        const char *name;
        const char *zip, *city, *street;
        bool block;
    } cases[] = {
        {"complete", "1011", "Budapest", "Fő u. 1.", true},
        {"no city", "1011", nullptr, "Fő u. 1.", false},
        {"empty city", "1011", "", "Fő u. 1.", false},
        {"blank street", "1011", "Budapest", "  ", false},
        {"no postcode", nullptr, "Budapest", "Fő u. 1.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer binds SQL NULL, so the missing-part cases differ from the empty-string
        // case.
        auto text = [](const char *part) { return part ? QVariant(QString::fromUtf8(part)) : QVariant(); };
        estate.exec(QStringLiteral("UPDATE partner_cimek SET partner_cimek_irsz = ?, partner_cimek_varos = ?, "
                                   "partner_cimek_cim = ? WHERE partner_cimek_partner_id = 18"),
                    {text(c.zip), text(c.city), text(c.street)});
        const QList<UnitNotice> three =
            LoadUnitNotices(estate.db(), settings(), Day(2025, 1, 1), Day(2025, 2, 28), 3);
        ASSERT_EQ(three.size(), 1);
        const NoticeTexts t = NoticeTextsOf(three[0], s);
        EXPECT_EQ(t.addressBlock, c.block);
        EXPECT_EQ(t.address.isEmpty(), !c.block);
        EXPECT_EQ(t.owners, QStringList{"Cím Nélküli"});
    }
}

TEST(SummaryOfBalances, ClosingRowsAndHeaderLine)
{
    const QList<SummaryLine> lines = {
        {QStringLiteral("A/1"), QStringLiteral("Egy"), {D("-1000"), D("12000"), D("10000"), D("-3000")}},
        {QStringLiteral("A/2"), QStringLiteral("Kettő"), {D("500"), D("12000"), D("14000"), D("2500")}},
        {QStringLiteral("A/3"), QString(), {D("0"), D("0"), D("0"), D("0")}},
        // From debt to overpayment: its opening counts as debt, its closing as overpayment.
        {QStringLiteral("A/4"), QStringLiteral("Négy"), {D("-2000"), D("12000"), D("15500"), D("1500")}},
    };
    ListTable list;
    list.SetupBrowse(SummaryColumns());
    AppendSummary(list, lines);
    QStringList rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list.columnCount(); ++c) {
            // Number cells print through Decimal::toString, and an absent number prints as empty
            // text. This is how the debt and overpayment rows show blank charges and credits.
            const auto n = list.column(c).isNumber() ? list.number(r, c) : std::nullopt;
            cells << (list.column(c).isNumber() ? (n ? n->toString() : QString()) : list.text(r, c));
        }
        rows << cells.join(QLatin1Char('|')) + QLatin1Char('|') + list.Prop(r);
    }
    EXPECT_EQ(rows, QStringList({"A/1|Egy|-1000|12000|10000|-3000|BottLine", "A/2|Kettő|500|12000|14000|2500|BottLine",
                                 "A/3||0|0|0|0|BottLine", "A/4|Négy|-2000|12000|15500|1500|BottLine",
                                 "Összes hátralék||-3000|||-3000|fsBold", "Összes túlfizetés||500|||4000|fsBold",
                                 "Összesen||-2500|36000|39500|1000|fsBold"}));

    EXPECT_EQ(SummaryHeaderLine(Day(2009, 1, 1), Day(2009, 12, 31)), "Dátum: 2009.12.31.");
    EXPECT_EQ(SummaryHeaderLine(Day(2011, 1, 1), Day(2011, 6, 30)), "Időszak: 2011.01.01.-2011.06.30.");
}

TEST(SummaryOfBalances, SpreadsheetHoldsWholeForints)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("unzip").isEmpty()) << "unzip is needed to read the workbook back";
    // Payments are summed unrounded, so the amounts carry fillér.
    const QList<SummaryLine> lines = {
        {QStringLiteral("A/1"), QString(), {D("-87692.1"), D("1232.6"), D("173434.3"), D("84510.2")}},
        {QStringLiteral("A/2"), QString(), {D("-2.5"), D("0.4"), D("0.3"), D("-2.6")}},
        {QStringLiteral("A/3"), QString(), {D("1000.7"), D("0.1"), D("99.9"), D("1100.5")}},
        // Rounded once 1234, 0, -2001 and -766; rounded to a tenth first 1235, -1, -2002 and -767.
        {QStringLiteral("A/4"), QString(), {D("1234.45"), D("-0.45"), D("-2001.45"), D("-766.45")}},
        // Zeros, which the screen shows as 0.
        {QStringLiteral("A/5"), QString(), {D("0"), D("0"), D("1000"), D("1000")}},
    };
    ListTable list;
    list.SetupBrowse(SummaryColumns());
    AppendSummary(list, lines);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("osszesito.xlsx"));
    QString error;
    ASSERT_TRUE(WriteListXlsx(list, QStringLiteral("Export"), kSummaryTitle, file, &error)) << error.toStdString();
    const XlsxReadBack book(file);

    // The exact amounts of every row, the closing rows' too, rounded half away from zero.
    QList<QList<Decimal>> exact;
    UnitSummary all;
    Decimal debtOpening, debtClosing, overOpening, overClosing;
    for (const SummaryLine &line : lines) {
        const UnitSummary &u = line.sums;
        exact << QList<Decimal>{u.opening, u.charges, u.credits, u.closing};
        all.opening += u.opening, all.charges += u.charges, all.credits += u.credits, all.closing += u.closing;
        (u.opening > Decimal(0) ? overOpening : debtOpening) += u.opening;
        (u.closing > Decimal(0) ? overClosing : debtClosing) += u.closing;
    }
    // The closing rows' charges and credits are left default-constructed. The loop skips them by
    // asking the list whether it holds a number, and then expects an empty cell.
    exact << QList<Decimal>{debtOpening, {}, {}, debtClosing} << QList<Decimal>{overOpening, {}, {}, overClosing}
          << QList<Decimal>{all.opening, all.charges, all.credits, all.closing};
    ASSERT_EQ(list.rowCount(), exact.size());
    for (int r = 0; r < exact.size(); ++r) {
        for (int c = 0; c < 4; ++c) {
            const QString ref = QChar(u'C' + c) + QString::number(5 + r);
            SCOPED_TRACE(ref.toStdString());
            const XlsxReadBack::Cell cell = book.cells.value(ref);
            if (!list.number(r, 2 + c)) {
                EXPECT_FALSE(cell.hasValue);
                continue;
            }
            const std::optional<Decimal> written = Decimal::parse(cell.text);
            ASSERT_TRUE(written) << cell.text.toStdString();
            // Each cell must hold a whole number equal to the exact sum rounded once. For example,
            // A/2's opening of -2.5 is written as -3, rounded half away from zero.
            EXPECT_TRUE(written->isWhole()) << cell.text.toStdString();
            EXPECT_EQ(*written, RoundAmount(exact[r][c])) << cell.text.toStdString();
        }
    }
    EXPECT_EQ(book.text("C5"), "-87692");
    EXPECT_EQ(book.text("E5"), "173434");
    EXPECT_EQ(book.text("C6"), "-3");
}

TEST_F(NoticeFixture, ProgressFollowsEachUnitsPhasesAndTheRunStopsWhenAsked)
{
    QStringList events;
    int unitsStarted = 0;
    // Counts unit callbacks. Together with stopAfter, it makes stopRequested true once the given
    // number of units have started.
    int stopAfter = -1; // units started before the window asks to stop; -1: never
    RunProgress progress;
    progress.phase = [&](const QString &phase) { events << phase; };
    progress.rows = [&](int done, int total) { events << QStringLiteral("%1/%2").arg(done).arg(total); };
    progress.unit = [&](const QString &unit, int done, int total) {
        events << QStringLiteral("%1 %2/%3").arg(unit).arg(done).arg(total);
        ++unitsStarted;
    };
    progress.stopRequested = [&] { return stopAfter >= 0 && unitsStarted >= stopAfter; };
    BalanceSettings s = settings();
    s.lateInterest = true; // no rates: the phase runs and books nothing

    // Per unit its phases, each with its rows: months visited, interest booked, history rows.
    const QString charges = kPhaseCharges, interest = kPhaseInterest, merge = kPhaseMerge;
    LoadUnitNotices(estate.db(), s, Day(2025, 1, 1), Day(2025, 2, 28), std::nullopt, progress);
    // A charges phase is announced before the first unit starts. Each unit then runs charges,
    // interest and merge, each followed by its row count. Unit 1 has two months, no interest and 5
    // merged rows. Units 2 and 3 have no charge record, so 0/0 and a single merged row. A final
    // unit call with an empty name and done equal to total opens the closing merge.
    EXPECT_EQ(events, QStringList({charges,  "A/1 0/3", charges, "2/2", interest, "0/0", merge, "5/5",
                                   "A/2 1/3", charges,  "0/0",   interest, "0/0", merge,    "1/1",
                                   "A/3 2/3", charges,  "0/0",   interest, "0/0", merge,    "1/1",
                                   " 3/3",    merge,    "3/3"}));
    events.clear();
    // A unit id limits the summary to that unit, so the unit count is 1 and the closing merge
    // covers one unit.
    LoadSummary(estate.db(), s, Day(2025, 1, 1), Day(2025, 2, 28), 1, progress);
    EXPECT_EQ(events, QStringList({charges, "A/1 0/1", charges, "2/2", interest, "0/0", merge, "1/1", " 1/1", merge,
                                   "1/1"}));

    // Asked to stop, a run starts no further unit.
    for (const auto &run : {std::function<void()>([&] {
                                LoadUnitNotices(estate.db(), s, Day(2025, 1, 1), Day(2025, 2, 28), std::nullopt, progress);
                            }),
                            std::function<void()>([&] {
                                LoadSummary(estate.db(), s, Day(2025, 1, 1), Day(2025, 2, 28), std::nullopt, progress);
                            }),
                            std::function<void()>([&] {
                                LoadOwnerNotices(estate.db(), s, Day(2025, 1, 1), Day(2025, 2, 28), std::nullopt, progress);
                            })}) {
        unitsStarted = 0;
        stopAfter = 1;
        // With stopAfter at 1, the first unit starts, the next stop query is true and the run
        // throws RunStopped. This holds for all three loaders, and no second unit callback
        // happens.
        EXPECT_THROW(run(), RunStopped);
        EXPECT_EQ(unitsStarted, 1);
    }
}

TEST_F(NoticeFixture, OwnerNoticesWeighTheUnitsByTheOwnersShare)
{
    const QList<OwnerNotice> notices =
        LoadOwnerNotices(estate.db(), settings(), Day(2025, 1, 1), Day(2025, 2, 28), std::nullopt);
    ASSERT_EQ(notices.size(), 5);
    const struct {
        const char *name;
        const char *closing;
        int rows;
        QStringList sentence;
    } expected[] = {
        // Half of 10 000 a month; she paid 15 000 herself.
        {"Nagy Éva", "5000", 5,
         {"Közös költség egyenlege 2025.02.28.-i állapot szerint 5 000 Ft. ", "Köszönjük, hogy időben fizet !"}},
        // The other half; her co-owner's payments are not hers.
        {"Kiss Ödön", "-10000", 3,
         {"Közös költség egyenlege 2025.02.28.-i állapot szerint 10 000 Ft tartozást mutat, ",
          "melyet szíveskedjen lehetőség szerint mihamarabb rendezni."}},
        {"Régi Rita", "0", 1, {"Közös költség egyenlege 2025.02.28.-i állapot szerint 0 Ft. ", "Köszönjük, hogy időben fizet !"}},
        {"Zéró Zoltán", "0", 1, {"Közös költség egyenlege 2025.02.28.-i állapot szerint 0 Ft. ", "Köszönjük, hogy időben fizet !"}},
        {"Tóth Tas", "0", 1, {"Közös költség egyenlege 2025.02.28.-i állapot szerint 0 Ft. ", "Köszönjük, hogy időben fizet !"}},
    };
    NoticeSettings s = Settings();
    s.footnotes = QStringLiteral("Számlaszámunk: @bankszla.");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        const OwnerNotice &n = notices[i];
        EXPECT_EQ(n.owner.name, QString::fromUtf8(expected[i].name));
        // The owner whose share ended in 2024, the zero-share owner and the unit 2 owner with no
        // charges all close at 0. Their only row is the opening row.
        EXPECT_EQ(n.balance.closing(), D(expected[i].closing));
        EXPECT_EQ(n.balance.rows.size(), expected[i].rows);
        EXPECT_EQ(n.balance.rows.first().titleId, kOwnerOpeningTitle);
        const NoticeTexts t = OwnerNoticeTextsOf(n, s);
        EXPECT_EQ(t.sentence, expected[i].sentence);
        // The @-word in the footnotes is dropped from the printed text, leaving only its
        // surrounding text.
        EXPECT_EQ(t.footnotes, "Számlaszámunk: .");
    }
    // For partner 12, row 1 names the unit as partner with a weighted charge of -5000. Row 2 is
    // the February charge on the 10th, the commonExpenseDay.
    const QList<BalanceRow> &kiss = notices[1].balance.rows;
    EXPECT_EQ(kiss[1].partner, "A/1");
    EXPECT_EQ(kiss[1].amount, Decimal(-5000));
    EXPECT_EQ(kiss[2].date, Day(2025, 2, 10));
    // The owners line of an owner notice lists the unit's line with the owner's share in percent.
    EXPECT_EQ(OwnerNoticeTextsOf(notices[0], s).owners, QStringList{"A/1 6720 Szeged Tisza u. 5. 1/1 (50 %)"});

    // A partner id limits the run to that owner, and the balance matches the full run's.
    const QList<OwnerNotice> one = LoadOwnerNotices(estate.db(), settings(), Day(2025, 1, 1), Day(2025, 2, 28), 12);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].balance.closing(), Decimal(-10000));
}
