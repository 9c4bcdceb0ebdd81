/*
 * Tests unit ownership and proxy records: validity checks over dated share rows, question texts,
 * checks on owner entries, and the database operations that add, end, change, reopen and delete
 * owner links and proxies. Seed writes two units, only unit 1 with an ownership value under ratio
 * 2, and three partners. Periods flattens owner links to name, shares and dates. The checks probe
 * the days where the valid links change; owner shares must sum to 100 there, while a proxy day may
 * have none. Adding an owner or a proxy ends earlier open ones on the day before. Owners are read
 * per day, per moment and over all time, then sorted by share.
 */
#include "register/Ownership.h"
#include "register/Proxies.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace ownership;

namespace {

QDate Day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// Unit 1 (ownership value 250 under ratio 2) and unit 2 without a ratio-2 value; three partners.
void Seed(const ScratchEstate &estate)
{
    estate.seedUnits({{1, "A1"}, {2, "A2"}});
    // Gives unit 1 the value 250 under ratio 2; unit 2 has no such row, which decides below
    // whether EndOwner also ends a proxy.
    estate.exec("INSERT INTO albetet_leoszt_arany (albetet_leoszt_arany_albetet_id, albetet_leoszt_arany_leoszt_arany_id, "
                "albetet_leoszt_arany_szam) VALUES (1, 2, 250)");
    estate.seedPartners({{10, "Kiss Anna"}, {11, "Nagy Béla"}, {12, "Tóth Ede"}});
}

// Null dates print as empty, so an open link ends in '..'; links are joined by ' | '.
QString Periods(const QList<OwnerLink> &links)
{
    QStringList texts;
    for (const OwnerLink &l : links)
        texts << QStringLiteral("%1 %2/%3 %4..%5")
                     .arg(l.partnerName, l.ownerShare.toString(), l.payingShare.toString(), l.start.toString(Qt::ISODate),
                          l.end.toString(Qt::ISODate));
    return texts.join(" | ");
}

} // namespace

TEST(OwnershipCheck, ProbesTheDaysWhereTheValidLinksChange)
{
    using R = ConsistencyResult;
    const QDate none;
    // Each row is start, end and share, with a null date as an open side; failedDay stays null
    // unless a probe day broke the sum.
    const struct {
        const char *name;
        QList<ValidityRow> rows;
        R::Outcome outcome;
        QDate failedDay;
    } cases[] = {
        {"empty list", {}, R::Consistent, none},
        {"no dates give no probe", {{none, none, D("50")}}, R::Consistent, none},
        {"50 and 50 from one day", {{Day(2024, 1, 1), none, D("50")}, {Day(2024, 1, 1), none, D("50")}}, R::Consistent, none},
        {"50 and 49.99 fail on the first probe",
         {{Day(2024, 1, 1), none, D("50")}, {Day(2024, 1, 1), none, D("49.99")}},
         R::Inconsistent,
         Day(2024, 1, 1)},
        {"one owner after the other",
         {{none, Day(2024, 12, 31), D("100")}, {Day(2025, 1, 1), none, D("100")}},
         R::Consistent,
         none},
        {"one owner after the other, both dated",
         {{Day(2020, 1, 1), Day(2024, 12, 31), D("100")}, {Day(2025, 1, 1), none, D("100")}},
         R::Consistent,
         none},
        {"a gap of one day fails on that day",
         {{Day(2020, 1, 1), Day(2024, 12, 30), D("100")}, {Day(2025, 1, 1), none, D("100")}},
         R::Inconsistent,
         Day(2024, 12, 31)},
        {"overlap of one day",
         {{Day(2020, 1, 1), Day(2025, 1, 1), D("100")}, {Day(2025, 1, 1), none, D("100")}},
         R::Inconsistent,
         Day(2025, 1, 1)},
        {"start equal to end", {{Day(2024, 5, 1), Day(2024, 5, 1), D("100")}}, R::StartNotBeforeEnd, none},
        {"start after end", {{Day(2024, 5, 2), Day(2024, 5, 1), D("100")}}, R::StartNotBeforeEnd, none},
    };
    // In the gap case the first row ends 2024-12-30 and the next starts 2025-01-01, so on
    // 2024-12-31 nothing is valid and the sum is 0, not 100. In the overlap case both rows hold on
    // 2025-01-01 and sum to 200. A start not before its end is reported without a failed day.
    for (const auto &c : cases) {
        // false asks for the owner rules; the call with true below uses the proxy rules, under
        // which a day without rows passes.
        const ConsistencyResult result = CheckValidity(c.rows, false);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.failedDay, c.failedDay) << c.name;
    }
}

