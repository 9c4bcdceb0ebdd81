#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Adding, deleting and changing ledger titles. Each step that the user can be refused
// shows its own box (core/platform/MessageBoxes.h) and returns false; database errors are thrown
// as db::DbError.

// What "Változást rögzít" stores: the name (ignored for a built-in title) and the fees.
struct JogcimChanges {
    QString name;
    QDate feeDate; // null: no date
    int fee1 = 0;
    int fee2 = 0;
    QString feeName;
};

// Whether the live title parentId may get a child within the tree's depth claimLevel;
// a title at that depth is refused in a plain box. A title that is not live is refused
// silently.
bool CanAddJogcimChild(const QSqlDatabase &estate, qint64 parentId, int claimLevel);

// Stores a new child of the live title parentId, after every sibling ever made (deleted
// ones too), and returns its identifier; nothing when the parent is not live. The name
// is kept to the column's 64 characters.
std::optional<qint64> AddJogcimChild(const QSqlDatabase &estate, qint64 parentId, const QString &name);

// Deletes a title softly after the user agrees: refused for built-in titles, roots,
// titles with a live child and titles that money items (cancelled ones too) carry.
// True when deleted.
bool DeleteJogcim(const QSqlDatabase &estate, qint64 id);

// Stores the name and fees of a title after the user agrees; a built-in title keeps its
// name. True when stored.
bool StoreJogcim(const QSqlDatabase &estate, qint64 id, const JogcimChanges &changes);
