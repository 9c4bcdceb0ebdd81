/*
 * Tests the input checks for a resolution, its database round trip, and how the share unit is
 * read. CheckResolution is expected to report one fault at a time: the title first, then the share
 * boxes in box order, then whether the votes add up to those present. The insert, list, update and
 * delete test follows one set of rows through each step against a scratch estate. That test also
 * covers stored NULLs, rows marked deleted, and cutting the list text. The share unit comes from
 * the ownership-ratio row, with a fallback text and a notice when that row is missing.
 */
#include "core/db/Db.h"
#include "register/Resolutions.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

namespace {

// Only the title and the shares are set; dates stay invalid and texts empty, which the "no dates"
// input in the storage test relies on.
ResolutionInput Input(const QString &title, std::array<QString, kShareCount> shares)
{
    ResolutionInput input;
    input.title = title;
    input.shares = shares;
    return input;
}

// A text of `count` numbered words: "w001 w002 ...".
QString Words(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words.append(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')));
    return words.join(QLatin1Char(' '));
}

} // namespace

TEST(Resolutions, DialogChecksInOrder)
{
    using F = ResolutionFault;
    // The cases show that an empty box counts as zero: 4000 + 0 + 2000 = 6000 passes, while 4000 +
    // 1500 + 400 = 5900 fails the sum. Leading zeros, a letter O, a minus sign, a leading space
    // and values above 32767 are also covered. The fault names the first faulty box only.
    const struct {
        const char *title;
        std::array<const char *, kShareCount> shares; // present, yes, no, abstained
        std::optional<F::Field> field;                // nothing: accepted
        Share share = Share::Present;                 // the box of a ShareBox fault
    } cases[] = {
        {"Tetőfelújítás", {"", "", "", ""}, std::nullopt},
        {"", {"", "", "", ""}, F::Title},
        {"", {"x", "", "", ""}, F::Title}, // the title comes first
        {"Tetőfelújítás", {"6000", "4000", "1500", "400"}, F::Sum},
        {"Tetőfelújítás", {"6000", "4000", "1500", "500"}, std::nullopt},
        {"Tetőfelújítás", {"6000", "4000", "", "2000"}, std::nullopt},
        {"Tetőfelújítás", {"0", "", "", ""}, std::nullopt},
        {"Tetőfelújítás", {"007", "7", "", ""}, std::nullopt},
        {"Tetőfelújítás", {"10", "1O", "", ""}, F::ShareBox, Share::Yes},
        {"Tetőfelújítás", {"10", "10", "-5", "5"}, F::ShareBox, Share::No},
        {"Tetőfelújítás", {"10", "10", "", " 0"}, F::ShareBox, Share::Abstained},
        {"Tetőfelújítás", {"1,5", "x", "", ""}, F::ShareBox, Share::Present}, // the first faulty box
        {"Tetőfelújítás", {"32767", "32767", "", ""}, std::nullopt},          // the column's largest value
        {"Tetőfelújítás", {"32768", "32768", "", ""}, F::ShareBox, Share::Present},
        {"Tetőfelújítás", {"10000", "1000000", "", ""}, F::ShareBox, Share::Yes},
        {"Tetőfelújítás", {"99999999999999999999", "", "", ""}, F::ShareBox, Share::Present},
        {"Tetőfelújítás", {"0000000000000000000100", "100", "", ""}, std::nullopt},
    };
    for (const auto &c : cases) {
        // The title and all four boxes are joined into the trace, so a failing case can be told
        // apart from the others.
        SCOPED_TRACE(std::string(c.title) + " / " + c.shares[0] + " / " + c.shares[1] + " / " + c.shares[2] + " / "
                     + c.shares[3]);
        const auto fault = CheckResolution(
            Input(QString::fromUtf8(c.title), {c.shares[0], c.shares[1], c.shares[2], c.shares[3]}));
        // Whether a fault is reported must match the table before its kind is compared.
        ASSERT_EQ(fault.has_value(), c.field.has_value());
        if (!fault)
            continue;
        EXPECT_EQ(fault->field, *c.field);
        // The share box is compared only for ShareBox faults, because the other faults name no
        // box.
        if (fault->field == F::ShareBox) {
            EXPECT_EQ(fault->share, c.share);
        }
    }
    // Each kind of fault carries its own message: an empty title, a badly formed number and a sum
    // mismatch.
    EXPECT_EQ(CheckResolution(Input("", {}))->message, "A cím mező nem lehet üres!");
    EXPECT_EQ(CheckResolution(Input("A", {"-1", "", "", ""}))->message, "Hibás szám formátum!");
    EXPECT_EQ(CheckResolution(Input("A", {"6000", "4000", "1500", "400"}))->message,
              "A jelenlévők aránya nem egyezik a szavazatok összegével!");
}

TEST(Resolutions, InsertListUpdateDelete)
{
    ScratchEstate estate;
    // The accented prefix plus 120 words is longer than 100 characters, so the stored list text
    // must be cut.
    const QString longText = QStringLiteral("Árvíztűrő tükörfúrógép ") + Words(120);
    ResolutionInput roof = Input("Tetőfelújítás", {"6000", "4000", "1500", "500"});
    roof.number = "3/2024";
    roof.meetingDate = QDate(2024, 5, 10);
    roof.validFrom = QDate(2024, 6, 1);
    roof.text = longText;
    roof.execution = "Közös képviselő";
    ResolutionInput empty = Input("Napirend", {"", "", "", ""}); // no shares, no dates
    ResolutionInput earlier = Input("Költségvetés", {"", "", "", ""});
    earlier.meetingDate = QDate(2023, 5, 12);

    const qint64 roofId = InsertResolution(estate.db(), roof);
    const qint64 emptyId = InsertResolution(estate.db(), empty);
    InsertResolution(estate.db(), earlier);
    // This row is written directly with a deletion timestamp, to show that listing leaves it out.
    estate.exec("INSERT INTO hatarozat (hatarozat_nev, hatarozat_torolve) VALUES ('Régi', NOW())");

    // CONCAT_WS joins the six IS NULL tests, so "1,1,1,1,1,1" means that empty boxes and invalid
    // dates were all stored as NULL and not as zero or a date.
    EXPECT_EQ(db::Scalar(estate.db(),
                         "SELECT CONCAT_WS(',', jelenlevok IS NULL, jelenlevok_igen IS NULL, jelenlevok_nem IS NULL, "
                         "jelenlevok_tartozkodott IS NULL, kozgyules_idopontja IS NULL, hatarozat_erv_kezd IS NULL) "
                         "FROM hatarozat WHERE id = ?",
                         {emptyId})
                  .toString(),
              "1,1,1,1,1,1");

    // By meeting date (no date first); the deleted-marked row is not listed.
    QList<Resolution> list = ListResolutions(estate.db());
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].id, emptyId);
    EXPECT_EQ(list[1].title, "Költségvetés");
    const Resolution &stored = list[2];
    EXPECT_EQ(stored.id, roofId);
    EXPECT_EQ(stored.text, longText);
    // The list text holds the first 100 characters of the full text.
    EXPECT_EQ(stored.listText, longText.left(100));
    EXPECT_EQ(stored.shares[0], 6000);
    EXPECT_EQ(stored.shares[3], 500);
    EXPECT_EQ(stored.meetingDate, QDate(2024, 5, 10));
    EXPECT_EQ(stored.number, "3/2024");
    // InputOf turns the stored numbers back into box texts, and a resolution with no shares gives
    // four empty texts.
    EXPECT_EQ(InputOf(stored).shares, (std::array<QString, kShareCount>{"6000", "4000", "1500", "500"}));
    EXPECT_EQ(InputOf(list[0]).shares, (std::array<QString, kShareCount>{}));

    // Changing clears the shares and the validity start back to NULL.
    ResolutionInput changed = InputOf(stored);
    changed.title = "Tető és ereszcsatorna";
    changed.shares = {"", "", "", ""};
    changed.validFrom = QDate();
    UpdateResolution(estate.db(), roofId, changed);
    list = ListResolutions(estate.db());
    EXPECT_EQ(list[2].title, "Tető és ereszcsatorna");
    // After the update the first share reads as empty, and the meeting date, which was not
    // changed, stays.
    EXPECT_FALSE(list[2].shares[0]);
    EXPECT_FALSE(list[2].validFrom.isValid());
    EXPECT_EQ(list[2].meetingDate, QDate(2024, 5, 10));

    // Deleting removes the row itself, unlike the row inserted above with a deletion mark.
    DeleteResolution(estate.db(), roofId);
    EXPECT_EQ(ListResolutions(estate.db()).size(), 2);
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT COUNT(*) FROM hatarozat WHERE id = ?", {roofId}).toInt(), 0);

    // A share that failed the checks never reaches the database.
    EXPECT_THROW(InsertResolution(estate.db(), Input("X", {"40000", "40000", "", ""})), std::invalid_argument);
}

TEST(Resolutions, ShareUnitFromTheOwnershipRatio)
{
    ScratchEstate estate;
    // The fixture's ownership-ratio row with id 2 gives "/ 10000".
    EXPECT_EQ(LoadShareUnit(estate.db()).text, "/ 10000");
    estate.exec("UPDATE kktg_leoszt_arany SET kktg_leoszt_arany_me = '/ 1000' WHERE kktg_leoszt_arany_id = 2");
    const ShareUnit stored = LoadShareUnit(estate.db());
    EXPECT_EQ(stored.text, "/ 1000");
    EXPECT_TRUE(stored.notices.isEmpty());

    // Without row 2 the unit falls back to "/ 10000" and carries one error notice.
    estate.exec("DELETE FROM kktg_leoszt_arany WHERE kktg_leoszt_arany_id = 2");
    const ShareUnit missing = LoadShareUnit(estate.db());
    EXPECT_EQ(missing.text, "/ 10000");
    EXPECT_EQ(missing.notices, Notices({ErrorNotice("A tulajdoni arány nem olvasható!")}));
}
