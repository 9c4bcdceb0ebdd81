/*
 * Queues web-export documents as lines of JSON text and posts them to Url through post, either one
 * per AddDocument (packet mode 0) or when Flush or FlushIfFull is called. Open must succeed before
 * AddDocument or Send, since both throw while m_active is false. Flush sends through Send, and
 * only after a successful send does it count the send in the shared switches and empty the queue.
 * In packet mode 1 the queued lines end in "],", which becomes "]}" only when the text is built
 * (by bodyLines for Buffer, inline in Body), so more documents can still be appended.
 */
#include "core/webexport/WebExporter.h"

#include "core/platform/FileUtils.h"
#include "core/webexport/ServiceAnswer.h"
#include "core/webexport/WebExportJson.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>

#include <utility>

namespace {

// Both closing lines are two characters long, which Body relies on when it sizes its buffer from
// the stored lines but writes kCloseLast in place of the last one.
const QString kOpenLast = QStringLiteral("],");
const QString kCloseLast = QStringLiteral("]}");

} // namespace

// The lambda captures this and reads https at each call, so settings changed after construction
// still apply.
TWebExporter::TWebExporter(WebExportSwitches &switches, Conversation &conversation)
    : post([this](const QString &url, const QByteArray &body) { return HttpPost(url, body, https); })
    , m_switches(switches)
    , m_conversation(&conversation)
{
}

QStringList TWebExporter::bodyLines() const
{
    QStringList lines = m_lines;
    // Only the copy is changed, so m_lines keeps its open "]," and further documents can still be
    // joined after a Buffer call.
    if (PacketMode == 1 && !lines.isEmpty() && lines.last() == kOpenLast)
        lines.last() = kCloseLast;
    return lines;
}

QString TWebExporter::Buffer() const
{
    return JoinLines(bodyLines());
}

QByteArray TWebExporter::Body() const
{
    const bool closeLast = PacketMode == 1 && !m_lines.isEmpty() && m_lines.last() == kOpenLast;
    // Each line counts its UTF-16 length plus 2 for CR LF, and requiredSpace turns that into a
    // UTF-8 upper bound. Example: lines "ab" and "é" give a size of 7, and truncate keeps the 8
    // bytes actually written.
    qsizetype size = 0;
    for (const QString &line : m_lines)
        size += line.size() + 2;
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray body;
    body.resize(utf8.requiredSpace(size));
    char *out = body.data();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        out = utf8.appendToBuffer(out, closeLast && i + 1 == m_lines.size() ? kCloseLast : m_lines[i]);
        *out++ = '\r';
        *out++ = '\n';
    }
    body.truncate(out - body.constData());
    return body;
}

void TWebExporter::Open()
{
    // Cleared before the checks, so a failed Open leaves the exporter closed and AddDocument
    // refuses documents.
    m_active = false;
    Reset();
    if (!Enabled)
        throw WebExportError(QStringLiteral("A webexport nem engedélyezett!"));
    if (Url.isEmpty())
        throw WebExportError(QStringLiteral("A webexport script nincs megadva!"));
    m_active = true;
}

void TWebExporter::Reset()
{
    m_names.clear();
    m_count = 0;
    m_lines = QStringList();
}

int TWebExporter::AddDocument(QStringList lines, const QString &name, bool itemsValid)
{
    if (!m_active)
        throw WebExportError(QStringLiteral("Belső hiba: 348867!"));
    // A document the service could not read, or one that packets could not join, is not sent at all.
    const bool shaped = lines.size() >= 3 && lines.first().startsWith(QLatin1Char('{'))
        && lines.first().endsWith(QLatin1Char(',')) && lines.last() == kCloseLast;
    const bool valid = shaped
        && (itemsValid ? IsValidJsonObject(QStringList{lines.first(), lines[1], lines.last()}) : IsValidJsonObject(lines));
    if (!valid)
        throw WebExportError(QStringLiteral("Hibás JSON dokumentum: ") + name + QLatin1Char('!'));

    // In packet mode 1 the document's closing line leaves the array open, and a document
    // after the first one leaves out its profile line. The lines are moved, not copied.
    const bool joined = PacketMode == 1;
    // Example in packet mode 1: documents A and B are queued as all of A's lines ending in "],"
    // followed by B's lines without its first line, also ending in "],". bodyLines then closes
    // only the very last one.
    if (joined)
        lines.last() = kOpenLast;
    if (joined && m_count > 0)
        lines.removeFirst();
    // Appended whole, the queue grows by a share of its size and is moved, never copied,
    // however many documents come.
    if (m_lines.isEmpty())
        m_lines = std::move(lines);
    else
        m_lines.append(std::move(lines));
    // Names gather until Reset or a simulated send. After the 8th, 16th and later documents a CR
    // LF breaks the list for the notice.
    m_names += name + QLatin1Char(' ');
    ++m_count;
    if (m_count % 8 == 0)
        m_names += QLatin1String("\r\n");
    // Modes 1 and 2 send only when Flush or FlushIfFull is called.
    if (PacketMode == 0)
        Flush();
    return 0;
}

