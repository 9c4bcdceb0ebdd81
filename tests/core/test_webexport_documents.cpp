/*
 * Checks the JSON documents that the web export builds for one condominium by queuing them on an
 * exporter that never sends and reading its buffer back. The fixture opens a data module on a
 * scratch estate and sets estate id 100001 and installation id 4242. It also replaces the sender
 * with one that throws, so any attempt to send fails. lines() resets the queue, runs one builder
 * and splits the buffer into lines. items() also checks the document's name and frame and strips
 * the commas between items, which leaves one JSON object per entry for exact comparison.
 */
#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "core/db/DatabaseSetup.h"
#include "core/platform/ProgramValues.h"
#include "core/webexport/HttpsPost.h"
#include "core/webexport/WebExport.h"
#include "core/webexport/WebExportBalanceDocuments.h"
#include "core/webexport/WebExportDocuments.h"
#include "core/webexport/WebExportJson.h"
#include "core/webexport/WebExporter.h"
#include "core/webexport/WebExportRuns.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/TestFiles.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>

#include <functional>
#include <utility>

namespace {

// The first line of every queued document: the profile with the installation id set in SetUp and
// the estate clock's time in "yyyy.MM.dd. hh:mm:ss" form.
const QString kHead = "{\"profil\":{\"email\":\"\",\"password\":\"\",\"omnar_id\":\"4242\","
                      "\"timestamp\":\"2026.01.15. 10:00:00\"},";

// A small condominium (identifier 100001) open in a data module whose exporter queues
// without sending (packet mode 2 keeps every document as it was built).
class WebExportDocuments : public ::testing::Test {
protected:
    ScratchEstate estate; // its clock stands at 2026-01-15 10:00
    TestWorkDir work{estate.scratch()};
    std::unique_ptr<TdmPartner> dm;

    void SetUp() override
    {
        dm = work.dataModuleOn(estate.name());
        dm->currentEstate.id = 100001;
        dm->InstallationId = 4242;
        dm->StartupDateText = "2026.01.15.";
        dm->webExport.packetMode = 2;
        dm->params.karvoServerName = kTestWebAddress;
        BeginWebExport(*dm, BoxConversation());
        // The sender is set after BeginWebExport and throws WebExportError on any call, so no test
        // reaches the network, and a builder that tried to send would surface as that error.
        dm->WebExporter->post = [](const QString &, const QByteArray &) -> QString {
            throw WebExportError("nothing is sent here");
        };
    }

    // The documents' target, telling through the boxes.
    ExportTarget target() { return ExportTargetOf(*dm, BoxConversation()); }

    // The lines of the one document that build queues.
    QStringList lines(const std::function<void(const ExportTarget &)> &build)
    {
        dm->WebExporter->Reset();
        build(target());
        EXPECT_EQ(dm->WebExporter->DocumentCount(), 1);
        // Lines end in CRLF, so splitting "a\r\nb\r\n" gives "a", "b" and an empty last piece,
        // which removeLast drops.
        QStringList result = dm->WebExporter->Buffer().split("\r\n");
        result.removeLast();
        return result;
    }

    // Its items without the separating commas, after checking the document's frame.
    QStringList items(const std::function<void(const ExportTarget &)> &build, const QString &name, const QString &array)
    {
        const QStringList all = lines(build);
        // Document names are listed each followed by one space, so a single document reads as its
        // name plus a space.
        EXPECT_EQ(dm->WebExporter->DocumentNames(), name + " ");
        EXPECT_GE(all.size(), 4);
        if (all.size() < 4)
            return {};
        EXPECT_EQ(all.first(), kHead);
        EXPECT_EQ(all[1], "\"" + array + "\": [");
        EXPECT_EQ(all.last(), "]}");
        QStringList result = all.mid(2, all.size() - 3);
        // A document without items still has one empty line inside its array, and that counts as
        // no items.
        if (result == QStringList{""})
            return {};
        // Every item but the last must end in the comma that separates it from the next; chopping
        // the comma leaves the bare JSON object.
        for (qsizetype i = 0; i + 1 < result.size(); ++i) {
            EXPECT_TRUE(result[i].endsWith(',')) << result[i].toStdString();
            result[i].chop(1);
        }
        return result;
    }
};

// Returns the exception's message, or "(no error)" when the action finishes, so tests can compare
// the exact text a failure would show.
QString Error(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return "(no error)";
}

} // namespace

TEST_F(WebExportDocuments, EmptyDocumentHasAnEmptyArray)
{
    // With no resolutions the array holds a single empty line, and the document name ends in the
    // estate id.
    EXPECT_EQ(lines(ExportHatarozatDocument), QStringList({kHead, "\"hatarozat\": [", "", "]}"}));
    EXPECT_EQ(dm->WebExporter->DocumentNames(), "exp_hat_100001 ");
}

