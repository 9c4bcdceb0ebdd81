#pragma once

#include "register/TitleEdit.h"
#include "register/TitleImport.h"

// The boxes of the title window's steps: the logic checks and writes, these show and ask.

// CheckAddTitleChild with its box shown. True when a child may be added.
bool CanAddJogcimChild(const QSqlDatabase &estate, qint64 parentId, int claimLevel);

// Deletes a title softly after its check passes and the user agrees. True when deleted.
bool DeleteJogcim(const QSqlDatabase &estate, qint64 id);

// Stores the name and fees of a title after the user agrees. True when stored.
bool StoreJogcim(const QSqlDatabase &estate, qint64 id, const TitleChanges &changes);

// Asks whether to overwrite the current tree, then shows CheckTitleImport's refusal. True to
// go on to choosing the other condominium.
bool ConfirmJogcimImport(const QSqlDatabase &estate);
