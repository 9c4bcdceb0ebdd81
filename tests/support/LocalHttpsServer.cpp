#include "tests/support/LocalHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// The script takes the certificate, key and folder as arguments, binds port 0 so the system picks
// a free port, and prints that port as its first output line. Each request takes its number under
// a lock, and its record goes to a .part file that is then renamed, so requests() never sees half
// a record. The reply and pace files are read only after the hold wait, so a reply set while
// answers are held reaches the requests already waiting.
const char *const kServerScript = R"PY(
import base64, json, os, ssl, sys, threading, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

cert, key, folder = sys.argv[1:4]
lock = threading.Lock()
counter = [0]

class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length else b""
        with lock:
            number = counter[0]
            counter[0] += 1
        record = {"method": self.command, "path": self.path,
                  "headers": [[k, v] for k, v in self.headers.items()],
                  "body": base64.b64encode(body).decode()}
        part = os.path.join(folder, "log", "request_%d.part" % number)
        with open(part, "w") as f:
            json.dump(record, f)
        os.replace(part, os.path.join(folder, "log", "request_%d.json" % number))
        # A held service answers nothing until it is released.
        while os.path.exists(os.path.join(folder, "hold")):
            time.sleep(0.05)
        with open(os.path.join(folder, "reply.json")) as f:
            reply = json.load(f)
        with open(os.path.join(folder, "pace.json")) as f:
            pace = json.load(f)
        data = base64.b64decode(reply["body"])
        status = reply["status"]
        reason = reply["reason"] or self.responses.get(status, ("",))[0]
        lines = ["HTTP/1.1 100 Continue\r\n" if n == 0 else "HTTP/1.1 102 Processing\r\n"
                 for n in range(pace["interims"])]
        lines += ["HTTP/1.1 %d %s" % (status, reason), "Content-Type: application/json",
                  "Content-Length: %d" % len(data), ""]
        # A paced answer goes out piece by piece, each after a pause.
        pieces = [(line + "\r\n").encode("latin-1") for line in lines] + [data]
        try:
            for piece in pieces:
                time.sleep(pace["gap"])
                self.wfile.write(piece)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up waiting

    do_GET = do_POST

server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

// Every setup or settings failure ends this way, so a test sees one exception type whose text
// names the server.
void Fail(const QString &what)
{
    throw std::runtime_error(("local HTTPS server: " + what).toStdString());
}

} // namespace

LocalHttpsServer::LocalHttpsServer()
{
    // The folder and everything in it (certificate, key, script, log) is removed with the object.
    if (!m_dir.isValid())
        Fail(QStringLiteral("no temporary folder"));
    const QDir dir(m_dir.path());
    // The log folder must exist before the first request, since the script writes into it without
    // creating it.
    QDir().mkpath(dir.filePath(QStringLiteral("log")));

    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (openssl.isEmpty() || python.isEmpty())
        Fail(QStringLiteral("openssl and python3 are needed"));

    QProcess certificate;
    certificate.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                                QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                                QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                                dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"), caFile()});
    // Waits at most 60 seconds; a timeout or a non-zero exit ends setup with openssl's error
    // output in the message.
    if (!certificate.waitForFinished(60000) || certificate.exitCode() != 0)
        Fail(QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(certificate.readAllStandardError()));

    QFile script(dir.filePath(QStringLiteral("server.py")));
    if (!script.open(QIODevice::WriteOnly) || script.write(kServerScript) < 0)
        Fail(QStringLiteral("cannot write the script"));
    script.close();
    // Both settings files must exist before the first request, since the script opens them without
    // checking; (0, 0) sends the whole answer at once.
    reply(200, R"({"success":true})");
    paceAnswers(0, 0);

    // The script's errors go to the test's own error output, while its standard output stays
    // readable for the port.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python, {script.fileName(), caFile(), dir.filePath(QStringLiteral("key.pem")),
                             m_dir.path()});
    // Waits until a whole line has arrived, allowing 30 seconds for each wait, so a script that
    // dies or hangs before printing throws instead of blocking.
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(30000))
            Fail(QStringLiteral("it did not start"));
    // toInt gives 0 for text that is not a number, which the check below rejects.
    m_port = m_process.readLine().trimmed().toInt();
    if (m_port <= 0)
        Fail(QStringLiteral("no port"));
}

