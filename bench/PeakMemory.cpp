#include "bench/PeakMemory.h"

#include <QByteArray>
#include <QFile>

namespace bench {

namespace {

// A "Vm...:  1234 kB" line of /proc/self/status, in bytes; -1 when it cannot be read.
qint64 StatusBytes(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

PeakMemory::PeakMemory()
{
    // "5" sets the peak back to the memory resident now.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    m_available = refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    refs.close();
    m_start = StatusBytes("VmRSS");
    m_available = m_available && m_start >= 0;
}

qint64 PeakMemory::growth() const
{
    return StatusBytes("VmHWM") - m_start;
}

} // namespace bench
