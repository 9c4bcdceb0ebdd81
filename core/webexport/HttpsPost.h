#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Raised by the web export: its own refusals, the service's error answers and the
// failures of the connection. what() holds the message in UTF-8.
class WebExportError : public std::runtime_error {
public:
    explicit WebExportError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// How the web export reaches its service.
struct HttpsSettings {
    // Certificates of authorities to trust instead of the system's (a PEM file); empty:
    // the system's. The peer's certificate and host name are always verified.
    QString caFile;
    // The longest a request or its answer may stall without a byte moving, once the
    // connection is open (the exchange ends within about a second after).
    int timeoutSeconds = 240;
    // Seconds the connection, its encryption included, may take to open.
    int connectTimeoutSeconds = 240;
};

// The largest answer the service may send; a larger one is refused.
inline constexpr qint64 kMaxAnswerBytes = 16LL * 1024 * 1024;

// The fixed token of the "boundary" header that the service expects.
inline constexpr const char *kWebExportBoundary = "k3v9q2x7m4p8t1w6z";

// POSTs body unchanged to url over HTTPS with the content type "multipart/form-data"
// and the header "boundary" holding the fixed token. Returns the answer's body as UTF-8
// text; an empty body is replaced by EmptyAnswerText of the status (an error status
// with a body returns that body). Throws WebExportError when no answer arrives (no
// connection, a certificate refused, a timeout: "Időtúllépés: a szolgáltatás N másodpercig nem
// válaszolt." when the exchange stalled) or the answer is larger than kMaxAnswerBytes.
QString HttpPost(const QString &url, const QByteArray &body, const HttpsSettings &settings = {});
