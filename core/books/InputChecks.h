#pragma once

#include "core/books/TitleSets.h"
#include "core/platform/Notices.h"

#include <QString>

#include <optional>

// Checks of what the user typed or chose: nothing when it passes, otherwise the error box's
// notice for the window to show.

// A learnt identification or partner text: at least 3 characters, at most maxLength,
// and at least 2 characters that are not blanks.
std::optional<Notice> TextLengthFault(const QString &text, int maxLength);

// Directions of a money movement as the windows' radio groups give them.
enum TitleDirection : int { jdIncome = 0, jdExpense = 1, jdAny = 2 };

// Whether ledger title titleId fits direction: "any" is refused, no title (below 0)
// passes, an income needs a title of the income tree and an expense one of the
// expense tree; other direction values pass.
std::optional<Notice> TitleDirectionFault(int direction, int titleId, const TitleSets &titles);