TEST_F(WebExportDocuments, LedgerTitles)
{
    // The title gets quotes and a CRLF so the test can see each escaped once in "nev". The fee
    // date comes out in "yyyy.MM.dd." form and the NULL second fee comes out as an empty string.
    estate.exec("UPDATE jogcim SET jogcim_nev = ?, jogcim_csekkdij_datum = '2015-06-01 00:00:00', "
                "jogcim_csekkdij_1 = 120, jogcim_csekkdij_2 = NULL, jogcim_csekkdij_nev = 'Csekk \"díj\"' "
                "WHERE jogcim_id = 4",
                {QString("Közös \"kk\"\r\nutalás")});
    estate.exec("UPDATE jogcim SET jogcim_torolve = NOW() WHERE jogcim_id = 2");
    const QStringList got = items(ExportJogcimDocument, "exp_jogcim_100001", "jogcim");
    EXPECT_EQ(got.size(), db::Scalar(estate.db(), "SELECT COUNT(*) FROM jogcim").toInt()); // deleted ones too
    ASSERT_GE(got.size(), 10);
    EXPECT_EQ(got[0], R"({"haz_id": "100001", "jogcim_id": "1", "szint": "0", "eszint": "0", "sorrend": "1", "nev": "Bevételek"})");
    EXPECT_EQ(got[3], R"({"haz_id": "100001", "jogcim_id": "4", "szint": "2", "eszint": "3", "sorrend": "1", )"
                      R"("nev": "Közös \"kk\"\r\nutalás", "csekkdij_datum": "2015.06.01.", "csekkdij_1": "120", )"
                      R"("csekkdij_2": "", "csekkdij_nev": "Csekk \"díj\""})");
    // A fee name without a fee date is not sent.
    EXPECT_EQ(got[9], R"({"haz_id": "100001", "jogcim_id": "11", "szint": "2", "eszint": "3", "sorrend": "2", )"
                      R"("nev": "Közös költség befiz. bankban"})");
}

TEST_F(WebExportDocuments, MoneyAccountsWithTheirBalanceAtTheStartOf2014)
{
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_nyito = 25000000.50, penzeszkoz_szla = '11111111-22222222', "
                "penzeszkoz_azonosito = 'X\"1' WHERE penzeszkoz_id = 1");
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_nev = 'LTP \"A\"' WHERE penzeszkoz_id = 3");
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_storno) VALUES "
                "(1, 1, NULL), (2, 1, '2015-01-01 00:00:00'), (3, 3, NULL)");
    // Account 1's opening is 25000000.50 plus 200.25 minus 50.10 (multiplier -1), giving
    // 25000150.65. Its item on the cutoff day, its undated item and the 500 under cancelled header
    // 2 are left out. Account 3 goes from 0 to -0.01.
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo) VALUES "
                "(1, '2013-05-01', 200.25, 1), (1, '2013-12-31', 50.10, -1), (1, '2014-01-01', 999, 1), "
                "(2, '2013-02-01', 500, 1), (3, '2010-01-01', 0.01, -1), (1, NULL, 7, 1)");
    const QStringList got = items([](const ExportTarget &t) { ExportPenzeszkozDocument(t); }, "exp_pe_100001", "penzeszkoz");
    // The export run builds it out of the items it reads once for several documents.
    EXPECT_EQ(items([](const ExportTarget &t) { ExportPenzeszkozDocument(t, ReadMoneyItems(t.estate)); },
                    "exp_pe_100001", "penzeszkoz"),
              got);
    ASSERT_EQ(got.size(), 8);
    EXPECT_EQ(got[0], R"({"haz_id": "100001", "penzeszkoz_id": "1", "penzeszkoz_nev": "Üzemeltetési számla", )"
                      R"("penzeszkoz_szla": "11111111-22222222", "penzeszkoz_azonosito": "X\"1", "penzeszkoz_nyito": "25000150.65"})");
    // Account 2 has no items, so its opening stays "0", and an unset bank account comes out as an
    // empty string.
    EXPECT_EQ(got[1], R"({"haz_id": "100001", "penzeszkoz_id": "2", "penzeszkoz_nev": "Pénztár", )"
                      R"("penzeszkoz_szla": "", "penzeszkoz_azonosito": "2", "penzeszkoz_nyito": "0"})");
    // The name is escaped twice: the service receives the quotes with their backslashes.
    EXPECT_EQ(got[2], R"({"haz_id": "100001", "penzeszkoz_id": "3", "penzeszkoz_nev": "LTP \\\"A\\\"", )"
                      R"("penzeszkoz_szla": "", "penzeszkoz_azonosito": "3", "penzeszkoz_nyito": "-0.01"})");
}

