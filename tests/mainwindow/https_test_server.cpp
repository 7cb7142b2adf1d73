/*
 * Serves HTTPS on a loopback port for tests, using a certificate chain that the openssl command
 * makes on the spot. Start must succeed before Base or Url mean anything: it writes a throwaway
 * authority and a server certificate into the folder, loads them, and listens on a port the system
 * picks. Each accepted connection buffers bytes until the request head ends. Answer then records
 * the path and head, looks the path up in routes and replies once. Bodies given only as a size are
 * streamed in chunks, paced by how fast the client drains the socket.
 */
#include "https_test_server.h"

#include <fstream>
#include <memory>

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>

namespace qorvel {

namespace {

// Fails on a timeout after 60 s, a crash or a non-zero exit; the message names the arguments and
// carries openssl's standard error.
bool RunOpenssl(const QStringList& args, const std::string& folder, std::string* error) {
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(folder));
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) *error = "openssl " + args.join(' ').toStdString() + ": " + p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// 256 KiB per write; the pump keeps at most about four of these, 1 MiB, queued on a socket.
constexpr qint64 kChunk = 256 * 1024;

}  // namespace

bool HttpsTestServer::Start(const std::string& folder, std::string* error) {
    // Each key is a fresh P-256 EC key; -nodes leaves it unencrypted so QSslKey can load it below
    // without a passphrase.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    {
        std::ofstream ext(folder + "/server.ext");
        ext << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    }
    // Order matters: the authority (ca.key, ca.pem) must exist before it signs server.csr; ||
    // stops at the first failing step and keeps that step's message.
    if (!RunOpenssl(QStringList{"req", "-x509"} + ec +
                        QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                    "/CN=Qorvel Test Authority", "-addext", "basicConstraints=critical,CA:TRUE",
                                    "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                    folder, error) ||
        !RunOpenssl(QStringList{"req"} + ec +
                        QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
                    folder, error) ||
        !RunOpenssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                     "-out", "server.pem", "-days", "2", "-extfile", "server.ext"},
                    folder, error))
        return false;
    caFile_ = folder + "/ca.pem";

    QFile keyFile(QString::fromStdString(folder + "/server.key"));
    if (!keyFile.open(QIODevice::ReadOnly)) return false;
    const QSslKey key(&keyFile, QSsl::Ec);
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(QString::fromStdString(folder + "/server.pem"));
    if (key.isNull() || certs.isEmpty()) {
        if (error) *error = "test certificate or key unreadable";
        return false;
    }
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(certs.front());
    conf.setPrivateKey(key);
    // Clients are not asked for certificates.
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(conf);
    // Connected before listen so that no early connection is missed.
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] { Accept(); });
    // Port 0 lets the system choose a free port, which Base() reads back.
    if (!server_.listen(QHostAddress::LocalHost, 0)) {
        if (error) *error = server_.errorString().toStdString();
        return false;
    }
    return true;
}

std::string HttpsTestServer::Base() const { return "https://127.0.0.1:" + std::to_string(server_.serverPort()); }

void HttpsTestServer::Accept() {
    while (server_.hasPendingConnections()) {
        // Sockets that are not QSslSocket are skipped.
        auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
        if (!socket) continue;
        // The buffer belongs to one connection and lives as long as the lambda that captures it.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Waits for the blank line that ends the head; the "answered" property makes later
            // reads on the same connection, such as a request body, trigger no second reply.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answered").toBool()) return;
            socket->setProperty("answered", true);
            Answer(socket, buffer->left(end));
        });
    }
}

void HttpsTestServer::Answer(QSslSocket* socket, const QByteArray& head) {
    // The first head line is trimmed of its \r and split on spaces: "GET /a.bin HTTP/1.1" gives
    // "/a.bin", with any query included, so a route must match it exactly.
    const QList<QByteArray> words = head.split('\n').front().trimmed().split(' ');
    const std::string path = words.size() > 1 ? words[1].toStdString() : std::string();
    // Recorded before routing, so unknown and hanging paths are recorded too.
    requests.push_back(path);
    requestHeads.push_back(head);
    const auto found = routes.find(path);
    Route route;
    if (found == routes.end()) {
        route.status = 404;
        route.body = "not found";
    } else {
        route = found->second;
    }
    // A hanging route writes nothing and leaves the connection open.
    if (route.hang) return;
    const qint64 length = route.generated >= 0 ? route.generated : route.body.size();
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\nConnection: close\r\n";
    reply += "Content-Type: application/octet-stream\r\n";
    if (!route.location.isEmpty()) reply += "Location: " + route.location + "\r\n";
    if (route.declareLength) reply += "Content-Length: " + QByteArray::number(length) + "\r\n";
    reply += "\r\n";
    socket->write(reply);
    if (route.generated < 0) {
        socket->write(route.body);
        // Qt's disconnectFromHost waits until pending data is written before closing.
        socket->disconnectFromHost();
        return;
    }
    // A large body goes out a chunk at a time as the client takes it.
    auto left = std::make_shared<qint64>(route.generated);
    auto pump = [socket, left] {
        // For generated = 600 KiB the first pass writes 256, 256 and 88 KiB; a larger size stops
        // once 1 MiB is queued and resumes on each encryptedBytesWritten.
        while (*left > 0 && socket->encryptedBytesToWrite() + socket->bytesToWrite() < 4 * kChunk) {
            const qint64 n = std::min(*left, kChunk);
            socket->write(QByteArray(n, 'q'));
            *left -= n;
        }
        if (*left == 0) {
            *left = -1;
            socket->disconnectFromHost();
        }
    };
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, pump);
    // This first call is needed because encryptedBytesWritten fires only after something has been
    // sent.
    pump();
}

}  // namespace qorvel
