#include "core/platform/FtpDownload.h"

#include <QFile>
#include <QSaveFile>
#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <optional>

namespace {

// Time-outs: connecting, each answer of the server, and a transfer that stalls.
constexpr long kConnectSeconds = 20;
constexpr long kResponseSeconds = 30;
constexpr long kStallSeconds = 60;

QStringList connectTo;

void InitCurlOnce()
{
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// Where the data goes: the file aside, and its first bytes for the check of a program.
struct Sink {
    QSaveFile *file = nullptr;
    QByteArray head;
    qint64 limit = 0;
    qint64 written = 0;
    bool tooLarge = false;
};
constexpr qsizetype kHeadSize = 64;

size_t WriteChunk(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<Sink *>(target);
    const qint64 bytes = static_cast<qint64>(size * count);
    if (bytes > sink->limit - sink->written) {
        sink->tooLarge = true;
        return 0;
    }
    sink->written += bytes;
    if (sink->head.size() < kHeadSize)
        sink->head.append(data, std::min<qint64>(bytes, kHeadSize - sink->head.size()));
    return sink->file->write(data, bytes) == bytes ? static_cast<size_t>(bytes) : 0;
}

// The machine of this build in an executable's header.
constexpr quint16 NativeMachine()
{
#if defined(__x86_64__)
    return 62; // EM_X86_64
#elif defined(__aarch64__)
    return 183; // EM_AARCH64
#elif defined(__i386__)
    return 3; // EM_386
#elif defined(__arm__)
    return 40; // EM_ARM
#elif defined(__riscv)
    return 243; // EM_RISCV
#else
    return 0; // unknown: not checked
#endif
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

// The address of a file in the login directory; an invalid one for a bad server or a name
// with a folder in it.
QUrl DownloadUrl(const FtpServer &server, bool tls, const QString &remoteName)
{
    QUrl url;
    url.setScheme(tls ? QStringLiteral("ftps") : QStringLiteral("ftp"));
    url.setHost(server.host.trimmed(), QUrl::StrictMode);
    url.setPort(21);
    // One leading slash: the name is taken in the login directory.
    url.setPath(QLatin1Char('/') + remoteName);
    if (!url.isValid() || url.host().isEmpty() || remoteName.contains(QLatin1Char('/')))
        return QUrl();
    return url;
}

// What one transfer hands the client library; it must outlive the transfer.
struct Transfer {
    QByteArray url;
    QByteArray user;
    QByteArray password;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist *routes = nullptr;
    Sink sink;

    ~Transfer() { curl_slist_free_all(routes); }
};

void SetTransferOptions(CURL *curl, Transfer &transfer, const FtpOptions &options, qint64 maxBytes)
{
    for (const QString &entry : connectTo)
        transfer.routes = curl_slist_append(transfer.routes, entry.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_URL, transfer.url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_USERNAME, transfer.user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, transfer.password.constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(options.tls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_FTPPORT, options.passive ? nullptr : "-");
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kResponseSeconds);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, kConnectSeconds * 1000);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 262144L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, transfer.routes);
    // Certificates are checked whenever TLS is used.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // A server that announces a larger file is refused before the transfer, one that sends more
    // than the limit during it.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    transfer.sink.limit = maxBytes;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer.sink);
    if (options.progress) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &options.progress);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    } else {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    }
}

// The handle outlives a transfer; nothing of it may point at the transfer's values any more.
void ForgetTransfer(CURL *curl)
{
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
}