TEST_F(WebExportDocuments, MoneyMovementItems)
{
    // The partner name has 36 characters and is cut to its first 30 ("...és Társ"), counted before
    // the quotes are escaped. The 31-character bank account below loses its last digit the same
    // way.
    estate.seedPartners({{3, "Kovács \"Kati\" Erzsébet és Társa Kft."}});
    estate.seedUnits({{1, "A/1"}});
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_bsz, pforgfej_ebsz, pforgfej_storno) "
                "VALUES (1, 1, 'B-1', 'E\"1', NULL), (2, 2, 'P-1', NULL, NULL), (3, 1, 'S-1', NULL, NOW())");
    // Five of these items are dropped: the one before the cutoff, the one after the clock's day,
    // the undated one, the cancelled item and the item under cancelled header 3. The item on the
    // clock's day itself is kept.
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_partner_id, pforgtet_albetet_id, "
                "pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgtet_bankszla, pforgtet_megjegyzes, pforgtet_storno) VALUES "
                "(1, 4, 3, 1, '2013-12-31', 1, 1, NULL, NULL, NULL), "
                "(2, 4, NULL, 1, '2020-03-01', 0.05, 1, NULL, NULL, NULL), "
                "(1, NULL, NULL, NULL, '2026-01-15', 100, -1, NULL, NULL, NULL), "
                "(1, 4, 3, 1, '2014-01-01', 12500.50, 1, '11111111-22222222-33333333-4444', ?, NULL), "
                "(1, 4, 3, 1, '2026-01-16', 1, 1, NULL, NULL, NULL), "
                "(1, 4, 3, 1, '2015-01-01', 1, 1, NULL, NULL, NOW()), "
                "(3, 4, 3, 1, '2015-01-01', 1, 1, NULL, NULL, NULL), "
                "(1, 4, 3, 1, NULL, 1, 1, NULL, NULL, NULL)",
                {QString("első\r\nsor")});
    const QStringList got = items([](const ExportTarget &t) { ExportNaploDocument(t); }, "exp_naplo_100001", "naplo");
    // The export run builds it out of the items it reads once for several documents.
    EXPECT_EQ(items([](const ExportTarget &t) { ExportNaploDocument(t, ReadMoneyItems(t.estate)); },
                    "exp_naplo_100001", "naplo"),
              got);
    // Items are ordered by money account and then date, so account 2's item comes last though
    // inserted second; "id" counts the written items from 0.
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0], R"({"id": "0", "haz_id": "100001", "albetet_id": "1", "jogcim_id": "4", "date": "2014.01.01.", )"
                      R"("osszeg": "12500.5", "szorzo": "1", "penzeszkoz_id": "1", "bsz": "B-1", "ebsz": "E\"1", )"
                      R"("partner_nev": "Kovács \"Kati\" Erzsébet és Társ", "datetime": "2014.01.01.", )"
                      R"("bszsz": "11111111-22222222-33333333-444", "alb": "A/1", "megj": "első\r\nsor"})");
    // An item without title, unit and partner writes "NULL", "-1" and "" for them, a different
    // placeholder for each.
    EXPECT_EQ(got[1], R"({"id": "1", "haz_id": "100001", "albetet_id": "-1", "jogcim_id": "NULL", "date": "2026.01.15.", )"
                      R"("osszeg": "100", "szorzo": "-1", "penzeszkoz_id": "1", "bsz": "B-1", "ebsz": "E\"1", )"
                      R"("partner_nev": "", "datetime": "2026.01.15.", "bszsz": "", "alb": "", "megj": ""})");
    EXPECT_TRUE(got[2].startsWith(R"({"id": "2", "haz_id": "100001", "albetet_id": "1", "jogcim_id": "4", )"
                                  R"("date": "2020.03.01.", "osszeg": "0.05", "szorzo": "1", "penzeszkoz_id": "2", )"))
        << got[2].toStdString();

    // An item without a money account stops the document.
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id) VALUES (4, NULL)");
    // Header 4 has no money account and its item falls within the kept dates, so the whole journal
    // fails with this error and nothing is queued.
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg) VALUES (4, '2019-01-01', 5)");
    dm->WebExporter->Reset();
    EXPECT_EQ(Error([&] { ExportNaploDocument(target()); }), "Belső hiba: 89005!");
    EXPECT_EQ(dm->WebExporter->DocumentCount(), 0);
}

