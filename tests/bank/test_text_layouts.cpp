/*
 * End-to-end checks of the text statement readers. Each test builds a Windows-1250 or UTF-8 file,
 * has Read assert that DetectTextFormat picks the expected layout number, then reads it with
 * ReadTextItems. ExpectLines then compares the items, and the collected messages are checked too.
 * The cases cover header search, fields split by semicolon, tab or comma, quoted fields broken
 * over lines, layouts read from the end and fixed-width records. They also cover which faults drop
 * a line, replace a value or only add a message. The last two tests check the limits of detection
 * and that the layout table holds each number from 1 to 18 once.
 */
#include "bank/StatementMessages.h"
#include "bank/TextLayoutDetect.h"
#include "bank/TextLayoutParse.h"
#include "bank/TextLayouts.h"
#include "bank/TextRecords.h"
#include "bank/TextStatementReader.h"
#include "tests/bank/StatementExpect.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// This is the statement issue date given to every read. A line whose date cannot be read takes it,
// which is where the 2024-01-31 dates in the expectations come from.
const QDate kStatementDate(2024, 1, 31);

// Recognises the file as the layout and reads it.
StatementReading Read(const QByteArray &bytes, int layout)
{
    const StatementTextFile file = StatementTextFile::fromBytes(bytes);
    // A detection mismatch is only reported, since EXPECT does not stop the test, so reading still
    // goes on with the given layout.
    EXPECT_EQ(DetectTextFormat(file), layout);
    return ReadTextItems(file, layout, kStatementDate);
}

// The messages of the readings, in the order they were read.
QStringList Messages(std::initializer_list<const StatementReading *> readings)
{
    // The readings' messages are joined in argument order, so one comparison covers several
    // readings.
    QStringList messages;
    for (const StatementReading *reading : readings)
        messages << reading->messages;
    return messages;
}

// In every expectation here, kSummary closes the list after the specific messages.
const QString kBadDate = QStringLiteral("Hibás dátum a kivonatban! A kivonat kiállításának dátuma lesz rögzítve!");
const QString kBadAmount = QStringLiteral("Hibás ár a tételsorban!");
const QString kFieldCount = QStringLiteral("Hibás számú record a sorban!");
const QString kForeign = QStringLiteral("Nem HUF devizanem a tételek között!");
const QString kSummary = QStringLiteral("Hiba történt a beolvasás során de a munkát folytatjuk.");

} // namespace

TEST(TextLayouts, SemicolonLayoutWithFaultyLines)
{
    const StatementReading reading = Read(
        Cp1250File({
            "Könyvelés dátuma;Értéknap;Számlaszám;Partner neve;Partner számlaszáma;Összeg;Terhelés vagy jóváírás (T/J);"
            "Tranzakció típusa;Közlemény",
            "2024.01.05;2024.01.05;11773016-11111111;Kovács Éva;HU42117730161111101800000000;25000;J;Átutalás;Közös költség 1/A",
            // A debit without its minus sign stays a credit: the T/J mark is not read.
            "2024.01.06;2024.01.06;11773016-11111111;Díjbeszedő Zrt.;11794008-20000000;12345,5;T;"
            "Csoportos beszedési megbízás teljesítése;Számla 99",
            // A month 13 and a thousands dot: both replaced, the line is kept.
            "2024.01.07;2024.13.01;11773016-11111111;Fűtés Kft;1234;1.234,50;T;Díj;",
            "2024.01.07;x;y",
            "2024.01.08;2024.01.08;11773016-11111111;Vízmű;;-3000,75;T;Terhelés;Víz",
        }),
        1);
    // The transaction text is cut to 35 characters, and the line with too few fields is dropped
    // without using an id, so the ids stay consecutive. The faulty line is kept with the issue
    // date and amount 0 in place of its unreadable value date and amount.
    ExpectLines(reading.lines, {
                                   {1, "2024-01-05", "25000", "Átutalás", "Kovács Éva", "117730161111101800000000", "Közös költség 1/A"},
                                   {2, "2024-01-06", "12345.5", "Csoportos beszedési megbízás teljes", "Díjbeszedő Zrt.",
                                    "1179400820000000", "Számla 99"},
                                   {3, "2024-01-31", "0", "Díj", "Fűtés Kft", "1234", ""},
                                   {4, "2024-01-08", "-3000.75", "Terhelés", "Vízmű", "", "Víz"},
                               });
    // The messages follow line order: both faults of the third item come before the field-count
    // fault of the next line.
    EXPECT_TRUE(reading.faulty);
    EXPECT_EQ(reading.messages, QStringList({kBadDate, kBadAmount, kFieldCount, kSummary}));
}

