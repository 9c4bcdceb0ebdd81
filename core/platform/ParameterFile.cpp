/*
 * Loads the program's server settings and database names from an ini file in the working
 * directory, starting from built-in defaults that fill any missing key, and writes them back with
 * the passwords scrambled. ReadSection and WriteSection handle the host, port, user and password
 * keys of each of the three sections [kozos], [estate] and [config]. The callers add each
 * section's own database-name key. After loading, callers may reconcile [estate] with [kozos] and
 * apply the command line; both change the ProgramParameters in place.
 */
#include "core/platform/ParameterFile.h"

#include "core/platform/IniFile.h"
#include "core/platform/ServerDefaults.h"
#include "core/platform/pswcrypt.h"

#include <QDir>

const char *const kEstateServerMismatchText =
    "Az közös adatbázis és a házak adatbázisai ugyanott kell legyenek! A közös lesz használva.";

namespace {

QString DefaultPassword()
{
    return QString::fromLatin1(server_defaults::kRootPassword);
}

QString ScrambledPassword(const QString &password)
{
    return pswcrypt::ScrambleString(password);
}

ServerParams ReadSection(const IniFile &ini, const QString &section)
{
    ServerParams params;
    params.port = ini.readInteger(section, QStringLiteral("Port"), server_defaults::kPort);
    params.host = ini.readString(section, QStringLiteral("Host"), QString::fromLatin1(server_defaults::kHost));
    params.user = ini.readString(section, QStringLiteral("Username"), QString::fromLatin1(server_defaults::kUser));
    // A missing Password falls back to the scrambled default, so the unscrambling below yields the
    // default password just as it would for a stored value.
    const QString stored = ini.readString(section, QStringLiteral("Password"), ScrambledPassword(DefaultPassword()));
    params.password = pswcrypt::UnscrambleString(stored);
    return params;
}

// nameKey and name write the section's database-name key ("DatabaseName" or "DatabaseNamePrefix").
// ReadSection does not read that key, so LoadParameterFile reads it separately.
void WriteSection(IniFile &ini, const QString &section, const ServerParams &params, const QString &nameKey,
                  const QString &name)
{
    ini.writeInteger(section, QStringLiteral("Port"), params.port);
    ini.writeString(section, QStringLiteral("Host"), params.host);
    ini.writeString(section, nameKey, name);
    ini.writeString(section, QStringLiteral("UserName"), params.user);
    ini.writeString(section, QStringLiteral("Password"), ScrambledPassword(params.password));
}

// All three sections point at the same local server here, so a freshly written file gives
// ReconcileEstateWithCommon nothing to replace; karvoServerName stays empty.
ProgramParameters Defaults()
{
    ProgramParameters p;
    const ServerParams local{QString::fromLatin1(server_defaults::kHost), server_defaults::kPort,
                             QString::fromLatin1(server_defaults::kUser), DefaultPassword()};
    p.kozos = p.estate = p.config = local;
    p.commonDbName = QStringLiteral("thkozos");
    p.estateDbPrefix = QStringLiteral("_haz_");
    p.configDbName = QStringLiteral("config_omnar");
    p.omnarServerName = QString::fromLatin1(kDefaultOmnarServerName);
    return p;
}

} // namespace

bool WriteParameterFile(const QString &path, const ProgramParameters &parameters, QString *error)
{
    IniFile ini(path);
    WriteSection(ini, QStringLiteral("kozos"), parameters.kozos, QStringLiteral("DatabaseName"), parameters.commonDbName);
    WriteSection(ini, QStringLiteral("estate"), parameters.estate, QStringLiteral("DatabaseNamePrefix"),
                 parameters.estateDbPrefix);
    WriteSection(ini, QStringLiteral("config"), parameters.config, QStringLiteral("DatabaseName"), parameters.configDbName);
    if (error)
        *error = ini.error();
    return ini.save();
}

ProgramParameters LoadParameterFile(const QString &workDir)
{
    const QString path = QDir(workDir).filePath(QString::fromLatin1(kParameterFileName));
    ProgramParameters p = Defaults();
    IniFile ini(path);
    // A missing file is created from the defaults, and those defaults are returned. The write's
    // result is ignored, so an unwritable directory still yields the defaults.
    if (!ini.exists()) {
        WriteParameterFile(path, p);
        return p;
    }
    // Each read passes the current value as its fallback, so a key absent from an existing file
    // keeps its default instead of becoming empty.
    p.kozos = ReadSection(ini, QStringLiteral("kozos"));
    p.commonDbName = ini.readString(QStringLiteral("kozos"), QStringLiteral("DatabaseName"), p.commonDbName);
    p.estate = ReadSection(ini, QStringLiteral("estate"));
    p.estateDbPrefix = ini.readString(QStringLiteral("estate"), QStringLiteral("DatabaseNamePrefix"), p.estateDbPrefix);
    p.config = ReadSection(ini, QStringLiteral("config"));
    p.configDbName = ini.readString(QStringLiteral("config"), QStringLiteral("DatabaseName"), p.configDbName);
    p.omnarServerName = ini.readString(QStringLiteral("config"), QStringLiteral("OmnarServerName"), p.omnarServerName);
    p.karvoServerName = ini.readString(QStringLiteral("config"), QStringLiteral("KarvoServerName"), p.karvoServerName);
    // HTTPS is true when the key is absent.
    p.https = ini.readBool(QStringLiteral("config"), QStringLiteral("HTTPS"), true);
    return p;
}

void ReconcileEstateWithCommon(ProgramParameters &parameters)
{
    // The four server fields are compared by value. Any single difference replaces the whole
    // [estate] block with [kozos] and sets the flag, which marks when kEstateServerMismatchText
    // applies.
    parameters.estateSettingsReplaced = !(parameters.estate == parameters.kozos);
    if (parameters.estateSettingsReplaced)
        parameters.estate = parameters.kozos;
}

void ApplyCommandLine(ProgramParameters &parameters, const QStringList &arguments)
{
    // value(0) gives an empty string for an empty list, which leaves the name unchanged. For
    // example, {"acme"} sets "acme", {"-noupdate", "acme"} sets "acme", and {"-noupdate"} alone
    // keeps the loaded name.
    const QString first = arguments.value(0);
    if (!first.isEmpty() && first != QLatin1String("-noupdate"))
        parameters.commonDbName = first;
    else if (first == QLatin1String("-noupdate") && !arguments.value(1).isEmpty())
        parameters.commonDbName = arguments.value(1);
    // Through toUpper, "demo" and "Demo" also switch demo mode on. The flag is recomputed on every
    // call, even when no argument changed the name.
    parameters.demoMode = parameters.commonDbName.toUpper() == QLatin1String("DEMO");
}
