// The FTP client of the update downloads against a local FTP server.
#include "core/platform/FtpDownload.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/updater/UpdaterFolder.h"

#include <gtest/gtest.h>

namespace {

// Names the server by a made-up host that the test's FtpRoutes sends to the local server, together
// with that server's own user and password.
FtpServer Routed(const LocalFtpServer &server, const QString &host = QStringLiteral("upd1.example.test"))
{
    return {host, server.user(), server.password()};
}

} // namespace

TEST(FtpDownload, ReplacesTheTargetWithTheCompleteFileInPassiveAndActiveMode)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.isRunning());
    // The padding makes the download large, and because it goes after the program's bytes the
    // header still marks a program of this platform.
    const QByteArray program = StandInProgram(QByteArray(300000, 'x') + "end");
    server.put("Omnar", program);
    FtpRoutes routes({server.routeFrom("upd1.example.test")});

    // Each mode gets a fresh folder, so the second pass does not see the files the first one left.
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
        // The file already in place is to be kept under this name; the checks below confirm that
        // it still holds the old bytes.
        target.keepOldAs = folder.file("Omnar_v1.3.9.6.exe");
        target.executable = true;
        const FtpResult result = client.download("Omnar", folder.file("Omnar"), target);
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_EQ(ReadFile(folder.file("Omnar")), program);
        EXPECT_TRUE(QFile::permissions(folder.file("Omnar")) & QFileDevice::ExeOwner);
        EXPECT_EQ(ReadFile(folder.file("Omnar_v1.3.9.6.exe")), "old program");
        EXPECT_EQ(lastDone, program.size());
        EXPECT_EQ(lastTotal, program.size());
        // Only the new file and the kept old one remain, so no temporary download file is left
        // beside them.
        EXPECT_EQ(folder.entries(), QStringList({"Omnar", "Omnar_v1.3.9.6.exe"}));
    }
}

TEST(FtpDownload, AFailedDownloadLeavesTheOldFileAndNoTemporaryFile)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.isRunning());
    // Nothing listens on this local port, so the second route's connection is refused at once.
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
        // An empty host or password is rejected before any connection and is the only status that
        // comes without a message; the other failures arise while connecting or fetching and do
        // carry one.
        EXPECT_EQ(result.message.isEmpty(), c.status == FtpResult::Status::IncompleteServer) << result.message.toStdString();
        // In every failure the old file stays in place, and it is not moved to keepOldAs either.
        EXPECT_EQ(ReadFile(folder.file("Omnar")), "old program");
        EXPECT_EQ(folder.entries(), QStringList({"Omnar"}));
    }
}

// Only a whole file replaces the target: the server must announce the size and all of it must
// arrive, and a program must be an executable of this platform.
TEST(FtpDownload, OnlyAWholeFileAndForAProgramOnlyAProgramReplacesTheTarget)
{
    using Size = LocalFtpServer::SizeReply;
    const QByteArray program = StandInProgram();
    const struct {
        const char *what;
        Size sizes;
        QByteArray content;
        bool executable;
        const char *message; // nullptr: the download is taken
        // Cases that leave this out get the general program limit. Two cases set the limit one
        // byte below the program's size, and one sets it to exactly that size to show that the
        // limit itself is still allowed.
        qint64 limit = kMaxProgramDownloadBytes;
    } cases[] = {
        {"a program of this platform", Size::True, program, true, nullptr},
        {"a program of exactly its limit", Size::True, program, true, nullptr, program.size()},
        {"a plain file", Size::True, "1.3.9.7\r\n", false, nullptr},
        {"cut short, no size announced", Size::Refused, program.left(program.size() / 2), true,
         "A szerver nem közölte a(z) Omnar file méretét, a letöltés nem ellenőrizhető."},
        {"the transfer breaks off", Size::Larger, program, true, "A(z) Omnar file letöltése hiányos: "},
        {"a web page", Size::True, "<!DOCTYPE html>\n<html><body>404</body></html>\n", true,
         "A letöltött Omnar file nem futtatható program."},
        {"an empty file", Size::True, "", true, "A letöltött Omnar file nem futtatható program."},
        {"over its limit, size announced", Size::True, program, true, "A(z) Omnar file nagyobb a megengedett ",
         program.size() - 1},
        {"over its limit, no size announced", Size::Refused, program, true, "A(z) Omnar file nagyobb a megengedett ",
         program.size() - 1},
    };
    // Each case gets its own server because the size reply is fixed when the server is made.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LocalFtpServer server(c.sizes);
        ASSERT_TRUE(server.isRunning());
        server.put("Omnar", c.content);
        FtpRoutes routes({server.routeFrom("upd1.example.test")});
        UpdaterFolder folder;
        WriteFile(folder.file("Omnar"), "old program");
        FtpClient client(Routed(server));
        FtpTarget target;
        target.keepOldAs = folder.file("Omnar_v0.exe");
        target.executable = c.executable;
        // The limit holds whether or not a size is announced: the last two cases differ only in
        // the size reply and expect the same refusal.
        target.maxBytes = c.limit;
        const FtpResult result = client.download("Omnar", folder.file("Omnar"), target);
        if (!c.message) {
            EXPECT_TRUE(result.ok()) << result.message.toStdString();
            EXPECT_EQ(ReadFile(folder.file("Omnar")), c.content);
            continue;
        }
        // Every refusal has the same status, whichever check found it, and leaves the old program
        // with no other file beside it.
        EXPECT_EQ(result.status, FtpResult::Status::Refused);
        // Messages are compared by their beginning, since some go on with details.
        EXPECT_TRUE(result.message.startsWith(QString::fromUtf8(c.message))) << result.message.toStdString();
        EXPECT_EQ(ReadFile(folder.file("Omnar")), "old program");
        EXPECT_EQ(folder.entries(), QStringList({"Omnar"}));
    }
}

TEST(FtpDownload, ProgramsOfThisPlatformAreRecognisedByTheirHeader)
{
    const QByteArray program = StandInProgram();
    QByteArray otherMachine = program;
    // XOR with 0x7f changes any byte value, so this copy differs from the program at offset 18
    // whatever that byte held.
    otherMachine[18] = static_cast<char>(otherMachine[18] ^ 0x7f);
    QByteArray otherWidth = program;
    // This writes 1 where the program has 2 and 2 otherwise, so the byte differs from the
    // program's in both cases.
    otherWidth[4] = static_cast<char>(otherWidth[4] == 2 ? 1 : 2);
    QByteArray library = program; // a relocatable object, not a program
    library[16] = 1;
    library[17] = 0;
    const struct {
        const char *what;
        QByteArray head;
        bool program;
    } cases[] = {
        {"this platform", program, true},
        {"another machine", otherMachine, false},
        {"another word width", otherWidth, false},
        {"an object file", library, false},
        {"a script", "#!/bin/sh\nexit 0\n", false},
        {"the magic alone", "\x7f" "ELF", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first 64 bytes are passed in as the header. The script and the four-byte magic
        // alone are both refused, so a header must be complete, not merely start the right way.
        EXPECT_EQ(IsPlatformExecutable(c.head.left(64)), c.program);
    }
}
