/*
 * Turns the web service's JSON answer into a success flag, a numeric code, a profile identifier
 * and a message to show, and builds the JSON put in place of an empty answer from an HTTP status.
 * Two helpers make any JSON value usable: Text gives a string's own text or the compact JSON of
 * anything else, and Number gives a whole number or 0. Because of them, a member of an unexpected
 * type still gives something to show instead of an exception. ParseServiceAnswer looks each member
 * up once, then builds the message one way on success and another on failure.
 */
#include "core/webexport/ServiceAnswer.h"

#include "core/webexport/WebExportJson.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using Json = nlohmann::json;

QString Text(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // dump(-1) writes compact JSON (a number 5 gives "5", null gives "null"), and the replace
    // handler substitutes invalid UTF-8 instead of throwing.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A number, or a text holding a whole number; 0 otherwise.
qint64 Number(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The bound keeps the cast inside qint64's range; NaN, infinities and larger magnitudes
        // give 0, and a fraction is cut toward zero: 12.9 gives 12, -3.7 gives -3.
        return std::isfinite(number) && std::fabs(number) < 9.0e18 ? static_cast<qint64>(number) : 0;
    }
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>()).trimmed().toLongLong();
    return 0;
}

} // namespace

bool ParseServiceAnswer(const QString &answer, qint64 &profileId, qint64 &code, QString &message)
{
    const QByteArray utf8 = answer.toUtf8();
    // With exceptions off, malformed input yields a discarded value rather than throwing.
    const Json root = Json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        message = QStringLiteral("Response is in invalid format");
        return false;
    }
    // A member holding JSON null still counts as present here; only an absent name gives nullptr.
    const auto member = [&root](const char *name) -> const Json * {
        const auto it = root.find(name);
        return it == root.end() ? nullptr : &*it;
    };
    const Json *success = member("success");
    const bool ok = success && success->is_boolean() && success->get<bool>();
    const Json *text = member("message");
    const Json *errorCode = member("error_code");
    const Json *handle = member("handle");
    if (ok) {
        if (const Json *profile = member("profil_id")) {
            bool converted = false;
            // Going through Text accepts both 123 and "123"; a float such as 12.0 is written
            // "12.0", which fails the conversion and leaves profileId as it was.
            const qint64 id = Text(*profile).trimmed().toLongLong(&converted);
            if (converted)
                profileId = id;
        }
        code = 0;
        message = text ? Text(*text) : QStringLiteral("*");
        if (errorCode)
            message += QStringLiteral(" (") + QString::number(Number(*errorCode)) + QLatin1Char(')');
    } else {
        code = errorCode ? Number(*errorCode) : 0;
        message = (text ? Text(*text) : QStringLiteral("**")) + QStringLiteral(" (") + QString::number(code)
            + QLatin1Char(')');
    }
    if (handle)
        message += QStringLiteral(" [") + Text(*handle) + QLatin1Char(']');
    return ok;
}

QString EmptyAnswerText(int status, const QString &statusText)
{
    // The status text is escaped so that an unusual one cannot spoil the answer.
    return QStringLiteral("{\"success\":false, \"error_code\":") + QString::number(status)
        + QStringLiteral(", \"message\":\"") + JsonEscape(statusText) + QStringLiteral("\"}");
}
