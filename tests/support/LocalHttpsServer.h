#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A small HTTPS server on 127.0.0.1 playing the web service: it keeps every request it
// receives and answers each with the reply set last. Its certificate is made for the
// test and trusted only through caFile(). Stops when the object goes.
class LocalHttpsServer {
public:
    LocalHttpsServer(); // throws std::runtime_error when it cannot start
    ~LocalHttpsServer();

    // "https://127.0.0.1:<port>"
    QString baseUrl() const;
    // The certificate to trust (PEM).
    QString caFile() const;

    // The reply to every following request: status, body, and the status text (the
    // standard one when empty).
    void reply(int status, const QByteArray &body, const QString &reason = {});

    // A slow service that shows it is at work: from now on an answer goes out in pieces, each
    // after a pause of gapMilliseconds: first interimAnswers interim answers ("100 Continue",
    // then "102 Processing"), then the status line, each header line, the blank line that ends
    // them, and the body. (0, 0): the whole answer at once.
    void paceAnswers(int gapMilliseconds, int interimAnswers);

    // A service that has stalled: from now on a request is received and kept, and its
    // answer waits until releaseAnswers(), however long the client waits (the server's end
    // also ends the wait). Released, the waiting requests get the reply set last.
    void holdAnswers();
    void releaseAnswers();

    struct Request {
        QString method;
        QString path;
        QList<QPair<QString, QString>> headers; // as sent, in order
        QByteArray body;
        // The value of the first header of this name (any letter case); null when absent.
        QString header(const QString &name) const;
    };
    // The requests received so far, in order.
    QList<Request> requests() const;

private:
    // Writes a setting the server reads for each request, whole or not at all.
    void place(const QString &name, const QJsonObject &settings);
    QString holdPath() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