TEST(TextLayouts, Utf8LinesKeepWhatWindows1250Holds)
{
    // The first line is already an item.
    const StatementReading reading = Read(
        Utf8File({
            "\"11773016-12345678\";1;-1500.5;HUF;x;20240105;x;11600006-00000000;\"Szabó Kft.\";\"Számla 2024/01\";x;x;\"Átutalás terhelés\"",
            "\"11773016-12345678\";2;20000;HUF;x;20240110;x;;\"Ősz Ödön\";\"Köszönöm ✓\";x;x;\"Jóváírás\"",
        }),
        2);
    // Quotes are stripped and a dot amount is read. Characters outside Windows-1250 turn into "?",
    // the dashed counter-account is kept as written, and an empty one stays empty.
    ExpectLines(reading.lines, {
                                   {1, "2024-01-05", "-1500.5", "Átutalás terhelés", "Szabó Kft.", "11600006-00000000", "Számla 2024/01"},
                                   {2, "2024-01-10", "20000", "Jóváírás", "Ősz Ödön", "", "Köszönöm ?"},
                               });
    EXPECT_TRUE(reading.messages.isEmpty());
}

TEST(TextLayouts, BackwardLayoutsSkipEmptyAmountsAndSplitAccountFromRemark)
{
    const StatementReading layout3 = Read(Cp1250File({
                                              "Könyvelt tételek;;;;;;;;",
                                              "Típus;x;Dátum;x;Összeg;Számla;Partner;Közlemény",
                                              "Díj;x;2024.01.02;x;;;Bank;z", // no amount, and the last line read
                                              "Átutalás;x;2024.01.03;x;-12 345,00 HUF;11773016-22222222;Kiss Béla;Albérlet",
                                              "Jóváírás;x;2024.01.04;x;1\u00A0000,50;Közös költség;Nagy Ágnes;nem olvasott",
                                              "Díj;x;2024.01.05;x;200;9999;Bank;Díj",
                                          }),
                                          3);
    // Items come in reverse file order. Amounts may carry a HUF suffix and blank or no-break-space
    // grouping. When the account field is not taken as an account, such as text or the short 9999,
    // it becomes the remark, the counter-account stays empty and the file's own remark is dropped.
    ExpectLines(layout3.lines, {
                                   {1, "2024-01-05", "200", "Díj", "Bank", "", "9999"},
                                   {2, "2024-01-04", "1000.5", "Jóváírás", "Nagy Ágnes", "", "Közös költség"},
                                   {3, "2024-01-03", "-12345", "Átutalás", "Kiss Béla", "11773016-22222222", "Albérlet"},
                               });

    // The last two lines are the footer; a line that ";" cuts into too few fields is cut at ",".
    const StatementReading layout5 = Read(Cp1250File({
                                              "Számlakivonat Adatok",
                                              "x",
                                              "x",
                                              "0;Átutalás;2024-01-03;x;-1500,5;x;Számla 12;Számla 12;Lakás 4;Kft Bt",
                                              "0;Jóváírás;2024.01.04;x;;x;x;x;x;x",
                                              "0,Befizetés,2024.01.05,x,3000,x,Első,Második,Harmadik,Varga Éva",
                                              "Záró egyenleg",
                                              "Vége",
                                          }),
                                          5);
    // Header and footer lines are excluded, the empty-amount line is passed over and a dashed date
    // is read. The remark joins fields seven to nine with CRLF, leaving out the repeated value.
    // The partner is the last field, and the comma-split line reads like the others.
    ExpectLines(layout5.lines, {
                                   {1, "2024-01-05", "3000", "Befizetés", "Varga Éva", "", "Első\r\nMásodik\r\nHarmadik"},
                                   {2, "2024-01-03", "-1500.5", "Átutalás", "Kft Bt", "", "Számla 12\r\nLakás 4"},
                               });
    // Passing over lines with empty amounts raises neither the faulty flag nor a message.
    EXPECT_FALSE(layout3.faulty || layout5.faulty);
    EXPECT_TRUE(Messages({&layout3, &layout5}).isEmpty());
}

