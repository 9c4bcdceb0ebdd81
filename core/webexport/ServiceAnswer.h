#pragma once

#include <QString>

// The web service's answer to an export: a JSON object with "success", "message",
// "error_code", "handle" and, on success, optionally "profil_id".
//
// Returns "success" (false when it is missing or not a boolean). message gets the text
// to show: on success "message" (or "*") followed by " (" + error_code + ")" when the code
// is present and " [" + handle + "]" when the handle is; on failure "message" (or "**"),
// always " (" + code + ")" (0 when there is none) and the handle as on success. code is
// 0 on success. profileId gets "profil_id" when a successful answer carries it as a whole
// number and is left alone otherwise. An answer that is not a JSON object gives false
// and "Response is in invalid format".
bool ParseServiceAnswer(const QString &answer, qint64 &profileId, qint64 &code, QString &message);

// The answer put in place of an empty one:
// {"success":false, "error_code":<status>, "message":"<status text>"}.
QString EmptyAnswerText(int status, const QString &statusText);