TEST(OwnershipCheck, ProxiesAllowDaysWithoutAProxyButNotTwo)
{
    const QDate none;
    // Every proxy has share 100, so only the dates differ.
    const auto proxy = [](QDate start, QDate end) { return proxies::Proxy{0, 0, {}, D("100"), start, end}; };
    // In a row, the first ended the day before the second starts.
    EXPECT_EQ(proxies::CheckProxies({proxy(Day(2020, 1, 1), Day(2022, 5, 31)), proxy(Day(2022, 6, 1), none)}).outcome,
              ConsistencyResult::Consistent);
    // Only in the middle of the history: the days around it sum to 0.
    EXPECT_EQ(proxies::CheckProxies({proxy(Day(2022, 1, 1), Day(2022, 12, 31))}).outcome, ConsistencyResult::Consistent);
    // The two proxies overlap from 2022-06-01 to 2022-06-10; the expected failed day is
    // 2022-06-10, the first proxy's end.
    const ConsistencyResult overlap =
        proxies::CheckProxies({proxy(Day(2020, 1, 1), Day(2022, 6, 10)), proxy(Day(2022, 6, 1), none)});
    EXPECT_EQ(overlap.outcome, ConsistencyResult::Inconsistent);
    EXPECT_EQ(overlap.failedDay, Day(2022, 6, 10));
    // A gap between owners is not a gap for proxies, but 50 per cent never passes either check.
    EXPECT_EQ(CheckValidity({{Day(2022, 1, 1), none, D("50")}}, true).outcome, ConsistencyResult::Inconsistent);
}

TEST(OwnershipCheck, QuestionsCarryTheDayInTheProgramsFormatOnAnEnglishDesktop)
{
    // Written the same under any desktop locale (Debian's default is C) and any default locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The day is written as yyyy.MM.dd. with a trailing dot, not in the English default format.
    EXPECT_EQ(OwnersInconsistentQuestion(Day(2025, 1, 1)),
              "A tulajdonviszonyok nem konzisztensek az alábbi dátumra: 2025.01.01. , biztos hogy ki a akar lépni!");
    EXPECT_EQ(ProxiesInconsistentQuestion(Day(2024, 12, 31)),
              "A  meghatalmazotti viszonyok nem konzisztensek az alábbi dátumra: 2024.12.31. , biztos hogy ki a akar lépni!");
    QLocale::setDefault(before);
}

