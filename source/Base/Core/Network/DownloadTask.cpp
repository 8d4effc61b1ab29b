#include "Base/Core/Network/DownloadTask.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QVariant>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/NetworkTask.h"
#include "Base/Core/Network/internal/NetworkErrorText.h"
#include "Base/Core/Network/internal/ReplySizeLimit.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"

DownloadTask::DownloadTask(const QUrl &url, const QString &filePath,
    const QHash<QByteArray, QByteArray> &rawHeaders, int transferTimeoutMs, qint64 maxBytes,
    QObject *parent)
    : Task<QString, long long>(parent)
    , m_url(url)
    , m_filePath(filePath)
    , m_manager(this)
    , m_rawHeaders(rawHeaders)
    , m_transferTimeoutMs(transferTimeoutMs)
    , m_maxBytes(qMax<qint64>(0, maxBytes))
{
    connect(this, &DownloadTask::callHandle, this, &DownloadTask::handleImpl);
}

// Out of line: QSaveFile is incomplete in the header.
DownloadTask::~DownloadTask() = default;

void DownloadTask::handle()
{
    Q_EMIT callHandle(QPrivateSignal());
}

QHash<QByteArray, QByteArray> DownloadTask::rawHeaders() const
{
    return m_rawHeaders;
}

void DownloadTask::abort()
{
    if (!m_started) {
        m_started = true;
        finish(tr("下载已取消"), 0);
        return;
    }
    if (!m_file)
        return; // finished already
    dropTransfer(m_reply.data());
    m_networkError = QNetworkReply::OperationCanceledError;
    finish(tr("下载已取消"), 0);
}

void DownloadTask::handleImpl()
{
    // A second run would finish a task twice, after an auto-deleting one is gone.
    if (m_started) {
        QOV_LOG_WARN << "Cannot restart task repeatedly!";
        return;
    }
    m_started = true;

    if (!NetworkPolicy::allowsUrl(m_url)) {
        QOV_LOG_WARN << NetworkPolicy::refusal(m_url);
        finish(tr("下载地址非法！"), 0);
        return;
    }

    auto file = std::make_unique<QSaveFile>(m_filePath);
    if (!PrivateFolder::openOwnerOnly(*file)) {
        const QString error = file->errorString();
        file.reset();
        finish(error, 0);
        return;
    }
    m_file = std::move(file);

    m_clock.start();
    QNetworkRequest request(m_url);
    request.setTransferTimeout(m_transferTimeoutMs);
    NetworkPolicy::restrictRedirects(request);
    NetworkTask::applyHeadersOnRequest(request, m_rawHeaders);
    NetworkPolicy::applyTransportRules(request);
    QNetworkReply *reply = m_manager.get(request);
    m_reply = reply;
    reply->setReadBufferSize(ReplySizeLimit::kReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        // Refused before a byte of the body is taken.
        if (ReplySizeLimit::announcesMoreThan(*reply, m_maxBytes))
            refuseTooLarge(reply);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { writeBuffered(reply); });
    connect(reply, &QNetworkReply::downloadProgress, this,
        [this, reply](qint64 bytesReceived, qint64 bytesTotal) {
            if (writeBuffered(reply) && m_writeError.isEmpty())
                Q_EMIT progress(bytesReceived, bytesTotal);
        });
    connect(reply, &QNetworkReply::finished, &m_manager, [this, reply] { onReplyFinished(reply); });
}

bool DownloadTask::writeBuffered(QNetworkReply *reply)
{
    if (!m_file)
        return false;
    if (!m_writeError.isEmpty() || !reply->isOpen())
        return true;
    if (reply->bytesAvailable() > m_maxBytes - m_bytesWritten) {
        refuseTooLarge(reply);
        return false;
    }
    const QByteArray bytes = reply->readAll();
    // Flushed, so that whoever hears of the progress finds the bytes on disk.
    m_bytesWritten += bytes.size();
    if (m_file->write(bytes) != bytes.size() || !m_file->flush()) {
        m_writeError = m_file->errorString();
        reply->abort(); // the download is lost anyway; stop fetching it
    }
    return true;
}

void DownloadTask::dropTransfer(QNetworkReply *reply)
{
    std::unique_ptr<QSaveFile> file = std::move(m_file);
    file->cancelWriting();
    file.reset();
    if (reply) {
        // Its finished would report a failure of its own.
        reply->disconnect(this);
        reply->disconnect(&m_manager);
        reply->abort();
        reply->deleteLater();
    }
    m_clock.invalidate();
}

void DownloadTask::refuseTooLarge(QNetworkReply *reply)
{
    if (!m_file)
        return; // finished already
    m_httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    dropTransfer(reply);
    m_networkError = NetworkTask::kTooLargeError;
    const QString errorText = tr("下载内容超过 %1 字节的上限，已中止").arg(m_maxBytes);
    QOV_LOG_WARN << "DownloadTask Failed" << m_url.host() << errorText;
    finish(errorText, 0);
}

void DownloadTask::onReplyFinished(QNetworkReply *reply)
{
    if (!m_file)
        return; // the run is over
    const long long elapsedMs = m_clock.elapsed();
    m_clock.invalidate();
    reply->deleteLater();
    if (!writeBuffered(reply))
        return;
    // Destroying a save file without a commit discards what it wrote.
    std::unique_ptr<QSaveFile> file = std::move(m_file);

    if (!m_writeError.isEmpty()) {
        file->cancelWriting();
        file.reset();
        finish(m_writeError, 0);
        return;
    }
    m_httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_networkError = reply->error();
    if (reply->error() != QNetworkReply::NoError) {
        file->cancelWriting();
        file.reset();
        // Qt's texts quote the URL, whose query may carry tokens.
        const QString errorText
            = NetworkErrorText::redacted(reply->errorString(), {m_url, reply->url()});
        AnalyticsPlugin::event(QStringLiteral("NetworkError"),
            {{QStringLiteral("error_code"), NetworkErrorText::errorName(reply->error())},
                {QStringLiteral("fail_reason"), errorText},
                {QStringLiteral("host"), m_url.host()}});
        finish(errorText, 0);
        return;
    }
    // A connection closed early may still end without an error; the length the answer
    // announced tells. A decoded (compressed) body has a length of its own.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (announced.isValid() && (encoding.isEmpty() || encoding == "identity")
        && announced.toLongLong() != m_bytesWritten) {
        file->cancelWriting();
        file.reset();
        m_networkError = QNetworkReply::RemoteHostClosedError;
        finish(tr("下载不完整：收到 %1 字节，应为 %2 字节")
                   .arg(m_bytesWritten)
                   .arg(announced.toLongLong()),
            0);
        return;
    }
    if (!file->commit()) {
        const QString error = file->errorString();
        file.reset();
        finish(error, 0);
        return;
    }
    file.reset();
    finish(QString(), elapsedMs);
}
