#pragma once

#include <QString>

// The login name of the user the program runs as: from the system's user database, else
// from the environment; empty when neither knows it.
QString CurrentUserName();
