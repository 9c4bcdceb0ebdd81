/*
 * Checks that bulk statement matching agrees with the single-line matcher on a seeded scratch
 * database, and that the Latin2 collation weights agree with the server's. Seed fills partners,
 * units, ownership periods and the four kinds of rules with rows that should match, nearly match,
 * or be left out as deleted. GeneratedLines draws 600 lines from a fixed seed, so every run sees
 * the same lines. The first test compares each field of the two results and requires enough hits.
 * The second asks the server for the weight of every latin2 byte.
 */
#include "bank/Matching.h"
#include "bank/RuleBook.h"
#include "core/db/Db.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Partners 3 and 6 own units, 4 and 7 are suppliers, 5 is deleted; title 6 is deleted.
void Seed(const ScratchEstate &estate)
{
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id, partner_jogcim_id) VALUES "
                "(3, 'Kiss Anna', 1, 4), (4, 'Víz Zrt.', 2, 8), (6, 'Tóth Ödön', 1, NULL), (7, 'Gáz Kft.', 2, 999)");
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id, partner_jogcim_id, partner_torolve) VALUES "
                "(5, 'Régi Kft.', 2, 8, '2021-01-01 00:00:00')");
    estate.seedUnits({{1, "A/1"}, {2, "A/2"}, {4, "C/1"}, {5, "D/1"}});
    estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_torolve) VALUES (3, 'B/1', '2021-01-01 00:00:00')");
    // Ownership rows have open ends (NULL start or end) as well as closed periods, so the unit
    // found depends on the line's date. Partner 6's periods on units 5 and 2 meet, and the
    // generated dates fall on both sides of that change. Unit 3 is deleted.
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_ervkezd, "
                "partner_albetet_ervvege) VALUES (3, 3, '2020-01-01', NULL), (3, 2, '2020-01-01', NULL), "
                "(3, 4, '2019-01-01', '2022-12-31'), (6, 5, '2021-06-01', '2023-05-31'), (6, 1, NULL, NULL), "
                "(6, 2, '2023-06-01', NULL)");
    estate.exec("UPDATE jogcim SET jogcim_torolve = '2023-01-01 00:00:00' WHERE jogcim_id = 6");
    // The account rules mix hyphenated and bare numbers, a spaced text, a trailing space, a
    // deleted row, deleted partner 5 and unknown partner 99, with type letters in both cases. This
    // makes normalisation and the exclusions part of what is compared.
    estate.exec("INSERT INTO partner_bankszla (partner_bankszla_partner_id, partner_bankszla_bankszlsz, partner_bankszla_trtipus, "
                "partner_bankszla_jogcim_id, partner_bankszla_torolve) VALUES "
                "(4, '11773016-00000001', 'M', NULL, NULL), (3, '1177301600000002', 'b', 11, NULL), "
                "(6, '1177301600000002', 'E', NULL, NULL), (3, '1177301600000003', 'M', NULL, '2023-01-01 00:00:00'), "
                "(5, '1177301600000004', 'M', NULL, NULL), (7, 'HU42 1177 3016', 'M', 6, NULL), "
                "(99, '1177301600000005', 'M', NULL, NULL), (6, 'abc-12 ', 'M', 8, NULL)");
    // The remark rules include accents, mixed case, a symbol, a quote and backslashes escaped for
    // SQL, and a NULL type.
    estate.exec("INSERT INTO partner_megj (partner_megj_partner_id, partner_megj_megj, partner_megj_trtipus, partner_megj_jogcim_id) "
                "VALUES (3, 'közös KÖLTSÉG', 'B', NULL), (4, 'VIZDIJ', 'E', NULL), (99, 'ISMERETLEN', 'M', NULL), "
                "(3, 'HIANYZO JOGCIM', 'M', 999), (6, 'Tóth', 'M', 11), (7, '§12', 'M', NULL), (4, 'a''b\\\\c', 'M', 8), "
                "(6, 'ÜZENET', NULL, NULL)");
    estate.exec("INSERT INTO partner_partnermegj (partner_partnermegj_partner_id, partner_partnermegj_partnermegj, "
                "partner_partnermegj_trtipus, partner_partnermegj_jogcim_id) VALUES (4, 'VIZMU', 'M', 6), "
                "(7, 'GÁZ', 'E', NULL), (6, 'ödön', 'B', NULL)");
    estate.exec("INSERT INTO partner_tranzakcio (partner_tranzakcio_partner_id, partner_tranzakcio_szoveg, partner_tranzakcio_trtipus, "
                "partner_tranzakcio_jogcim_id, partner_tranzakcio_torolve) VALUES (4, 'SZAMLADIJ', 'E', NULL, NULL), "
                "(3, 'KAMAT', 'M', 999, NULL), (7, 'ÁTUTALÁS', 'B', 8, NULL), (6, 'JÓVÁÍRÁS', 'M', NULL, '2022-01-01 00:00:00')");
}

