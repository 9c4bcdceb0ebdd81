#pragma once

#include <QString>
#include <QStringList>

// Server settings of one section of the parameter file.
struct ServerParams {
    QString host;
    int port = 0;
    QString user;
    QString password; // unscrambled
    bool operator==(const ServerParams &) const = default;
};

// What the main program keeps of its parameter file "Omnar_param.ini" and command line.
struct ProgramParameters {
    ServerParams kozos;
    ServerParams estate;
    ServerParams config;
    QString commonDbName;   // CommonDbName
    QString estateDbPrefix; // EstateDbPrefix
    QString configDbName;
    QString omnarServerName;
    QString karvoServerName; // empty until the user enters the web service's address
    bool https = true;
    bool estateSettingsReplaced = false; // [estate] differed from [kozos] and was replaced
    bool demoMode = false;
};

inline constexpr const char *kParameterFileName = "Omnar_param.ini";
inline constexpr const char *kDefaultOmnarServerName = "https://omnar.example.org";

// Reads the parameter file in workDir, or writes it with the defaults when it is missing.
ProgramParameters LoadParameterFile(const QString &workDir);

// Writes the three sections with these settings (passwords scrambled anew), keeping other keys.
// False when the file cannot be written; error then receives why a value was refused, if one was.
bool WriteParameterFile(const QString &path, const ProgramParameters &parameters, QString *error = nullptr);

// [estate] must name the same server as [kozos]: when it does not, the [kozos] values are taken.
void ReconcileEstateWithCommon(ProgramParameters &parameters);

// The first parameter names the common database unless it is "-noupdate"; after "-noupdate"
// a second one does. Demo mode follows the name. arguments excludes the program's own name.
void ApplyCommandLine(ProgramParameters &parameters, const QStringList &arguments);

// The text of the box shown when [estate] and [kozos] differ.
extern const char *const kEstateServerMismatchText;
