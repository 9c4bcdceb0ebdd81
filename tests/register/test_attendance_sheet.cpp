/*
 * Checks the attendance sheet of a meeting. CollectLines turns the units and owners valid on the
 * meeting day into lines. LinesTable shows those lines as a list. BuildSheet lays them out as a
 * printable report::Document. In a condominium each owner's weight is their share of the unit's
 * ratio-2 value. In a housing cooperative every unit weighs 1. The print tests read the rendered
 * PDF back through PdfText and PdfWords and check where each word lands.
 */
#include "core/ui/ReportPrinter.h"
#include "register/AttendanceSheet.h"
#include "tests/support/PdfText.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace attendance;

namespace {

// Serves both as the day whose ownerships and proxies count and as the date printed on the sheet.
const QDate kMeeting(2026, 4, 1);

// A1: two owners of 50 % (value 250); A2: an owner and a proxy on the day (value 100);
// A3: an owner until the day before and one from the day (value 300); A4: no owner (value 50);
// A5: deleted; A6: an owner but no ownership value.
void Seed(const ScratchEstate &estate)
{
    // A5 carries a deletion date, so it must not appear on either sheet.
    estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_torolve) VALUES (1, 'A1', NULL), (2, 'A2', NULL), "
                "(3, 'A3', NULL), (4, 'A4', NULL), (5, 'A5', '2025-01-01'), (6, 'A6', NULL)");
    // Ratio 2 holds the ownership values the condominium sheet weighs by. The ratio-3 values of A1
    // and A6 never count, which leaves A6 with no ownership value.
    estate.exec("INSERT INTO albetet_leoszt_arany (albetet_leoszt_arany_albetet_id, albetet_leoszt_arany_leoszt_arany_id, "
                "albetet_leoszt_arany_szam) VALUES (1, 2, 250), (1, 3, 80), (2, 2, 100), (3, 2, 300), (4, 2, 50), (5, 2, 40), "
                "(6, 3, 70)");
    estate.seedPartners({{10, "Kiss Anna"}, {11, "Nagy Béla"}, {12, "Tóth Ede"}, {13, "Kovács Pál"},
                         {14, "Régi Rita"}, {15, "Új Ödön"}, {16, "Vég Vilma"}, {17, "Törölt Tamás"}});
    // Kiss Anna's link has no start date and still counts. Régi Rita's link ends the day before
    // the meeting, and Új Ödön's starts on the day. Törölt Tamás's link is deleted. Kovács Pál
    // holds a share of 0 in A4.
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad, "
                "partner_albetet_ervkezd, partner_albetet_ervvege, partner_albetet_torolve) VALUES "
                "(11, 1, 50, '2020-01-01', NULL, NULL), (10, 1, 50, NULL, NULL, NULL), (12, 2, 100, '2020-01-01', NULL, NULL), "
                "(14, 3, 100, '2020-01-01', '2026-03-31', NULL), (15, 3, 100, '2026-04-01', NULL, NULL), "
                "(16, 6, 100, NULL, NULL, NULL), (17, 6, 100, NULL, NULL, '2025-05-05'), (13, 4, 0, NULL, NULL, NULL)");
    // Kovács Pál's proxy for A2 still holds on its last day, the meeting day, and he takes Tóth
    // Ede's place on the sheet. Régi Rita's proxy for A1 ended the day before, so A1 keeps its two
    // owners.
    estate.exec("INSERT INTO meghatalmazott (meghatalmazott_partner_id, meghatalmazott_albetet_id, meghatalmazott_tulajhanyad, "
                "meghatalmazott_ervkezd, meghatalmazott_ervvege) VALUES (13, 2, 100, '2026-01-01', '2026-04-01'), "
                "(14, 1, 100, '2020-01-01', '2026-03-31')");
}

// Joins a line's four visible fields with " | " so that a whole sheet compares as one list of
// strings.
QStringList Texts(const QList<Line> &lines)
{
    QStringList texts;
    for (const Line &l : lines)
        texts << QStringList{l.unitId, l.unitName, l.weight, l.partnerName}.join(" | ");
    return texts;
}

} // namespace

