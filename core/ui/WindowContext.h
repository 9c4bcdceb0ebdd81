#pragma once

#include <QSqlDatabase>
#include <QString>

class SharedDatasets;
class TdmPartner;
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
    // Without a data module (before the program has one) every accessor throws.
    explicit WindowContext(TdmPartner *dataModule);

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

    // The data module itself, for the places that run it (choosing, creating or deleting a
    // condominium, imports and restores, upgrades, the web-export runs).
    TdmPartner &dataModule() const;
    // Whether the program has its data module (without one every accessor throws).
    bool hasDataModule() const;

private:
    TdmPartner *m_dataModule;
};

// The context of the running program's data module.
WindowContext ProgramContext();
