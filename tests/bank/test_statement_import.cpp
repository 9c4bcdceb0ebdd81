#include "bank/BankAccountLookup.h"
#include "bank/StatementFileImport.h"
#include "tests/bank/StatementExpect.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QDate kStatementDate(2024, 1, 31);

QByteArray Camt053(const QByteArray &account)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
           "<Id>12</Id><FrToDt><ToDtTm>2024-01-31T23:59:59</ToDtTm></FrToDt>"
           "<Acct><Id><Othr><Id>" + account + "</Id></Othr></Id></Acct>"
           "<Ntry><Amt Ccy=\"HUF\">1500.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><ValDt><Dt>2024-01-08</Dt></ValDt></Ntry>"
           "<Ntry><Amt Ccy=\"HUF\">20000</Amt><CdtDbtInd>CRDT</CdtDbtInd><ValDt><Dt>2024-01-09</Dt></ValDt></Ntry>"
           "</Stmt></BkToCstmrStmt></Document>\n";
}

} // namespace

TEST(StatementFileImport, BankAccountByNumber)
{
    ScratchEstate estate;
    // Every account of a new condominium has an empty number: an empty text must not pick one.
    EXPECT_FALSE(FindBankAccountByNumber(estate.db(), "").has_value());
    EXPECT_FALSE(FindBankAccountByNumber(estate.db(), "  ").has_value());

    estate.exec("UPDATE penzeszkozok SET penzeszkoz_szla = '11773016-12345678' WHERE penzeszkoz_id IN (3, 5)");
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_szla = '11773016-99999999' WHERE penzeszkoz_id = 2"); // the cash desk
    EXPECT_EQ(FindBankAccountByNumber(estate.db(), "1177301612345678"), 5); // the later of two
    EXPECT_EQ(FindBankAccountByNumber(estate.db(), " 1177301612345678 "), 5);
    EXPECT_FALSE(FindBankAccountByNumber(estate.db(), "11773016-12345678").has_value());
    EXPECT_FALSE(FindBankAccountByNumber(estate.db(), "1177301699999999").has_value());

    // The whole way of an XML statement: recognised, its account found, its entries read.
    QTemporaryDir dir;
    MessageRecorder boxes;
    const QString path = dir.filePath("kivonat.xml");
    ASSERT_TRUE(WriteFile(path, Camt053("1177301612345678")));
    const auto findAccount = [&estate](const QString &number) { return FindBankAccountByNumber(estate.db(), number); };
    const RecognisedStatementFile file = RecogniseStatementFile(path, findAccount);
    EXPECT_EQ(file.format, RecognisedStatementFile::Format::Xml);
    EXPECT_EQ(file.code, 2);
    EXPECT_EQ(file.xmlHeader.accountId, 5);
    EXPECT_EQ(file.xmlHeader.bankNumber, "12");
    EXPECT_EQ(file.xmlHeader.statementDate, QDate(2024, 1, 31));
    ExpectLines(ReadRecognisedStatement(file, kStatementDate).lines, {
                                                                         {1, "2024-01-08", "-1500", "KIADÁS", "", "", ""},
                                                                         {2, "2024-01-09", "20000", "BEVÉTEL", "", "", ""},
                                                                     });
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST(StatementFileImport, XmlFirstThenText)
{
    QTemporaryDir dir;
    MessageRecorder boxes;
    const auto noAccount = [](const QString &) { return std::optional<qint64>(); };
    const auto recognise = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteFile(path, bytes));
        return RecogniseStatementFile(path, noAccount);
    };

    // A text statement named as XML is read as text.
    const QByteArray text = Cp1250File({"Dátum;Összeg;Dnem;Partner;Közlemény;Tranzakció neve;Ellenszámla",
                                        "2024.01.05;-1 234,50;HUF;Lakatos Bt.;Javítás;Átutalás;11773016-33333333"});
    RecognisedStatementFile file = recognise("szoveg.xml", text);
    EXPECT_EQ(file.format, RecognisedStatementFile::Format::Text);
    EXPECT_EQ(file.code, 8);
    ExpectLines(ReadRecognisedStatement(file, kStatementDate).lines,
                {{1, "2024-01-05", "-1234.5", "Átutalás", "Lakatos Bt.", "1177301633333333", "Javítás"}});
    EXPECT_TRUE(boxes.texts().isEmpty());

    // An XML of no known kind goes to the text layouts silently; so does a file that is no XML.
    EXPECT_EQ(recognise("mas.xml", "<Document><Other/></Document>").format, RecognisedStatementFile::Format::Unrecognised);
    EXPECT_EQ(recognise("ures.csv", "").format, RecognisedStatementFile::Format::Unrecognised);
    EXPECT_EQ(RecogniseStatementFile(dir.filePath("nincs.csv"), noAccount).format, RecognisedStatementFile::Format::Unrecognised);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A refused XML header comes back for its error box, then the text layouts are tried, and
    // nothing else of the header remains. The reading itself shows no box.
    file = recognise("idegen.xml", Camt053("1177301699999999"));
    EXPECT_EQ(file.format, RecognisedStatementFile::Format::Unrecognised);
    EXPECT_EQ(file.xmlHeader.bankNumber, "");
    EXPECT_EQ(file.xmlHeaderFault, "A számlaszámhoz (1177301699999999) tartozó bank nincs a pénzeszközök között.");
    EXPECT_TRUE(file.xmlFailure.isEmpty());
    EXPECT_TRUE(ReadRecognisedStatement(file, kStatementDate).lines.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
}
