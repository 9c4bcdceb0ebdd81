#pragma once

#include "core/platform/InParts.h"

#include <gtest/gtest.h>

// Gives the program's budget `free` threads beside the caller's for a test, whatever the tests
// before it in this process left there, and checks at its end that every thread taken was given
// back: a thread lost after a failure fails the test that lost it, in whatever order they run.
class Budget {
public:
    explicit Budget(int free)
        : m_free(free), m_before(parts::FreeThreads().exchange(free))
    {
    }
    ~Budget()
    {
        EXPECT_EQ(parts::FreeThreads().load(), m_free) << "a thread was not given back to the budget";
        parts::FreeThreads() = m_before;
    }
    Budget(const Budget &) = delete;
    Budget &operator=(const Budget &) = delete;

private:
    int m_free;
    int m_before;
};
