#pragma once

#include "core/platform/Notices.h"
#include "core/webexport/HttpsPost.h"
#include "core/webexport/settings/WebExportSwitches.h"

#include <QString>
#include <QStringList>

#include <functional>

// Collects the web-export documents and sends them in packets: one POST per document
// (packet mode 0), per condominium (1) or for the whole run (2).
//
// In packet mode 1 the queued documents form one JSON object: the first keeps its
// "profil" line, the others lose theirs, and each array is closed by "]," except the
// last one of the packet, which closes the object when the packet is sent. A packet is
// thus one object however many documents it holds (a lone document, or documents left
// over from a failed send and joined by the next ones). In packet mode 2 the documents
// go out one after the other, unchanged.
class TWebExporter {
public:
    // switches: the program-wide switches; debug, dumpDir and sendCount are read and
    // counted there while the exporter runs. conversation: where a send tells the service's
    // answers (ShowAnswers) and the debug check of its body, until talkTo names another.
    TWebExporter(WebExportSwitches &switches, Conversation &conversation);
    TWebExporter(const TWebExporter &) = delete;
    TWebExporter &operator=(const TWebExporter &) = delete;

    // Copies of the switches, made when a run begins.
    bool Enabled = true;
    bool Simulation = false;
    bool ShowAnswers = false;
    int PacketMode = 1;
    int TransferKind = 0;
    QString Url; // the target of every POST
    HttpsSettings https;
    // Sends a body and returns the service's answer; HttpPost with `https` unless replaced.
    std::function<QString(const QString &url, const QByteArray &body)> post;

    // Tells from now on through `conversation`, which must outlive every send until the next
    // talkTo (the run that begins with it).
    void talkTo(Conversation &conversation) { m_conversation = &conversation; }

    bool Active() const { return m_active; }
    // The names of the queued documents, each followed by a blank, with CR LF after every 8th.
    const QString &DocumentNames() const { return m_names; }
    int DocumentCount() const { return m_count; }
    // The text a send would post now: the queued lines, each followed by CR LF.
    QString Buffer() const;
    // The same as UTF-8, written straight from the lines.
    QByteArray Body() const;
    // The number of lines of Buffer().
    qsizetype LineCount() const { return m_lines.size(); }

    // Empties the queue and opens for documents. Throws WebExportError "A webexport nem
    // engedélyezett!" when the export is switched off, "A webexport script nincs megadva!"
    // without a target.
    void Open();
    void Reset();
    // Queues a document (its lines, as DocumentLines makes them, taken over); in packet mode 0 sends it
    // at once. Throws "Belső hiba: 348867!" when not open, and refuses with "Hibás JSON
    // dokumentum: <name>!" a document that is not one JSON object of that shape. With
    // itemsValid the lines between the second and the last are items that JsonItems found
    // valid, and only the document's frame is checked.
    int AddDocument(QStringList lines, const QString &name, bool itemsValid = false);
    // Sends what is queued and empties the queue; a failed send keeps the queue as it was.
    void Flush();
    // Flush in packet mode 1 when more than 10 documents wait.
    void FlushIfFull();
    // Sends the queue (see the class comment); throws WebExportError with the service's
    // message when it answers with a failure. With ShowAnswers the answer (or the success of a
    // simulation) is told in a plain notice; in debug mode a body that is no JSON object is
    // told in an error notice and sent all the same.
    void Send();

private:
    QStringList bodyLines() const;

    WebExportSwitches &m_switches;
    Conversation *m_conversation;
    bool m_active = false;
    QStringList m_lines;
    QString m_names;
    int m_count = 0;
};

// Writes a debug file of the export into dumpDir (made when missing), replacing one of
// the same name. Throws WebExportError when the file cannot be written.
void SaveWebExportDump(const QString &dumpDir, const QString &fileName, const QString &text);
