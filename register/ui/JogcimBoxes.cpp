/*
 * Wraps each title-tree step in its dialogs. A Check function decides, ShowVerdict displays the
 * verdict and tells whether to go on, and AskYesNo asks the user. Only then does the write or soft
 * delete run, and each function returns true only when it did.
 */
#include "register/ui/JogcimBoxes.h"

#include "core/platform/MessageBoxes.h"

bool CanAddJogcimChild(const QSqlDatabase &estate, qint64 parentId, int claimLevel)
{
    return ShowVerdict(CheckAddJogcimChild(estate, parentId, claimLevel));
}

bool DeleteJogcim(const QSqlDatabase &estate, qint64 id)
{
    if (!ShowVerdict(CheckDeleteJogcim(estate, id)) || !AskYesNo(jogcimtexts::kDeleteQuestion))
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

bool ConfirmJogcimImport(const QSqlDatabase &estate)
{
    // The overwrite question comes first, so a refusal from the check appears only after the user
    // said yes.
    return AskYesNo(jogcimimporttexts::kOverwriteQuestion) && ShowVerdict(CheckJogcimImport(estate));
}