TEST(AttendanceSheet, LinesOfACondominiumAndOfAHousingCooperative)
{
    ScratchEstate estate;
    Seed(estate);
    // A1's 250 is split 50/50 into two lines of 125, and the second line leaves the unit's name
    // blank. A2 shows its proxy and A3 only its new owner. A4 (share 0), A5 (deleted) and A6 (no
    // ratio-2 value) drop out. The total is 125 + 125 + 100 + 300 = 650,00.
    EXPECT_EQ(Texts(CollectLines(estate.db(), kMeeting, false)),
              QStringList({"1 | A1 | 125 | Kiss Anna", "1 |  | 125 | Nagy Béla", "2 | A2 | 100 | Kovács Pál",
                           "3 | A3 | 300 | Új Ödön", " | Összesen | 650,00 | "}));
    // In the cooperative sheet every live unit appears with weight 1, even A4, which has no owner
    // name, and A6. The total line reads 1.
    EXPECT_EQ(Texts(CollectLines(estate.db(), kMeeting, true)),
              QStringList({"1 | A1 | 1 | Kiss Anna", "1 |  | 1 | Nagy Béla", "2 | A2 | 1 | Kovács Pál", "3 | A3 | 1 | Új Ödön",
                           "4 | A4 | 1 | ", "6 | A6 | 1 | Vég Vilma", " | Összesen | 1 | "}));
    // A fraction of a share stays exact.
    estate.exec("UPDATE partner_albetet SET partner_albetet_tulajhanyad = 33.33 WHERE partner_albetet_partner_id = 10");
    // 33.33 % of 250 is 83.325, and it is written with a decimal comma and no rounding.
    EXPECT_EQ(CollectLines(estate.db(), kMeeting, false).at(0).weight, "83,325");
    // Weights and the total are written with thousands separators.
    estate.exec("UPDATE albetet_leoszt_arany SET albetet_leoszt_arany_szam = 12345.5 "
                "WHERE albetet_leoszt_arany_albetet_id = 3 AND albetet_leoszt_arany_leoszt_arany_id = 2");
    const QList<Line> large = CollectLines(estate.db(), kMeeting, false);
    // The total is 83.325 + 125 + 100 + 12345.5 = 12653.825, printed as "12 653,83". Lines carry
    // their own decimals, while the total is rounded to two places.
    EXPECT_EQ(Texts(large.mid(3)), QStringList({"3 | A3 | 12 345,5 | Új Ödön", " | Összesen | 12 653,83 | "}));

    // Row 1 is Nagy Béla's line. Its column 4 is expected empty.
    const ListTable table = LinesTable(CollectLines(estate.db(), kMeeting, false));
    ASSERT_EQ(table.columnCount(), 7);
    EXPECT_EQ(table.column(2).Caption, "Albetét tulajdonosi hányad");
    EXPECT_EQ(table.text(1, 3), "Nagy Béla");
    EXPECT_EQ(table.text(1, 4), "");
}

