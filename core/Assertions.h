#pragma once

#include <QString>

#include <stdexcept>

// Raised by the assertions; the window that called reports it like any other error.
class AssertionError : public std::runtime_error {
public:
    explicit AssertionError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Throws AssertionError "Internal assertion failure (4007)" when condition is false.
void InternalAssert(bool condition);

// Throws AssertionError with message when condition is false.
void AssertWithMessage(bool condition, const QString &message);
