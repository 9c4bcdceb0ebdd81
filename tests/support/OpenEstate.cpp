/*
 * Member order matters: estate is built first so that work can use its scratch server, and the
 * common database exists before the data module opens on the estate.
 */
#include "tests/support/OpenEstate.h"

#include "core/db/DatabaseSetup.h"
#include "core/platform/ProgramValues.h"

#include <stdexcept>

OpenEstate::OpenEstate(qint64 installationId)
    : work(estate.scratch())
{
    if (!CreateCommonDatabase(estate.scratch().server(), work.commonDbName(), ProgramVersion(), CommonDbVersion,
                              installationId))
        throw std::runtime_error("the common database of the test could not be created");
    dm = work.dataModuleOn(estate.name());
}
