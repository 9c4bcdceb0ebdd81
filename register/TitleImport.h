#pragma once

#include "core/db/Db.h"
#include "core/platform/Notices.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

// Copying the whole title tree of another condominium over the current one's.

// The window asks this first, then checks the condominium: an import is refused while it has
// any money item (cancelled ones too).
namespace titleimporttexts {
inline const QString kOverwriteQuestion =
    QStringLiteral("Az importálás felül fogja írni a jelenlegi jogcímtörzset! Folytatja?");
} // namespace titleimporttexts
Verdict CheckTitleImport(const QSqlDatabase &estate);

// Replaces the titles of target with every row of source (deleted titles, identifiers and
// all columns kept), in one transaction: when any row cannot be written, target keeps the
// titles it had. Throws db::DbError.
void CopyTitleRows(const QSqlDatabase &source, const QSqlDatabase &target);

// Copies the titles of the condominium database chosenDb into the current condominium
// (connection estate; estateServer: its settings, whose database is the current one)
// through a connection of its own to the same server. Refuses the current condominium
// itself and names missing from the list of condominiums in common, and again a
// condominium that has got money items meanwhile (the verdict's error). After the copy,
// afterCopy runs (the window reloads its tree); the verdict passes with the information that
// reports it. A failed connection or copy throws db::DbError.
Verdict ImportTitleTree(const QSqlDatabase &common, const QSqlDatabase &estate, const db::ConnectionSettings &estateServer,
                      const QString &chosenDb, const std::function<void()> &afterCopy = {});
