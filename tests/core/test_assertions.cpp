/*
 * Checks that both assertions pass on true and, on false, throw: a runtime_error with a fixed
 * text, or an AssertionError that keeps the given message.
 */
#include "core/Assertions.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Assertions, FalseConditionsThrowTheirMessage)
{
    EXPECT_NO_THROW(InternalAssert(true));
    EXPECT_NO_THROW(AssertWithMessage(true, "unused"));
    try {
        InternalAssert(false);
        // Reached only when nothing was thrown, which fails the test.
        FAIL();
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "Internal assertion failure (4007)");
    }
    try {
        AssertWithMessage(false, QString::fromUtf8("Hibás összeg"));
        FAIL();
    } catch (const AssertionError &error) {
        EXPECT_EQ(error.message(), QString::fromUtf8("Hibás összeg"));
    }
}
