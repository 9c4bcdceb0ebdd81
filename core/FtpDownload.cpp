/*
 * Downloads one file over FTP or FTPS with libcurl into a QSaveFile, so the local file is replaced
 * only after a complete transfer. FtpClient keeps one curl easy handle across download calls until
 * close or destruction. Each download sets every option again, runs the transfer, then clears the
 * options that point at its locals. Failures come back as an FtpResult status and message, and
 * IsConnectFailure separates failures before the transfer stage from those after it.
 * SetFtpConnectTo sets the CONNECT_TO routes that every later download uses.
 */
#include "core/FtpDownload.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

namespace {

// Time-outs: connecting, each answer of the server, and a transfer that stalls.
constexpr long kConnectSeconds = 20;
constexpr long kResponseSeconds = 30;
constexpr long kStallSeconds = 60;

// Shared by all clients; each download copies its entries into a fresh curl list and frees that
// list afterwards.
QStringList connectTo;

void InitCurlOnce()
{
    // A function-local static runs curl_global_init once, even when several threads arrive
    // together. A failed init is not reported here; a later failure of curl_easy_init is.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

size_t WriteChunk(char *data, size_t size, size_t count, void *file)
{
    const qint64 bytes = static_cast<qint64>(size * count);
    // Returning less than curl handed over makes curl stop with CURLE_WRITE_ERROR, which download
    // reports as a file error with the file's own reason.
    return static_cast<QSaveFile *>(file)->write(data, bytes) == bytes ? static_cast<size_t>(bytes) : 0;
}

int Progress(void *callback, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    (*static_cast<const std::function<void(qint64, qint64)> *>(callback))(done, total);
    return 0;
}

// Failures before the login is through: the server is not reached.
bool IsConnectFailure(CURLcode code, CURL *curl)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_URL_MALFORMAT:
        return true;
    // These codes can occur at any stage. They count as a connect failure only while the
    // pretransfer time is still 0, that is, when the transfer stage was never reached.
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: {
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        return pretransfer == 0;
    }
    default:
        return false;
    }
}

FtpResult Failure(FtpResult::Status status, const QString &message)
{
    FtpResult result;
    result.status = status;
    result.message = message;
    return result;
}

} // namespace

FtpClient::FtpClient(FtpServer server, FtpOptions options)
    : m_server(std::move(server))
    , m_options(std::move(options))
{
}

FtpClient::~FtpClient()
{
    close();
}

void FtpClient::close()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
    // With m_curl null, a later download creates a new handle.
    m_curl = nullptr;
}

FtpResult FtpClient::download(const QString &remoteName, const QString &localPath, const FtpTarget &target)
{
    if (!m_server.isComplete())
        return Failure(FtpResult::Status::IncompleteServer, {});

    QUrl url;
    url.setScheme(m_options.tls ? QStringLiteral("ftps") : QStringLiteral("ftp"));
    // In StrictMode a host with invalid characters makes the URL invalid, and the check below then
    // returns NotConnected.
    url.setHost(m_server.host.trimmed(), QUrl::StrictMode);
    url.setPort(21);
    // One leading slash: the name is taken in the login directory.
    url.setPath(QLatin1Char('/') + remoteName);
    // A name with a slash would point into another directory, so it is refused, as are an invalid
    // URL and an empty host.
    if (!url.isValid() || url.host().isEmpty() || remoteName.contains(QLatin1Char('/')))
        return Failure(FtpResult::Status::NotConnected, QStringLiteral("Invalid server or file name: %1").arg(m_server.host));

    // QSaveFile writes to a temporary file: localPath changes only at commit, and cancelWriting
    // discards the partial data.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(FtpResult::Status::FileError, QStringLiteral("Cannot write %1: %2").arg(localPath, file.errorString()));

    InitCurlOnce();
    // The handle is created on first use and then reused, so curl can keep its connection for the
    // next download.
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL *curl = static_cast<CURL *>(m_curl);
    if (!curl)
        return Failure(FtpResult::Status::NotConnected, QStringLiteral("The FTP client cannot start."));

    const QByteArray urlText = url.toEncoded();
    const QByteArray user = m_server.user.toUtf8();
    const QByteArray password = m_server.password.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist *routes = nullptr;
    for (const QString &entry : connectTo)
        routes = curl_slist_append(routes, entry.toUtf8().constData());

    curl_easy_setopt(curl, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(m_options.tls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // A null FTPPORT keeps passive mode. "-" asks for active mode on the default address, and
    // ACCEPTTIMEOUT_MS then bounds the wait for the server to connect back.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, m_options.passive ? nullptr : "-");
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    // Time-outs then work without signals, as curl needs in a multithreaded program.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kResponseSeconds);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, kConnectSeconds * 1000);
    // Less than 1 byte per second for kStallSeconds aborts the transfer as a time-out.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 262144L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, routes);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    if (m_options.progress) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        // This points at the member rather than a local, so it stays valid as long as the client
        // and its handle.
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_options.progress);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    } else {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    }

    const CURLcode code = curl_easy_perform(curl);
    // The handle outlives this call; nothing of it may point at locals any more.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_slist_free_all(routes);

    // Checked first: a write error comes from WriteChunk, so the file's error text explains it
    // better than curl's.
    if (code == CURLE_WRITE_ERROR) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Failure(FtpResult::Status::FileError, QStringLiteral("Cannot write %1: %2").arg(localPath, reason));
    }
    if (code != CURLE_OK) {
        file.cancelWriting();
        // The error buffer holds the detailed message when curl filled it; otherwise the generic
        // text of the code is used.
        const QString message = QString::fromUtf8(errorText).trimmed();
        return Failure(IsConnectFailure(code, curl) ? FtpResult::Status::NotConnected : FtpResult::Status::Failed,
                       message.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : message);
    }

    // Complete: keep the old file if asked, then put the new one in its place.
    if (!target.keepOldAs.isEmpty() && QFile::exists(localPath)) {
        // QFile::copy does not overwrite, so an older kept copy is removed first. The copy is
        // taken before commit replaces localPath.
        QFile::remove(target.keepOldAs);
        QFile::copy(localPath, target.keepOldAs);
    }
    if (!file.commit())
        return Failure(FtpResult::Status::FileError, QStringLiteral("Cannot write %1: %2").arg(localPath, file.errorString()));
    // The execute bits are added only after commit, on the final file.
    if (target.executable) {
        QFile::setPermissions(localPath, QFile::permissions(localPath) | QFileDevice::ExeOwner | QFileDevice::ExeUser
                                             | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    }
    FtpResult done;
    done.secure = m_options.tls;
    return done;
}

void SetFtpConnectTo(const QStringList &entries)
{
    connectTo = entries;
}