// A journal long enough to be written in runs side by side: its items are numbered in their
// order (money account, date) with no gap, and none is lost or doubled.
TEST_F(WebExportDocuments, ALongJournalIsWrittenInItsOrder)
{
    // Four headers, the last one cancelled; the generated items are spread over them by seq % 4.
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_bsz, pforgfej_storno) VALUES "
                "(1, 2, 'B-1', NULL), (2, 1, 'P-1', NULL), (3, 3, 'K-1', NULL), (4, 1, 'S-1', NOW())");
    // Dates spread over the years out of their ids' order; some items cancelled.
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, "
                "pforgtet_storno) SELECT 1 + seq % 4, '2014-01-01' + INTERVAL (seq * 7919 % 4300) DAY, seq / 100, "
                "IF(seq % 2 = 0, 1, -1), IF(seq % 13 = 0, NOW(), NULL) FROM seq_1_to_9000");
    // The expected count applies the document's own filters: live item, live header, and a date no
    // later than the clock's day.
    const qint64 expected =
        db::Scalar(estate.db(), "SELECT COUNT(*) FROM pforgtet JOIN pforgfej ON pforgfej_id = pforgtet_pforgfej_id "
                                "WHERE pforgtet_storno IS NULL AND pforgfej_storno IS NULL AND pforgtet_datum <= '2026-01-15'")
            .toLongLong();
    // The lower bound makes sure the filters left enough items for the journal to count as long.
    ASSERT_GT(expected, 6000);

    const QStringList got = items([](const ExportTarget &t) { ExportNaploDocument(t, ReadMoneyItems(t.estate)); },
                                  "exp_naplo_100001", "naplo");
    ASSERT_EQ(got.size(), expected);
    static const QRegularExpression fields(
        R"re(^\{"id": "(\d+)", .*"date": "(\d{4}\.\d\d\.\d\d\.)", .*"penzeszkoz_id": "(\d+)", )re");
    // Dates match "yyyy.MM.dd.", which is fixed width with the year first, so comparing them as
    // text orders them by time. The pair compares the account id first and the date second.
    std::pair<int, QString> previous{0, QString()};
    for (qsizetype i = 0; i < got.size(); ++i) {
        const QRegularExpressionMatch match = fields.match(got[i]);
        ASSERT_TRUE(match.hasMatch()) << got[i].toStdString();
        // Each id must equal its position, so ids run from 0 with no gap and no repeat.
        ASSERT_EQ(match.captured(1).toLongLong(), i);
        const std::pair<int, QString> key{match.captured(3).toInt(), match.captured(2)};
        ASSERT_LE(previous, key) << "item " << i;
        previous = key;
    }
    // Items of one account and day follow their ids, whatever order the items come in (the
    // table's own order is not promised): about half of them share an account and a day.
    QList<MoneyItem> reversed = ReadMoneyItems(estate.db());
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(items([&reversed](const ExportTarget &t) { ExportNaploDocument(t, reversed); }, "exp_naplo_100001",
                    "naplo"),
              got);
}

TEST_F(WebExportDocuments, Resolutions)
{
    // Text fields are written as SQL literals inside the JSON strings: they are wrapped in single
    // quotes with inner ones doubled ("O''Neil"). A missing text is "''" or "NULL" depending on
    // the field, and numbers stand bare.
    estate.exec("INSERT INTO hatarozat (hatarozat_nev, hatarozat_erv_kezd, hatarozat_szoveg, hatarozat_torolve, "
                "kozgyules_idopontja, hatarozat_szama, jelenlevok, jelenlevok_igen, jelenlevok_nem, "
                "jelenlevok_tartozkodott, vegrehajtas) VALUES "
                "(?, '2015-06-01', ?, NULL, '2015-05-20', '12/2015', 65, 60, 5, NULL, 'Azonnal'), "
                "('Tervek', NULL, NULL, NULL, '2014-01-10', NULL, NULL, NULL, NULL, NULL, NULL), "
                "('Törölt', NULL, NULL, NOW(), '2013-01-10', NULL, NULL, NULL, NULL, NULL, NULL)",
                {QString("O'Neil \"javaslata\""), QString("Első\r\nmásodik")});
    // The deleted resolution is left out; the one with the earlier meeting comes first though it
    // was inserted second.
    const QStringList got = items(ExportHatarozatDocument, "exp_hat_100001", "hatarozat");
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], R"({"haz_id": "100001", "nev": "'Tervek'", "erv_kezd": "NULL", "kozgyules": "2014.01.10.", )"
                      R"("szam": "NULL", "vegrehajtas": "''", "szoveg": "''", "jelenlevok": "NULL", )"
                      R"("jelenlevok_igen": "NULL", "jelenlevok_nem": "NULL", "jelenlevok_tart": "NULL"})");
    EXPECT_EQ(got[1], R"({"haz_id": "100001", "nev": "'O''Neil \"javaslata\"'", "erv_kezd": "2015.06.01.", )"
                      R"("kozgyules": "2015.05.20.", "szam": "'12/2015'", "vegrehajtas": "'Azonnal'", )"
                      R"("szoveg": "'Első\r\nmásodik'", "jelenlevok": "65", "jelenlevok_igen": "60", )"
                      R"("jelenlevok_nem": "5", "jelenlevok_tart": "NULL"})");
}

