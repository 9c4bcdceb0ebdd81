/*
 * Chooses and records the local server's root password across runs. PlanRootPassword picks a
 * pending password kept aside in the file, else the kozos password unless it is the built-in
 * default, else a fresh random one, and lists the passwords root may still have. A new choice is
 * saved aside before the server starts, so when a run breaks off before CommitRootPassword, the
 * next run finds the same password. CommitRootPassword then writes it into every section that
 * connects as root to this server and clears the pending entry.
 */
#include "starter/RootPassword.h"

#include "core/platform/IniFile.h"
#include "core/platform/ServerDefaults.h"
#include "core/platform/pswcrypt.h"
#include "starter/LocalServerSetup.h"

#include <QRandomGenerator>

namespace {

const QString kAsideSection = QStringLiteral("localserver");
const QString kAsideKey = QStringLiteral("PendingPassword");
const QStringList kSections{QStringLiteral("kozos"), QStringLiteral("estate"), QStringLiteral("config")};

QString Unscrambled(const QString &stored)
{
    const QString plain = pswcrypt::UnscrambleString(stored);
    // One particular unscrambled value counts as no password at all.
    return plain == QLatin1String("\x01") ? QString() : plain;
}

// A section that connects as root to the server on this machine at port.
bool NamesLocalRoot(const IniFile &ini, const QString &section, int port)
{
    // A missing Host, Port or UserName falls back to the server defaults, so a section without
    // them still counts as naming local root.
    return IsLocalHost(ini.readString(section, QStringLiteral("Host"), QString::fromLatin1(server_defaults::kHost)))
        && ini.readInteger(section, QStringLiteral("Port"), server_defaults::kPort) == port
        && ini.readString(section, QStringLiteral("UserName"), QString::fromLatin1(server_defaults::kUser))
        == QLatin1String(server_defaults::kUser);
}

} // namespace

QString GenerateRootPassword()
{
    // The alphabet leaves out easily confused characters such as I, O, l, 0 and 1; each of the 24
    // characters is drawn from the system's random generator.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 24; ++i)
        password += alphabet[static_cast<int>(QRandomGenerator::system()->bounded(static_cast<quint32>(alphabet.size())))];
    return password;
}

bool PlanRootPassword(const QString &parameterFile, int port, RootPasswordPlan *plan, QString *error)
{
    IniFile ini(parameterFile);
    const QString builtIn = QString::fromLatin1(server_defaults::kRootPassword);
    const QString aside = Unscrambled(ini.readString(kAsideSection, kAsideKey));
    const QString current = NamesLocalRoot(ini, kSections[0], port)
        ? Unscrambled(ini.readString(kSections[0], QStringLiteral("Password"), pswcrypt::ScrambleString(builtIn)))
        : QString();

    if (!aside.isEmpty())
        plan->password = aside;
    else if (!current.isEmpty() && current != builtIn)
        plan->password = current;
    else
        plan->password = GenerateRootPassword();
    plan->former.clear();
    // When the stored kozos password equals the built-in one, a new password is generated and the
    // list of former passwords holds the built-in one once, the duplicate skipped.
    for (const QString &password : {current, builtIn})
        if (!password.isEmpty() && password != plan->password && !plan->former.contains(password))
            plan->former << password;

    // Nothing is written when the choice already stands in the file, or when there is no file at
    // all, which CommitRootPassword also leaves alone.
    if (plan->password == aside || plan->password == current || !ini.exists())
        return true;
    ini.writeString(kAsideSection, kAsideKey, pswcrypt::ScrambleString(plan->password));
    if (ini.save())
        return true;
    *error = QStringLiteral("A paraméterfájl nem írható: %1").arg(parameterFile);
    return false;
}

bool CommitRootPassword(const QString &parameterFile, int port, const QString &password, QString *error)
{
    IniFile ini(parameterFile);
    if (!ini.exists())
        return true;
    bool changed = false;
    for (const QString &section : kSections) {
        const QString key = QStringLiteral("Password");
        // A section is rewritten only when its password is missing or differs, so an unchanged
        // file is not saved again.
        if (NamesLocalRoot(ini, section, port) && (!ini.hasKey(section, key) || Unscrambled(ini.readString(section, key)) != password)) {
            ini.writeString(section, key, pswcrypt::ScrambleString(password));
            changed = true;
        }
    }
    // The pending entry is cleared once the password is committed, so the next plan no longer
    // prefers it.
    if (!ini.readString(kAsideSection, kAsideKey).isEmpty()) {
        ini.writeString(kAsideSection, kAsideKey, QString());
        changed = true;
    }
    if (!changed || ini.save())
        return true;
    *error = QStringLiteral("A paraméterfájl nem írható: %1").arg(parameterFile);
    return false;
}
