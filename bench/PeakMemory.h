#pragma once

#include <QtGlobal>

// How far a piece of work raises the process's resident memory at its peak: the kernel's record
// of the peak (VmHWM) is set back to the memory resident now when the measure begins, and read
// when it is asked for. Linux only; the benchmarks and the tests measure with it, the program
// never does.
namespace bench {

class PeakMemory {
public:
    // Begins the measure. available() tells whether the kernel lets the peak be set back.
    PeakMemory();

    bool available() const { return m_available; }
    // Bytes the peak rose above the memory resident when the measure began.
    qint64 growth() const;

private:
    bool m_available = false;
    qint64 m_start = 0;
};

} // namespace bench
