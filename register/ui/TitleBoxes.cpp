/*
 * Shows the title tree's checks and questions around its writes. Each function shows a Check
 * verdict or asks a yes/no question, and only after both pass does it call SoftDeleteTitle or
 * WriteTitleChanges, returning true only then.
 */
#include "register/ui/TitleBoxes.h"

#include "core/platform/MessageBoxes.h"

bool CanAddJogcimChild(const QSqlDatabase &estate, qint64 parentId, int claimLevel)
{
    return ShowVerdict(CheckAddTitleChild(estate, parentId, claimLevel));
}

bool DeleteJogcim(const QSqlDatabase &estate, qint64 id)
{
    if (!ShowVerdict(CheckDeleteTitle(estate, id)) || !AskYesNo(titletexts::kDeleteQuestion))
        return false;
    SoftDeleteTitle(estate, id);
    return true;
}

bool StoreJogcim(const QSqlDatabase &estate, qint64 id, const TitleChanges &changes)
{
    if (!AskYesNo(titletexts::kStoreQuestion))
        return false;
    WriteTitleChanges(estate, id, changes);
    return true;
}

bool ConfirmJogcimImport(const QSqlDatabase &estate)
{
    // Asking first means a refusal appears only after the user agreed.
    return AskYesNo(titleimporttexts::kOverwriteQuestion) && ShowVerdict(CheckTitleImport(estate));
}
