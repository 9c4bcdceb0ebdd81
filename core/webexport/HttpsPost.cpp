#include "core/webexport/HttpsPost.h"

#include "core/webexport/ServiceAnswer.h"

#include <QList>
#include <QStringDecoder>

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

WebExportError::WebExportError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

struct Reply {
    QByteArray body;
    bool tooLarge = false;
    QByteArray statusText; // of the last status line (a "100 Continue" is followed by the real one)
    curl_off_t headerBytes = 0;
};

// Ends an exchange in which no byte has moved either way for the stall limit, counted from the
// moment the connection is open (opening it has a limit of its own) or from the last byte.
// libcurl's own low-speed check is not used: it averages the speed over its last five seconds,
// so a stall would run on for up to six seconds past the limit. The stall is measured on the
// machine's steady clock: it is the peer's time, not the program's "now", which tests fix.
struct StallWatch {
    using Clock = std::chrono::steady_clock;

    StallWatch(CURL *handle, const Reply *answer, int seconds) : curl(handle), reply(answer), limit(seconds) {}

    CURL *curl;
    const Reply *reply;
    std::chrono::seconds limit;
    curl_off_t moved = -1; // bytes sent and received so far; -1 until the connection is open
    Clock::time_point lastMove;
    bool stalled = false;

    // libcurl asks at least once a second while the exchange runs; true ends it.
    bool endsHere(curl_off_t bodyBytes)
    {
        curl_off_t opened = 0;
        if (curl_easy_getinfo(curl, CURLINFO_APPCONNECT_TIME_T, &opened) != CURLE_OK || opened == 0)
            return false;
        const curl_off_t bytes = bodyBytes + reply->headerBytes;
        const Clock::time_point now = Clock::now();
        if (bytes != moved) {
            moved = bytes;
            lastMove = now;
            return false;
        }
        stalled = now - lastMove >= limit;
        return stalled;
    }
};

QString StalledMessage(int seconds)
{
    return QStringLiteral("Időtúllépés: a szolgáltatás %1 másodpercig nem válaszolt.").arg(seconds);
}

int WatchProgress(void *watch, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    return static_cast<StallWatch *>(watch)->endsHere(received + sent) ? 1 : 0;
}

size_t CollectBody(char *data, size_t size, size_t count, void *user)
{
    auto *reply = static_cast<Reply *>(user);
    const auto bytes = static_cast<qsizetype>(size * count);
    if (bytes > kMaxAnswerBytes - reply->body.size()) {
        reply->tooLarge = true;
        return 0;
    }
    reply->body.append(data, bytes);
    return size * count;
}

// "HTTP/1.1 500 Internal Server Error\r\n": the text after the code.
size_t CollectHeader(char *data, size_t size, size_t count, void *user)
{
    auto *reply = static_cast<Reply *>(user);
    reply->headerBytes += static_cast<curl_off_t>(size * count);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.split(' ');
        reply->statusText = parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
    }
    return size * count;
}

// Header bytes are UTF-8 when they read as such, else ISO-8859-1 as HTTP has them.
QString HeaderText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

QString HttpPost(const QString &url, const QByteArray &body, const HttpsSettings &settings)
{
    InitCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw WebExportError(QStringLiteral("A HTTPS kapcsolat nem hozható létre."));
    curl_slist *rawHeaders = nullptr;
    rawHeaders = curl_slist_append(rawHeaders, "Content-Type: multipart/form-data");
    rawHeaders = curl_slist_append(rawHeaders, (QByteArray("boundary: ") + kWebExportBoundary).constData());
    rawHeaders = curl_slist_append(rawHeaders, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(rawHeaders, &curl_slist_free_all);

    const QByteArray urlBytes = url.toUtf8();
    const QByteArray caFile = settings.caFile.toLocal8Bit();
    char error[CURL_ERROR_SIZE] = {};
    Reply reply;
    CURL *h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1); // keeps the status text
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.connectTimeoutSeconds));
    StallWatch watch(h, &reply, settings.timeoutSeconds);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &WatchProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &reply);

    const CURLcode result = curl_easy_perform(h);
    if (reply.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        throw WebExportError(QStringLiteral("A szolgáltatás válasza nagyobb a megengedett %1 bájtnál.").arg(kMaxAnswerBytes));
    if (watch.stalled)
        throw WebExportError(StalledMessage(settings.timeoutSeconds));
    if (result != CURLE_OK) {
        const QString detail = error[0] ? QString::fromUtf8(error) : QString::fromUtf8(curl_easy_strerror(result));
        throw WebExportError(detail);
    }
    if (!reply.body.isEmpty())
        return QString::fromUtf8(reply.body);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return EmptyAnswerText(static_cast<int>(status), HeaderText(reply.statusText));
}