TEST(TextLayouts, QuotedRecordsBrokenOverLines)
{
    const StatementReading layout4 = Read(
        Cp1250File({
            "Számlaszám;Devizanem;Értéknap;Tranzakció típusa;Partner neve;Partner számlaszáma;Összeg;Közlemény",
            "\"11773016-1\";\"HUF\";\"20240105\";\"Átutalás\";\"Tóth Gábor\";\"11600006-00000001\";\"15000,00\";\"Közös költség",
            "január\"",
            "11773016-1;HUF;20240106;Díj;;;-250.5;", // seven fields: the empty remark
            // The last line opens a quoted field with nothing to join: read as it stands.
            "\"11773016-1\";\"HUF\";\"20240107\";\"Jóváírás\";\"Pék Péter\";\"\";\"100\";\"félbe",
        }),
        4);
    // The continuation line joins the open remark with one space, and the dot amount -250.5 reads
    // like a comma one.
    ExpectLines(layout4.lines, {
                                   {1, "2024-01-05", "15000", "Átutalás", "Tóth Gábor", "11600006-00000001", "Közös költség január"},
                                   {2, "2024-01-06", "-250.5", "Díj", "", "", ""},
                                   {3, "2024-01-07", "100", "Jóváírás", "Pék Péter", "", "félbe"},
                               });

    // This layout has no separate transaction type, so the remark also fills the text column.
    // Counter-accounts lose their dashes, and the grouped IBAN loses its first group and blanks.
    const StatementReading layout13 = Read(
        Cp1250File({
            "\"Tranzakció dátuma\";\"Megbízó számlaszáma\";\"Megbízó neve\";\"Címzett számlaszáma\";\"Címzett neve\";"
            "\"Tranzakció összege\";\"Devizanem\";\"Megjegyzés\"",
            "\"20240105\";\"11773016-11111111\";\"Fekete Anna\";\"11773016-99999999\";\"Társasház\";\"25000,00\";\"HUF\";\"Közös költség",
            "február\"",
            "\"20240106\";\"11773016-99999999\";\"Társasház\";\"HU42 1160 0006 0000 0000 1234 5678\";\"Víz Zrt.\";\"-8 000,00\";\"HUF\";\"Vízdíj\"",
        }),
        13);
    // A credit names the payer, a debit the payee.
    ExpectLines(layout13.lines, {
                                    {1, "2024-01-05", "25000", "Közös költség február", "Fekete Anna", "1177301611111111",
                                     "Közös költség február"},
                                    {2, "2024-01-06", "-8000", "Vízdíj", "Víz Zrt.", "116000060000000012345678", "Vízdíj"},
                                });

    // An unreadable amount counts as not above 0.
    const StatementReading layout18 = Read(Cp1250File({
                                               "Tranzakció dátuma;Megbízó számlaszáma;Megbízó neve;Címzett számlaszáma;Címzett neve;"
                                               "Tranzakció összege;Devizanem;Megjegyzés;",
                                               "20240107;11773016-1;Pap Pál;11773016-2;Ház;abc;HUF;Befizetés",
                                           }),
                                           18);
    // The unreadable amount becomes 0 and, not being above 0, names the payee "Ház" with the
    // payee's dashless account.
    ExpectLines(layout18.lines, {{1, "2024-01-07", "0", "Befizetés", "Ház", "117730162", "Befizetés"}});
    // The combined list holds one amount message and the summary, so none of the records joined
    // over lines raised a message.
    EXPECT_EQ(Messages({&layout4, &layout13, &layout18}), QStringList({kBadAmount, kSummary}));
}

