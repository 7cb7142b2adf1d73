#pragma once
// A small HTTPS server on 127.0.0.1 for the download tests. Its certificate
// and the authority that signed it are made by the openssl command in a
// temporary folder; clients trust it through CaFile().
#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QSslServer>

class QSslSocket;

namespace qorvel {

class HttpsTestServer : public QObject {
public:
    struct Route {
        int status = 200;
        QByteArray body;
        QByteArray location;        // a redirect's target
        qint64 generated = -1;      // when >= 0: a body of this many bytes, written as the client reads
        bool declareLength = true;  // false: no Content-Length, the body ends with the connection
        bool hang = false;          // never answer
    };

    // Makes the certificates in `folder` and listens; false with a message.
    bool Start(const std::string& folder, std::string* error);
    std::string Base() const;  // https://127.0.0.1:port
    std::string Url(const std::string& path) const { return Base() + path; }
    const std::string& CaFile() const { return caFile_; }

    std::map<std::string, Route> routes;   // by path
    std::vector<std::string> requests;     // paths in order of arrival
    std::vector<QByteArray> requestHeads;  // the request lines and headers, in order

private:
    void Accept();
    void Answer(QSslSocket* socket, const QByteArray& head);

    QSslServer server_;
    std::string caFile_;
};

}  // namespace qorvel
