#include "core/db/DataModule.h"
#include "core/webexport/HttpsPost.h"
#include "core/webexport/WebExport.h"
#include "core/webexport/WebExportJson.h"
#include "core/webexport/WebExporter.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/TestFiles.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// A data module whose web service is the local server, under the path "/omnar".
class WebServiceTest : public ::testing::Test {
protected:
    FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(10, 0))};
    LocalHttpsServer server;
    ScratchDatabases scratch;
    TestWorkDir work{scratch};
    std::unique_ptr<TdmPartner> dm = work.dataModule();

    void SetUp() override
    {
        dm->params.karvoServerName = server.baseUrl() + "/omnar";
        dm->InstallationId = 987654;
        dm->currentEstate.id = 100001;
    }

    void begin(Conversation &talk = BoxConversation())
    {
        BeginWebExport(*dm, talk);
        dm->WebExporter->https.caFile = server.caFile();
    }

    void queueOne()
    {
        const QString item = JsonItem().add("haz_id", "100001").add("nev", JsonEscape("Fő utca \"A\" épület")).text();
        QueueWebExportDocument(*dm, BoxConversation(), "exp_hat_100001", "hatarozat", QStringList{item},
                               "Hibás hatarozatok export! Haz_id: 100001");
    }

    QString sendError(Conversation &talk = BoxConversation())
    {
        try {
            WebExportSend(*dm, talk);
        } catch (const WebExportError &e) {
            return e.message();
        }
        return "(no error)";
    }
};

// Keeps what it is told; asked, it answers no.
struct ToldNotices : Conversation {
    Notices told;
    void tell(const Notice &notice) override { told << notice; }
    bool ask(const QString &) override { return false; }
};

} // namespace

TEST_F(WebServiceTest, RequestAsTheServiceReceivesIt)
{
    begin();
    EXPECT_EQ(dm->WebExporter->Url, server.baseUrl() + "/omnar/import");
    queueOne();
    const QByteArray expected = dm->WebExporter->Buffer().toUtf8();
    server.reply(200, R"({"success":true, "message":"Rendben", "handle":"h-1"})");
    EXPECT_EQ(sendError(), "(no error)");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const auto &request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/omnar/import");
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data");
    EXPECT_EQ(request.header("boundary"), kWebExportBoundary);
    EXPECT_TRUE(QRegularExpression("^[a-z0-9]{17}$").match(request.header("boundary")).hasMatch());
    EXPECT_EQ(request.header("Content-Length"), QString::number(expected.size()));
    EXPECT_EQ(request.body, expected);
    EXPECT_TRUE(request.body.contains("Fő utca \\\"A\\\" épület")); // UTF-8, escaped
    EXPECT_TRUE(request.body.startsWith("{\"profil\":{\"email\":\"\",\"password\":\"\",\"omnar_id\":\"987654\","
                                        "\"timestamp\":\"2026.01.15. 10:00:00\"},\r\n\"hatarozat\": [\r\n"));
    EXPECT_EQ(dm->webExport.sendCount, 1);
    EXPECT_EQ(dm->WebExporter->DocumentCount(), 0);
}

TEST_F(WebServiceTest, FailuresOfTheServiceBecomeErrors)
{
    struct Case {
        int status;
        QByteArray body;
        QString reason, message;
    };
    const QList<Case> cases = {
        {200, R"({"success":false, "message":"Hibás jelszó", "error_code":17})", "", "Hibás jelszó (17)"},
        {403, R"({"success":false, "message":"Tiltva", "error_code":4, "handle":"z9"})", "", "Tiltva (4) [z9]"},
        {500, "", "", "Internal Server Error (500)"},
        {503, "", "Szolgáltatás szünetel", "Szolgáltatás szünetel (503)"},
        {200, "", "", "OK (200)"},
        {502, "<html>Bad gateway</html>", "", "Response is in invalid format"},
        {200, QByteArray(kMaxAnswerBytes + 1, ' '), "",
         QStringLiteral("A szolgáltatás válasza nagyobb a megengedett %1 bájtnál.").arg(kMaxAnswerBytes)},
    };
    begin();
    for (const Case &c : cases) {
        queueOne();
        server.reply(c.status, c.body, c.reason);
        EXPECT_EQ(sendError(), c.message) << c.status;
        // The documents stay queued for the next send.
        EXPECT_EQ(dm->WebExporter->DocumentCount(), 1);
        dm->WebExporter->Reset();
    }
    EXPECT_EQ(server.requests().size(), cases.size());
    EXPECT_EQ(dm->webExport.sendCount, 0);
}

