#pragma once

#include "core/text/Decimal.h"

#include <QString>

#include <stdexcept>
#include <string>

// An exact amount written as text in a test: D("1234.50"). A text that is no amount is a
// fault of the test itself.
inline Decimal D(const char *text)
{
    const auto value = Decimal::parse(QString::fromLatin1(text));
    if (!value)
        throw std::invalid_argument(std::string("bad test value ") + text);
    return *value;
}
