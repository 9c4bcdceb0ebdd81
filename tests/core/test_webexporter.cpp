/*
 * Tests TWebExporter through the Exporter fixture, whose post hook records each body and returns a
 * chosen answer instead of using the network. Doc builds a document's lines, and AddDocument
 * queues them. FlushIfFull or Flush then sends the queue in the way PacketMode selects. The tests
 * check the posted bodies, sendCount, the queue's counts and buffer, the boxes shown, and the
 * files written in debug mode. Message turns a thrown WebExportError into its text so that
 * failures compare as strings.
 */
#include "core/webexport/WebExportJson.h"
#include "core/webexport/WebExporter.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFiles.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The profile member at the head of every document; the joining test counts it to check that
// joined documents share a single profile.
const QString kProfile = "\"profil\":{\"email\":\"\",\"password\":\"\",\"omnar_id\":\"7\",\"timestamp\":\"t\"}";

// Builds a document from kProfile, one array named `array` and `items` objects, each with haz_id 7
// and n set to its index; items = 0 gives an empty array.
QStringList Doc(const QString &array, int items = 1)
{
    QStringList lines;
    for (int i = 0; i < items; ++i)
        lines << JsonItem().add("haz_id", "7").add("n", QString::number(i)).text();
    return DocumentLines(kProfile, array, lines);
}

// An exporter whose posts land in a list and answer with `answer`.
struct Exporter {
    WebExportSwitches switches;
    TWebExporter exporter{switches, BoxConversation()};
    QList<QByteArray> bodies;
    // Returned by post on each send; the tests replace it to make the service answer with a
    // failure or a message.
    QString answer = R"({"success":true})";

    explicit Exporter(int packetMode)
    {
        exporter.PacketMode = packetMode;
        exporter.Url = "https://service.invalid/omnar/import";
        // The URL is checked on every post, and the body is kept exactly as the exporter would
        // have sent it.
        exporter.post = [this](const QString &url, const QByteArray &body) {
            EXPECT_EQ(url, "https://service.invalid/omnar/import");
            bodies << body;
            return answer;
        };
        // Open comes after PacketMode, Url and post are set; the first test shows that Open throws
        // when Url is empty or Enabled is false.
        exporter.Open();
    }
};

// Returns "(no error)" when action returns normally; exceptions other than WebExportError pass
// through to the test.
QString Message(const std::function<void()> &action)
{
    try {
        action();
    } catch (const WebExportError &e) {
        return e.message();
    }
    return "(no error)";
}

} // namespace

TEST(WebExporter, RefusesToWorkWhenNotReady)
{
    WebExportSwitches switches;
    TWebExporter exporter(switches, BoxConversation());
    exporter.Url = "https://x/import";
    // Before Open, AddDocument and Send each throw an internal error with its own code.
    EXPECT_EQ(Message([&] { exporter.AddDocument(Doc("a"), "exp_a"); }), "Belső hiba: 348867!");
    EXPECT_EQ(Message([&] { exporter.Send(); }), "Belső hiba: 348868!");
    exporter.Enabled = false;
    EXPECT_EQ(Message([&] { exporter.Open(); }), "A webexport nem engedélyezett!");
    EXPECT_FALSE(exporter.Active());
    exporter.Enabled = true;
    exporter.Url.clear();
    EXPECT_EQ(Message([&] { exporter.Open(); }), "A webexport script nincs megadva!");
    EXPECT_FALSE(exporter.Active());

    // Only transfer in memory is allowed; the check comes after the simulation.
    Exporter e(1);
    e.exporter.AddDocument(Doc("a"), "exp_a");
    const QList<std::pair<int, QString>> kinds = {{1, "Belső hiba: file transfer nem engedélyezett!"},
                                                  {2, "Belső hiba: a tömörítés nem engedélyezett!"},
                                                  {3, "Belső hiba: 343270!"}};
    // Each TransferKind other than in-memory is refused at Flush, which leaves the queued document
    // in place and posts nothing.
    for (const auto &[kind, text] : kinds) {
        e.exporter.TransferKind = kind;
        EXPECT_EQ(Message([&] { e.exporter.Flush(); }), text);
    }
    EXPECT_EQ(e.exporter.DocumentCount(), 1);
    EXPECT_TRUE(e.bodies.isEmpty());
}

