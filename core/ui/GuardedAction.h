#pragma once

#include <exception>
#include <functional>
#include <type_traits>

// Runs a window's action. An exception it throws ends the action and its text is shown in an
// error box. True when the action ran to its end. The end of the program (ProgramEnd) is not
// an error of the action: it goes on to the application, which quits.
bool RunGuarded(const std::function<void()> &action);

// As above, but an exception of type Refusal is a refusal the user reads in the plain box
// (the application's title and one "OK") rather than in an error box.
template <typename Refusal>
bool RunGuarded(const std::function<void()> &action);

namespace guarded {
// The one guard; refusal tells which exceptions go to the plain box (none when empty).
bool Run(const std::function<void()> &action, const std::function<bool(const std::exception &)> &refusal);
} // namespace guarded

template <typename Refusal>
bool RunGuarded(const std::function<void()> &action)
{
    return guarded::Run(action, [](const std::exception &e) {
        if constexpr (std::is_same_v<Refusal, std::exception>)
            return true;
        else
            return dynamic_cast<const Refusal *>(&e) != nullptr;
    });
}