TEST(AttendanceSheet, SheetWordingByKindAndItsPrintedRows)
{
    ScratchEstate estate;
    Seed(estate);
    // The caption expected below, "Tul. hányad (/ 10000)", comes from the unit OwnershipRatioUnit
    // reads from the scratch estate.
    Heading heading{"Tisza utca 5.", "Szeged", "Kelemen Kata", kMeeting, "Rendes közgyűlés", false,
                    OwnershipRatioUnit(estate.db())};
    const report::Document doc = BuildSheet(CollectLines(estate.db(), kMeeting, false), heading);
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList texts = doc.pages[0].texts();
    // The signature caption is matched with its leading space. The date appears on its own and
    // again after the city name.
    for (const char *expected : {"Jelenléti ív", "Tisza utca 5.", "2026.04.01.", "Rendes közgyűlés", "Albetét",
                                 "Tul. hányad (/ 10000)", "Tulajdonos(ok)", " Aláírás", "Szeged, 2026.04.01.", "Kelemen Kata",
                                 "Közös Képviselő"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    const QString pdf = PdfText(doc);
    // The regex checks that the unit, weight and owner of a row come out of the PDF in that order.
    EXPECT_TRUE(pdf.contains(QRegularExpression("A1\\s+125\\s+Kiss Anna"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression("Összesen\\s+650,00"))) << pdf.toStdString();

    // The cooperative flag switches the first column's caption and the signatory's title.
    heading.housingCooperative = true;
    const QStringList cooperative = BuildSheet(CollectLines(estate.db(), kMeeting, true), heading).pages[0].texts();
    EXPECT_TRUE(cooperative.contains("Tagsági szám"));
    EXPECT_TRUE(cooperative.contains("Lakásszövetkezeti Elnök"));
    EXPECT_FALSE(cooperative.contains("Közös Képviselő"));
}

TEST(AttendanceSheet, LongListsRepeatTheCaptionsOnEveryPage)
{
    QList<Line> lines;
    // Sixty rows are too many for one page, so the sheet must break.
    for (int i = 1; i <= 60; ++i)
        lines.append({QString::number(i), QStringLiteral("B%1").arg(i), "10", "Tag"});
    const report::Document doc = BuildSheet(lines, Heading{"Ház", "Pécs", "Elnök", kMeeting, {}, true, {}});
    ASSERT_GE(doc.pages.size(), 2);
    // Every page repeats the column captions, and the last row still reaches the last page.
    for (const report::Page &page : doc.pages)
        EXPECT_TRUE(page.texts().contains("Tagsági szám"));
    EXPECT_TRUE(doc.pages.last().texts().contains("B60"));
}

namespace {

// Where pdftotext finds the words of a text drawn in a cell: each word must lie whole inside the cell
// (a text cut off by its cell is still all in the PDF, past the cell's edge). Returns the number of
// lines the words stand on.
int ExpectWordsInside(const QList<PdfWord> &words, const QString &text, const QRectF &cell)
{
    // Allows for rounding in the word boxes, which the print test below measures in millimetres.
    constexpr double kTolerance = 0.05;
    QList<double> lineTops;
    // Each word is matched on its own. A word that also occurs elsewhere passes if any one copy
    // lies inside the cell.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto inside = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) {
            return w.text == word && w.box.left() >= cell.left() - kTolerance && w.box.right() <= cell.right() + kTolerance
                   && w.box.top() >= cell.top() - kTolerance && w.box.bottom() <= cell.bottom() + kTolerance;
        });
        EXPECT_NE(inside, words.end()) << text.toStdString() << ": " << word.toStdString();
        // Lines are told apart by exactly equal top edges, so words on one line must share the
        // same top coordinate.
        if (inside != words.end() && !lineTops.contains(inside->box.top()))
            lineTops << inside->box.top();
    }
    return int(lineTops.size());
}

} // namespace

