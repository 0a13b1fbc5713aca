/*
 * Serves HTTPS by wrapping each accepted connection in a QSslSocket with the given certificate and
 * key. Each socket buffers bytes until the blank line ending the header block, parses the request
 * line and headers, records the Request, asks the handler for a Response and writes it out in
 * answer(). Silent and stalled answers leave their socket in held, where the test later feeds or
 * finishes them with sendHeld() or releaseHeld().
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <functional>

// A small HTTPS server on 127.0.0.1 for the update tests. Every request is
// recorded; a handler decides each answer.
class LocalHttpsServer : public QTcpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;                      // as sent, still percent-encoded
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool silent = false;   // never answer (time-outs)
        bool noLength = false; // no Content-Length: the end of the body is the end of the connection
        int stallAfter = -1;   // send this many body bytes, then nothing more (held open)
        int cutAfter = -1;     // send this many body bytes, then drop the connection
    };
    using Handler = std::function<Response(const Request&)>;

    LocalHttpsServer(const QSslCertificate& certificate, const QSslKey& key)
        : certificate(certificate), key(key)
    {}

    // Port 0 lets the system pick a free port, which origin() reads back through serverPort(), so
    // start() must come first.
    bool start() { return listen(QHostAddress(QHostAddress::LocalHost), 0); }
    QString origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }
    QString url(const QString& path) const { return origin() + path; }

    // By default every request gets 200 with an empty body.
    Handler handler = [](const Request&) { return Response(); };
    QList<Request> requests;
    // Counts every accepted descriptor, including one whose socket could not be set up.
    int connections = 0;
    // Sockets held open by a stalled or silent answer; releasing one sends the rest.
    struct Held
    {
        QPointer<QSslSocket> socket;
        QByteArray rest;
    };
    QList<Held> held;

    // Sends the next bytes of every held answer.
    void sendHeld(int bytes)
    {
        for (Held& h : held) {
            if (h.socket) {
                h.socket->write(h.rest.left(bytes));
                h.rest.remove(0, bytes);
            }
        }
    }

    // A silent answer's rest is empty, so releasing it writes nothing; the list is emptied
    // afterwards.
    void releaseHeld()
    {
        for (Held& h : held) {
            if (h.socket) {
                h.socket->write(h.rest);
                h.socket->flush();
            }
        }
        held.clear();
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        ++connections;
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        // The server does not ask the client for a certificate.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        // Each socket gets its own buffer, kept alive by the lambda that captures it.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Splitting on '\n' leaves a trailing '\r' on each line, which trimmed() removes.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->remove(0, end + 4);
            Request request;
            // "GET /a%20b HTTP/1.1" gives method GET and path /a%20b.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                // Lines without a colon, or starting with one, are not taken as headers.
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            requests.append(request);
            answer(socket, handler(request));
        });
        // Deletion on disconnect turns any held QPointer to this socket null.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    void answer(QSslSocket* socket, const Response& r)
    {
        if (r.silent) {
            held.append({socket, QByteArray()});
            return;
        }
        // The reason phrase is always "Status", whatever the code.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
        for (const auto& h : r.headers)
            head += h.first + ": " + h.second + "\r\n";
        if (r.noLength)
            head += "Connection: close\r\n";
        else
            head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        head += "\r\n";
        // Body of 100 with stallAfter 30: head and 30 bytes go out, 70 are held. stallAfter wins
        // over cutAfter when both are set.
        if (r.stallAfter >= 0) {
            socket->write(head + r.body.left(r.stallAfter));
            held.append({socket, r.body.mid(r.stallAfter)});
            return;
        }
        if (r.cutAfter >= 0) {
            socket->write(head + r.body.left(r.cutAfter));
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        socket->write(head + r.body);
        // Closing marks the body's end when no Content-Length was sent.
        if (r.noLength)
            socket->disconnectFromHost();
    }

    QSslCertificate certificate;
    QSslKey key;
};
