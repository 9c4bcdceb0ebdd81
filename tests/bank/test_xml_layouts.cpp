/*
 * Checks how XML bank statements of four layouts are read. ReadXmlHeader recognises the layout,
 * resolves the account through a lookup callback and fills a fault text. ReadXmlItems then turns
 * the entries of the given kind into numbered StatementLines and collects messages and a faulty
 * flag. Each test builds its XML in memory, parses it through Document, reads the header first and
 * passes its kind (or the matching literal) to ReadXmlItems. ExpectLines then compares the lines
 * field by field.
 */
#include "bank/XmlStatementReader.h"
#include "tests/bank/StatementExpect.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Passed to every ReadXmlItems call. A line whose date cannot be read takes this date, so "hibás"
// and a missing F_DAT1 attribute both come back as 2024-01-31.
const QDate kStatementDate(2024, 1, 31);
// Expected as the last message of every reading that recorded a fault. The clean camt.052 reading
// has no messages, so it is absent there too.
const QString kSummary = QStringLiteral("Hiba történt a beolvasás során de a munkát folytatjuk.");

// The account "11773016-12345678" is money account 7.
std::optional<qint64> FindAccount(const QString &number)
{
    // Only this exact string resolves, to 7. Any other number yields nullopt, which is the
    // unknown-account case in HeaderFaults.
    return number == QLatin1String("11773016-12345678") ? std::optional<qint64>(7) : std::nullopt;
}

XmlStatementDocument Document(const QByteArray &bytes)
{
    // A parse failure becomes a non-fatal test failure. A trivial document is returned instead, so
    // the reads that follow still run.
    std::optional<XmlStatementDocument> document = XmlStatementDocument::fromBytes(bytes);
    EXPECT_TRUE(document.has_value());
    return document ? *document : *XmlStatementDocument::fromBytes("<x/>");
}

// A camt entry: credit or debit, value date, amount and the optional details.
QByteArray Entry(const char *mark, const char *date, const char *amount, const QByteArray &details = {})
{
    // The mark, date and amount are copied unchecked, so callers can pass values the reader must
    // reject, such as a date with a time. The details go after ValDt inside Ntry.
    return QByteArray("<Ntry><Amt Ccy=\"HUF\">") + amount + "</Amt><CdtDbtInd>" + mark + "</CdtDbtInd>"
           + "<ValDt><Dt>" + date + "</Dt></ValDt>" + details + "</Ntry>\n";
}

// The period ends 2024-01-31T23:59:59 and the Stmt Id is 2024/01; the header turns these into the
// statement date and bank number. accountId is raw XML inside Acct/Id, so the caller picks the
// Othr or IBAN form.
QByteArray Statement053(const QByteArray &accountId, const QByteArray &entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
           "<GrpHdr><MsgId>1</MsgId></GrpHdr><Stmt><Id>2024/01</Id>"
           "<FrToDt><FrDtTm>2024-01-01T00:00:00</FrDtTm><ToDtTm>2024-01-31T23:59:59</ToDtTm></FrToDt>"
           "<Acct><Id>" + accountId + "</Id><Ccy>HUF</Ccy></Acct>\n" + entries + "</Stmt></BkToCstmrStmt></Document>\n";
}

} // namespace