// bounded(n) gives 0 to n-1, so every entry can be picked.
QString Pick(QRandomGenerator &random, const QStringList &choices)
{
    return choices.at(static_cast<qsizetype>(random.bounded(static_cast<quint32>(choices.size()))));
}

// Letters in random case, as banks and people write them.
QString RandomCase(QRandomGenerator &random, const QString &text)
{
    // Each character is upper- or lower-cased independently; characters without case come through
    // unchanged.
    QString result;
    for (const QChar c : text)
        result += random.bounded(2) ? c.toUpper() : c.toLower();
    return result;
}

// Lines built from pieces of every kind of rule, of texts that nearly match (other accents,
// other letters), of characters latin2 lacks, and of empty texts.
QList<StatementLine> GeneratedLines(int count)
{
    // The fixed seed makes the same lines on every run, so a line named in a failure trace can be
    // reproduced.
    QRandomGenerator random(13);
    // Near-misses of the seeded accounts (other digits, spacing, case, a euro sign latin2 cannot
    // hold) and the empty text.
    const QStringList accounts = {"", "11773016-00000001", " 11773016-00000001 ", "1177301600000001", "1177301600000002", "1177301600000003",
                                  "1177301600000004", "HU42 1177 3016", "hu42 1177 3016", "1177301600000005", "ABC-12",
                                  "abc-12", "1177301699999999", "11773016-0000000€"};
    const QStringList remarks = {"", "kozos koltseg", "közös költség márc.", "KÖZÖS KöLTSÉG", "kozos ktg", "vizdij",
                                 "ismeretlen befizető", "hianyzo jogcim", "toth", "Tóth Ödön", "tőth", "szám: ×12",
                                 "§12", "a'b\\c", "üzenet", "közös költség €", "x"};
    const QStringList partners = {"", "Vizmu Zrt", "vízmű", "Gáz Kft", "GAZ", "Tóth Ödön", "Toth Odon", "€"};
    const QStringList transactions = {"", "szamladij", "Kamat jóváírás", "átutalás", "ATUTALAS", "jóváírás", "egyéb"};
    // The dates sit on and around the ownership period limits. QDate() gives a line with no date.
    const QList<QDate> dates = {QDate(2019, 6, 1), QDate(2021, 6, 1), QDate(2022, 12, 31), QDate(2023, 5, 31),
                                QDate(2023, 6, 1), QDate(2024, 3, 5), QDate()};
    QList<StatementLine> lines;
    for (int i = 0; i < count; ++i) {
        StatementLine line;
        line.id = i + 1;
        line.date = dates.at(random.bounded(static_cast<int>(dates.size())));
        line.signedAmount = Decimal(random.bounded(2) ? 1000 + i : -(500 + i));
        line.counterAccount = Pick(random, accounts);
        // When bounded(8) draws 0, on average one line in eight, the remark is a null string
        // instead of a drawn one.
        line.remark = random.bounded(8) ? RandomCase(random, Pick(random, remarks)) : QString();
        line.bankPartner = RandomCase(random, Pick(random, partners));
        line.transactionText = RandomCase(random, Pick(random, transactions));
        lines << line;
    }
    return lines;
}

} // namespace

