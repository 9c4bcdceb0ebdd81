#pragma once

#include "core/platform/IniFile.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <initializer_list>

// A program folder of a test: the updater's settings file and stand-in programs.
class UpdaterFolder {
public:
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString &name) const { return path() + name; }
    QString iniPath() const { return file(QStringLiteral("zirozaz.ini")); }

    // Sets values of the settings file, as "section", "key", "value" triples.
    void setIni(std::initializer_list<std::array<QString, 3>> values) const
    {
        IniFile ini(iniPath());
        for (const auto &[section, key, value] : values)
            ini.writeString(section, key, value);
        ini.save();
    }

    QString ini(const QString &section, const QString &key) const
    {
        return IniFile(iniPath()).readString(section, key, QStringLiteral("<missing>"));
    }

    // A stand-in program that writes its arguments, one per line, into name + "-args".
    void addRecordingProgram(const QString &name) const { WriteExecutable(file(name), RecordingScript(name)); }

    static QByteArray RecordingScript(const QString &name)
    {
        const QByteArray args = "\"$(dirname \"$0\")/" + name.toUtf8() + "-args";
        return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + args + ".tmp\"\nmv " + args + ".tmp\" " + args
            + "\"\n";
    }

    static void WriteExecutable(const QString &path, const QByteArray &bytes)
    {
        WriteFile(path, bytes);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }

    bool waitForFile(const QString &name, int seconds = 30) const { return WaitForFile(file(name), seconds); }

    QString read(const QString &name) const { return QString::fromUtf8(ReadFile(file(name))); }

    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir m_dir;
};
