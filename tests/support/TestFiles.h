#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QThread>

// Writes a file of a test in one go.
inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits until a file appears (another process writes it); false when it has not within `seconds`.
inline bool WaitForFile(const QString &path, int seconds = 30)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(100);
    }
    return QFile::exists(path);
}