void TWebExporter::Flush()
{
    // An empty queue means no POST and no change to sendCount.
    if (m_count <= 0)
        return;
    // Send throws on any failure, so the count and the Reset are reached only after a successful
    // or simulated send, and a failed packet stays queued to go with the next documents.
    Send();
    ++m_switches.sendCount;
    Reset();
}

void TWebExporter::FlushIfFull()
{
    // Sends once the 11th document is queued.
    if (PacketMode == 1 && m_count > 10)
        Flush();
}

void TWebExporter::Send()
{
    if (!m_active)
        throw WebExportError(QStringLiteral("Belső hiba: 348868!"));
    // Simulation posts nothing. It clears the names and the count but leaves the lines, which the
    // Reset in Flush then empties.
    if (Simulation) {
        if (ShowAnswers)
            m_conversation->tell(PlainNotice(QStringLiteral("DATASTREAM ") + m_names
                                             + QStringLiteral("WEBEXPORT SUCCESS (simulation mode)")));
        m_names.clear();
        m_count = 0;
        return;
    }
    // Only transfer kind 0, posting from memory, goes ahead; every other value throws before
    // anything is sent.
    switch (TransferKind) {
    case 0: break;
    case 1: throw WebExportError(QStringLiteral("Belső hiba: file transfer nem engedélyezett!"));
    case 2: throw WebExportError(QStringLiteral("Belső hiba: a tömörítés nem engedélyezett!"));
    default: throw WebExportError(QStringLiteral("Belső hiba: 343270!"));
    }

    // The body is written as UTF-8 straight from the lines, without joining them first.
    const QByteArray body = Body();
    if (m_switches.debug) {
        if (!IsValidJsonObject(QString::fromUtf8(body)))
            m_conversation->tell(ErrorNotice(QStringLiteral("Hibás JSON string az UTF8 konvertálás után!")));
        // The dump is named by the sends completed so far, so the first send writes
        // "0_WEBEXPORT.DAT". It holds the text form, which differs from the body only in encoding.
        SaveWebExportDump(m_switches.dumpDir, QString::number(m_switches.sendCount) + QStringLiteral("_WEBEXPORT.DAT"),
                          Buffer());
    }
    const QString answer = post(Url, body);
    if (ShowAnswers)
        m_conversation->tell(
            PlainNotice(QStringLiteral("DATASTREAM ") + m_names + QStringLiteral("WEBEXPORT RESPONSE:\r\n") + answer));
    qint64 profileId = 0;
    qint64 code = 0;
    QString message;
    if (!ParseServiceAnswer(answer, profileId, code, message))
        throw WebExportError(message);
}

void SaveWebExportDump(const QString &dumpDir, const QString &fileName, const QString &text)
{
    const QDir dir(dumpDir);
    const QString path = dir.filePath(fileName);
    // QSaveFile writes to a temporary file and replaces fileName only at commit, so a failed write
    // leaves an earlier dump of that name unchanged.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // The folder is made first, and the file is limited to its owner. A short write or any failing
    // step throws with the path in native form.
    if (!MakePrivateFolder(dumpDir) || !file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(bytes) != bytes.size()
        || !file.commit())
        throw WebExportError(QStringLiteral("A fájl nem írható: ") + QDir::toNativeSeparators(path));
}
