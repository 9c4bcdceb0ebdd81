#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

// Values of the open condominium; reset when it is closed.
struct CurrentEstateValues {
    QString db;      // its database
    QString name;    // haz_nev
    qint64 id = -1;  // haz_id
    QString zip;     // CurrentEstateZip
    QString city;    // CurrentEstateCity
    QString address; // CurrentEstateAddress
    QString taxNumber;
    QDateTime lastExport; // invalid: never exported
    bool isHousingCooperative = false;
};

// Settings of the open condominium from its estate_param rows; kept when it is closed.
struct EstateSettings {
    int claimLevel = 2;
    QString footnote; // the four footnote rows joined
    QString estateAgent;
    int printFontSize = 2;
    bool printStandardReportMessage = true;
    int commonExpenseDay = 10;         // CommonExpenseDay
    int commonExpenseMoratorium = 30;  // CommonExpenseMoratorium
    bool commonExpenseOnLastDay = false;
    bool fitToWorkdays = false;
    bool calculateLateInterest = false;
    bool basicPartnerHandling = true;
};

// Applies the rows (bucket_name -> bucket_value) with their fallbacks. A missing
// "basic_partner_handling" keeps the value settings had before.
void ApplyEstateParams(EstateSettings &settings, const QMap<QString, QString> &rows);

// Bit 0 of haz_info1 marks a housing cooperative.
bool IsHousingCooperativeInfo(qint64 hazInfo1);