TEST(OwnerEntries, StatusChecksAndClosingQuestion)
{
    // The status follows which shares are non-zero; with both zero it falls back to owner and
    // payer.
    EXPECT_EQ(StatusFromShares(D("50"), D("50")), OwnerStatus::OwnerAndPayer);
    EXPECT_EQ(StatusFromShares(D("50"), D("0")), OwnerStatus::OwnerOnly);
    EXPECT_EQ(StatusFromShares(D("0"), D("50")), OwnerStatus::PayerOnly);
    EXPECT_EQ(StatusFromShares(D("0"), D("0")), OwnerStatus::OwnerAndPayer);

    // Every problem is listed, in order: no partner (id 0), then the zero owner share, then the
    // zero paying share.
    EXPECT_EQ(CheckOwnerEntry({0, OwnerStatus::OwnerAndPayer, D("0"), D("0"), {}}),
              QStringList({kChoosePartner, kFillOwnerShare, kFillPayingShare}));
    // Only the shares the status shows are required: a payer only needs a paying share, an owner
    // only an owner share.
    EXPECT_EQ(CheckOwnerEntry({10, OwnerStatus::PayerOnly, D("0"), D("0"), {}}), QStringList({kFillPayingShare}));
    EXPECT_EQ(CheckOwnerEntry({10, OwnerStatus::OwnerOnly, D("0"), D("0"), {}}), QStringList({kFillOwnerShare}));
    // 0.01 is enough as an owner share.
    EXPECT_TRUE(CheckOwnerEntry({10, OwnerStatus::OwnerAndPayer, D("0.01"), D("100"), {}}).isEmpty());

    // 0 as the first argument gives false, and a payer only gives false even with 3.
    EXPECT_FALSE(AsksToClosePrevious(0, OwnerStatus::OwnerAndPayer));
    EXPECT_TRUE(AsksToClosePrevious(1, OwnerStatus::OwnerOnly));
    EXPECT_FALSE(AsksToClosePrevious(3, OwnerStatus::PayerOnly));
}

TEST(OwnerLinks, AddingClosesThePreviousOwnersAndWritesHiddenSharesAsZero)
{
    ScratchEstate estate;
    Seed(estate);
    AddOwner(estate.db(), 1, {10, OwnerStatus::OwnerAndPayer, D("100"), D("100"), Day(2023, 1, 1)}, false);
    // A link without a start is not ended; one ended before the new start neither.
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                "partner_albetet_tulajhanyad, partner_albetet_ervkezd, partner_albetet_ervvege) VALUES "
                "(12, 1, 0, NULL, NULL), (12, 1, 0, '2022-01-01', '2022-12-31')");
    // Hidden shares are written 0 whatever the field held.
    AddOwner(estate.db(), 1, {11, OwnerStatus::OwnerOnly, D("100"), D("40"), Day(2024, 7, 1)}, true);
    // Kiss Anna's open link ends 2024-06-30, the day before Nagy Béla's start on 2024-07-01, while
    // both Tóth Ede links keep their dates. Nagy Béla is owner only, so his paying share 40 is
    // stored as 0. Undated links are listed first, then links by start.
    EXPECT_EQ(Periods(ListOwners(estate.db(), 1)),
              "Tóth Ede 0/0 .. | Tóth Ede 0/0 2022-01-01..2022-12-31 | Kiss Anna 100/100 2023-01-01..2024-06-30 | "
              "Nagy Béla 100/0 2024-07-01..");

    // A payer only does not close anybody.
    AddOwner(estate.db(), 1, {10, OwnerStatus::PayerOnly, D("30"), D("25.5"), Day(2025, 1, 1)}, false);
    const QList<OwnerLink> links = ListOwners(estate.db(), 1);
    // Kiss Anna's payer-only link stores owner share 0 instead of 30, and Nagy Béla's link stays
    // open.
    EXPECT_EQ(Periods({links.at(3), links.at(4)}), "Nagy Béla 100/0 2024-07-01.. | Kiss Anna 0/25.5 2025-01-01..");

    // Link 4 becomes owner and payer with both shares and a new start on 2025-02-01.
    UpdateOwner(estate.db(), links.at(4).id, 1, {10, OwnerStatus::OwnerAndPayer, D("12.34"), D("56.78"), Day(2025, 2, 1)});
    // Reopening clears Kiss Anna's 2024-06-30 end.
    ReopenOwner(estate.db(), links.at(2).id);
    // Link 0 is the undated Tóth Ede row, so his dated link becomes the first one listed.
    DeleteOwner(estate.db(), links.at(0).id);
    EXPECT_EQ(Periods(ListOwners(estate.db(), 1)),
              "Tóth Ede 0/0 2022-01-01..2022-12-31 | Kiss Anna 100/100 2023-01-01.. | Nagy Béla 100/0 2024-07-01.. | "
              "Kiss Anna 12.34/56.78 2025-02-01..");
}

