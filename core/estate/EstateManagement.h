#pragma once

#include "core/db/EstateSettings.h"
#include "core/platform/Notices.h"
#include "core/platform/ParameterFile.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class EstateWindows;
class TdmPartner;

// What the condominium dialog edits of a hazak row.
struct EstateData {
    QString name;      // haz_nev
    QString zip;       // haz_irsz
    QString city;      // haz_varos
    QString address;   // haz_cim
    QString taxNumber; // haz_adoszam
    QString parcel;    // haz_hrsz
    bool housingCooperative = false; // bit 0 of haz_info1
};

// The first fault of the dialog's data: the warning and the field it concerns
// ("name", "zip", "city", "address", "taxNumber", "parcel"), or nothing.
struct EstateDataFault {
    QString message;
    QString field;
};
std::optional<EstateDataFault> CheckEstateData(const EstateData &data);

// The common database's name + the condominium prefix + the identifier.
QString EstateDatabaseName(const ProgramParameters &params, qint64 id);

// The server must keep its texts in latin2; otherwise refused with the error that says why.
Verdict CheckServerCharacterSet(const QSqlDatabase &common);

// No condominium of the common list may hold a parenthesis in its name, city, address,
// parcel number, postcode or tax number; refused with the error naming the first offending value.
Verdict CheckEstateNames(const QSqlDatabase &common);

// Where a condominium's creation has got to: its database is whole but not yet listed,
// or its hazak row lists it.
enum class EstateCreationStep { DatabaseMade, Listed };

// What making and tidying condominiums use: the common database, the server-level
// connection that makes and drops databases, the parameters that name them and the
// installation recorded in a new one. The data module's entries below connect the
// server-level connection for the work and close it afterwards.
struct EstateServer {
    QSqlDatabase common;
    QSqlDatabase root;
    ProgramParameters params;
    qint64 installationId = -1;
};

// What the window says when CreateEstate could not make the database.
inline const QString kEstateNotCreatedText = QStringLiteral("Nem sikerült létrehozni a ház adatbázist");

// Creates a condominium: its database, and once that is whole its hazak row. Returns the
// new identifier, or nothing when the database could not be made; a failure leaves neither
// row nor database behind, and a killed program leaves no row of a database that is not
// whole. reached, when given, is told each step as it is reached.
std::optional<qint64> CreateEstate(const EstateServer &server, const EstateData &data,
                                   const std::function<void(EstateCreationStep)> &reached = {});
std::optional<qint64> CreateEstate(TdmPartner &dm, const EstateData &data,
                                   const std::function<void(EstateCreationStep)> &reached = {});

// What a killed creation of this common database's condominiums left: a database not yet
// listed is dropped, a listed one keeps its data and loses its mark. Only databases that
// carry the mark of an unfinished condominium of this common database and that no running
// program is making are touched. Returns the number dropped. Run at every start.
int TidyUnfinishedEstates(const EstateServer &server);
int TidyUnfinishedEstates(TdmPartner &dm);

// Saves the dialog's data into the row of common; the kind changes only bit 0 of haz_info1.
// When it is the open condominium (current), its values follow and windows, when given,
// show the new name.
void UpdateEstate(const QSqlDatabase &common, qint64 id, const EstateData &data, CurrentEstateValues &current,
                  EstateWindows *windows);

// The row's data as the dialog shows it.
EstateData LoadEstate(const QSqlDatabase &common, qint64 id);

// Drops the condominium's database and deletes its row; closes it first when it is open.
void DeleteEstate(TdmPartner &dm, qint64 id);

// The question asked before deleting; current: the open condominium.
QString DeleteEstateQuestion(const CurrentEstateValues &current, qint64 id);

