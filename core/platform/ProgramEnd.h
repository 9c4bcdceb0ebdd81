#pragma once

#include <exception>

// Raised where the program must end: no further step runs and the program quits.
// Whoever had to tell the user has already shown the box.
class ProgramEnd : public std::exception {
public:
    const char *what() const noexcept override { return "program ends"; }
};
