/*
 * Hands windows the data module's connections, current condominium values, settings, parameters,
 * folder and datasets through a possibly null pointer; each accessor goes through dataModule(),
 * which throws std::logic_error while the pointer is null.
 */
#include "core/ui/WindowContext.h"

#include "core/db/DataModule.h"

#include <stdexcept>

WindowContext::WindowContext(TdmPartner *dataModule) : m_dataModule(dataModule) {}

TdmPartner &WindowContext::dataModule() const
{
    if (!m_dataModule)
        throw std::logic_error("a window asked for the data module before the program made one");
    return *m_dataModule;
}

bool WindowContext::hasDataModule() const
{
    return m_dataModule != nullptr;
}

QSqlDatabase WindowContext::estate() const
{
    return dataModule().connection(TdmPartner::dbEstate);
}

QSqlDatabase WindowContext::common() const
{
    return dataModule().connection(TdmPartner::dbCommon);
}

const CurrentEstateValues &WindowContext::estateValues() const
{
    return dataModule().currentEstate;
}

EstateSettings &WindowContext::settings() const
{
    return dataModule().estateSettings;
}

const ProgramParameters &WindowContext::params() const
{
    return dataModule().params;
}

const WebExportSwitches &WindowContext::webExport() const
{
    return dataModule().webExport;
}

const QString &WindowContext::workDir() const
{
    return dataModule().WorkDir;
}

SharedDatasets &WindowContext::datasets() const
{
    return dataModule().datasets();
}

WindowContext ProgramContext()
{
    // Reads dmPartner at each call: a context taken before the module exists keeps a null pointer
    // even after the module is made.
    return WindowContext(dmPartner);
}