TEST_F(WebExportDocuments, StandingProxies)
{
    // Partner 3's name loses its double quotes in mh_nev, and its three address parts are joined
    // with spaces. Partner 4 has none of them, so its address, phone and email are empty.
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_kod, partner_email) VALUES "
                "(3, 'Nagy \"Béla\"', '+36 1 234', 'b@example.org'), (4, 'Kiss Anna', NULL, NULL)");
    estate.exec("INSERT INTO partner_cimek (partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, "
                "partner_cimek_cim) VALUES (3, '1011', 'Budapest', 'Fő u. 1.')");
    // The third proxy is deleted and left out. A missing validity date is "NULL", and mh_tel is
    // written twice with the same phone.
    estate.exec("INSERT INTO meghatalmazott (meghatalmazott_partner_id, meghatalmazott_albetet_id, meghatalmazott_torolve, "
                "meghatalmazott_ervkezd, meghatalmazott_ervvege) VALUES "
                "(3, 2, NULL, '2020-01-01', NULL), (4, 1, NULL, NULL, '2025-12-31'), (4, 3, NOW(), NULL, NULL)");
    const QStringList got = items(ExportMeghatalmazottDocument, "exp_me_100001", "meghatalmazottak");
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], R"({"haz_id": "100001", "partner_id": "4", "albetet_id": "1", "mh_nev": "Kiss Anna", "mh_cim": "", )"
                      R"("mh_tel": "", "mh_email": "", "mh_tel": "", "ervkezd": "NULL", "ervvege": "2025.12.31."})");
    EXPECT_EQ(got[1], R"({"haz_id": "100001", "partner_id": "3", "albetet_id": "2", "mh_nev": "Nagy Béla", )"
                      R"("mh_cim": "1011 Budapest Fő u. 1.", "mh_tel": "+36 1 234", "mh_email": "b@example.org", )"
                      R"("mh_tel": "+36 1 234", "ervkezd": "2020.01.01.", "ervvege": "NULL"})");
}

TEST_F(WebExportDocuments, UnitsWithFloorAreaAndRatioSums)
{
    estate.exec("UPDATE kktg_leoszt_arany SET kktg_leoszt_arany_nev = 'TULAJDONI hányad' WHERE kktg_leoszt_arany_id = 2");
    estate.exec("UPDATE kktg_leoszt_arany SET kktg_leoszt_arany_nev = 'Kert' WHERE kktg_leoszt_arany_id = 5");
    // The sum columns follow the ratio ids, not the names: renaming ratios 2 and 5 changes
    // nothing. Ratios 3 and 5 get no sum column, and nem_viz_alapt is a constant 0.
    EXPECT_EQ(AreaRatioColumns(target()),
              "SUM(IF (albetet_leoszt_arany_leoszt_arany_id=1, albetet_leoszt_arany_szam, 0)) AS alb_szam, "
              "SUM(IF (albetet_leoszt_arany_leoszt_arany_id=2, albetet_leoszt_arany_szam, 0)) AS tul_hany, "
              "SUM(IF (albetet_leoszt_arany_leoszt_arany_id=4, albetet_leoszt_arany_szam, 0)) AS fut_leg, "
              "0 AS nem_viz_alapt");

    estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_irsz, albetet_varos, albetet_cim, albetet_hrsz, "
                "albetet_torolve) VALUES (1, 'A/1', '1011', 'Budapest', 'Fő \"u\" 1.', '123/4', NULL), "
                "(2, 'B/2', NULL, NULL, NULL, NULL, NULL), (3, 'C/3', NULL, NULL, NULL, NULL, NOW())");
    // Ratio 3 becomes alapterulet: 52.50 is written 52 and 53.50 is written 54, while 135.5 gives
    // 136 and 1234.50 gives 1234. Ratio 5 is ignored, and deleted unit 3 is left out.
    estate.exec("INSERT INTO albetet_leoszt_arany (albetet_leoszt_arany_albetet_id, albetet_leoszt_arany_leoszt_arany_id, "
                "albetet_leoszt_arany_szam) VALUES (1, 3, 52.50), (1, 1, 1), (1, 2, 1234.50), (1, 4, 135.5), "
                "(1, 5, 9), (2, 3, 53.50), (3, 3, 70)");
    const QStringList got = items(ExportUnitsDocument, "exp_es_100001", "albetetek");
    ASSERT_EQ(got.size(), 2);
    // Halves go to the even whole number.
    EXPECT_EQ(got[0], R"({"haz_id": "100001", "albetet_id": "1", "albetet_nev": "A/1", "albetet_irsz": "1011", )"
                      R"("albetet_varos": "Budapest", "albetet_cim": "Fő \"u\" 1.", "albetet_hrsz": "'123/4'", )"
                      R"("alapterulet": "52", "alb_szam": "1", "tul_hany": "1234", "fut_leg": "136", "nem_viz_alapt": "0"})");
    EXPECT_EQ(got[1], R"({"haz_id": "100001", "albetet_id": "2", "albetet_nev": "B/2", "albetet_irsz": "", )"
                      R"("albetet_varos": "", "albetet_cim": "", "albetet_hrsz": "NULL", )"
                      R"("alapterulet": "54", "alb_szam": "0", "tul_hany": "0", "fut_leg": "0", "nem_viz_alapt": "0"})");
}

