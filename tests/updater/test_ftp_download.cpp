// The FTP client of the update downloads against a local FTP server.
#include "core/FtpDownload.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/updater/UpdaterFolder.h"

#include <gtest/gtest.h>

namespace {

FtpServer Routed(const LocalFtpServer &server, const QString &host = QStringLiteral("upd1.example.test"))
{
    return {host, server.user(), server.password()};
}

} // namespace

TEST(FtpDownload, ReplacesTheTargetWithTheCompleteFileInPassiveAndActiveMode)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.isRunning());
    const QByteArray program = QByteArray(300000, 'x') + "end";
    server.put("Omnar", program);
    FtpRoutes routes({server.routeFrom("upd1.example.test")});

    for (bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        UpdaterFolder folder;
        WriteFile(folder.file("Omnar"), "old program");
        qint64 lastDone = -1, lastTotal = -1;
        FtpOptions options;
        options.passive = passive;
        options.progress = [&](qint64 done, qint64 total) { lastDone = done, lastTotal = total; };
        FtpClient client(Routed(server), options);

        FtpTarget target;
        target.keepOldAs = folder.file("Omnar_v1.3.9.6.exe");
        target.executable = true;
        const FtpResult result = client.download("Omnar", folder.file("Omnar"), target);
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_EQ(ReadFile(folder.file("Omnar")), program);
        EXPECT_TRUE(QFile::permissions(folder.file("Omnar")) & QFileDevice::ExeOwner);
        EXPECT_EQ(ReadFile(folder.file("Omnar_v1.3.9.6.exe")), "old program");
        EXPECT_EQ(lastDone, program.size());
        EXPECT_EQ(lastTotal, program.size());
        EXPECT_EQ(folder.entries(), QStringList({"Omnar", "Omnar_v1.3.9.6.exe"}));
    }
}

TEST(FtpDownload, AFailedDownloadLeavesTheOldFileAndNoTemporaryFile)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.isRunning());
    const quint16 closed = ClosedLocalPort();
    FtpRoutes routes({server.routeFrom("upd1.example.test"), QStringLiteral("down.example.test:21:127.0.0.1:%1").arg(closed)});

    const struct {
        const char *what;
        FtpServer server;
        FtpResult::Status status;
    } cases[] = {
        {"file missing on the server", Routed(server), FtpResult::Status::Failed},
        {"wrong password", {"upd1.example.test", server.user(), "rossz"}, FtpResult::Status::NotConnected},
        {"nothing listens", Routed(server, "down.example.test"), FtpResult::Status::NotConnected},
        {"no password given", {"upd1.example.test", server.user(), ""}, FtpResult::Status::IncompleteServer},
        {"no host given", {"", server.user(), server.password()}, FtpResult::Status::IncompleteServer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UpdaterFolder folder;
        WriteFile(folder.file("Omnar"), "old program");
        FtpClient client(c.server);
        FtpTarget target;
        target.keepOldAs = folder.file("Omnar_v0.exe");
        const FtpResult result = client.download("Omnar", folder.file("Omnar"), target);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message.isEmpty(), c.status == FtpResult::Status::IncompleteServer) << result.message.toStdString();
        EXPECT_EQ(ReadFile(folder.file("Omnar")), "old program");
        EXPECT_EQ(folder.entries(), QStringList({"Omnar"}));
    }
}
