#pragma once

#include <bitset>
#include <cstdint>

// A set of the integers 0 to 255, such as ledger-title identifiers.
using ByteSet = std::bitset<256>;

// Adds value to the set; values outside 0..255 are never members and are left out.
inline void IncludeInByteSet(ByteSet &set, std::int64_t value)
{
    if (value >= 0 && value < 256)
        set.set(static_cast<std::size_t>(value));
}

// Whether value is a member; false for every value outside 0..255.
inline bool ByteSetContains(const ByteSet &set, std::int64_t value)
{
    return value >= 0 && value < 256 && set.test(static_cast<std::size_t>(value));
}
