#pragma once

#include "core/update/UpdateServers.h"

#include <QString>

class IniFile;

// The updater's settings file, beside its executable.
inline constexpr const char *kUpdaterIniName = "zirozaz.ini";

// Section "upgrade" of the settings file, as the settings window holds it. Proxy values
// are kept and shown, never used for a transfer.
struct UpdaterSettings {
    QString programName = QStringLiteral("Omnar"); // "prgnev": the program to update, no extension
    QString protocol = QStringLiteral("HTTP");     // "protokoll": only "FTP" enables updates
    UpdateServers servers;
    QString proxyHost;
    QString proxyPort;
    QString proxyUser;     // scrambled in the file
    QString proxyPassword; // scrambled in the file
    bool passive = true;   // "FTP_passziv"
    bool useProxy = false; // "vanProxy"

    bool updatesEnabled() const { return protocol == QLatin1String("FTP"); }
};

// Reads section "upgrade"; the program's name is always "Omnar", whatever the file says.
UpdaterSettings ReadUpdaterSettings(const IniFile &ini);

// Writes section "upgrade" in the order "prgnev", "protokoll", the six server keys,
// "Proxy_szerver", "Proxy_port", "Proxy_username", "Proxy_password", "FTP_passziv",
// "vanProxy"; other sections and keys stay. False when the file cannot be written; error then
// receives why a value was refused, if one was.
bool SaveUpdaterSettings(const QString &path, const UpdaterSettings &settings, QString *error = nullptr);

// The section named after the program being updated.
struct ProgramUpdateState {
    bool updateEnabled = true;                     // "kellfrissit"
    QString installedVersion = QStringLiteral("0"); // "ut_verzio"
};

ProgramUpdateState ReadProgramUpdateState(const IniFile &ini, const QString &program);
bool SaveInstalledVersion(const QString &path, const QString &program, const QString &version);
