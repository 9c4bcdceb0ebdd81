/*
 * Builds the dotted four-part version string from the build's version macros, major through tweak.
 */
#include "core/platform/ProgramValues.h"

#include "Version.h"

QString ProgramVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(OMNAR_VERSION_MAJOR)
        .arg(OMNAR_VERSION_MINOR)
        .arg(OMNAR_VERSION_PATCH)
        .arg(OMNAR_VERSION_TWEAK);
}
