#pragma once

// The ledger titles live with the other code tables.
#include "core/books/Codes.h"
