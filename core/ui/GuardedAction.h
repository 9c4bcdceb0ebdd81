#pragma once

#include <functional>

// Runs a window's action. An exception it throws ends the action and its text is shown in an
// error box. True when the action ran to its end.
bool RunGuarded(const std::function<void()> &action);