// The whole statement matched at once gives every line the item that matching the line on
// its own gives.
TEST(BulkMatching, EqualsLineByLineMatching)
{
    ScratchEstate estate;
    Seed(estate);
    const QList<StatementLine> lines = GeneratedLines(600);
    // The whole list is matched in one call. The result has to keep one item per line, in line
    // order, which the size check and the index comparison rely on.
    const QList<StatementItem> items = BuildItems(estate.db(), lines);
    ASSERT_EQ(items.size(), lines.size());
    int recognised = 0, withUnit = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const StatementLine &line = lines[i];
        // The trace names the line's inputs, so a mismatch shows which generated line failed.
        SCOPED_TRACE(QStringLiteral("line %1: account '%2', remark '%3', partner '%4', transaction '%5', %6, %7")
                         .arg(line.id)
                         .arg(line.counterAccount, line.remark, line.bankPartner, line.transactionText,
                              line.date.toString(Qt::ISODate), line.signedAmount.toString())
                         .toStdString());
        // The single-line matcher is the reference each bulk item is compared with.
        const StatementItem one = MatchedItemOf(estate.db(), line);
        const StatementItem &bulk = items[i];
        EXPECT_EQ(bulk.partnerId, one.partnerId);
        EXPECT_EQ(bulk.partnerName, one.partnerName);
        EXPECT_EQ(bulk.titleId, one.titleId);
        EXPECT_EQ(bulk.titleName, one.titleName);
        EXPECT_EQ(bulk.unitId, one.unitId);
        EXPECT_EQ(bulk.unitName, one.unitName);
        EXPECT_EQ(bulk.date, one.date);
        EXPECT_EQ(bulk.signedAmount, one.signedAmount);
        EXPECT_EQ(bulk.sign, one.sign);
        EXPECT_EQ(bulk.counterAccount, one.counterAccount);
        EXPECT_EQ(bulk.lineId, one.lineId);
        // The counts come from the single-line result; each bool adds 0 or 1.
        recognised += one.partnerId >= 0;
        withUnit += one.unitId >= 0;
    }
    // The statement exercises the rules, not only the misses.
    EXPECT_GT(recognised, 200);
    EXPECT_GT(withUnit, 50);
}

// The collation weights are the server's own, character by character.
TEST(BulkMatching, WeightsAreTheServers)
{
    ScratchEstate estate;
    // Byte 0 is left out. For every other byte the server converts the latin2 byte to text and
    // returns its weight. An 'x' follows the byte on both sides, so the byte is never at the end
    // of the string.
    for (int byte = 1; byte < 256; ++byte) {
        // Two hex digits for the X'..' literal; for example 10 gives 0a.
        const QString hex = QString::number(byte, 16).rightJustified(2, QLatin1Char('0'));
        QSqlQuery row = db::Exec(estate.db(), QStringLiteral("SELECT CONVERT(_latin2 X'%1' USING utf8mb4), "
                                                             "HEX(WEIGHT_STRING(CONCAT(_latin2 X'%1', _latin2'x') COLLATE latin2_general_ci))")
                                                  .arg(hex));
        ASSERT_TRUE(row.next());
        const std::optional<std::string> ours = Latin2Weights(row.value(0).toString() + QLatin1Char('x'));
        ASSERT_TRUE(ours) << byte;
        // Our weights, as upper-case hex, must equal the server's HEX() text exactly.
        EXPECT_EQ(QString::fromLatin1(QByteArray::fromStdString(*ours).toHex().toUpper()), row.value(1).toString()) << byte;
    }
    // Characters that have no latin2 byte get no weights.
    EXPECT_FALSE(Latin2Weights(QStringLiteral("€")));
    EXPECT_FALSE(Latin2Weights(QStringLiteral("õ")));
}