TEST(TextLayouts, LayoutsAfterAHeaderLine)
{
    const StatementReading layout6 = Read(Cp1250File({
                                              "Számlakivonat",
                                              "CIB Bank Zrt;Budapest",
                                              "Könyvelési dátum;Leírás;Összeg;Számlaegyenleg",
                                              "2024.01.05;\"Átutalás; Kovács; lakás 3\";-1 500,00;98500",
                                              "2024.01.06;\"Befizetés;",
                                              "Nagy Ágnes\";20 000,00;118500",
                                              "2024.01.07;Díj;-300;118200",
                                              "2024.02.30;Hibás dátum;100;118300",
                                              "Záró egyenleg;",
                                              "2024.01.08;Kamat;1,5;118301,5",
                                              "2024.01.09;\"Nyitott", // the file ends inside the quote: not read
                                          }),
                                          6);
    // Semicolons inside a quoted description are removed, and a quote broken over lines is joined
    // with a space. The impossible date takes the issue date with a message. The short
    // closing-balance line adds a field-count message but reading goes on, and the description
    // also fills the remark.
    ExpectLines(layout6.lines, {
                                   {1, "2024-01-05", "-1500", "Átutalás Kovács lakás 3", "", "", "Átutalás Kovács lakás 3"},
                                   {2, "2024-01-06", "20000", "Befizetés Nagy Ágnes", "", "", "Befizetés Nagy Ágnes"},
                                   {3, "2024-01-07", "-300", "Díj", "", "", "Díj"},
                                   {4, "2024-01-31", "100", "Hibás dátum", "", "", "Hibás dátum"},
                                   {5, "2024-01-08", "1.5", "Kamat", "", "", "Kamat"},
                               });
    EXPECT_EQ(layout6.messages, QStringList({kBadDate, kFieldCount, kSummary}));

    const StatementReading layout17 = Read(
        Cp1250File({
            ";Számla: 11773016-11111111-22222222",
            "Időszak: 2024.01.01-2024.01.31",
            "Nyitó egyenleg: 0",
            "x",
            "x",
            "x",
            "x",
            "DATE;TRANZAKCIÓTÍPUS;KÖZLEMÉNY;ÖSSZEG;DEVIZANEM;",
            "2024.01.05;Átutalás;11773016-11111111-22222222 Kovács Éva Közlemény: Közös költség;-15 000,00;HUF",
            "2024.01.06;Jóváírás;Befizetés készpénzben;5000;HUF",
            "2024.01.07;Díj;11773016-11111111-22222222 Bank díja;-150;HUF",
        }),
        17);
    // When the remark opens with an account number, that number becomes the counter-account. The
    // text up to "Közlemény:" becomes the partner, trailing blank included, and the rest becomes
    // the remark. Without "Közlemény:", the partner stays empty and the whole text is the remark.
    // Without the account, only the remark is filled.
    ExpectLines(layout17.lines, {
                                    {1, "2024-01-05", "-15000", "Átutalás", "Kovács Éva ", "117730161111111122222222", "Közös költség"},
                                    {2, "2024-01-06", "5000", "Jóváírás", "", "", "Befizetés készpénzben"},
                                    {3, "2024-01-07", "-150", "Díj", "", "117730161111111122222222",
                                     "11773016-11111111-22222222 Bank díja"},
                                });

    // The header line is looked for in lines 2 to 20 only.
    QByteArray late = Cp1250File({"Számlakivonat", "CIB Bank Zrt;"});
    for (int i = 3; i <= 20; ++i)
        late += "-\r\n";
    late += Cp1250File({"Könyvelési dátum;Leírás;Összeg;Számlaegyenleg", "2024.01.05;Díj;-300;118200"});
    // The second line still gets the file detected as layout 6, but with no header found nothing
    // is read and no message is raised.
    const StatementReading lateHeader = Read(late, 6);
    EXPECT_TRUE(lateHeader.lines.isEmpty());
    EXPECT_TRUE(Messages({&layout17, &lateHeader}).isEmpty());
}