TEST(WebExporter, PacketModeOneJoinsACondominiumIntoOneObject)
{
    Exporter e(1);
    QStringList names;
    // Item counts are i % 3, so arr3, arr6 and arr9 are empty and arr5 holds 2. Ten documents wait
    // and the eleventh fills the queue, so one body holds eleven arrays plus profil, which makes
    // 12 keys.
    for (int i = 1; i <= 11; ++i) {
        names << QStringLiteral("exp_%1").arg(i);
        e.exporter.AddDocument(Doc(QStringLiteral("arr%1").arg(i), i % 3), names.last());
        e.exporter.FlushIfFull();
    }
    ASSERT_EQ(e.bodies.size(), 1);
    EXPECT_EQ(e.switches.sendCount, 1);
    EXPECT_EQ(e.exporter.DocumentCount(), 0);
    EXPECT_EQ(e.exporter.Buffer(), "");
    const QString body = QString::fromUtf8(e.bodies[0]);
    EXPECT_EQ(body.count("\"profil\""), 1);
    EXPECT_TRUE(body.startsWith("{" + kProfile + ",\r\n\"arr1\": [\r\n"));
    // arr11 has 11 % 3 = 2 items, so the body ends with the item whose n is "1", then closes the
    // array and the object.
    EXPECT_TRUE(body.endsWith("{\"haz_id\": \"7\", \"n\": \"1\"}\r\n]}\r\n"));
    EXPECT_TRUE(IsValidJsonObject(body));
    const QJsonObject object = QJsonDocument::fromJson(e.bodies[0]).object();
    EXPECT_EQ(object.size(), 12);
    EXPECT_EQ(object.value("arr3").toArray().size(), 0);
    EXPECT_EQ(object.value("arr5").toArray().size(), 2);

    // The ten documents of one condominium wait; a lone document is closed when it goes.
    Exporter lone(1);
    for (int i = 1; i <= 10; ++i) {
        lone.exporter.AddDocument(Doc(QStringLiteral("arr%1").arg(i)), QStringLiteral("exp_%1").arg(i));
        lone.exporter.FlushIfFull();
    }
    EXPECT_TRUE(lone.bodies.isEmpty());
    // DocumentNames adds a line break after every eighth name.
    EXPECT_EQ(lone.exporter.DocumentNames(),
              "exp_1 exp_2 exp_3 exp_4 exp_5 exp_6 exp_7 exp_8 \r\nexp_9 exp_10 ");
    lone.exporter.Flush();
    lone.exporter.AddDocument(Doc("hazak"), "exp_haz");
    lone.exporter.Flush();
    ASSERT_EQ(lone.bodies.size(), 2);
    EXPECT_TRUE(IsValidJsonObject(QString::fromUtf8(lone.bodies[0])));
    // A document flushed on its own is sent exactly as its joined lines, with no frame added.
    EXPECT_EQ(QString::fromUtf8(lone.bodies[1]), JoinLines(Doc("hazak")));
}

