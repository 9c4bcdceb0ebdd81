#pragma once

#include "core/db/Db.h"
#include "core/db/EstateSettings.h"
#include "core/webexport/settings/JsonHandler.h"
#include "core/platform/Notices.h"
#include "core/platform/ParameterFile.h"
#include "core/db/SharedDatasets.h"
#include "core/webexport/settings/WebExportSwitches.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

class TWebExporter;

// What the data module asks of the main window when the open condominium changes.
class EstateWindows {
public:
    virtual ~EstateWindows() = default;
    virtual void CloseEstateForms() = 0;
    virtual void ShowEstateName(const QString &name) = 0;
};

// The main program's single data module: the connections to the one database server,
// the shared datasets, the settings of the parameter file, the installation identifier
// and the working-time counter.
class TdmPartner : public QObject {
    Q_OBJECT
public:
    // The five connections, by their component names.
    static inline const QString dbConfigRoot = QStringLiteral("dbConfigRoot");
    static inline const QString dbCommonRoot = QStringLiteral("dbCommonRoot");
    static inline const QString dbConfig = QStringLiteral("dbConfig");
    static inline const QString dbCommon = QStringLiteral("dbCommon");
    static inline const QString dbEstate = QStringLiteral("dbEstate");

    // workDir: the folder of the parameter file; arguments: the command line without the program.
    // What the parameter file's checks have to tell is kept in startNotices; unusable names
    // throw ProgramEnd with those notices and the error.
    TdmPartner(const QString &workDir, const QStringList &arguments, QObject *parent = nullptr);
    ~TdmPartner() override;

    // Program-wide values.
    Notices startNotices;     // what the program's start shows once the data module is made
    QString WorkDir;          // ends with "/"
    ProgramParameters params; // after the comparison and the command line
    qint64 InstallationId = -1;
    CurrentEstateValues currentEstate; // the open condominium
    EstateSettings estateSettings;     // its estate_param settings
    EstateWindows *estateWindows = nullptr;
    QDateTime StartTime;          // the start of the start-up sequence
    QString StartupDateText;      // today's date at start, "yyyy.mm.dd."
    WebExportSwitches webExport;
    TJsonHandler JsonHandler;                  // the web service account
    // Made by the first BeginWebExport. Shared rather than unique so that it is deleted by the
    // code that made it: the data module does not link the web export.
    std::shared_ptr<TWebExporter> WebExporter;

    // The Qt connection behind a component name (dbConfig, dbCommon, ...).
    QSqlDatabase connection(const QString &component) const;
    // Settings of a connection as they stand now in memory.
    db::ConnectionSettings settingsOf(const QString &component) const;

    // Shared datasets.
    SharedDatasets &datasets() { return m_datasets; }
    void OpenTables(const QString &names) { m_datasets.OpenTables(names); }
    void CloseTables(const QString &names) { m_datasets.CloseTables(names); }
    void CloseTablesEx(const QString &names, bool force) { m_datasets.CloseTablesEx(names, force); }
    int tagOf(const QString &dataset) { return m_datasets.dataset(dataset).tag; }
    bool isOpen(const QString &dataset) { return m_datasets.dataset(dataset).open; }

    // Connections. Each connects with the settings in memory at that moment.
    bool connect(const QString &component, QString *error = nullptr);
    void disconnect(const QString &component);
    bool isConnected(const QString &component) const;

    // A connection that cannot be made ends the program: ProgramEnd carries the error. The
    // configuration database is tried 15 times a second apart, and every failure is told to
    // talk; the common database 90 times 8 seconds apart, with the error after the last.
    void ConnectToConfigRootOrExit();
    void ConnectToCommonRootOrExit();
    void ConnectToConfigDatabaseOrExit(Conversation &talk);
    void ConnectToCommonDatabaseOrExit();
    void StartConfigDatabase();
    void StartCommonDatabase() {}
    void CloseConfigDatabase();
    void CloseCommonDatabase();
    void SetGlobalSQLVariables();

    // Create the configuration or common database when the server has none of that
    // name, on the server-level connections, which are closed afterwards. One that a
    // killed program left unfinished is dropped and made again.
    void SetupConfigDatabase(const QString &name, const QString &version);
    void SetupCommonDatabase(const QString &name, const QString &version);

    // Installation identifier.
    static qint64 NewInstallationId(const QDateTime &now);
    void RenewInstallationId();
    // Without the identifier in the configuration database the program ends (ProgramEnd).
    void LoadInstallationId();

    // Adds the seconds run since StartTime to the configuration database's "working_time".
    void SaveWorkingTimeInfo();
    // Removes the web export's leftover file and old program copies.
    void CleanUpFiles();

    // Database names of every condominium (in name order), then the common database.
    QStringList ListDatabaseNames();
    // The open condominium.
    void OpenEstateDatabase(const QString &idText, const QString &name, const QString &dbName);
    void CloseCurrentEstateDatabase();
    void SwitchToEstateDatabase(const QString &idText, const QString &name, const QString &dbName);
    // Loads the condominium's values from its hazak row and its settings from estate_param.
    void StartCurrentEstateDatabase();
    // Drops every condominium database and the common database; true when none remains.
    bool DropAllDatabases();

private:
    void registerDatasets();
    QString qtName(const QString &component) const;
    Notice connectionFault(const QString &firstLine, const QString &component, bool withDatabase,
                           const QString &message) const;

    QString m_instanceTag;
    SharedDatasets m_datasets;
};

// The one data module of the running program.
extern TdmPartner *dmPartner;