TEST(TextLayouts, CurrencyAndPartnerClean)
{
    // Read from the end; lines that do not open with a digit 1-9, or are short, are passed over.
    const StatementReading layout7 = Read(
        Cp1250File({
            "Számlaszám;11773016-11111111",
            "Kezdő dátum;2024.01.01",
            "Záró dátum;2024.01.31",
            "Sorszám;Dátum;Típus;x;Partner;Számla;x;x;x;Összeg;Deviza;Közlemény",
            "1;20240105;Átutalás;x;Horváth &amp; Társa;HU42 1177 3016 1111 1018 0000 0000;x;x;x;-12 500,00;HUF;Közös ;költség;;",
            "2;20240106;Díj;x;N/A;;x;x;x;-300;HUF", // exactly 11 fields
            "3;20240107;Deviza jóváírás;x;y;z;x;x;x;100,00;EUR;x",
            "Összesen: 3 tétel a kivonaton",
            "9 tétel",
        }),
        7);
    // The EUR line is dropped with a currency message, and "&amp;" becomes "&". The "N/A" partner
    // is cleared, and an empty account stays empty. The fields after the currency are joined
    // without a separator into the remark, so exactly 11 fields give an empty one.
    ExpectLines(layout7.lines, {
                                   {1, "2024-01-06", "-300", "Díj", "", "", ""},
                                   {2, "2024-01-05", "-12500", "Átutalás", "Horváth & Társa", "117730161111101800000000", "Közös költség"},
                               });
    EXPECT_EQ(layout7.messages, QStringList({kForeign, kSummary}));

    const StatementReading layout8 = Read(Cp1250File({
                                              "Dátum;Összeg;Dnem;Partner;Közlemény;Tranzakció neve;Ellenszámla",
                                              "2024.01.05; -1 234,50 ;HUF; Lakatos Bt. ; Javítás ; Átutalás ;11773016-33333333",
                                              "2024.01.06;;HUF;x;y;z;w",
                                              "2024.01.07;1.5;HUF;N/A;Kamat;Jóváírás;",
                                          }),
                                          8);
    // Fields are trimmed of blanks. The empty-amount line is passed over silently, and the dot
    // amount 1.5 is read.
    ExpectLines(layout8.lines, {
                                   {1, "2024-01-05", "-1234.5", "Átutalás", "Lakatos Bt.", "1177301633333333", "Javítás"},
                                   {2, "2024-01-07", "1.5", "Jóváírás", "", "", "Kamat"},
                               });
    EXPECT_TRUE(layout8.messages.isEmpty());
}

