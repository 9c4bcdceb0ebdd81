#include "core/books/InputChecks.h"

#include "core/books/JogcimSets.h"
#include "core/platform/MessageBoxes.h"
#include "core/text/TextUtils.h"

bool CheckTextLength(const QString &text, int maxLength)
{
    const int length = static_cast<int>(text.size());
    if (length <= 2) {
        ShowError(QStringLiteral("A karaktersorozatnak legalább 3 karakterből kell állnia!"));
        return false;
    }
    if (length > maxLength) {
        ShowError(QStringLiteral("A karaktersorozat legfeljebb %1 karakterből állhat! Jelenlegi hossz: %2.")
                      .arg(maxLength)
                      .arg(length));
        return false;
    }
    if (CountSpaces(text) > length - 2) {
        ShowError(QStringLiteral("Legalább 2 nem szóköz karakternek lennie kell!"));
        return false;
    }
    return true;
}

bool CheckJogcimDirection(int direction, int jogcimId, const QSqlDatabase &estate)
{
    if (direction == jdAny) {
        ShowError(QStringLiteral("A tranzakció típusa nem lehet mindegy!"));
        return false;
    }
    if (jogcimId < 0)
        return true;
    if (direction != jdIncome && direction != jdExpense)
        return true;
    const JogcimSets sets = LoadJogcimSets(estate);
    if (direction == jdIncome && !ByteSetContains(sets.income, jogcimId)) {
        ShowError(QStringLiteral("Ez a jogcím csak kiadási tranzakcióhoz társítható!"));
        return false;
    }
    if (direction == jdExpense && !ByteSetContains(sets.expense, jogcimId)) {
        ShowError(QStringLiteral("Ez a jogcím csak bevételi tranzakcióhoz társítható!"));
        return false;
    }
    return true;
}
