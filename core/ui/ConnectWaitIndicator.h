#pragma once

#include "core/platform/WaitIndicator.h"

#include <memory>

class TfrmConnect;

// The wait window "Kapcsolódás" of the long runs.
class ConnectWaitIndicator final : public WaitIndicator {
public:
    ConnectWaitIndicator();
    ~ConnectWaitIndicator() override;
    void begin(const QString &caption) override;
    void progress(const QString &line) override;
    void end() override;

private:
    std::unique_ptr<TfrmConnect> m_window;
    int m_depth = 0;
};