TEST_F(WebServiceTest, SimulationSendsNothing)
{
    MessageRecorder boxes;
    dm->webExport.simulation = true;
    begin();
    queueOne();
    EXPECT_EQ(sendError(), "(no error)");
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(dm->webExport.sendCount, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(WebServiceTest, NoAnswerIsAnError)
{
    // Without the test's certificate the service is not trusted.
    begin();
    dm->WebExporter->https.caFile.clear();
    queueOne();
    EXPECT_NE(sendError(), "(no error)");
    EXPECT_TRUE(server.requests().isEmpty());

    // Nothing listening.
    EXPECT_THROW(HttpPost("https://127.0.0.1:1/import", "{}", {server.caFile(), 5}), WebExportError);
    // An address that is not HTTPS is not used.
    EXPECT_THROW(HttpPost("http://127.0.0.1:1/import", "{}", {server.caFile(), 5}), WebExportError);

    // A service that takes the request and never answers: the wait ends only by the client's
    // own limit, whatever the machine's speed. The service is released once the client is back.
    // Opening the connection has a limit of its own, long enough for a loaded machine.
    server.holdAnswers();
    HttpsSettings stallOfOneSecond{server.caFile(), 1};
    stallOfOneSecond.connectTimeoutSeconds = 120;
    try {
        HttpPost(server.baseUrl() + "/import", "{}", stallOfOneSecond);
        ADD_FAILURE() << "an answer came from a service that gives none";
    } catch (const WebExportError &e) {
        EXPECT_EQ(e.message(), "Időtúllépés: a szolgáltatás 1 másodpercig nem válaszolt.");
    }
    server.releaseAnswers();
    // The request arrived (the server may note it after the client gave up): only its answer
    // never came.
    EXPECT_TRUE(WaitUntil([&] { return server.requests().size() == 1; }));
}

// A service that works long but shows it: interim answers and its header lines come one by one,
// each pause well inside the stall limit, though the body comes only after more than the limit.
// Every byte the service sends counts, not only those of the body. The answer's status is the
// final one, not an interim answer's.
TEST_F(WebServiceTest, ASlowServiceThatSendsHeadersIsWaitedFor)
{
    begin();
    dm->WebExporter->https.timeoutSeconds = 2;
    dm->WebExporter->https.connectTimeoutSeconds = 120; // opening, on a loaded machine
    queueOne();
    server.reply(200, R"({"success":true, "message":"Rendben"})");
    // Two interim answers, the status line, two header lines and the blank line, each after a
    // pause of a quarter of the limit: the body follows the request after 3.5 seconds.
    server.paceAnswers(500, 2);
    EXPECT_EQ(sendError(), "(no error)");
    EXPECT_EQ(dm->webExport.sendCount, 1);

    // Without pauses, and with no body to show the status by.
    server.paceAnswers(0, 2);
    server.reply(503, "", QStringLiteral("Szolgáltatás szünetel"));
    queueOne();
    EXPECT_EQ(sendError(), "Szolgáltatás szünetel (503)");
}

TEST_F(WebServiceTest, SwitchesAndTargetAreCheckedWhenARunBegins)
{
    MessageRecorder boxes;
    dm->webExport.debug = true;
    dm->webExport.dumpDir = work.path() + "/dump";
    begin();
    queueOne();
    EXPECT_EQ(sendError(), "(no error)");
    EXPECT_EQ(boxes.texts(), QStringList({"dmPartner.WebExportSend()"}));

    dm->webExport.enabled = false;
    try {
        BeginWebExport(*dm, BoxConversation());
        FAIL() << "an export switched off began";
    } catch (const WebExportError &e) {
        EXPECT_EQ(e.message(), "A webexport nem engedélyezett!");
    }
    dm->webExport.enabled = true;
    dm->params.karvoServerName = " ";
    try {
        BeginWebExport(*dm, BoxConversation());
        FAIL() << "an export without a target began";
    } catch (const WebExportError &e) {
        EXPECT_EQ(e.message(), "A webexport script nincs megadva!");
    }
}

// With "show answers" on, the service's answer is told to the run's conversation, after the
// debug mode's notice of the send; nothing goes around it into a box.
TEST_F(WebServiceTest, AnswersAreToldToTheRunsConversation)
{
    MessageRecorder boxes;
    ToldNotices talk;
    dm->webExport.showAnswers = true;
    dm->webExport.debug = true;
    dm->webExport.dumpDir = work.path() + "/dump";
    begin(talk);
    queueOne();
    server.reply(200, R"({"success":true, "message":"Rendben"})");
    EXPECT_EQ(sendError(talk), "(no error)");
    EXPECT_EQ(talk.told, Notices({PlainNotice("dmPartner.WebExportSend()"),
                                  PlainNotice("DATASTREAM exp_hat_100001 WEBEXPORT RESPONSE:\r\n"
                                              R"({"success":true, "message":"Rendben"})")}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}