TEST(TextLayouts, OwnAccountLayouts)
{
    // Layouts 9 and 14 share this header and are told apart by their encoding.
    const char *header = "Saját számla neve;Saját számla számlaszáma;Tranzakció azonosítója;Tranzakció típusa;"
                         "Partner megnevezése;Partner számlaszáma;Összeg;Devizanem;Könyvelés dátuma;Közlemény";
    // In UTF-8, behind a byte-order mark.
    const StatementReading layout9 = Read(
        "\xEF\xBB\xBF" + Utf8File({
                             header,
                             "Ház;11773016-1;T1; Átutalás ; Őri Ödön ;HU42 11773016 11111018 00000000;-2 000,00;HUF;2024-01-05; Fűtés díja ",
                             "Ház;11773016-1;T2;Jóváírás;N/A;;1000;EUR;2024-01-06;x",
                         }),
        9);
    // The grouped IBAN is normalised, fields are trimmed, and the EUR line is dropped with a
    // currency message.
    ExpectLines(layout9.lines,
                {{1, "2024-01-05", "-2000", "Átutalás", "Őri Ödön", "117730161111101800000000", "Fűtés díja"}});
    EXPECT_EQ(layout9.messages, QStringList({kForeign, kSummary}));

    // The same header in Windows-1250.
    const StatementReading layout14 =
        Read(Cp1250File({header, "Ház;11773016-1;T1;Díj;Bank;11773016-44444444;-99;HUF;2024.01.08;Kezelési díj"}), 14);
    // This layout reads dotted dates where layout 9 reads dashed ones.
    ExpectLines(layout14.lines, {{1, "2024-01-08", "-99", "Díj", "Bank", "1177301644444444", "Kezelési díj"}});

    const StatementReading layout11 =
        Read(Cp1250File({"Saját számla neve\tSaját számla számlaszáma\tTranzakció azonosítója\tTranzakció típusa\t"
                         "Partner megnevezése\tPartner számlaszáma\tÖsszeg\tDevizanem\tKönyvelés dátuma\tKözlemény",
                         "Ház\t11773016-1\tT1\tJóváírás\tPap Éva\t11773016-55555555\t12 500,00\tHUF\t2024.01.09\tLakás 5"}),
             11);
    ExpectLines(layout11.lines, {{1, "2024-01-09", "12500", "Jóváírás", "Pap Éva", "1177301655555555", "Lakás 5"}});

    // TAB-separated UTF-8, read from the end.
    const StatementReading layout10 = Read(
        Utf8File({
            "könyvelés dátuma\tx\ttranzakció\tx\tx\tszámla\tpartner\tösszeg\tx\tközlemény\tx\tx\tx",
            "2024.01.05\tx\t\"Átutalás\"\tx\tx\tHU42117730161111101800000000\t\"Ősz Ödön\"\t-1500,5\tx\t\"Közös költség\"\tx\tx\tx",
            "2024.01.06.\tx\t\"Jóváírás\"\tx\tx\t11773016-66666666\t\"Bérlő\"\t20000\tx\t\"Bérleti díj\"\tx\tx\tx",
        }),
        10);
    // The items come out in reverse order, quotes are stripped, and a date with a trailing dot is
    // read.
    ExpectLines(layout10.lines, {
                                    {1, "2024-01-06", "20000", "Jóváírás", "Bérlő", "1177301666666666", "Bérleti díj"},
                                    {2, "2024-01-05", "-1500.5", "Átutalás", "Ősz Ödön", "117730161111101800000000", "Közös költség"},
                                });
    EXPECT_TRUE(Messages({&layout14, &layout11, &layout10}).isEmpty());
}

