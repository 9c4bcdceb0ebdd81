#pragma once

#include "core/db/Db.h"
#include "core/db/EstateSettings.h"
#include "core/platform/Notices.h"

#include <QSqlDatabase>
#include <QString>

class TdmPartner;

// Version upgrades of the three kinds of database.
//
// Every database keeps the version of its structure in its key/value table
// ("Omnar_database_version"). An upgrade runs each step whose version V satisfies
// stored < V <= target, in ascending order, and records V (with the program's version)
// as soon as the step's action is done, so an upgrade cut short resumes at the next
// step. A database written by a newer program, or whose version cannot be read, ends
// the program (ProgramEnd, carrying the error to show).

// Versions compare as plain texts, character by character: every version the program
// uses has one digit per part.
bool VersionLess(const QString &a, const QString &b);
// Whether the step of version step runs on a database at stored upgraded to target.
bool StepRuns(const QString &stored, const QString &step, const QString &target);

// The open configuration database (connection dbConfig); a step's download error is told to talk.
void UpdateConfigDatabase(TdmPartner &dm, const QString &target, Conversation &talk);
// The open common database (connection dbCommon); some steps cascade into every live
// condominium, opening each one as the current condominium in turn.
// What a step meets and goes on after is told to talk.
void UpdateCommonDatabase(TdmPartner &dm, const QString &target, Conversation &talk);
// The open condominium database (connection dbEstate), through UpgradeEstateDatabase.
void UpdateCurrentEstateDatabase(TdmPartner &dm, const QString &target);

// What the upgrade of the open condominium uses: its connection, the two others that some
// steps write, the server named in the error of an unreadable database, the installation, and
// the open condominium's values and settings (one step fills the settings).
struct EstateUpgradeContext {
    QSqlDatabase estate, common, config;
    db::ConnectionSettings estateServer;
    qint64 installationId = -1;
    const CurrentEstateValues &current;
    EstateSettings &settings;
};
EstateUpgradeContext EstateUpgradeContextOf(TdmPartner &dm);
void UpgradeEstateDatabase(const EstateUpgradeContext &context, const QString &target);

// Legacy repairs of databases of the older program generation, which keep no
// key/value table. Each brings its database to version 1.0.4.1 and records it.
// current names the condominium in the error of an unreadable one.
void RepairLegacyCommonDatabase(const QSqlDatabase &common);
void RepairLegacyEstateDatabase(const QSqlDatabase &estate, const CurrentEstateValues &current);
// The first part of the condominium's repair: the steps of the "dbver" row of
// parameterek. A database without parameterek ends the program with its error.
void UpdateLegacyEstateDatabase(const QSqlDatabase &estate, const CurrentEstateValues &current);
