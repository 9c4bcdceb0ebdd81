#include "core/platform/CurrentUser.h"

#include <pwd.h>
#include <unistd.h>

QString CurrentUserName()
{
    // The environment is only a fallback: a program started from a service or another
    // program may run without USER and LOGNAME.
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    for (const char *variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return {};
}
