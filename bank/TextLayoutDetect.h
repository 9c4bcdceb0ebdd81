#pragma once

#include "bank/StatementTextFile.h"

// The text statement layouts (bank/TextLayouts.h) are numbered 1 to 18; a file that fits none
// gives this.
constexpr int kUnrecognisedLayout = -1;

// The layout of a text statement file, recognised from its first lines; a file of fewer
// than two lines is not recognised.
int DetectTextFormat(const StatementTextFile &file);
