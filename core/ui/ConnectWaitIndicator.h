#pragma once

#include "core/platform/WaitIndicator.h"

#include <memory>

class TfrmConnect;
class WindowRun;

// The wait window "Kapcsolódás" of the long runs. While it shows, the other windows get no
// input.
class ConnectWaitIndicator final : public WaitIndicator {
public:
    ConnectWaitIndicator();
    ~ConnectWaitIndicator() override;
    void begin(const QString &caption) override;
    void progress(const QString &line) override;
    void end() override;

private:
    std::unique_ptr<TfrmConnect> m_window;
    std::unique_ptr<WindowRun> m_run; // the wait window stays while the wait lasts
    int m_depth = 0;
};