TEST(WebExporter, PacketModesZeroAndTwo)
{
    // In mode 0, AddDocument posts at once, one body per document, with no Flush call.
    Exporter perDocument(0);
    perDocument.exporter.AddDocument(Doc("a"), "exp_a");
    perDocument.exporter.AddDocument(Doc("b", 0), "exp_b");
    ASSERT_EQ(perDocument.bodies.size(), 2);
    EXPECT_EQ(QString::fromUtf8(perDocument.bodies[0]), JoinLines(Doc("a")));
    EXPECT_EQ(QString::fromUtf8(perDocument.bodies[1]), JoinLines(Doc("b", 0)));
    EXPECT_EQ(perDocument.switches.sendCount, 2);

    Exporter whole(2);
    // In mode 2, FlushIfFull never sends for these twelve documents; only Flush sends, and it
    // sends their lines joined one after another.
    for (int i = 0; i < 12; ++i) {
        whole.exporter.AddDocument(Doc("a"), "exp_a");
        whole.exporter.FlushIfFull();
    }
    EXPECT_TRUE(whole.bodies.isEmpty());
    whole.exporter.Flush();
    ASSERT_EQ(whole.bodies.size(), 1);
    EXPECT_EQ(QString::fromUtf8(whole.bodies[0]), JoinLines(Doc("a")).repeated(12));

    // A large queue is sent whole and emptied.
    whole.exporter.AddDocument(Doc("big", 70000), "exp_big");
    whole.exporter.AddDocument(Doc("c"), "exp_c");
    // Each document has its items plus 3 frame lines: 70000 + 3 for exp_big and 1 + 3 for exp_c.
    EXPECT_EQ(whole.exporter.LineCount(), 70003 + 4);
    whole.exporter.Flush();
    ASSERT_EQ(whole.bodies.size(), 2);
    EXPECT_EQ(QString::fromUtf8(whole.bodies[1]), JoinLines(Doc("big", 70000)) + JoinLines(Doc("c")));
    EXPECT_EQ(whole.exporter.LineCount(), 0);
    whole.exporter.AddDocument(Doc("d"), "exp_d");
    // After a Flush, the buffer starts over with the next document alone.
    EXPECT_EQ(whole.exporter.Buffer(), JoinLines(Doc("d")));
}

TEST(WebExporter, FailedSendKeepsTheQueueForTheNextFlush)
{
    Exporter e(1);
    // The error text is built as "message (error_code) [handle]".
    e.answer = R"({"success":false, "message":"Karbantartás", "error_code":503, "handle":"r-9"})";
    e.exporter.AddDocument(Doc("a"), "exp_a");
    e.exporter.AddDocument(Doc("b"), "exp_b");
    EXPECT_EQ(Message([&] { e.exporter.Flush(); }), "Karbantartás (503) [r-9]");
    // A failed send keeps both documents queued and does not increase sendCount.
    EXPECT_EQ(e.exporter.DocumentCount(), 2);
    EXPECT_EQ(e.switches.sendCount, 0);

    e.answer = R"({"success":true})";
    e.exporter.AddDocument(Doc("c"), "exp_c");
    e.exporter.Flush();
    ASSERT_EQ(e.bodies.size(), 2);
    // The retried body repeats the failed one up to its last four bytes, which close the object,
    // and then adds exp_c. QJsonObject lists its keys sorted.
    EXPECT_EQ(e.bodies[1].left(e.bodies[0].size() - 4), e.bodies[0].left(e.bodies[0].size() - 4));
    const QJsonObject object = QJsonDocument::fromJson(e.bodies[1]).object();
    EXPECT_EQ(object.keys(), QStringList({"a", "b", "c", "profil"}));
    EXPECT_EQ(e.switches.sendCount, 1);
    EXPECT_EQ(e.exporter.DocumentCount(), 0);
}

TEST(WebExporter, InvalidDocumentIsRefusedBeforeSending)
{
    Exporter e(0);
    QStringList broken = Doc("a");
    // Index 2 is the first item line, after the profile line and the line that opens the array;
    // the bare inner quotes break the JSON.
    broken[2] = "{\"haz_id\": \"7\", \"nev\": \"a \"quoted\" name\"}";
    EXPECT_EQ(Message([&] { e.exporter.AddDocument(broken, "exp_a"); }), "Hibás JSON dokumentum: exp_a!");
    EXPECT_EQ(Message([&] { e.exporter.AddDocument({"{}"}, "exp_b"); }), "Hibás JSON dokumentum: exp_b!");
    EXPECT_EQ(e.exporter.DocumentCount(), 0);
    EXPECT_TRUE(e.bodies.isEmpty());
}