TEST(TextLayouts, AccountHistoryJoinsLinesBackwards)
{
    const StatementReading layout15 = Read(
        "\xEF\xBB\xBF" + Utf8File({
                             "Számlatörténet",
                             "Időszak: 2024.01.01 - 2024.01.31",
                             "",
                             "Számla;Típus;Összeg;Deviza;x;Partner;Partner számla;x;x;x;Közlemény;Dátum;Ellenoldali másodlagos azonosító",
                             "11773016-11111111-00000000;Átutalás;-12 000;HUF;x;Kovács Éva;11600006-00000001;x;x;x;Közös költ",
                             "ség január;2024.01.05",
                             "11773016-11111111-00000000;Jóváírás;5 000;HUF;x;Ősz Ödön;HU42 1177 3016 1111 1018 0000 0000;x;x;x;Lakás 2;2024.01.06",
                             "11773016-11111111-00000000;Díj;-150;HUF;x;Bank;;x;x;x;Díj;2024.1.7",
                         }),
        15);
    // The broken line joins the next one with no space, so "költ" and "ség" rebuild one word.
    // Items come in reverse order, and the one-digit date is replaced by the issue date.
    ExpectLines(layout15.lines, {
                                    {1, "2024-01-31", "-150", "Díj", "Bank", "", "Díj"},
                                    {2, "2024-01-06", "5000", "Jóváírás", "Ősz Ödön", "117730161111101800000000", "Lakás 2"},
                                    {3, "2024-01-05", "-12000", "Átutalás", "Kovács Éva", "1160000600000001", "Közös költség január"},
                                });
    // This message quotes the unreadable date text, unlike kBadDate.
    EXPECT_EQ(layout15.messages,
              QStringList({"Hibás dátum (2024.1.7) a tételsorban! A kivonat kiállításának dátuma lesz rögzítve!", kSummary}));

    const StatementReading layout16 = Read(
        "\xEF\xBB\xBF" + Utf8File({
                             "Számlatörténet",
                             "Időszak: 2024.01.01 - 2024.01.31",
                             "",
                             "Számla;Típus;Összeg;Deviza;x;Partner;Partner számla;x;Közlemény;Dátum",
                             "11773016-11111111-00000000;Jóváírás;1 000;HUF;x;Fekete Anna;11773016-22222222;x;Lakás 7;2024.01.08",
                         }),
        16);
    // The same title with fewer columns is a separate layout that puts the remark and date at
    // other positions.
    ExpectLines(layout16.lines, {{1, "2024-01-08", "1000", "Jóváírás", "Fekete Anna", "1177301622222222", "Lakás 7"}});
    EXPECT_TRUE(layout16.messages.isEmpty());
}

namespace {

// A record of the fixed-width layout: blanks with the texts at their positions (from 1).
QByteArray FixedRecord(std::initializer_list<std::pair<int, const char *>> texts)
{
    // Each text overwrites exactly its own length, so the record stays 930 characters wide as long
    // as each text ends within it.
    QString record(930, QLatin1Char(' '));
    for (const auto &[position, text] : texts) {
        const QString value = QString::fromUtf8(text);
        record.replace(position - 1, value.size(), value);
    }
    return ToWindows1250(record) + "\r\n";
}

} // namespace

TEST(TextLayouts, FixedWidthRecords)
{
    // The leading line is not a type 12 record and yields no item.
    QByteArray file = "11 nyito rekord\r\n";
    // The whole part at position 25 and the two decimals at 38 give 150000 and .50, read as
    // 150000.5. A credit takes its counter-account from 323 and its date from 868.
    file += FixedRecord({{1, "12"}, {9, "ÁTUTALÁS JÓVÁÍR"}, {24, "+"}, {25, "0000000150000"}, {38, "50"}, {40, "HUF"},
                         {183, "Kiss Béla"}, {323, "11773016-11111018"}, {357, "Közös költség január"}, {868, "20240105"}});
    file += FixedRecord({{1, "13"}, {40, "HUF"}}); // another record type
    // A debit takes its date and counter-account from its own positions.
    file += FixedRecord({{1, "12"}, {9, "TERHELÉS"}, {24, "-"}, {25, "0000000002000"}, {38, "00"}, {40, "HUF"},
                         {183, "Víz Zrt."}, {323, "99999999"}, {357, "Vízdíj"}, {777, "HU 11600006 00000009"},
                         {868, "20240101"}, {919, "20240110"}});
    // This type 12 line is far shorter than a record, so it raises the record-length message.
    file += "12 rövid\r\n";
    // An EUR record is dropped with the currency message.
    file += FixedRecord({{1, "12"}, {24, "+"}, {25, "0000000000100"}, {38, "00"}, {40, "EUR"}, {868, "20240111"}});
    file += "13 zaro\r\n14 zaro\r\n";

    const StatementReading reading = Read(file, 12);
    ExpectLines(reading.lines, {
                                   {1, "2024-01-05", "150000.5", "ÁTUTALÁS JÓVÁÍR", "Kiss Béla", "1177301611111018", "Közös költség január"},
                                   {2, "2024-01-10", "-2000", "TERHELÉS", "Víz Zrt.", "1160000600000009", "Vízdíj"},
                               });
    // The messages follow file order: the short record first, then the EUR record.
    EXPECT_EQ(reading.messages, QStringList({"Hibás record hossz a kivonatban!", kForeign, kSummary}));
}