TEST(XmlLayouts, Camt053StatementWithSeveralEntries)
{
    // Amounts lose trailing zeros and debits are negated: 25000.00 gives 25000, 1500.00 gives
    // -1500. The IBAN HU42117730161111101800000000 loses its first four characters, giving
    // 117730161111101800000000. Escaped narr tags here stay as literal text, unlike the CDATA
    // narrative of camt.052.
    const QByteArray entries =
        Entry("CRDT", "2024-01-05", "25000.00",
              "<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Kovács Éva</Nm></Dbtr>"
              "<DbtrAcct><Id><IBAN>HU42117730161111101800000000</IBAN></Id></DbtrAcct></RltdPties>"
              "<RmtInf><Ustrd>Közös költség\n1/A lakás</Ustrd></RmtInf></TxDtls></NtryDtls>")
        // A debit names its creditor; without additional information it reads "KIADÁS".
        + Entry("DBIT", "2024-01-08", "1500.00",
                "<NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Víz Zrt.</Nm></Cdtr>"
                "<CdtrAcct><Id><Othr><Id>11600006-00000009</Id></Othr></Id></CdtrAcct></RltdPties></TxDtls></NtryDtls>")
        + Entry("DBIT", "2024-01-09", "12.5",
                "<NtryDtls><TxDtls><AddtlTxInf>+IZV 0001 díj</AddtlTxInf></TxDtls></NtryDtls>")
        // A statement keeps the whole additional information, line feeds as blanks.
        + Entry("CRDT", "2024-01-10", "300",
                "<NtryDtls><TxDtls><AddtlTxInf>Kamat &lt;narr&gt;jóváírás&lt;/narr&gt;\njanuár</AddtlTxInf></TxDtls></NtryDtls>")
        // No direction mark: a credit, and an incomplete entry.
        + "<Ntry><Amt>10</Amt><ValDt><Dt>2024-01-11</Dt></ValDt></Ntry>\n"
        + Entry("CRDT", "2024-01-11T08:00:00", "7");

    // The Othr/Id form lets FindAccount resolve the account to 7.
    const XmlStatementDocument document = Document(Statement053("<Othr><Id>11773016-12345678</Id></Othr>", entries));
    const XmlStatementHeader header = ReadXmlHeader(document, FindAccount);
    EXPECT_EQ(header.kind, 2);
    EXPECT_EQ(header.accountId, 7);
    EXPECT_EQ(header.bankNumber, "2024/01");
    EXPECT_EQ(header.statementDate, QDate(2024, 1, 31));

    // The kind comes from the header rather than a literal, so the items are read in the layout
    // that was recognised.
    const StatementReading reading = ReadXmlItems(document, header.kind, kStatementDate);
    // The line feed inside the remittance text comes back as CR LF. The entry without CdtDbtInd
    // reads as a credit of 10.
    ExpectLines(reading.lines, {
                                   {1, "2024-01-05", "25000", "BEVÉTEL", "Kovács Éva", "117730161111101800000000",
                                    "Közös költség\r\n1/A lakás"},
                                   {2, "2024-01-08", "-1500", "KIADÁS", "Víz Zrt.", "11600006-00000009", ""},
                                   {3, "2024-01-09", "-12.5", "FORINT ÁTUTALÁS", "", "", ""},
                                   {4, "2024-01-10", "300", "Kamat <narr>jóváírás</narr> január", "", "", ""},
                                   {5, "2024-01-11", "10", "BEVÉTEL", "", "", ""},
                                   // A date with a time cannot be read.
                                   {6, "", "7", "BEVÉTEL", "", "", ""},
                               });
    // The unreadable date alone marks the reading faulty. An empty stoppedBy shows that reading
    // went on through all six entries.
    EXPECT_TRUE(reading.faulty);
    EXPECT_TRUE(reading.stoppedBy.isEmpty());
    EXPECT_TRUE(header.fault.isEmpty());
    EXPECT_EQ(reading.messages, QStringList({"Hibás dátum a kivonatban !", kSummary}));
}

TEST(XmlLayouts, Camt052AccountReportTakesTheNarrative)
{
    const QByteArray entry = Entry("CRDT", "2024-01-05", "100",
                                   "<NtryDtls><TxDtls><AddtlTxInf><![CDATA[Jóváírás <narr>Lakás 4 befizetés</narr> x]]></AddtlTxInf>"
                                   "</TxDtls></NtryDtls>");
    // ToDtTm carries only a date here. The same entry appears twice.
    const QByteArray report = "<BkToCstmrAcctRpt><Rpt><Id>R1</Id><FrToDt><ToDtTm>2024-01-31</ToDtTm></FrToDt>"
                              "<Acct><Id><Othr><Id>11773016-12345678</Id></Othr></Id></Acct>"
                              + entry + entry + "</Rpt></BkToCstmrAcctRpt>";
    {
        const XmlStatementDocument document = Document(report);
        const XmlStatementHeader header = ReadXmlHeader(document, FindAccount);
        EXPECT_EQ(header.kind, 3);
        EXPECT_EQ(header.bankNumber, "R1");
        EXPECT_TRUE(header.fault.isEmpty());
        const StatementReading reading = ReadXmlItems(document, 3, kStatementDate);
        // Both identical entries are kept and numbered 1 and 2. From the CDATA text only the part
        // between the narr tags is taken; "Jóváírás" before it and " x" after it are dropped.
        ExpectLines(reading.lines, {
                                       {1, "2024-01-05", "100", "Lakás 4 befizetés", "", "", ""},
                                       {2, "2024-01-05", "100", "Lakás 4 befizetés", "", "", ""},
                                   });
        EXPECT_TRUE(reading.messages.isEmpty());
    }
}

