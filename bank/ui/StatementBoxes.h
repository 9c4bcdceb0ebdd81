#pragma once

#include "bank/Matching.h"
#include "bank/StatementPosting.h"

// The boxes of the statement window's postings and learnt rules: the logic judges and writes,
// these show and ask.

// Posts the statement being edited and shows the boxes of the attempt. True when it was
// written (the window then starts a new statement). `outcome`, when given, receives the attempt's
// result, so a refused posting can show its faulty item; `basis` as for PostStatementItems.
bool PostStatement(const QSqlDatabase &estate, const StatementHeader &header, const QList<StatementItem> &items,
                   StatementPostingResult *outcome = nullptr, const std::optional<StatementBasis> &basis = std::nullopt);

// Asks for the text, checks it and the title against the direction, compares it with the rule
// already stored for the text and writes the new rule in one transaction, showing the boxes
// of each outcome. Throws db::DbError when the database fails (nothing is written then).
LearnResult LearnRule(const QSqlDatabase &estate, const LearnRequest &request);
