#pragma once

#include "core/platform/Notices.h"

#include <QSqlDatabase>

// Moving ledger titles among their siblings and between levels. Each move returns a verdict
// that passed when the title moved; a refusal holds the box the window shows. Database
// errors are thrown as db::DbError. Every move that
// writes several rows writes them in one transaction.

enum class SiblingDirection { Up, Down };

// Swaps the positions of a title and its nearest live sibling before (Up) or after
// (Down) it; a sibling in the same position is never chosen. Built-in titles move too.
// Without such a sibling nothing happens and nothing is said; a root is refused.
Verdict MoveTitleAmongSiblings(const QSqlDatabase &estate, qint64 id, SiblingDirection direction);

// Lifts an ordinary title of the deepest level (claimLevel) into its parent's place; the
// parent and its later siblings move one position down. A title is never lifted to the
// roots' level.
Verdict LiftTitle(const QSqlDatabase &estate, qint64 id, int claimLevel);

// Makes an empty ordinary title of the level above the deepest the first child of its
// next live sibling; that sibling's children follow it.
Verdict LowerTitle(const QSqlDatabase &estate, qint64 id, int claimLevel);
