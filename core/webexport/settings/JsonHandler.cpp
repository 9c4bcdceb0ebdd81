/*
 * Holds the web service credentials and builds from them, with the current time, the "profil" JSON
 * object that heads each export document.
 */
#include "core/webexport/settings/JsonHandler.h"

#include "core/platform/Clock.h"

#include <nlohmann/json.hpp>

void TJsonHandler::SetCredentials(const QString &email, const QString &password, qint64 installationId)
{
    // Initialized is false while the fields change, and new credentials drop any earlier
    // ProfileId.
    Initialized = false;
    Email = email;
    Password = password;
    InstallationIdText = QString::number(installationId);
    ProfileId.clear();
    Initialized = true;
}

QString TJsonHandler::ProfileJson() const
{
    // ordered_json keeps members in insertion order, and the replace handler substitutes invalid
    // UTF-8 instead of throwing.
    nlohmann::ordered_json profile = nlohmann::ordered_json::object();
    profile["email"] = Email.toStdString();
    profile["password"] = Password.toStdString();
    profile["omnar_id"] = InstallationIdText.toStdString();
    if (!ProfileId.isEmpty())
        profile["profil_id"] = ProfileId.toStdString();
    profile["timestamp"] = Now().toString(QStringLiteral("yyyy.MM.dd. H:mm:ss")).toStdString();
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["profil"] = std::move(profile);
    return QString::fromStdString(root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QString TJsonHandler::ProfileJsonBody() const
{
    const QString json = ProfileJson();
    // Strips the outer braces: {"profil":{...}} becomes "profil":{...}.
    return json.mid(1, json.size() - 2);
}
