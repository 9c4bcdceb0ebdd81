#pragma once

#include "core/db/DataModule.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <memory>

// A condominium open in the program: a scratch condominium database, a working folder whose
// common database exists (made for `installationId`), and a data module with the condominium
// as the current one. Throws when the common database cannot be created.
struct OpenEstate {
    explicit OpenEstate(qint64 installationId = 1);

    ScratchEstate estate;
    TestWorkDir work;
    std::unique_ptr<TdmPartner> dm;
};
