/*
 * Runs one HTTPS GET at a time and checks its address, redirects, size, status and SHA-256 before
 * the result counts. Start resets the shared state (cap, counters, hash, body, file) and wires the
 * reply's signals. ReadChunk counts, hashes and stores each chunk, CheckDeclaredLength refuses an
 * oversized declared length early, and Done drains the last bytes and judges the whole transfer.
 * Every ending goes through Release, which drops the temporary file and the reply; Done and Fail
 * then emit finished, while Abort stays silent.
 */
#include "mainwindow/soft_transfer.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

namespace qorvel {

namespace {

// What a failed transfer means, in Chinese; Qt's own text follows it in the
// message as the technical detail.
QString NetworkFailureReason(QNetworkReply::NetworkError code) {
    switch (code) {
        case QNetworkReply::OperationCanceledError: return QStringLiteral("服务器长时间没有回应，已停止下载");
        case QNetworkReply::TimeoutError: return QStringLiteral("连接服务器超时");
        case QNetworkReply::InsecureRedirectError: return QStringLiteral("服务器转向了不安全的地址，已拒绝");
        case QNetworkReply::TooManyRedirectsError: return QStringLiteral("服务器转向的次数过多，已停止下载");
        case QNetworkReply::HostNotFoundError: return QStringLiteral("找不到服务器");
        case QNetworkReply::ConnectionRefusedError: return QStringLiteral("服务器拒绝连接");
        case QNetworkReply::RemoteHostClosedError: return QStringLiteral("服务器提前断开了连接");
        case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("无法与服务器建立安全连接");
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("网络暂时不通");
        case QNetworkReply::ContentNotFoundError: return QStringLiteral("服务器上没有这个文件");
        case QNetworkReply::ContentAccessDenied:
        case QNetworkReply::AuthenticationRequiredError: return QStringLiteral("服务器拒绝访问这个文件");
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError: return QStringLiteral("代理服务器出错");
        case QNetworkReply::InternalServerError:
        case QNetworkReply::ServiceUnavailableError:
        case QNetworkReply::OperationNotImplementedError:
        case QNetworkReply::UnknownServerError: return QStringLiteral("服务器出错");
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::ProtocolInvalidOperationError:
        case QNetworkReply::ProtocolFailure: return QStringLiteral("服务器的回答不合规范");
        default: return QStringLiteral("网络出错");
    }
}

}  // namespace

bool IsHttpsAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

SoftTransfer::SoftTransfer(QNetworkAccessManager& network, const SoftTransferOptions& options, QObject* parent)
    : QObject(parent), network_(network), options_(options) {}

// Ending through Abort means no finished signal is sent while the object is being destroyed.
SoftTransfer::~SoftTransfer() { Abort(); }

bool SoftTransfer::Start(const std::string& address, const std::string& targetPath, qint64 cap,
                         const std::string& sha256, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    // A second Start while one runs is refused, so the shared counters, hash and file are not
    // reset under the running transfer.
    if (running_) return fail("已有下载正在进行。");
    if (!IsHttpsAddress(address)) return fail("只允许使用https地址，已拒绝：" + address);
    body_.clear();
    hash_.reset();
    received_ = 0;
    peakHeld_ = 0;
    cap_ = cap;
    sha256_ = sha256;
    // With no target, file_ stays empty because Release resets it at every ending, and ReadChunk
    // then keeps the body in memory.
    if (!targetPath.empty()) {
        const QString target = QString::fromStdString(targetPath);
        // The folder is made first, since QSaveFile writes its temporary file beside the target
        // and opening fails without that folder.
        QDir().mkpath(QFileInfo(target).absolutePath());
        file_ = std::make_unique<QSaveFile>(target);
        if (!file_->open(QIODevice::WriteOnly)) {
            const std::string why = file_->errorString().toStdString();
            file_.reset();
            return fail("无法写入文件：" + targetPath + "（" + why + "）");
        }
    }

    QNetworkRequest request(QUrl(QString::fromStdString(address)));
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(options_.userAgent));
    request.setRawHeader("Accept", "text/html, */*");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(options_.maxRedirects);
    request.setTransferTimeout(options_.timeoutMs);
    if (!options_.extraCaFiles.empty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        for (const std::string& path : options_.extraCaFiles)
            ssl.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString(path)));
        request.setSslConfiguration(ssl);
    }
    running_ = true;
    reply_ = network_.get(request);
    // A 1 MiB read buffer stops the reply from holding more than that ahead of ReadChunk, which
    // bounds memory on a streamed download.
    reply_->setReadBufferSize(1 << 20);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &SoftTransfer::CheckDeclaredLength);
    connect(reply_, &QNetworkReply::readyRead, this, &SoftTransfer::ReadChunk);
    // The redirect policy already refuses a step down from https; this also ends the transfer on a
    // redirect to any other scheme.
    connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& url) {
        if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
            Fail(QStringLiteral("服务器转向了非https地址，已拒绝：") + url.toString());
    });
    connect(reply_, &QNetworkReply::finished, this, &SoftTransfer::Done);
    return true;
}