// The fault of a finished transfer: too large, unwritable, cut, failed, of unknown size, or not
// a program where one was expected; nothing when the file arrived whole.
std::optional<FtpResult> TransferFault(CURL *curl, CURLcode code, const Transfer &transfer, const QSaveFile &file,
                                       const QString &remoteName, const QString &localPath, const FtpTarget &target)
{
    if (code == CURLE_FILESIZE_EXCEEDED || transfer.sink.tooLarge)
        return Failure(FtpResult::Status::Refused, QStringLiteral("A(z) %1 file nagyobb a megengedett %2 bájtnál.")
                                                       .arg(remoteName)
                                                       .arg(target.maxBytes));
    if (code == CURLE_WRITE_ERROR)
        return Failure(FtpResult::Status::FileError, QStringLiteral("Cannot write %1: %2").arg(localPath, file.errorString()));
    curl_off_t announced = -1;
    curl_off_t received = 0;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
    const auto incomplete = [&] {
        return Failure(FtpResult::Status::Refused, QStringLiteral("A(z) %1 file letöltése hiányos: %2 bájt a bejelentett %3 helyett.")
                                                       .arg(remoteName)
                                                       .arg(static_cast<qint64>(received))
                                                       .arg(static_cast<qint64>(announced)));
    };
    if (code == CURLE_PARTIAL_FILE)
        return incomplete();
    if (code != CURLE_OK) {
        const QString message = QString::fromUtf8(transfer.errorText).trimmed();
        return Failure(IsConnectFailure(code, curl) ? FtpResult::Status::NotConnected : FtpResult::Status::Failed,
                       message.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : message);
    }
    // Whole: the size the server announced, all of it. A server that announces none gives
    // no way to tell a cut transfer from a whole one.
    if (announced < 0)
        return Failure(FtpResult::Status::Refused,
                       QStringLiteral("A szerver nem közölte a(z) %1 file méretét, a letöltés nem ellenőrizhető.").arg(remoteName));
    if (received != announced || file.size() != announced)
        return incomplete();
    if (target.executable && !IsPlatformExecutable(transfer.sink.head))
        return Failure(FtpResult::Status::Refused, QStringLiteral("A letöltött %1 file nem futtatható program.").arg(remoteName));
    return std::nullopt;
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
    m_curl = nullptr;
}

FtpResult FtpClient::download(const QString &remoteName, const QString &localPath, const FtpTarget &target)
{
    if (!m_server.isComplete())
        return Failure(FtpResult::Status::IncompleteServer, {});
    const QUrl url = DownloadUrl(m_server, m_options.tls, remoteName);
    if (url.isEmpty())
        return Failure(FtpResult::Status::NotConnected, QStringLiteral("Invalid server or file name: %1").arg(m_server.host));

    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(FtpResult::Status::FileError, QStringLiteral("Cannot write %1: %2").arg(localPath, file.errorString()));

    InitCurlOnce();
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL *curl = static_cast<CURL *>(m_curl);
    if (!curl)
        return Failure(FtpResult::Status::NotConnected, QStringLiteral("The FTP client cannot start."));

    Transfer transfer;
    transfer.url = url.toEncoded();
    transfer.user = m_server.user.toUtf8();
    transfer.password = m_server.password.toUtf8();
    transfer.sink.file = &file;
    SetTransferOptions(curl, transfer, m_options, target.maxBytes);
    const CURLcode code = curl_easy_perform(curl);
    ForgetTransfer(curl);
    if (const std::optional<FtpResult> fault = TransferFault(curl, code, transfer, file, remoteName, localPath, target)) {
        file.cancelWriting();
        return *fault;
    }

    // Complete: keep the old file if asked, then put the new one in its place.
    if (!target.keepOldAs.isEmpty() && QFile::exists(localPath)) {
        QFile::remove(target.keepOldAs);
        if (!QFile::copy(localPath, target.keepOldAs)) {
            file.cancelWriting();
            return Failure(FtpResult::Status::FileError, QStringLiteral("Cannot write %1").arg(target.keepOldAs));
        }
    }
    if (!file.commit())
        return Failure(FtpResult::Status::FileError, QStringLiteral("Cannot write %1: %2").arg(localPath, file.errorString()));
    if (target.executable) {
        QFile::setPermissions(localPath, QFile::permissions(localPath) | QFileDevice::ExeOwner | QFileDevice::ExeUser
                                             | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    }
    FtpResult done;
    done.secure = m_options.tls;
    return done;
}

bool IsPlatformExecutable(const QByteArray &head)
{
    // The identification and the fields up to the machine: magic, class, byte order, type, machine.
    if (head.size() < 20 || !head.startsWith("\x7f" "ELF"))
        return false;
    const int wordClass = sizeof(void *) == 8 ? 2 : 1;
    const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (head[4] != wordClass || head[5] != (little ? 1 : 2))
        return false;
    const auto field = [&](int at) {
        const auto lo = static_cast<quint8>(head[little ? at : at + 1]);
        const auto hi = static_cast<quint8>(head[little ? at + 1 : at]);
        return static_cast<quint16>(lo | (hi << 8));
    };
    const quint16 type = field(16);
    if (type != 2 && type != 3) // a program or a position-independent program
        return false;
    return NativeMachine() == 0 || field(18) == NativeMachine();
}

void SetFtpConnectTo(const QStringList &entries)
{
    connectTo = entries;
}