TEST(OwnerLinks, EndingALinkEndsTheProxyOfTheDayOnlyWithAnOwnershipValue)
{
    ScratchEstate estate;
    Seed(estate);
    // Both units get the same owner and proxy; only unit 1 has an ownership value under ratio 2.
    for (qint64 unit : {1, 2}) {
        const qint64 link = AddOwner(estate.db(), unit, {10, OwnerStatus::OwnerAndPayer, D("100"), D("100"), Day(2020, 1, 1)}, false);
        proxies::AddProxy(estate.db(), unit, 12, Day(2020, 1, 1));
        // EndOwner returns an info text only when it has also ended a proxy.
        const std::optional<QString> info = EndOwner(estate.db(), unit, link, Day(2024, 3, 31));
        EXPECT_EQ(ListOwners(estate.db(), unit).at(0).end, Day(2024, 3, 31));
        const QList<proxies::Proxy> list = proxies::ListProxies(estate.db(), unit);
        // Only unit 1's proxy ends on the same day, and the info names the proxy partner.
        if (unit == 1) {
            EXPECT_EQ(info, ProxyEndedInfo("Tóth Ede"));
            EXPECT_EQ(info, QString("A meghatalmazott (Tóth Ede) érvénnyesége is lezárul a megadott dátumon."));
            EXPECT_EQ(list.at(0).end, Day(2024, 3, 31));
        } else {
            EXPECT_EQ(info, std::nullopt);
            EXPECT_TRUE(list.at(0).end.isNull());
        }
    }
}

TEST(ProxyRows, AddingEndsThePreviousProxyAndWritesAFullShare)
{
    ScratchEstate estate;
    Seed(estate);
    // Without earlier proxies the closing update has no effect.
    const qint64 first = proxies::AddProxy(estate.db(), 1, 10, Day(2023, 1, 1));
    // The second proxy on unit 1 ends the first on 2024-05-31, the day before its 2024-06-01
    // start.
    proxies::AddProxy(estate.db(), 1, 11, Day(2024, 6, 1));
    // The proxy on unit 2 does not touch those of unit 1 and stays open.
    proxies::AddProxy(estate.db(), 2, 12, Day(2024, 1, 1));
    QList<proxies::Proxy> list = proxies::ListProxies(estate.db(), 1);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).id, first);
    EXPECT_EQ(list.at(0).end, Day(2024, 5, 31));
    // Proxies are written with share 100.
    EXPECT_EQ(list.at(1).share, D("100"));
    EXPECT_TRUE(list.at(1).end.isNull());
    EXPECT_EQ(proxies::CheckProxies(list).outcome, ConsistencyResult::Consistent);
    EXPECT_TRUE(proxies::ListProxies(estate.db(), 2).at(0).end.isNull());

    // Moving the start back to 2024-05-01 makes it overlap the first proxy, which ends 2024-05-31,
    // so the check fails on that end day.
    proxies::UpdateProxy(estate.db(), list.at(1).id, 1, 12, Day(2024, 5, 1));
    proxies::EndProxy(estate.db(), list.at(1).id, Day(2024, 12, 31));
    list = proxies::ListProxies(estate.db(), 1);
    EXPECT_EQ(list.at(1).partnerName, "Tóth Ede");
    EXPECT_EQ(list.at(1).end, Day(2024, 12, 31));
    EXPECT_EQ(proxies::CheckProxies(list).failedDay, Day(2024, 5, 31));
    // After the reopen, deleting the first proxy leaves the second as the only one, with no end.
    proxies::ReopenProxy(estate.db(), list.at(1).id);
    proxies::DeleteProxy(estate.db(), first);
    list = proxies::ListProxies(estate.db(), 1);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list.at(0).end.isNull());
}