TEST(TextLayouts, Recognition)
{
    // Detection is run on the bytes alone, without reading.
    const auto detect = [](const QByteArray &bytes) { return DetectTextFormat(StatementTextFile::fromBytes(bytes)); };
    const QByteArray layout1Header =
        Cp1250File({"Könyvelés dátuma;Értéknap;Számlaszám;Partner neve;Partner számlaszáma;Összeg;"
                    "Terhelés vagy jóváírás (T/J);Tranzakció típusa;Közlemény"});
    // An empty file matches no layout.
    EXPECT_EQ(detect(""), kUnrecognisedLayout);
    EXPECT_EQ(detect(layout1Header), kUnrecognisedLayout); // one line: its line break adds none
    // One more byte makes a second line, and the layout 1 header is recognised.
    EXPECT_EQ(detect(layout1Header + "x"), 1);
    EXPECT_EQ(detect(layout1Header.toLower() + "x"), kUnrecognisedLayout); // letter case counts
    // The account history needs its fourth line.
    EXPECT_EQ(detect("\xEF\xBB\xBF" + Utf8File({"Számlatörténet", "Időszak"})), kUnrecognisedLayout);
    // Layout 6 needs more than nine lines.
    EXPECT_EQ(detect(Cp1250File({"x", "CIB Bank Zrt;", "3", "4", "5", "6", "7", "8", "9"})), kUnrecognisedLayout);
    EXPECT_EQ(detect(Cp1250File({"x", "CIB Bank Zrt;", "3", "4", "5", "6", "7", "8", "9", "10"})), 6);
    // This title on the first line is enough for layout 5 in a two-line file.
    EXPECT_EQ(detect(Cp1250File({"Számlakivonat Adatok", "x"})), 5);
    EXPECT_EQ(detect(Utf8File({"könyvelés dátuma;x", "x"})), 10);
    EXPECT_EQ(detect(Cp1250File({"könyvelés dátuma;x", "x"})), kUnrecognisedLayout); // not UTF-8
    // A first line of "11" alone does not select the fixed-width layout.
    EXPECT_EQ(detect(Cp1250File({"11", "x"})), kUnrecognisedLayout);
}

TEST(TextLayouts, EveryNumberHasOneDescriptorAndAnUnknownOneReadsNothing)
{
    // Every descriptor must carry its fits, records and read callbacks.
    QList<int> numbers;
    for (const TextLayout &layout : TextLayouts()) {
        numbers << layout.number;
        EXPECT_TRUE(layout.fits && layout.records && layout.read) << layout.number;
    }
    // Sorting makes table order irrelevant, while any duplicate or gap still fails the comparison.
    std::sort(numbers.begin(), numbers.end());
    QList<int> expected;
    for (int n = 1; n <= 18; ++n)
        expected << n;
    EXPECT_EQ(numbers, expected);

    // Even a file whose first line looks like layout 3 yields no records for the unknown number
    // 19.
    const StatementTextFile file = StatementTextFile::fromBytes("Könyvelt tételek;;;;;;;;\r\nx;1\r\ny;2\r\n");
    EXPECT_EQ(FindTextLayout(kUnrecognisedLayout), nullptr);
    EXPECT_TRUE(TextRecordsOf(file, 19).isEmpty());
    StatementLine line;
    QStringList messages;
    // Layout 0 parses nothing: the line is skipped and no message is added.
    EXPECT_EQ(ParseTextLine(0, "x;1", QDate(2024, 1, 1), line, messages), RecordResult::Skipped);
    EXPECT_TRUE(messages.isEmpty());
}
