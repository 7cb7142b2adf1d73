#pragma once
// One HTTPS transfer of the software catalogue window: a catalogue into memory
// or a program file streamed to a temporary file beside its target.
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace qorvel {

// How transfers are made. The caps and the timeout protect against a server
// that sends too much or nothing at all.
struct SoftTransferOptions {
    std::string userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    int timeoutMs = 60000;             // no data for this long ends a transfer
    qint64 catalogueCap = 1LL << 20;   // 1 MB
    qint64 downloadCap = 500LL << 20;  // 500 MB
    int maxRedirects = 5;
    std::vector<std::string> extraCaFiles;  // PEM certificates trusted besides the system's
};

// True for an address this window may fetch: https with a host.
bool IsHttpsAddress(const std::string& address);

class SoftTransfer final : public QObject {
    Q_OBJECT
public:
    SoftTransfer(QNetworkAccessManager& network, const SoftTransferOptions& options, QObject* parent = nullptr);
    ~SoftTransfer() override;

    // Starts a GET of `address`. With `targetPath` empty the body is kept in
    // memory (Body()); otherwise it is streamed to a temporary file in the
    // target's folder that replaces the target only when the transfer is whole
    // and its SHA-256 equals `sha256` (lower-case hex; not checked when empty).
    // More than `cap` bytes end the transfer. False, with a message, when the
    // address is refused or the temporary file cannot be made; nothing is sent then.
    bool Start(const std::string& address, const std::string& targetPath, qint64 cap, const std::string& sha256,
               std::string* error);
    // Ends a running transfer without a signal; its temporary file is removed.
    void Abort();
    bool IsRunning() const { return running_; }
    const QByteArray& Body() const { return body_; }
    // The most bytes of the body the transfer has held in memory at once: the
    // body kept so far and, when it streams to a file, the chunk in hand. A
    // streamed download holds no more than the reply's read buffer.
    qint64 PeakHeld() const { return peakHeld_; }

signals:
    void progress(qint64 received, qint64 total);
    // Once per started transfer: ok, or the message of what failed.
    void finished(bool ok, const QString& error);

private:
    void ReadChunk();
    void CheckDeclaredLength();
    void Done();
    void Fail(const QString& message);
    void Release();

    QNetworkAccessManager& network_;
    SoftTransferOptions options_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QSaveFile> file_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    QByteArray body_;
    std::string sha256_;
    qint64 cap_ = 0;
    qint64 received_ = 0;
    qint64 peakHeld_ = 0;
    bool running_ = false;
};

}  // namespace qorvel
