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
    bool fullRun = true;       // every run exports every document in full
    QString dumpDir;           // folder of the debug files; the data module sets WorkDir + "DMP/"
    int sendCount = 0;         // completed (or simulated) sends since the start
    // An alternative address of the web service, shown only.
    static inline const QString kAlternativeAddress = QStringLiteral("https://egyenleg-tmp.omnar.example.org/omnar");
    // The web export's own password, shown masked and used by nothing else.
    static inline const QString kPassword = QStringLiteral("K7w2Qp9Zr4Tx6Mb");
};
