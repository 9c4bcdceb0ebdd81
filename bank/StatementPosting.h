#pragma once

#include "bank/Statement.h"

#include <QList>
#include <QSqlDatabase>

// Posts the statement being edited: checks its items and writes the header and items as one
// money movement. True when it was written (the window then starts a new statement).
bool PostStatement(const QSqlDatabase &estate, const StatementHeader &header, const QList<StatementItem> &items);