// The script keeps no state outside the folder, so killing it is enough; the wait lets the process
// end before the folder is removed.
LocalHttpsServer::~LocalHttpsServer()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

QString LocalHttpsServer::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

QString LocalHttpsServer::caFile() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("cert.pem"));
}

void LocalHttpsServer::place(const QString &name, const QJsonObject &settings)
{
    const QDir dir(m_dir.path());
    // For example, place("reply", …) writes reply.part and then renames it to reply.json, the name
    // the script opens.
    QFile part(dir.filePath(name + QStringLiteral(".part")));
    if (!part.open(QIODevice::WriteOnly) || part.write(QJsonDocument(settings).toJson()) < 0)
        Fail(QStringLiteral("cannot write ") + name);
    part.close();
    // Replaced in one step, so the server never reads half of it.
    if (std::rename(QFile::encodeName(part.fileName()).constData(),
                    QFile::encodeName(dir.filePath(name + QStringLiteral(".json"))).constData())
        != 0)
        Fail(QStringLiteral("cannot place ") + name);
}

void LocalHttpsServer::reply(int status, const QByteArray &body, const QString &reason)
{
    // The body travels as base64, so any bytes survive the JSON file; an empty reason makes the
    // script take the standard text for the status.
    place(QStringLiteral("reply"), {{QStringLiteral("status"), status},
                                    {QStringLiteral("body"), QString::fromLatin1(body.toBase64())},
                                    {QStringLiteral("reason"), reason}});
}

void LocalHttpsServer::paceAnswers(int gapMilliseconds, int interimAnswers)
{
    // The script sleeps in seconds, so 250 ms becomes 0.25. With 0 interims no interim lines go
    // out; with 2 they are "100 Continue" and then "102 Processing".
    place(QStringLiteral("pace"), {{QStringLiteral("gap"), gapMilliseconds / 1000.0},
                                   {QStringLiteral("interims"), interimAnswers}});
}

QString LocalHttpsServer::holdPath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("hold"));
}

void LocalHttpsServer::holdAnswers()
{
    // An empty file is enough, since the script only tests whether it exists, polling every 50 ms;
    // the file closes when hold goes out of scope.
    QFile hold(holdPath());
    if (!hold.open(QIODevice::WriteOnly))
        Fail(QStringLiteral("cannot hold the answers"));
}

void LocalHttpsServer::releaseAnswers()
{
    // Releasing when nothing is held does nothing, so a test may release without checking.
    if (QFile::exists(holdPath()) && !QFile::remove(holdPath()))
        Fail(QStringLiteral("cannot release the answers"));
}

QString LocalHttpsServer::Request::header(const QString &name) const
{
    // Returns the first match in the order the headers were recorded; a null QString tells an
    // absent header from one sent with an empty value.
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QString();
}

QList<LocalHttpsServer::Request> LocalHttpsServer::requests() const
{
    QDir log(QDir(m_dir.path()).filePath(QStringLiteral("log")));
    QStringList names = log.entryList({QStringLiteral("request_*.json")}, QDir::Files);
    // Strips "request_" (8 characters) and ".json" (5): "request_12.json" gives mid(8, 2) = "12".
    // Sorting by this number rather than by name keeps request_10 after request_9.
    const auto number = [](const QString &name) { return name.mid(8, name.size() - 13).toInt(); };
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return number(a) < number(b); });
    QList<Request> requests;
    for (const QString &name : names) {
        QFile file(log.filePath(name));
        // Only .json files are listed, and the script renames a record to .json only after writing
        // it, so each listed file is complete.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
        Request request;
        request.method = record.value(QStringLiteral("method")).toString();
        request.path = record.value(QStringLiteral("path")).toString();
        for (const QJsonValue &pair : record.value(QStringLiteral("headers")).toArray())
            request.headers << qMakePair(pair.toArray().at(0).toString(), pair.toArray().at(1).toString());
        request.body = QByteArray::fromBase64(record.value(QStringLiteral("body")).toString().toLatin1());
        requests << request;
    }
    return requests;
}
