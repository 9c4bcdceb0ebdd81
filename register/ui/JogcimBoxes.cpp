#include "register/ui/JogcimBoxes.h"

#include "core/platform/MessageBoxes.h"

bool CanAddJogcimChild(const QSqlDatabase &estate, qint64 parentId, int claimLevel)
{
    const Verdict verdict = CheckAddJogcimChild(estate, parentId, claimLevel);
    ShowNotices(verdict.notices);
    return verdict.passed;
}

bool DeleteJogcim(const QSqlDatabase &estate, qint64 id)
{
    const Verdict verdict = CheckDeleteJogcim(estate, id);
    ShowNotices(verdict.notices);
    if (!verdict || !AskYesNo(jogcimtexts::kDeleteQuestion))
        return false;
    SoftDeleteJogcim(estate, id);
    return true;
}

bool StoreJogcim(const QSqlDatabase &estate, qint64 id, const JogcimChanges &changes)
{
    if (!AskYesNo(jogcimtexts::kStoreQuestion))
        return false;
    WriteJogcimChanges(estate, id, changes);
    return true;
}
