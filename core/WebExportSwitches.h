#pragma once

#include <QString>

// Program-wide switches of the web export. They are not stored: every start begins
// with these values, and only the parameters window changes them while the program runs.
struct WebExportSwitches {
    bool enabled = true;       // "Webexport engedélyezése"
    bool debug = false;        // "Webexport debug"
    bool skipAtStart = true;   // "Webexport kihagyása indításkor"
    bool simulation = false;   // "Webexport szimuláció" (on in demo mode)
    bool autoExport = true;    // "Automatikus webexport"
    bool showAnswers = false;  // "Webexport válasz kiíratás"
    int packetMode = 1;        // 0 per table, 1 per condominium, 2 all in one
    int transferKind = 0;      // 0 memory, 1 file, 2 zip file
    QString interval = QStringLiteral("2 WEEK");
    QString dumpDir;           // "Dump könyvtár": folder of the debug files ("": the working folder)
};
