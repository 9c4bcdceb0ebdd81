#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

// Every test program runs with a QApplication on the offscreen platform, so logic
// and windows can be tested alike without a display. Its screen has the smallest size the
// windows are made for, 1366×768.
// The programs reach "localhost" through the socket of the installation's own server; in the
// tests that is the private server the CTest fixture started (the first line of its file).
int main(int argc, char **argv)
{
    QFile info(qEnvironmentVariable("OMNAR_TEST_DB_INFO"));
    if (qEnvironmentVariableIsEmpty("OMNAR_DATA_DIR") && info.open(QIODevice::ReadOnly))
        qputenv("OMNAR_DATA_DIR", info.readLine().trimmed());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OMNAR_TEST_SCREEN);
    qputenv("LC_ALL", "C.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
