/*
 * Checks text a user typed and a ledger title they chose, returning an error notice for the first
 * rule that fails and nothing when all pass. The title check tests membership in the income and
 * expense sets that LoadTitleSets reads from the database.
 */
#include "core/books/InputChecks.h"

#include "core/text/StorableText.h"
#include "core/text/TextUtils.h"

std::optional<Notice> TextLengthFault(const QString &text, int maxLength)
{
    // Counted as the column counts: an emoji is one character, not two halves.
    const int length = static_cast<int>(CharacterCount(text));
    // Lengths 0 to 2 stop here, so the blank check below always works on at least 3 characters.
    if (length <= 2)
        return ErrorNotice(QStringLiteral("A karaktersorozatnak legalább 3 karakterből kell állnia!"));
    if (length > maxLength)
        return ErrorNotice(QStringLiteral("A karaktersorozat legfeljebb %1 karakterből állhat! Jelenlegi hossz: %2.")
                               .arg(maxLength)
                               .arg(length));
    // For a 5-character text, 3 blanks pass and 4 fail: at least two characters must be other than
    // blanks.
    if (CountSpaces(text) > length - 2)
        return ErrorNotice(QStringLiteral("Legalább 2 nem szóköz karakternek lennie kell!"));
    return std::nullopt;
}

std::optional<Notice> TitleDirectionFault(int direction, int titleId, const TitleSets &titles)
{
    if (direction == jdAny)
        return ErrorNotice(QStringLiteral("A tranzakció típusa nem lehet mindegy!"));
    // A negative title means that none is chosen yet. Without a title, only the "any" direction
    // fails.
    if (titleId < 0)
        return std::nullopt;
    if (direction == jdIncome && !ByteSetContains(titles.income, titleId))
        return ErrorNotice(QStringLiteral("Ez a jogcím csak kiadási tranzakcióhoz társítható!"));
    if (direction == jdExpense && !ByteSetContains(titles.expense, titleId))
        return ErrorNotice(QStringLiteral("Ez a jogcím csak bevételi tranzakcióhoz társítható!"));
    return std::nullopt;
}