TEST_F(WebExportDocuments, ListOfCondominiums)
{
    // The list of condominiums is read from the common database, so it is created and connected
    // first; every row names this estate as its section.
    CreateCommonDatabase(estate.scratch().server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 1);
    dm->ConnectToCommonDatabaseOrExit();
    db::Exec(dm->connection(TdmPartner::dbCommon),
             "INSERT INTO hazak (haz_id, haz_nev, haz_section_nev, haz_irsz, haz_varos, haz_cim, haz_ossz_m2, "
             "haz_ossz_albetet, haz_last_webexport, haz_torolve) VALUES "
             "(100001, ?, ?, '1011', 'Budapest', 'Fő utca 1.', 120, NULL, '2026-01-02 03:04:05', NULL), "
             "(100002, 'Kis utca', ?, '6720', 'Szeged', 'Kis u. 2.', NULL, 4, NULL, NULL), "
             "(100003, 'Törölt', ?, NULL, NULL, NULL, NULL, NULL, NULL, NOW())",
             {QString("Fő \"utca\"\r\n1."), estate.name(), estate.name(), estate.name()});
    // Old footnote parameters are removed so that only the two inserted pieces make up the
    // message.
    estate.exec("DELETE FROM estate_param WHERE bucket_name LIKE 'common_expense_footnote%'");
    estate.exec("INSERT INTO estate_param (bucket_name, bucket_value) VALUES "
                "('common_expense_footnote', 'Fizetés \"határidőre\"'), ('common_expense_footnote3', '!')");
    // The footnote is its parts joined with nothing between them and its quotes escaped, so
    // "Fizetés ..." is directly followed by "!".
    EXPECT_EQ(EstateFootnote(target(), estate.name()), R"(Fizetés \"határidőre\"!)");

    // In haz_nev the CRLF becomes an escaped "\n" alone, unlike the "\r\n" kept in other
    // documents. last_webexport is an SQL literal, and missing numbers are "NULL".
    const QString first = R"({"haz_id": "100001", "haz_nev": "Fő \"utca\"\n1.", "haz_irsz": "1011", "haz_varos": "Budapest", )"
                          R"("haz_cim": "Fő utca 1.", "haz_ossz_m2": "120", "haz_ossz_albetet": "NULL", )"
                          R"("last_webexport": "'2026-01-02 03:04:05'", "message": "Fizetés \"határidőre\"!"})";
    // The deleted house is left out, and the document name carries no estate id.
    const QStringList all = items([](const ExportTarget &t) { ExportHazakDocument(t, false); }, "exp_haz", "hazak");
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], R"({"haz_id": "100002", "haz_nev": "Kis utca", "haz_irsz": "6720", "haz_varos": "Szeged", )"
                      R"("haz_cim": "Kis u. 2.", "haz_ossz_m2": "NULL", "haz_ossz_albetet": "4", )"
                      R"("last_webexport": "NULL", "message": "Fizetés \"határidőre\"!"})");
    // With true the list shrinks to the first house alone.
    EXPECT_EQ(items([](const ExportTarget &t) { ExportHazakDocument(t, true); }, "exp_haz", "hazak"), QStringList({first}));
}

