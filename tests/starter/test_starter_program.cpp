// The starter as a process, on the road without its wizard.
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

TEST(StarterProgram, WithAParameterFileStartsTheMainProgramAtOnceInItsFolder)
{
    QTemporaryDir dir;
    const QDir programs(dir.path());
    const QString built = QDir(QCoreApplication::applicationDirPath()).filePath("Omnar_start");
    ASSERT_TRUE(QFile::copy(built, programs.filePath("Omnar_start"))) << built.toStdString();
    // A stand-in main program that writes its folder and arguments, one per line.
    ASSERT_TRUE(WriteFile(programs.filePath("Omnar"),
                          "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > launched.tmp\n"
                          "mv launched.tmp launched\n"));
    QFile::setPermissions(programs.filePath("Omnar"), QFile::permissions(programs.filePath("Omnar")) | QFileDevice::ExeOwner);
    // A server on another machine: the starter has no server of its own to start.
    ASSERT_TRUE(WriteFile(programs.filePath("Omnar_param.ini"), "[kozos]\r\nHost=db.example.org\r\nPort=3311\r\n"));
    ASSERT_TRUE(programs.mkdir("elsewhere"));

    QProcess starter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("OMNAR_DATA_DIR", programs.filePath("server"));
    starter.setProcessEnvironment(env);
    starter.setWorkingDirectory(programs.filePath("elsewhere"));
    starter.start(programs.filePath("Omnar_start"), {"a", "b c", "d", "e"});
    ASSERT_TRUE(starter.waitForFinished(60000));
    EXPECT_EQ(starter.exitCode(), 0) << starter.readAllStandardError().toStdString();

    WaitForFile(programs.filePath("launched"));
    const QStringList launched = QString::fromUtf8(ReadFile(programs.filePath("launched"))).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(launched, QStringList({QDir(dir.path()).canonicalPath(), "a", "b c", "d"}));
    EXPECT_FALSE(QFile::exists(programs.filePath("server")));
}