TEST(Ownership, UnitOfAPartnerOnADay)
{
    ScratchEstate estate;
    Seed(estate);
    // Unit 3 is marked deleted, so partner 12's only link there never counts.
    estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_torolve) VALUES (3, 'A3', '2024-01-01')");
    // Partner 10 moves from unit 2 to unit 1 on 2024-01-01, and partner 11 holds unit 2 with no
    // end.
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad, "
                "partner_albetet_ervkezd, partner_albetet_ervvege) VALUES (12, 3, 100, '2020-01-01', NULL), "
                "(10, 2, 100, '2020-01-01', '2023-12-31'), (10, 1, 100, '2024-01-01', NULL), (11, 2, 100, '2020-01-01', NULL)");
    const struct {
        qint64 partner;
        QDate day;
        qint64 unit; // 0: none
    } cases[] = {
        {10, Day(2019, 12, 31), 0}, // before every link
        {10, Day(2023, 12, 31), 2}, // the last day of a link
        {10, Day(2024, 1, 1), 1},   // the first day of the next one
        {11, Day(2030, 1, 1), 2},   // an open end
        {12, Day(2024, 1, 1), 0},   // linked to a deleted unit only
    };
    for (const auto &c : cases) {
        const std::optional<OwnedUnit> unit = UnitOfPartnerOn(estate.db(), c.partner, c.day);
        // A missing unit compares as id 0; a unit that is found must also carry the seeded name A
        // plus its id.
        EXPECT_EQ(unit ? unit->id : 0, c.unit) << c.partner << " " << c.day.toString(Qt::ISODate).toStdString();
        if (unit) {
            EXPECT_EQ(unit->name, QStringLiteral("A%1").arg(c.unit));
        }
    }
}

