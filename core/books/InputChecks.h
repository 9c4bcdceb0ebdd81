#pragma once

#include <QSqlDatabase>
#include <QString>

// Checks that report their own failure in an error box (ShowError) and return false.

// A learnt identification or partner text: at least 3 characters, at most maxLength,
// and at least 2 characters that are not blanks.
bool CheckTextLength(const QString &text, int maxLength);

// Directions of a money movement as the windows' radio groups give them.
enum JogcimDirection : int { jdIncome = 0, jdExpense = 1, jdAny = 2 };

// Whether ledger title jogcimId fits direction: "any" is refused, no title (below 0)
// passes, an income needs a title of the income tree and an expense one of the
// expense tree; other direction values pass. Reads the title sets from estate.
bool CheckJogcimDirection(int direction, int jogcimId, const QSqlDatabase &estate);
