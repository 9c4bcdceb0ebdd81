#pragma once

#include "core/platform/Notices.h"

#include <exception>
#include <utility>

// Raised where the program must end: no further step runs and the program quits. It carries
// what the user is to be told why; the window or the program's start that catches it shows
// that (ShowNotices) before it ends.
class ProgramEnd : public std::exception {
public:
    explicit ProgramEnd(Notices why = {}) : notices(std::move(why)) {}
    const char *what() const noexcept override { return "program ends"; }

    Notices notices;
};
