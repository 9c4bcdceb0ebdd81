/*
 * Records the reads an operation issues through a statement listener, then replays them with every
 * value decoded. RecordReads sorts the reads once the operation has ended. Reads on connections
 * still registered go to main, in their order. Reads on connections gone by then are grouped by
 * connection name. ReplayReads starts one thread per group, each on a new connection, and then
 * runs the main reads on the calling thread.
 */
#include "bench/ReadReplay.h"

#include "core/db/Db.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <future>
#include <vector>

namespace bench {

namespace {

bool IsRead(const QString &sql)
{
    // Only the first six characters after leading whitespace are checked, in any case: SELECT, or
    // anything starting with SHOW.
    const QString start = sql.trimmed().left(6).toUpper();
    return start == QLatin1String("SELECT") || start.startsWith(QLatin1String("SHOW"));
}

// Something of every value, so that decoding it cannot be left out.
quint64 Touch(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return quint64(value.toString().size());
    case QMetaType::QDate:
        return quint64(value.toDate().toJulianDay());
    case QMetaType::QByteArray:
        return quint64(value.toByteArray().size());
    case QMetaType::Double:
        return quint64(value.toDouble());
    default:
        return value.isNull() ? 0 : quint64(value.toLongLong());
    }
}

// Where every replay adds its sum; replays on connections of their own add from their threads.
std::atomic<quint64> g_sink = 0;

qint64 ReadAll(const QSqlDatabase &database, const RecordedRead &read)
{
    QSqlQuery query = db::Exec(database, read.sql, read.values);
    const int columns = query.record().count();
    qint64 rows = 0;
    quint64 sum = 0;
    while (query.next()) {
        ++rows;
        for (int i = 0; i < columns; ++i)
            sum += Touch(query.value(i));
    }
    // Only the addition has to be atomic, since the aside threads add to the sink at the same
    // time.
    g_sink.fetch_add(sum, std::memory_order_relaxed);
    return rows;
}

} // namespace

qsizetype ReadRecording::statements() const
{
    qsizetype count = main.size();
    for (const QList<RecordedRead> &reads : aside)
        count += reads.size();
    return count;
}

ReadRecording RecordReads(const std::function<void()> &operation)
{
    QMutex mutex;
    QList<std::pair<QString, RecordedRead>> all;
    // The listener can be called from the threads of the operation's own connections, hence the
    // mutex.
    db::SetStatementListener([&](const QSqlDatabase &database, const QString &sql, const QVariantList &values) {
        if (!IsRead(sql))
            return;
        const QMutexLocker lock(&mutex);
        all.append({database.connectionName(), RecordedRead{sql, values}});
    });
    try {
        operation();
    } catch (...) {
        // The listener is cleared on failure too, so that no later statement writes into this
        // frame's list.
        db::SetStatementListener({});
        throw;
    }
    db::SetStatementListener({});

    ReadRecording recording;
    QHash<QString, qsizetype> asideIndex;
    for (const auto &[connection, read] : all) {
        // The side is decided only after the operation, by whether the connection name is still
        // registered. Reads of gone connections that shared a name end up in one list.
        if (QSqlDatabase::contains(connection)) {
            recording.main.append({connection, read});
            continue;
        }
        auto found = asideIndex.find(connection);
        if (found == asideIndex.end()) {
            found = asideIndex.insert(connection, recording.aside.size());
            recording.aside.append(QList<RecordedRead>());
        }
        recording.aside[*found].append(read);
    }
    return recording;
}

qint64 ReplayReads(const ReadRecording &recording, const QString &asideLike)
{
    std::vector<std::future<qint64>> asides;
    for (const QList<RecordedRead> &reads : recording.aside)
        asides.push_back(std::async(std::launch::async, [&reads, asideLike] {
            const db::OwnConnection aside(asideLike);
            qint64 rows = 0;
            for (const RecordedRead &read : reads)
                rows += ReadAll(aside.database(), read);
            return rows;
        }));
    qint64 rows = 0;
    for (const auto &[connection, read] : recording.main)
        rows += ReadAll(QSqlDatabase::database(connection, false), read);
    for (std::future<qint64> &aside : asides)
        rows += aside.get();
    return rows;
}

} // namespace bench