TEST_F(WebExportDocuments, BalanceDocumentsFromTheRowsOfTheBalanceRun)
{
    // fromUnits(1250050, 2) is 12500.50, written "12500.5"; an empty name is sent as "Nincs adat".
    const QList<CommonCostItemRow> costs = {{1, "Közös költség", Decimal::fromUnits(1250050, 2), QDate(2025, 1, 1)},
                                            {2, "", 0, QDate(2024, 7, 1)}};
    EXPECT_EQ(items([&](const ExportTarget &t) { ExportCommonCostItemsDocument(t, costs); }, "exp_ce_100001", "kktg"),
              QStringList({R"({"haz_id": "100001", "albetet_id": "1", "nev": "Közös költség", "osszeg": "12500.5", "datum": "2025.01.01."})",
                           R"({"haz_id": "100001", "albetet_id": "2", "nev": "Nincs adat", "osszeg": "0", "datum": "2024.07.01."})"}));

    // -1260100 with two decimals is -12601.00, written "-12601"; history ids count from 0, so the
    // second row has id 1.
    const QList<BalanceHistoryRow> history = {
        {1, QDate(2025, 1, 1), "", "Nyitó", 0, 0, Decimal::fromUnits(-1005, 1), 0},
        {1, QDate(2025, 1, 20), " ", "Közös költség", Decimal::fromUnits(-1250050, 2), 0, Decimal::fromUnits(-1260100, 2), -1},
        {2, QDate(2025, 2, 3), "Kiss \"A\"", "Befizetés", 0, 30000, 30000, 11}};
    const QStringList cf = items([&](const ExportTarget &t) { ExportBalanceHistoryDocument(t, history); }, "exp_cf_100001", "egyenleg");
    ASSERT_EQ(cf.size(), 3);
    EXPECT_EQ(cf[1], R"({"id": "1", "haz_id": "100001", "albetet_id": "1", "datum": "2025.01.20.", "partner": " ", )"
                     R"("jogcim": "Közös költség", "kotelez": "-12500.5", "befizet": "0", "egyenleg": "-12601", "jogcim_id": "-1"})");
    EXPECT_TRUE(cf[2].startsWith(R"({"id": "2", "haz_id": "100001", "albetet_id": "2", "datum": "2025.02.03.", "partner": "Kiss \"A\"", )"));

    // In full, tulaj_id, the phone and the email become SQL literals, while the name stays plain;
    // bare's empty ones become "NULL". With its flag false, bare's address and title are left out
    // even though they are filled.
    OwnerRow full{"7", 1, "O'Neil Péter", "O'Neil", "p@example.org", Decimal::fromUnits(5000, 2),
                  Decimal::fromUnits(10000, 2), QDate(2020, 1, 1), QDate(), true, "1011", "Budapest", "Fő u. 1.", "4"};
    OwnerRow bare{"", 2, "Kiss", "", "", 1, 1, QDate(), QDate(2024, 12, 31), false, "x", "y", "z", ""};
    EXPECT_EQ(items([&](const ExportTarget &t) { ExportOwnersDocument(t, {full, bare}); }, "exp_ow_100001", "tulajok"),
              QStringList({R"({"haz_id": "100001", "tulaj_id": "'7'", "albetet_id": "1", "tulaj_nev": "O'Neil Péter", )"
                           R"("tulaj_tel": "'O''Neil'", "tulaj_email": "'p@example.org'", "tulaj_hanyad": "50", "fiz_hanyad": "100", )"
                           R"("ervkezd": "2020.01.01.", "ervvege": "NULL", "irsz": "1011", "varos": "Budapest", "cim": "Fő u. 1.", "jogcim": "4"})",
                           R"({"haz_id": "100001", "tulaj_id": "NULL", "albetet_id": "2", "tulaj_nev": "Kiss", "tulaj_tel": "NULL", )"
                           R"("tulaj_email": "NULL", "tulaj_hanyad": "1", "fiz_hanyad": "1", "ervkezd": "NULL", "ervvege": "2024.12.31."})"}));

    // -15000025 with two decimals is -150000.25 and -35 is -0.35, while fromUnits(-10, 0) stays a
    // whole -10.
    const QList<YearSummaryRow> summary = {
        {1, QDate(2025, 12, 31), "A/1", "Kiss Anna, Nagy Béla", Decimal::fromUnits(-10, 0), Decimal::fromUnits(-15000025, 2),
         Decimal::fromUnits(150000, 0), Decimal::fromUnits(-35, 2)}};
    EXPECT_EQ(items([&](const ExportTarget &t) { ExportYearSummaryDocument(t, summary); }, "exp_sum2_100001", "sum2"),
              QStringList({R"({"id": "0", "haz_id": "100001", "albetet_id": "1", "datum": "2025.12.31.", "albetet_nev": "A/1", )"
                           R"("albetet_tulaj": "Kiss Anna, Nagy Béla", "nyito": "-10", "terheles": "-150000.25", )"
                           R"("jovairas": "150000", "egyenleg": "-0.35"})"}));
    // An empty row list still queues the document, with an empty array.
    EXPECT_EQ(lines([](const ExportTarget &t) { ExportYearSummaryDocument(t, {}); }), QStringList({kHead, "\"sum2\": [", "", "]}"}));
}

TEST_F(WebExportDocuments, DebugModeSavesEachDocumentAndReportsAnInvalidOne)
{
    MessageRecorder boxes;
    // In debug mode each document is also saved under the dump directory as <name>.json, holding
    // its lines joined.
    dm->webExport.debug = true;
    dm->webExport.dumpDir = work.path() + "/DMP";
    const QStringList built = lines(ExportHatarozatDocument);
    EXPECT_EQ(ReadFile(work.path() + "/DMP/exp_hat_100001.json"), JoinLines(built).toUtf8());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A broken document is reported, saved for inspection, and never queued.
    dm->WebExporter->Reset();
    // The quotes around b are not escaped, so this item is not valid JSON.
    const QString broken = "{\"haz_id\": \"100001\", \"nev\": \"a \"b\"\"}";
    EXPECT_EQ(Error([&] {
                  QueueWebExportDocument(*dm, BoxConversation(), "exp_x_100001", "x", QStringList{broken},
                                         "Hibás x export! Haz_id: 100001");
              }),
              "Hibás JSON dokumentum: exp_x_100001!");
    // The text handed to the queue is shown in a message box, and the thrown error names the
    // document.
    EXPECT_EQ(boxes.texts(), QStringList({"Hibás x export! Haz_id: 100001"}));
    EXPECT_TRUE(ReadFile(work.path() + "/DMP/exp_x_100001.json").contains(broken.toUtf8()));
    EXPECT_EQ(dm->WebExporter->DocumentCount(), 0);
}

// An item whose value cannot stand in a JSON string sends its document to the full check.
TEST_F(WebExportDocuments, DocumentWithAnInvalidItemIsRefused)
{
    JsonItems items;
    items << JsonItem().add("haz_id", "100001") << JsonItem().add("nev", "a \"b\"");
    // The items are moved into queue(); the document is refused and never counted.
    EXPECT_EQ(Error([&] { target().queue("exp_x_100001", "x", std::move(items), QString()); }),
              "Hibás JSON dokumentum: exp_x_100001!");
    EXPECT_EQ(dm->WebExporter->DocumentCount(), 0);
}

// The documents are queued in their order, the balance documents (which the program hands to
// the run) in their place; one that fails leaves those before it queued and none after it.
TEST_F(WebExportDocuments, EstateDocumentsKeepTheirOrder)
{
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id) VALUES (1, 1)");
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg) VALUES (1, '2020-03-01', 5)");
    // The expected order, in which the callback's exp_ce document lands between the resolutions
    // and the units.
    const QString all = "exp_jogcim_100001 exp_pe_100001 exp_naplo_100001 exp_hat_100001 exp_ce_100001 exp_es_100001 "
                        "exp_me_100001 ";
    // This callback queues one empty common cost document in the balance documents' place.
    const BalanceDocumentsExporter balance = [](const ExportTarget &target, const EstateSettings &,
                                                const QList<MoneyItem> &) { ExportCommonCostItemsDocument(target, {}); };
    dm->WebExporter->Reset();
    ExportEstateDocuments(target(), dm->estateSettings, balance);
    EXPECT_EQ(dm->WebExporter->DocumentNames(), all);
    EXPECT_TRUE(dm->WebExporter->Buffer().contains(R"("date": "2020.03.01.", "osszeg": "5")"));

    // A balance document that fails leaves those before it queued, the journal among them.
    dm->WebExporter->Reset();
    EXPECT_EQ(Error([&] {
                  ExportEstateDocuments(target(), dm->estateSettings,
                                        [](const ExportTarget &target, const EstateSettings &, const QList<MoneyItem> &) {
                                            ExportCommonCostItemsDocument(target, {});
                                            throw WebExportError("a balance document failed");
                                        });
              }),
              "a balance document failed");
    // The failing callback had already queued exp_ce, so everything up to the units document is
    // present.
    EXPECT_EQ(dm->WebExporter->DocumentNames(), all.left(all.indexOf("exp_es_")));

    // A document after them that fails leaves them queued before it.
    estate.exec("DROP TABLE meghatalmazott");
    dm->WebExporter->Reset();
    // With the proxies table dropped, its query fails with db::DbError after the units document is
    // queued.
    EXPECT_THROW(ExportEstateDocuments(target(), dm->estateSettings, balance), db::DbError);
    EXPECT_EQ(dm->WebExporter->DocumentNames(), all.left(all.indexOf("exp_me_")));

    // A journal that cannot be written stops the run before the documents after it.
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id) VALUES (4, NULL)");
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg) VALUES (4, '2019-01-01', 5)");
    dm->WebExporter->Reset();
    // The journal is third, so only the titles and the money accounts remain queued.
    EXPECT_EQ(Error([&] { ExportEstateDocuments(target(), dm->estateSettings, balance); }), "Belső hiba: 89005!");
    EXPECT_EQ(dm->WebExporter->DocumentNames(), "exp_jogcim_100001 exp_pe_100001 ");
}

TEST_F(WebExportDocuments, LastUpdateOfTables)
{
    // An empty table list gives an invalid time; once hatarozat has a row, a list naming it gives
    // a valid one.
    EXPECT_FALSE(TablesLastUpdate(target(), "").isValid());
    estate.exec("INSERT INTO hatarozat (hatarozat_nev) VALUES ('x')");
    EXPECT_TRUE(TablesLastUpdate(target(), "albetetek, hatarozat").isValid());
}
