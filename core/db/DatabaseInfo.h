#pragma once

#include "core/db/Db.h"
#include "core/db/EstateSettings.h"

#include <QSqlDatabase>
#include <QString>

// The information box about the open condominium's database and the server: estate is its
// connection, server that connection's settings, current its values; workDir ends with "/".
QString DatabaseInfoText(const QSqlDatabase &estate, const db::ConnectionSettings &server,
                         const CurrentEstateValues &current, qint64 installationId, const QString &workDir);