TEST(Ownership, OwnersOfTheUnitsOnADay)
{
    ScratchEstate estate;
    Seed(estate);
    estate.seedUnits({{3, "A3"}});
    estate.seedPartners({{13, "Aba Ádám"}});
    // Unit 1: a link ending on the day, one starting on it, one without dates, one deleted and
    // one of a partner whose row is gone; unit 2: two links of one partner and one of another;
    // unit 3: only a link that ended before the day.
    estate.exec("INSERT INTO partner_albetet (id, partner_albetet_partner_id, partner_albetet_albetet_id, "
                "partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, partner_albetet_ervkezd, "
                "partner_albetet_ervvege, partner_albetet_torolve) VALUES "
                "(1, 10, 1, 50, 50, '2020-01-01', '2024-06-30', NULL), "
                "(2, 11, 1, 25.5, 0, '2024-06-30', NULL, NULL), "
                "(3, 12, 1, 24.5, 100, NULL, NULL, NULL), "
                "(4, 13, 1, 100, 100, NULL, NULL, '2024-01-01'), "
                "(5, 99, 1, 0, 0, NULL, NULL, NULL), "
                "(6, 12, 2, 30, 30, '2024-01-01', NULL, NULL), "
                "(7, 13, 2, 40, 40, NULL, '2024-06-30', NULL), "
                "(8, 12, 2, 30, 30, '2024-06-30', '2024-06-30', NULL), "
                "(9, 10, 3, 100, 100, '2020-01-01', '2024-06-29', NULL)");
    // Prints unit:link partner owner/paying, with '-' where the partner row is missing.
    auto text = [](const QList<UnitOwner> &owners) {
        QStringList texts;
        for (const UnitOwner &o : owners)
            texts << QStringLiteral("%1:%2 %3 %4/%5")
                         .arg(o.unitId)
                         .arg(o.linkId)
                         .arg(o.partnerFound ? o.partnerName : QStringLiteral("-"), o.ownerShare.toString(),
                              o.payingShare.toString());
        return texts.join(" | ");
    };
    // On 2024-06-30, link 1 runs on its end day, link 2 on its start day, and link 8 on the one
    // day it has. Link 4 is deleted and link 9 ended the day before. Links are ordered by unit and
    // then by name, with the missing partner first.
    const struct {
        const char *name;
        QList<UnitOwner> owners;
        const char *expected;
    } cases[] = {
        {"on the day: by unit, then by name",
         OwnersOn(estate.db(), Day(2024, 6, 30)),
         "1:5 - 0/0 | 1:1 Kiss Anna 50/50 | 1:2 Nagy Béla 25.5/0 | 1:3 Tóth Ede 24.5/100 | "
         "2:7 Aba Ádám 40/40 | 2:6 Tóth Ede 30/30 | 2:8 Tóth Ede 30/30"},
        {"the day after",
         OwnersOn(estate.db(), Day(2024, 7, 1)),
         "1:5 - 0/0 | 1:2 Nagy Béla 25.5/0 | 1:3 Tóth Ede 24.5/100 | 2:6 Tóth Ede 30/30"},
        {"at noon a link ending that day runs no more; one starting that day does",
         OwnersAt(estate.db(), QDateTime(Day(2024, 6, 30), QTime(12, 0))),
         "1:5 - 0/0 | 1:2 Nagy Béla 25.5/0 | 1:3 Tóth Ede 24.5/100 | 2:6 Tóth Ede 30/30"},
        {"every day",
         AllOwners(estate.db()),
         "1:5 - 0/0 | 1:1 Kiss Anna 50/50 | 1:2 Nagy Béla 25.5/0 | 1:3 Tóth Ede 24.5/100 | "
         "2:7 Aba Ádám 40/40 | 2:6 Tóth Ede 30/30 | 2:8 Tóth Ede 30/30 | 3:9 Kiss Anna 100/100"},
    };
    // On 2024-07-01 links 1, 7 and 8 have ended. At noon on 2024-06-30 the links ending that day
    // are already out while link 2, which starts that day, runs. The all-time list adds link 9 but
    // still leaves out deleted link 4.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(c.owners), c.expected);
    }

    // What is read in one pass is judged the same way in memory.
    for (const UnitOwner &owner : AllOwners(estate.db())) {
        SCOPED_TRACE(owner.linkId);
        for (const QDate &day : {Day(2024, 6, 29), Day(2024, 6, 30), Day(2024, 7, 1)}) {
            bool listed = false;
            for (const UnitOwner &on : OwnersOn(estate.db(), day))
                listed = listed || on.linkId == owner.linkId;
            EXPECT_EQ(RunsOn(owner, day), listed) << day.toString(Qt::ISODate).toStdString();
        }
    }

    QList<UnitOwner> sorted = OwnersOn(estate.db(), Day(2024, 6, 30));
    // Sorting by owner share works within each unit and keeps the units in order; links 6 and 8
    // have equal shares of 30 and keep their order under both directions.
    SortByShare(sorted, ShareOrder::LargestFirst);
    EXPECT_EQ(text(sorted), "1:1 Kiss Anna 50/50 | 1:2 Nagy Béla 25.5/0 | 1:3 Tóth Ede 24.5/100 | 1:5 - 0/0 | "
                            "2:7 Aba Ádám 40/40 | 2:6 Tóth Ede 30/30 | 2:8 Tóth Ede 30/30");
    SortByShare(sorted, ShareOrder::SmallestFirst);
    EXPECT_EQ(text(sorted), "1:5 - 0/0 | 1:3 Tóth Ede 24.5/100 | 1:2 Nagy Béla 25.5/0 | 1:1 Kiss Anna 50/50 | "
                            "2:6 Tóth Ede 30/30 | 2:8 Tóth Ede 30/30 | 2:7 Aba Ádám 40/40");
}
