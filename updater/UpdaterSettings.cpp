/*
 * Maps section "upgrade" of the updater's settings file to UpdaterSettings and back, and reads or
 * writes the section named after the program being updated. ReadUpdaterSettings and
 * ReadProgramUpdateState take an IniFile the caller has already opened. SaveUpdaterSettings and
 * SaveInstalledVersion open the file at path themselves, write their keys and save it. Proxy user
 * and password pass through UnscrambledIniValue when read and ScrambledIniValue when written.
 */
#include "updater/UpdaterSettings.h"

#include "core/platform/IniFile.h"

namespace {

const QString kSection = QStringLiteral("upgrade");

} // namespace

UpdaterSettings ReadUpdaterSettings(const IniFile &ini)
{
    // programName is never read here, so it keeps the struct's default "Omnar" even though
    // SaveUpdaterSettings writes "prgnev".
    UpdaterSettings settings;
    // A missing "protokoll" gives "HTTP", which leaves updates off, because updatesEnabled accepts
    // only "FTP".
    settings.protocol = ini.readString(kSection, QStringLiteral("protokoll"), QStringLiteral("HTTP"));
    settings.servers = ReadUpdateServers(ini);
    settings.proxyHost = ini.readString(kSection, QStringLiteral("Proxy_szerver"));
    settings.proxyPort = ini.readString(kSection, QStringLiteral("Proxy_port"));
    settings.proxyUser = UnscrambledIniValue(ini.readString(kSection, QStringLiteral("Proxy_username")));
    settings.proxyPassword = UnscrambledIniValue(ini.readString(kSection, QStringLiteral("Proxy_password")));
    // These defaults (passive on, proxy off) match the struct's own, so a missing key changes
    // nothing.
    settings.passive = ini.readBool(kSection, QStringLiteral("FTP_passziv"), true);
    settings.useProxy = ini.readBool(kSection, QStringLiteral("vanProxy"), false);
    return settings;
}

bool SaveUpdaterSettings(const QString &path, const UpdaterSettings &settings, QString *error)
{
    IniFile ini(path);
    ini.writeString(kSection, QStringLiteral("prgnev"), settings.programName);
    ini.writeString(kSection, QStringLiteral("protokoll"), settings.protocol);
    WriteUpdateServers(ini, settings.servers);
    ini.writeString(kSection, QStringLiteral("Proxy_szerver"), settings.proxyHost);
    ini.writeString(kSection, QStringLiteral("Proxy_port"), settings.proxyPort);
    ini.writeString(kSection, QStringLiteral("Proxy_username"), ScrambledIniValue(settings.proxyUser));
    ini.writeString(kSection, QStringLiteral("Proxy_password"), ScrambledIniValue(settings.proxyPassword));
    ini.writeBool(kSection, QStringLiteral("FTP_passziv"), settings.passive);
    ini.writeBool(kSection, QStringLiteral("vanProxy"), settings.useProxy);
    // error is filled from ini.error() whenever a pointer is given, before save() is tried, so it
    // is set even when the save then succeeds.
    if (error)
        *error = ini.error();
    return ini.save();
}

ProgramUpdateState ReadProgramUpdateState(const IniFile &ini, const QString &program)
{
    ProgramUpdateState state;
    // A program without its own section counts as update enabled with installed version "0".
    state.updateEnabled = ini.readBool(program, QStringLiteral("kellfrissit"), true);
    state.installedVersion = ini.readString(program, QStringLiteral("ut_verzio"), QStringLiteral("0"));
    return state;
}

bool SaveInstalledVersion(const QString &path, const QString &program, const QString &version)
{
    IniFile ini(path);
    // Only "ut_verzio" is written; "kellfrissit" is not touched here.
    ini.writeString(program, QStringLiteral("ut_verzio"), version);
    return ini.save();
}
