// The main program's downloads of the updater at start-up.
#include "core/update/UpdateDownloads.h"
#include "core/update/UpdateServers.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/updater/UpdaterFolder.h"

#include <gtest/gtest.h>

namespace {

// This is the error text for a single server. It is added once for each failed server, so two
// failures give it twice after the common heading.
const QString kBareError = QStringLiteral("Hiba történt a zirozaz file letöltése közben ");

// Writes the two servers into the folder's zirozaz.ini as the main program keeps them.
void WriteServers(const UpdaterFolder &folder, const UpdateServers &servers)
{
    IniFile ini(folder.iniPath());
    WriteUpdateServers(ini, servers);
    ini.save();
}

void PutUpdater(const UpdaterFolder &folder, qint64 size)
{
    QFile file(folder.file("zirozaz"));
    file.open(QIODevice::WriteOnly);
    // Growing an empty file fills it with zero bytes, so only the size of the updater matters to
    // the checks.
    file.resize(size);
}

} // namespace

TEST(UpdateDownloads, AnUpdaterUpToOneMillionBytesIsFetchedAgain)
{
    UpdaterFolder folder;
    EXPECT_TRUE(UpdaterNeedsDownload(folder.path())); // missing
    const struct {
        qint64 size;
        bool needed;
    } cases[] = {{0, true}, {1000000, true}, {1000001, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        PutUpdater(folder, c.size);
        EXPECT_EQ(UpdaterNeedsDownload(folder.path()), c.needed);
    }
}

TEST(UpdateDownloads, TheUpdaterComesFromServerTwoWhenServerOneFails)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.isRunning());
    const QByteArray updater = StandInProgram();
    server.put("zirozaz", updater);
    LocalFtpServer page; // offers a web page under the updater's name
    ASSERT_TRUE(page.isRunning());
    page.put("zirozaz", "<html><body>Not found</body></html>\n");

    const struct {
        const char *what;
        QString firstRoute;
    } cases[] = {
        {"server 1 unreachable", QStringLiteral("upd1.example.test:21:127.0.0.1:%1").arg(ClosedLocalPort())},
        {"server 1 offers no program", page.routeFrom("upd1.example.test")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Server 2 always leads to the real updater. Server 1 leads either to a closed port or to
        // the page server, and both must fall through to server 2.
        FtpRoutes routes({server.routeFrom("upd2.example.test"), c.firstRoute});
        UpdaterFolder folder;
        WriteServers(folder, {FtpServer{"upd1.example.test", page.user(), page.password()},
                              FtpServer{"upd2.example.test", server.user(), server.password()}});
        FakeClock clock;

        // An empty string means the download succeeded.
        EXPECT_EQ(DownloadUpdaterInto(folder.path()), "");
        EXPECT_EQ(ReadFile(folder.file("zirozaz")), updater);
        // The fetched updater is made executable for other users too, not only for its owner.
        EXPECT_TRUE(QFile::permissions(folder.file("zirozaz")) & QFileDevice::ExeOther);
        // Falling back to server 2 costs exactly one pause of 2000 ms, which the fake clock
        // records.
        EXPECT_EQ(clock.pauses(), QList<int>({2000}));
    }
}

TEST(UpdateDownloads, FailedServersAreReportedInOrder)
{
    LocalFtpServer server; // holds no updater
    ASSERT_TRUE(server.isRunning());
    FtpRoutes routes({server.routeFrom("upd1.example.test")});
    FakeClock clock;

    {
        SCOPED_TRACE("no zirozaz.ini: both servers are skipped");
        UpdaterFolder folder;
        // With no settings file both servers are skipped, and each adds the bare error once after
        // the heading.
        EXPECT_EQ(DownloadUpdaterInto(folder.path()), "Hiba a frissítőprogram letöltése során! " + kBareError + kBareError);
    }
    {
        SCOPED_TRACE("server 1 lacks the file, server 2 has no password");
        UpdaterFolder folder;
        // A 10-byte updater lies under the cut, so a download is tried; the old file must survive
        // both failures.
        PutUpdater(folder, 10);
        WriteServers(folder, {FtpServer{"upd1.example.test", server.user(), server.password()},
                              FtpServer{"upd2.example.test", server.user(), ""}});
        const QString text = DownloadUpdaterInto(folder.path());
        // Server 1's failure appends a connection error detail after its bare text, while server
        // 2's missing password adds only the bare text. The size check below confirms that some
        // detail is there.
        const QString start = "Hiba a frissítőprogram letöltése során! " + kBareError + " Connection error: ";
        EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(kBareError)) << text.toStdString();
        EXPECT_GT(text.size(), start.size() + kBareError.size());
        EXPECT_EQ(QFile(folder.file("zirozaz")).size(), 10); // the old file stays
    }
    {
        SCOPED_TRACE("unreadable zirozaz.ini");
        UpdaterFolder folder;
        // A folder under the settings file's name makes that file unreadable, and this is reported
        // under a different heading with no server errors.
        QDir(folder.path()).mkdir("zirozaz.ini");
        EXPECT_EQ(DownloadUpdaterInto(folder.path()), "Hiba a frissítés során! Hiba a zirozaz.ini olvasásakor!");
    }
    QString error;
    // An empty folder path gives the fixed internal-error text instead of reading any settings.
    ReadUpdateSettings(QString(), error);
    EXPECT_EQ(error, "Belső hiba (12920)");
}

TEST(UpdateDownloads, StartUpChecksShowTheirOwnBoxAndFetchNoLibraries)
{
    UpdaterFolder folder;
    MessageRecorder boxes;
    FakeClock clock;

    EXPECT_EQ(CheckLibraryUpdate(), "");
    // Above the cut the updater is kept and no download is tried, so neither a box nor a pause
    // follows.
    PutUpdater(folder, 1000001);
    if (const auto error = CheckUpdaterDownload(folder.path()))
        ShowNotice(*error);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(clock.pauses().isEmpty());

    // At exactly the cut a download is tried. With no settings both servers fail, which gives one
    // error box with the bare error repeated.
    PutUpdater(folder, 1000000);
    if (const auto error = CheckUpdaterDownload(folder.path()))
        ShowNotice(*error);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, mkError);
    EXPECT_EQ(boxes.shown()[0].text, "Hiba a frissítőprogram letöltése során! " + kBareError + kBareError);
    // The check does not fetch the two libraries named here.
    EXPECT_FALSE(folder.entries().contains("libeay32.dll"));
    EXPECT_FALSE(folder.entries().contains("ssleay32.dll"));
}
