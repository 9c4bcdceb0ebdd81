#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

// The fair reference of an operation that reads the database: the reads it issues, recorded
// once, then run again with nothing computed on top. Every row is fetched and every value of
// it decoded as the driver gives it to the operation (a DECIMAL cast to text stays text);
// reads the operation made on connections of their own, alongside its others, run again on
// connections of their own in threads of their own. The time of the operation divided by the
// time of its replay is what its computing costs on top of its reading.
namespace bench {

struct RecordedRead {
    QString sql;
    QVariantList values;
};

struct ReadRecording {
    // Reads on connections that outlive the operation, in the order they ran, by connection.
    QList<std::pair<QString, RecordedRead>> main;
    // Reads on connections made for the operation and gone after it, one list a connection.
    QList<QList<RecordedRead>> aside;
    qsizetype statements() const;
};

// Runs the operation once and records its reads (statements that write are left out).
ReadRecording RecordReads(const std::function<void()> &operation);

// Runs the recorded reads: the aside ones each on a new connection made like `asideLike`, in a
// thread of its own, started first; the main ones meanwhile on their own connections. Returns
// the rows read.
qint64 ReplayReads(const ReadRecording &recording, const QString &asideLike);

} // namespace bench
