#pragma once

#include <QString>

// The web service account that heads every web-export document as its "profil" object.
class TJsonHandler {
public:
    bool Initialized = false;
    QString Email;
    QString Password;
    QString ProfileId;          // optional
    QString InstallationIdText; // the installation identifier in decimal

    void SetCredentials(const QString &email, const QString &password, qint64 installationId);

    // {"profil":{"email":..,"password":..,"omnar_id":..[,"profil_id":..],"timestamp":..}}
    // in compact form, members in this order, all strings. The timestamp is now (the
    // program's clock) as "yyyy.mm.dd. h:mm:ss".
    QString ProfileJson() const;
    // ProfileJson without its first and last character: "profil" with its object.
    QString ProfileJsonBody() const;
};
