#pragma once

#include "core/db/EstateSettings.h"

#include <QSqlDatabase>
#include <QString>

// The condominium's print and notice settings as the parameters window edits them.
struct PrintSettings {
    int fontSize = 2;          // 0 small, 1 medium, 2 large
    QString estateAgent;       // the representative's name
    bool standardMessage = true;
    QString message;           // up to 1020 characters are kept
    bool hidePartnerData = false;
};

PrintSettings CurrentPrintSettings(const EstateSettings &settings);

// The caption of the switch of the notices' standard message, naming the site at webAddress
// ("Az egyenleg.example.org oldallal kapcsolatos ..."), or the web service in general when no
// address is set.
QString StandardMessageCaption(const QString &webAddress);
// What the parameters window says under that switch: without a web address the notices leave
// the standard message out; empty when an address is set.
QString StandardMessageAddressNote(const QString &webAddress);

// Writes the print settings into the condominium's estate_param in one piece and takes them
// into its settings in memory.
void SavePrintSettings(const QSqlDatabase &estate, EstateSettings &settings, const PrintSettings &print);
