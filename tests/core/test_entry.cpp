// The main program as a process: single instance and hand-over to the updater.
#include "core/platform/ParameterFile.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A folder holding a copy of the main program, runtime folders of two users (where the
// single-instance lock lives) and a parameter file that points at no server.
class ProgramFolder {
public:
    ProgramFolder()
    {
        // The test programs are built beside the programs.
        const QString built = QDir(QCoreApplication::applicationDirPath()).filePath("Omnar");
        EXPECT_TRUE(QFile::copy(built, program())) << built.toStdString();
        for (const char *user : {"run", "run2"}) {
            QDir(m_dir.path()).mkdir(user);
            QFile::setPermissions(file(user), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // No server answers: the local one is looked for in an empty folder.
        QDir(m_dir.path()).mkdir("server");
        QFile::setPermissions(file("server"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ProgramParameters p = LoadParameterFile(m_dir.path());
        p.kozos.port = p.estate.port = p.config.port = 1;
        WriteParameterFile(QDir(m_dir.path()).filePath("Omnar_param.ini"), p);
    }

    QString program() const { return QDir(m_dir.path()).filePath("Omnar"); }
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // A stand-in updater that records its arguments, one per line.
    void addRecordingUpdater()
    {
        QFile script(file("zirozaz"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/updater-args.tmp\"\n"
                     "mv \"$(dirname \"$0\")/updater-args.tmp\" \"$(dirname \"$0\")/updater-args\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    // Started as the user whose runtime folder is runtime.
    void start(QProcess &process, const QStringList &arguments, const QString &runtime = QStringLiteral("run")) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", file(runtime));
        env.insert("OMNAR_DATA_DIR", file("server"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(program(), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    bool waitForFile(const QString &name, int seconds = 30) const { return WaitForFile(file(name), seconds); }

    QString read(const QString &name) const
    {
        QFile f(file(name));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private:
    QTemporaryDir m_dir;
};

void Stop(QProcess &process)
{
    process.kill();
    process.waitForFinished(10000);
}

} // namespace

TEST(ProgramEntry, ASecondCopyEndsAtOnceWhileTheFirstRuns)
{
    ProgramFolder folder;
    QProcess first;
    folder.start(first, {"-noupdate"});
    ASSERT_TRUE(folder.waitForFile("run/Omnar.lock"));
    EXPECT_EQ(FileMode(folder.file("run/Omnar.lock")), 0600); // what the program makes is its owner's only

    QProcess second;
    folder.start(second, {"-noupdate"});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Another user's copy is not stopped by the first user's.
    QProcess otherUser;
    folder.start(otherUser, {"-noupdate"}, QStringLiteral("run2"));
    ASSERT_TRUE(folder.waitForFile("run2/Omnar.lock"));
    EXPECT_FALSE(otherUser.waitForFinished(2000));
    Stop(otherUser);
    Stop(first);
}

TEST(ProgramEntry, HandsOverToTheUpdaterBesideIt)
{
    const struct {
        QStringList arguments;
        const char *recorded;
    } cases[] = {
        {{"thkozos2"}, "Omnar\nthkozos2\n"},
        {{}, "Omnar\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ProgramFolder folder;
        folder.addRecordingUpdater();
        QProcess program;
        folder.start(program, c.arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 0);
        ASSERT_TRUE(folder.waitForFile("updater-args"));
        EXPECT_EQ(folder.read("updater-args"), c.recorded);
        EXPECT_EQ(FileMode(folder.file("updater-args")), 0600); // and so is what the programs it starts make
    }
}

TEST(ProgramEntry, NoUpdateStartsNormallyWithoutTheUpdater)
{
    ProgramFolder folder;
    folder.addRecordingUpdater();
    QProcess program;
    folder.start(program, {"-noupdate", "thkozos2"});
    ASSERT_TRUE(folder.waitForFile("run/Omnar.lock"));
    EXPECT_FALSE(program.waitForFinished(2000)); // still running: the window is up
    EXPECT_FALSE(QFile::exists(folder.file("updater-args")));
    Stop(program);
}