TEST(XmlLayouts, HeaderFaults)
{
    // The same single entry is used in each case, so only the header part differs.
    const QByteArray entry = Entry("CRDT", "2024-01-05", "100");
    // Faults are collected in the order of the five cases. The final comparison therefore depends
    // on that order.
    QStringList faults;
    // An account given only as an IBAN leaves the header incomplete.
    XmlStatementHeader header =
        ReadXmlHeader(Document(Statement053("<IBAN>HU42117730161234567800000000</IBAN>", entry)), FindAccount);
    EXPECT_EQ(header.kind, xml_statement_kinds::kUnrecognised);
    EXPECT_EQ(header.bankNumber, "2024/01"); // found before the fault was known
    faults << header.fault;
    // An account number that names no money account stops at once.
    header = ReadXmlHeader(Document(Statement053("<Othr><Id>11773016-99999999</Id></Othr>", entry)), FindAccount);
    EXPECT_EQ(header.kind, xml_statement_kinds::kUnrecognised);
    // Reading stops at the failed lookup, so unlike the IBAN case no bank number is filled in.
    EXPECT_EQ(header.bankNumber, "");
    faults << header.fault;
    // Older layout without sorszam; the missing field gives this layout's own fault text.
    header = ReadXmlHeader(Document("<szamla><fejlec><szamlainfo><szamlatipusa>11773016-12345678</szamlatipusa>"
                                    "<teljdatum>2024.01.31.</teljdatum></szamlainfo></fejlec></szamla>"),
                           FindAccount);
    EXPECT_EQ(header.kind, xml_statement_kinds::kUnrecognised);
    faults << header.fault;
    // A report with an Id but neither period nor account.
    header = ReadXmlHeader(Document("<BkToCstmrAcctRpt><Rpt><Id>R1</Id></Rpt></BkToCstmrAcctRpt>"), FindAccount);
    EXPECT_EQ(header.kind, xml_statement_kinds::kUnrecognised);
    faults << header.fault;
    // A root of no known kind says nothing.
    header = ReadXmlHeader(Document("<Document><BkToCstmrDbtCdtNtfctn/></Document>"), FindAccount);
    EXPECT_EQ(header.kind, xml_statement_kinds::kUnrecognised);
    faults << header.fault;

    // The last entry is empty: an unknown root yields kUnrecognised without any fault text, so the
    // kind must be checked as well as the fault.
    EXPECT_EQ(faults, QStringList({
                          "Hiba az Unicredit/Takarékszövetkezet XML fejléc beolvasása során: hiányzó mező.",
                          "A számlaszámhoz (11773016-99999999) tartozó bank nincs a pénzeszközök között.",
                          "Hiba az OTP XML fejléc beolvasása során: hiányzó mező.",
                          "Hiba az OTP számlatörténet XML fejléc beolvasása során: hiányzó mező.",
                          "",
                      }));
}

TEST(XmlLayouts, BankStatementInWindows1250)
{
    // Transaction, partner and account in fixed widths of 33, 32 and 32 characters, then the remark.
    const QString name = QStringLiteral("%1%2%3  Közös költség január ")
                             .arg(QStringLiteral("JÓVÁÍRÁS"), -33)
                             .arg(QStringLiteral("Kovács Éva"), -32)
                             .arg(QStringLiteral("11773016-11111018"), -32);
    // Built as a QString and then encoded by ToWindows1250, so the accented text matches only if
    // the declared encoding is honoured. Prices use a dot for thousands and a comma for decimals:
    // 25.000,50 reads as 25000.5. The first line's nettoar of 1 is not used because bruttoar is
    // present.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<szamla><fejlec><szamlainfo>"
                                       "<szamlatipusa>11773016-12345678</szamlatipusa><sorszam>2024/1</sorszam>"
                                       "<teljdatum>2024.01.31.</teljdatum></szamlainfo></fejlec><tetelek>\n"
                                       "<tetel><besorszam>2024.01.05.</besorszam><termeknev>%1</termeknev>"
                                       "<bruttoar>25.000,50</bruttoar><nettoar>1</nettoar></tetel>\n"
                                       "<tetel><besorszam>2024.01.06</besorszam><termeknev>ÜGYVITELI NYOMTATVÁNY díja</termeknev>"
                                       "<nettoar>1.200</nettoar></tetel>\n"
                                       "<tetel><besorszam>hibás</besorszam><termeknev>Díj</termeknev><bruttoar>12.5x</bruttoar></tetel>\n"
                                       "<tetel><termeknev>Kamat</termeknev></tetel>\n"
                                       "</tetelek></szamla>\n")
                              .arg(name);
    const XmlStatementDocument document = Document(ToWindows1250(xml));
    const XmlStatementHeader header = ReadXmlHeader(document, FindAccount);
    EXPECT_EQ(header.kind, 1);
    EXPECT_EQ(header.accountId, 7);
    EXPECT_EQ(header.bankNumber, "2024/1");
    EXPECT_EQ(header.statementDate, QDate(2024, 1, 31));

    const StatementReading reading = ReadXmlItems(document, 1, kStatementDate);
    // ASSERT stops the test before lines[0] is indexed if the count differs.
    ASSERT_EQ(reading.lines.size(), 4);
    const StatementLine &first = reading.lines[0];
    EXPECT_EQ(first.date, QDate(2024, 1, 5));
    EXPECT_EQ(first.signedAmount, *Decimal::parse(u"25000.5"));
    // The fixed-width fields keep their trailing blanks: "JÓVÁÍRÁS" comes back padded to 33
    // characters. The remark loses its two leading blanks and its trailing blank.
    EXPECT_EQ(first.transactionText, QStringLiteral("JÓVÁÍRÁS").leftJustified(33));
    EXPECT_EQ(first.bankPartner, QStringLiteral("Kovács Éva").leftJustified(32));
    EXPECT_EQ(first.counterAccount, QStringLiteral("11773016-11111018").leftJustified(32));
    EXPECT_EQ(first.remark, "Közös költség január");
    // A charge for business forms is a debit; a bad date gives the statement date; a missing
    // date stays empty.
    ExpectLines(reading.lines.mid(1), {
                                          {2, "2024-01-06", "-1200", "ÜGYVITELI NYOMTATVÁNY díja", "", "", ""},
                                          {3, "2024-01-31", "0", "Díj", "", "", ""},
                                          {4, "", "0", "Kamat", "", "", ""},
                                      });
    // The missing date of the fourth line adds no message. The list holds one date message and one
    // price message, then kSummary.
    EXPECT_EQ(reading.messages, QStringList({"Hibás dátum a kivonatban! A kivonat kiállításának dátuma lesz rögzítve!",
                                             "Hibás ár a tételsorban!", kSummary}));
}

