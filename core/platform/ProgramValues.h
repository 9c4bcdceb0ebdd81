#pragma once

#include <QString>

// The program's version ("1.3.9.7"), from the build.
QString ProgramVersion();

// The database version this program creates and upgrades condominium databases to.
inline constexpr const char *DbVersion = "1.3.9.7";
// The version recorded in a newly created common database.
inline constexpr const char *CommonDbVersion = "1.3.9.7";
