/*
 * Keeps the installed wait indicator in a file-local pointer. A null pointer falls back to a
 * do-nothing indicator, so CurrentWaitIndicator and WaitScope never see null.
 */
#include "core/platform/WaitIndicator.h"

namespace {

class NoWaitIndicator final : public WaitIndicator {
public:
    void begin(const QString &) override {}
    void progress(const QString &) override {}
    void end() override {}
};

NoWaitIndicator noIndicator;
WaitIndicator *current = &noIndicator;

} // namespace

void SetWaitIndicator(WaitIndicator *indicator)
{
    current = indicator ? indicator : &noIndicator;
}

WaitIndicator &CurrentWaitIndicator()
{
    return *current;
}
