#pragma once

#include "core/platform/Notices.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Adding, deleting and changing ledger titles. A step the user can be refused is checked first:
// the verdict holds what the window shows; the window asks the question, then the write runs.
// Database errors are thrown as db::DbError.

// What "Változást rögzít" stores: the name (ignored for a built-in title) and the fees.
struct TitleChanges {
    QString name;
    QDate feeDate; // null: no date
    int fee1 = 0;
    int fee2 = 0;
    QString feeName;
};

// Whether the live title parentId may get a child within the tree's depth claimLevel;
// a title at that depth is refused in a plain box. A title that is not live is refused
// silently.
Verdict CheckAddTitleChild(const QSqlDatabase &estate, qint64 parentId, int claimLevel);

// Stores a new child of the live title parentId, after every sibling ever made (deleted
// ones too), and returns its identifier; nothing when the parent is not live. The name
// is kept to the column's 64 characters.
std::optional<qint64> AddTitleChild(const QSqlDatabase &estate, qint64 parentId, const QString &name);

// Whether a title may be deleted: refused for the cash desk's titles and other built-in titles
// (a warning), roots, titles with a live child and titles that money items (cancelled ones
// too) carry (a plain box); a title that does not exist silently.
Verdict CheckDeleteTitle(const QSqlDatabase &estate, qint64 id);

// Deletes a title softly, stamped with the current time.
void SoftDeleteTitle(const QSqlDatabase &estate, qint64 id);

// Stores the name and fees of a title; a built-in title keeps its name.
void WriteTitleChanges(const QSqlDatabase &estate, qint64 id, const TitleChanges &changes);

// The questions the window asks before deleting and before storing.
namespace titletexts {
inline const QString kDeleteQuestion = QStringLiteral("Biztosan töröljük a jogcimet?");
inline const QString kStoreQuestion = QStringLiteral("Biztosan módosítani szeretné a kiválasztott jogcímet?");
} // namespace titletexts
