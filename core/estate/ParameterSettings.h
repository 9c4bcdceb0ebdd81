#pragma once

#include <QString>

class TdmPartner;

// The condominium's print and notice settings as the parameters window edits them.
struct PrintSettings {
    int fontSize = 2;          // 0 small, 1 medium, 2 large
    QString estateAgent;       // the representative's name
    bool standardMessage = true;
    QString message;           // up to 1020 characters are kept
    bool hidePartnerData = false;
};

PrintSettings CurrentPrintSettings(const TdmPartner &dm);

// Takes the settings into the program and writes them into estate_param in one piece.
void SavePrintSettings(TdmPartner &dm, const PrintSettings &settings);
