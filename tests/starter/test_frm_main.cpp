// The starter's wizard window, offscreen, with the server layer and the launch replaced by
// recording stand-ins.
#include "core/platform/IniFile.h"
#include "core/platform/pswcrypt.h"
#include "core/platform/ServerDefaults.h"
#include "starter/ui/frmMain.h"

#include "tests/starter/StandIns.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using starter::TfrmMain;

TEST(frmMainStarter, InstallsTheLocalServerThenWritesTheFileAndLaunches)
{
    QTemporaryDir dir;
    FakeClock clock;
    // Records every message box; the test ends by requiring that none was shown.
    MessageRecorder boxes;
    RecordingServer server;
    server.pendingPolls = 16; // the bar goes round once
    RecordingLauncher launcher;
    // The arguments include "-config", which does not reach the launch: only "demo" does.
    StarterSteps steps(dir.path(), {"-config", "demo"}, server, launcher.launcher());
    TfrmMain window(steps);
    window.show();

    EXPECT_EQ(window.windowTitle(), "Omnar Indítópult");
    EXPECT_EQ(window.width(), 480);
    EXPECT_EQ(window.currentPage(), TfrmMain::PageDatabase);
    EXPECT_EQ(window.rgStep1Index(), 0);

    window.btnNext1->click();
    EXPECT_EQ(window.currentPage(), TfrmMain::PageInstall);
    EXPECT_EQ(server.calls.mid(0, 2), QStringList({"state", "beginInstall"}));
    // The 16 Pending answers plus the final Done make 17 polls.
    EXPECT_EQ(server.calls.count("poll"), 17);
    EXPECT_TRUE(window.btnNext2->isEnabled());
    EXPECT_EQ(window.spb1->value(), 14);
    // Finishing the install does not yet write the parameter file; that waits for the next page.
    EXPECT_FALSE(QFile::exists(steps.parameterFilePath()));

    window.btnNext2->click();
    // Starting the server is the last call made to the server layer.
    EXPECT_EQ(server.calls.last(), "start");
    EXPECT_EQ(window.spb2->value(), 12);
    const IniFile ini(steps.parameterFilePath());
    // All three sections get the same local connection: localhost, port 3311 and root.
    for (const char *section : {"kozos", "estate", "config"}) {
        EXPECT_EQ(ini.readString(section, "Host"), "localhost");
        EXPECT_EQ(ini.readInteger(section, "Port", 0), 3311);
        EXPECT_EQ(ini.readString(section, "UserName"), "root");
        // The password is stored scrambled; unscrambling it gives back the server's root password.
        EXPECT_EQ(pswcrypt::Unscramble(ini.readString(section, "Password").toLatin1()), server.password);
    }
    EXPECT_EQ(launcher.launches, QList<QStringList>({{"demo"}}));
    // After the launch the window hides.
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
}

TEST(frmMainStarter, ClosingDuringTheInstallationEndsTheWatch)
{
    QTemporaryDir dir;
    FakeClock clock;
    MessageRecorder boxes;
    RecordingServer server;
    // With this many Pending answers, the install never finishes on its own.
    server.pendingPolls = 1000000;
    RecordingLauncher launcher;
    StarterSteps steps(dir.path(), {}, server, launcher.launcher());
    TfrmMain window(steps);
    window.show();
    // Closes the window from inside the third poll.
    server.onPoll = [&] {
        if (server.calls.count("poll") == 3)
            window.btnKilep2->click();
    };

    window.btnNext1->click();
    EXPECT_FALSE(window.isVisible());
    // No poll follows the close, so the watch stops at exactly 3.
    EXPECT_EQ(server.calls.count("poll"), 3);
    EXPECT_FALSE(window.btnNext2->isEnabled());
    EXPECT_TRUE(launcher.launches.isEmpty());
    EXPECT_FALSE(QFile::exists(steps.parameterFilePath()));
}

TEST(frmMainStarter, AnotherMachineIsTestedAndWritten)
{
    QTemporaryDir dir;
    MessageRecorder boxes;
    RecordingServer server;
    RecordingLauncher launcher;
    // These arguments are passed to the launch unchanged.
    StarterSteps steps(dir.path(), {"a", "b", "c"}, server, launcher.launcher());
    TfrmMain window(steps);
    window.show();

    // The second choice leads to the page for another machine.
    window.setRgStep1Index(1);
    window.btnNext1->click();
    EXPECT_EQ(window.currentPage(), TfrmMain::PageRemote);
    EXPECT_EQ(window.txtGep->text(), "localhost");
    EXPECT_EQ(window.PortEdit->text(), "3306");

    const db::ConnectionSettings testServer = TestServerSettings();
    window.PortEdit->setText(QString::number(testServer.port));
    window.UsernameEdit->setText(testServer.user);
    window.PasswordEdit->setText("rossz-jelszo");
    window.btnTest->click();
    // After a failed test, Next neither closes the window nor writes the file.
    window.btnNext4->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(QFile::exists(steps.parameterFilePath()));

    window.PasswordEdit->setText(testServer.password);
    window.btnTest->click();
    // The boxes are: the failed test, the refusal of Next, and the successful test.
    ASSERT_EQ(boxes.texts().size(), 3);
    EXPECT_TRUE(boxes.texts()[0].startsWith(kConnectionTestFailedText));
    EXPECT_EQ(boxes.texts()[1], kConnectionFailedText);
    EXPECT_EQ(boxes.texts()[2], kConnectionTestOkText);

    window.btnNext4->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(IniFile(steps.parameterFilePath()).readInteger("config", "Port", 0), testServer.port);
    EXPECT_EQ(launcher.launches, QList<QStringList>({{"a", "b", "c"}}));
    // A remote setup never calls the local server layer.
    EXPECT_TRUE(server.calls.isEmpty());
}