TEST(XmlLayouts, ReportOfAttributes)
{
    // Here values sit in attributes: dates in the d attribute of F_DAT1 and amounts in the v
    // attribute, with a decimal comma. In the first G_TR the credit is 0 and the debit -1500,50
    // gives -1500.5. From F_LINES the partner is taken up to the comma, and 11600006-00000009
    // loses its dash, giving 1160000600000009. The closing "Vízdíj január" without its trailing
    // blank is the remark, while "ref 12" appears nowhere.
    const QByteArray xml =
        "<REPORT><G_STAAC><F_ACNUM>11773016-12345678</F_ACNUM></G_STAAC>"
        "<R_STATEMENT><R_STAAC><R_TR><R_TRSUM>\n"
        "<G_TR><F_DAT1 a=\"x\" d=\"2024.01.05.\"/><F_NAME>Átutalás</F_NAME>"
        "<F_CREDITDEC a=\"1\" b=\"2\" v=\"0\"/><F_DEBITDEC a=\"1\" b=\"2\" v=\"-1500,50\"/>"
        "<F_LINES>Kedvezményezett: Víz Zrt., 11600006-00000009; ref 12; Vízdíj január </F_LINES></G_TR>\n"
        "<G_TR><F_DAT1 a=\"x\" d=\"2024.01.06.\"/><F_NAME>Jóváírás</F_NAME><F_CREDITDEC a=\"1\" b=\"2\" v=\"2000\"/></G_TR>\n"
        // A debit without its third attribute cannot be read; the credit before it counts.
        "<G_TR><F_DAT1 a=\"x\"/><F_CREDITDEC a=\"1\" b=\"2\" v=\"50\"/><F_DEBITDEC a=\"1\"/></G_TR>\n"
        "</R_TRSUM></R_TR></R_STAAC></R_STATEMENT></REPORT>";
    const XmlStatementDocument document = Document(xml);
    const XmlStatementHeader header = ReadXmlHeader(document, FindAccount);
    // F_ACNUM holds the number FindAccount would resolve to 7, yet this layout leaves accountId
    // empty.
    EXPECT_EQ(header.kind, 4);
    EXPECT_FALSE(header.accountId.has_value()); // the user's choice stands
    const StatementReading reading = ReadXmlItems(document, 4, kStatementDate);
    // The third G_TR has no d attribute, so it gets kStatementDate. It has no F_NAME, so its text
    // is empty.
    ExpectLines(reading.lines, {
                                   {1, "2024-01-05", "-1500.5", "Átutalás", "Víz Zrt.", "1160000600000009", "Vízdíj január"},
                                   {2, "2024-01-06", "2000", "Jóváírás", "", "", ""},
                                   {3, "2024-01-31", "50", "", "", "", ""},
                               });
    EXPECT_EQ(reading.messages, QStringList({"Hibás dátum a kivonatban! A kivonat kiállításának dátuma lesz rögzítve!",
                                             "Hibás ár a tételsorban!", kSummary}));
}