// Runs when headers arrive, so a declared Content-Length above the cap ends the transfer before
// the body comes. A missing header lets it go on, and ReadChunk still counts the bytes.
void SoftTransfer::CheckDeclaredLength() {
    if (!running_ || !reply_) return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > cap_)
        Fail(QStringLiteral("文件过大（超过%1字节），已停止下载。").arg(cap_));
}

void SoftTransfer::ReadChunk() {
    if (!running_ || !reply_ || !reply_->isOpen()) return;
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty()) return;
    received_ += chunk.size();
    // Exactly cap bytes are allowed: with a cap of 1048576, reaching 1048577 ends the transfer,
    // and the chunk that crossed the cap is neither hashed nor kept.
    if (received_ > cap_) {
        Fail(QStringLiteral("文件过大（超过%1字节），已停止下载。").arg(cap_));
        return;
    }
    hash_.addData(chunk);
    if (file_) {
        if (file_->write(chunk) != chunk.size()) {
            Fail(QStringLiteral("写入文件失败：") + file_->errorString());
            return;
        }
    } else {
        body_.append(chunk);
    }
    // The body kept so far, and the chunk in hand when it goes to the file.
    peakHeld_ = std::max(peakHeld_, qint64(body_.size()) + (file_ ? qint64(chunk.size()) : 0));
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    emit progress(received_, length.isValid() ? length.toLongLong() : -1);
}

void SoftTransfer::Done() {
    if (!running_ || !reply_) return;
    // Bytes that arrive together with finished may not have been read yet. ReadChunk can itself
    // fail on them, hence the running_ check after it.
    ReadChunk();
    if (!running_) return;
    if (reply_->error() != QNetworkReply::NoError) {
        Fail(QStringLiteral("下载失败：%1（%2，%3）")
                 .arg(NetworkFailureReason(reply_->error()), reply_->url().toString(), reply_->errorString()));
        return;
    }
    // A missing status attribute reads as 0 and is let through; any present code outside 200–299
    // fails.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299)) {
        Fail(QStringLiteral("服务器回答错误：%1").arg(status));
        return;
    }
    // toHex yields lower-case hex, so sha256_ must be lower-case to match.
    if (!sha256_.empty() && hash_.result().toHex().toStdString() != sha256_) {
        Fail(QStringLiteral("下载的文件校验不符，已丢弃。"));
        return;
    }
    if (file_ && !file_->commit()) {
        const QString why = file_->errorString();
        file_.reset();
        Fail(QStringLiteral("保存文件失败：") + why);
        return;
    }
    file_.reset();
    Release();
    emit finished(true, QString());
}

void SoftTransfer::Fail(const QString& message) {
    if (!running_) return;
    Release();
    emit finished(false, message);
}

void SoftTransfer::Abort() {
    if (!running_) return;
    Release();
}

// running_ goes false first, so a Fail reached during teardown returns at once. The reply is
// cleared and disconnected before abort, so the finished signal that abort raises never reaches
// Done.
void SoftTransfer::Release() {
    running_ = false;
    if (file_) {
        file_->cancelWriting();
        file_.reset();  // removes the temporary file
    }
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

}  // namespace qorvel
