#pragma once

#include "core/db/Db.h"

#include <QString>

class TdmPartner;

// Opens the condominium whose database is sectionName as the current one, brings its
// database up to date and loads its settings. Throws on any failure.
void ChooseEstate(TdmPartner &dm, const QString &sectionName);

// The box shown when choosing fails; the program ends after it. server: the settings of
// the condominium connection; estateDb: the database being chosen.
QString EstateChoiceErrorText(const db::ConnectionSettings &server, const QString &estateDb, const QString &message);
