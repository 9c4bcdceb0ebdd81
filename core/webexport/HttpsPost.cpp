#include "core/webexport/HttpsPost.h"

#include "core/webexport/ServiceAnswer.h"

#include <QList>
#include <QStringDecoder>

#include <curl/curl.h>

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
};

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
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.split(' ');
        static_cast<Reply *>(user)->statusText = parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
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
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.timeoutSeconds));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.timeoutSeconds));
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