// Items that JsonItems found valid are not parsed again, but the frame around them is.
TEST(WebExporter, DocumentOfValidItemsIsCheckedByItsFrame)
{
    Exporter e(2);
    e.exporter.AddDocument(Doc("a", 3), "exp_a", true);
    EXPECT_EQ(e.exporter.DocumentCount(), 1);
    // Passing true skips the check of each item, but a quote in the array name still breaks the
    // frame.
    EXPECT_EQ(Message([&] { e.exporter.AddDocument(Doc("a\"b"), "exp_b", true); }), "Hibás JSON dokumentum: exp_b!");
    // A frame whose profile brace is never closed, with no items, is refused as well.
    EXPECT_EQ(Message([&] { e.exporter.AddDocument(DocumentLines("\"profil\":{", "a", {}), "exp_c", true); }),
              "Hibás JSON dokumentum: exp_c!");
    EXPECT_EQ(e.exporter.DocumentCount(), 1);
}

TEST(WebExporter, SimulationAndAnswerDisplays)
{
    MessageRecorder boxes;
    Exporter e(1);
    // In simulation nothing is posted, yet sendCount grows and the queue empties. ShowAnswers
    // shows one plain box that names the documents sent.
    e.exporter.Simulation = true;
    e.exporter.ShowAnswers = true;
    e.exporter.AddDocument(Doc("a"), "exp_a");
    e.exporter.AddDocument(Doc("b"), "exp_b");
    e.exporter.Flush();
    EXPECT_TRUE(e.bodies.isEmpty());
    EXPECT_EQ(e.switches.sendCount, 1);
    EXPECT_EQ(e.exporter.DocumentCount(), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].style, MessageRequest::Style::Plain);
    EXPECT_EQ(boxes.shown()[0].text, "DATASTREAM exp_a exp_b WEBEXPORT SUCCESS (simulation mode)");

    e.exporter.Simulation = false;
    e.answer = R"({"success":true, "message":"Átvéve"})";
    e.exporter.AddDocument(Doc("c"), "exp_c");
    e.exporter.Flush();
    ASSERT_EQ(boxes.shown().size(), 2);
    // Outside simulation, the box shows the service's raw answer after the document names.
    EXPECT_EQ(boxes.shown()[1].text, "DATASTREAM exp_c WEBEXPORT RESPONSE:\r\n{\"success\":true, \"message\":\"Átvéve\"}");
}

TEST(WebExporter, DebugModeSavesTheBodyAndChecksIt)
{
    MessageRecorder boxes;
    QTemporaryDir dump;
    Exporter e(2);
    e.switches.debug = true;
    e.switches.dumpDir = dump.path() + "/DMP/";
    // Each dump file is named after sendCount as it stands before the send, so the first file here
    // is 4_WEBEXPORT.DAT.
    e.switches.sendCount = 4;
    e.exporter.AddDocument(Doc("a"), "exp_a");
    e.exporter.Flush();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(ReadFile(dump.path() + "/DMP/4_WEBEXPORT.DAT"), JoinLines(Doc("a")).toUtf8());
    // The owners' balances: the file and the folder made for it are the owner's only.
    EXPECT_EQ(FileMode(dump.path() + "/DMP/4_WEBEXPORT.DAT"), 0600);
    EXPECT_EQ(FileMode(dump.path() + "/DMP"), 0700);

    // Two objects one after the other are no JSON object: reported, and sent all the same.
    e.exporter.AddDocument(Doc("a"), "exp_a");
    e.exporter.AddDocument(Doc("b"), "exp_b");
    e.exporter.Flush();
    // The debug check only reports the invalid body in a box; it is still posted, and its dump is
    // 5_WEBEXPORT.DAT.
    EXPECT_EQ(boxes.texts(), QStringList({"Hibás JSON string az UTF8 konvertálás után!"}));
    EXPECT_EQ(e.bodies.size(), 2);
    EXPECT_EQ(ReadFile(dump.path() + "/DMP/5_WEBEXPORT.DAT"), e.bodies[1]);
    // Two sends starting from 4 leave sendCount at 6.
    EXPECT_EQ(e.switches.sendCount, 6);
}