// The heads, names and figures of the printed sheet where pdftotext finds them: every word of a
// head, a unit's name and an owner's name inside its cell, the total's right edge the rows' right
// edge inside the weight column, and the columns' widths: the weight column never wider than
// 60 mm, taking its room from the signature column before the owners'.
TEST(AttendanceSheetPrint, HeadsAreWholeAndTheTotalStandsInLineWithTheRows)
{
    const QString longUnit = QStringLiteral("Harmadik üzlethelyiség a földszinten, az udvar felőli oldalon");
    const QString owner = QStringLiteral("Kovácsné Szabó Erzsébet");
    const QString longOwner = QStringLiteral("Dr. Kovácsné Szabó Erzsébet Margit és Kovács Bálint Ferenc örökösei");
    // Each case gives four rows the same weight. headsOnOneLine says whether each head must fit on
    // one line. ownersMm is the owners' column width the layout should reach.
    const struct {
        const char *name;
        bool cooperative;
        const char *ratioUnit;
        const char *weight; // of each of four units
        const char *total;
        bool headsOnOneLine;
        double ownersMm; // the owners' column
    } cases[] = {
        {"ten-thousandths", false, "/ 10000", "2 500", "10 000,00", true, 60},
        {"a housing cooperative", true, "", "1", "1", true, 60},
        {"a unit text as long as it may be wraps", false, "WWWWWWWW WWWWWWW", "2 500", "10 000,00", false, 45},
        {"figures wider than the head", false, "m2", "12 345 678,12345678", "49 382 712,49", true, 60},
        {"figures wider than the widest column", false, "m2", "1 234 567 890 123 456 789,123456789",
         "4 938 271 560 493 827 156,49", true, 45},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Line> lines;
        for (int i = 1; i <= 4; ++i)
            lines.append({QString::number(i), i == 2 ? longUnit : QStringLiteral("A%1").arg(i), QString::fromUtf8(c.weight),
                          i == 3 ? longOwner : owner});
        // The total is added as a fifth line under kTotalName, as CollectLines would end the list.
        lines.append({QString(), kTotalName, QString::fromUtf8(c.total), QString()});
        const Heading heading{"Tisza utca 5.", "Szeged", "Kelemen Kata", kMeeting, {}, c.cooperative,
                              QString::fromUtf8(c.ratioUnit)};
        const report::Document doc = BuildSheet(lines, heading);
        ASSERT_EQ(doc.pages.size(), 1);
        const QList<PdfWord> words = PdfWords(doc);
        ASSERT_FALSE(words.isEmpty());
        // No two words may be drawn over each other anywhere on the page.
        EXPECT_EQ(OverlappingWords(doc), QStringList());
        // Collects the rectangle of every text item on the first page whose text is exactly the
        // given string. There are several for the owner name repeated on three rows.
        auto cellsOf = [&](const QString &text) {
            QList<QRectF> cells;
            for (const report::Item &item : doc.pages[0].items)
                if (const auto *t = std::get_if<report::Text>(&item); t && t->text == text)
                    cells << t->rect;
            if (cells.isEmpty())
                ADD_FAILURE() << "no text " << text.toStdString();
            return cells;
        };
        // An empty QRectF comes back when the text is missing, and cellsOf has then already
        // recorded the failure.
        auto cellOf = [&](const QString &text) { return cellsOf(text).value(0); };
        for (const QString &head : {QStringLiteral("Albetét"), WeightCaption(heading), QStringLiteral("Tulajdonos(ok)"),
                                    QStringLiteral(" Aláírás")}) {
            const int headLines = ExpectWordsInside(words, head, cellOf(head));
            if (c.headsOnOneLine) {
                EXPECT_EQ(headLines, 1) << head.toStdString();
            }
        }
        // The long unit name and the long owner name must both wrap onto more than one line inside
        // their cells.
        EXPECT_GT(ExpectWordsInside(words, longUnit, cellOf(longUnit)), 1) << "a long unit name wraps";
        EXPECT_GT(ExpectWordsInside(words, longOwner, cellOf(longOwner)), 1) << "a long owner name wraps";
        for (const QRectF &cell : cellsOf(owner))
            EXPECT_EQ(ExpectWordsInside(words, owner, cell), 1) << "an owner's name on one line";

        // A column's width is its head's cell and the cell's margins.
        constexpr double kTolerance = 0.05;
        const QRectF weightCell = cellOf(WeightCaption(heading));
        const QRectF ownersCell = cellOf(QStringLiteral("Tulajdonos(ok)"));
        // A column's width is measured from its head cell's left edge to the next head cell's left
        // edge.
        EXPECT_LE(ownersCell.left() - weightCell.left(), 60 + kTolerance) << "the weight column";
        EXPECT_NEAR(cellOf(QStringLiteral(" Aláírás")).left() - ownersCell.left(), c.ownersMm, kTolerance)
            << "the owners' column";

        // The last group of a figure must end at the weight cell's right edge, for rows and total
        // alike. For example, "2 500" ends in "500" and "10 000,00" in "000,00".
        const QString rowEnd = QString::fromUtf8(c.weight).section(QLatin1Char(' '), -1);
        const QString totalEnd = QString::fromUtf8(c.total).section(QLatin1Char(' '), -1);
        // The first group, such as "2" or "10", must not start left of the weight column, even for
        // the widest figures.
        const QString rowStart = QString::fromUtf8(c.weight).section(QLatin1Char(' '), 0, 0);
        const QString totalStart = QString::fromUtf8(c.total).section(QLatin1Char(' '), 0, 0);
        int figures = 0;
        for (const PdfWord &w : words) {
            if (w.text == rowStart || w.text == totalStart) {
                EXPECT_GE(w.box.left(), weightCell.left() - kTolerance) << "a figure starts inside its column";
            }
            if (w.text != rowEnd && w.text != totalEnd)
                continue;
            ++figures;
            EXPECT_NEAR(w.box.right(), weightCell.right(), kTolerance) << w.text.toStdString();
        }
        // At least five words must be checked at the right edge. The count can run higher when the
        // row's and the total's last groups are the same word, as "1" is in the cooperative case.
        EXPECT_GE(figures, 5) << "four rows and the total";
    }
}
