/*
 * Turns failed checks into AssertionError exceptions, either with a fixed internal message or with
 * the caller's own text.
 */
#include "core/Assertions.h"

AssertionError::AssertionError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

void InternalAssert(bool condition)
{
    if (!condition)
        throw AssertionError(QStringLiteral("Internal assertion failure (4007)"));
}

void AssertWithMessage(bool condition, const QString &message)
{
    if (!condition)
        throw AssertionError(message);
}
