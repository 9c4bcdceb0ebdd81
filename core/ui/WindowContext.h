#pragma once

#include <QDateTime>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

class SharedDatasets;
class TdmPartner;
namespace db {
struct ConnectionSettings;
}
struct CurrentEstateValues;
struct EstateSettings;
struct ProgramParameters;
struct WebExportSwitches;

// What a window works with: the connections, the open condominium and its settings, the
// program's parameters and the shared datasets. The form registry hands one to every window
// it makes; a window passes its own to the windows and dialogs it opens. The values belong to
// the running program and outlive every window; a window of a condominium is closed before
// another condominium is opened.
class WindowContext {
public:
    // Without a data module (before the program has one, or after it has gone) every
    // accessor throws.
    explicit WindowContext(TdmPartner *dataModule);

    // False once the data module has gone (a window closed late at the end of the program).
    bool hasDataModule() const { return !m_dataModule.isNull(); }

    // The open condominium's connection.
    QSqlDatabase estate() const;
    // The installation's common database (the condominium list, partner and phone kinds, ...).
    QSqlDatabase common() const;

    const CurrentEstateValues &estateValues() const;
    EstateSettings &settings() const;
    const ProgramParameters &params() const;
    const WebExportSwitches &webExport() const;
    // The folder of the parameter file; ends with "/".
    const QString &workDir() const;
    SharedDatasets &datasets() const;
    // The settings of the condominium's connection (server, account, database), for another
    // connection to the same server.
    db::ConnectionSettings estateConnectionSettings() const;

    // The data module itself, for the places that run it (choosing, creating or deleting a
    // condominium, imports and restores, upgrades, the web-export runs).
    TdmPartner &dataModule() const;
    // When the program started.
    const QDateTime &startTime() const;

private:
    QPointer<TdmPartner> m_dataModule;
};

// The context of the running program's data module.
WindowContext ProgramContext();
