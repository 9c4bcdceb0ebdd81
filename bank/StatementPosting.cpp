#include "bank/StatementPosting.h"

#include "core/MessageBoxes.h"

bool PostStatement(const QSqlDatabase &, const StatementHeader &, const QList<StatementItem> &)
{
    ShowInfo(QStringLiteral("A kivonat rögzítése még nem érhető el."));
    return false;
}
