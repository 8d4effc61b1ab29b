#include "Component/DnsResolveCenter/NetworkDoHLookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QUrl>
#include <QUrlQuery>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkClient.h"
#include "Base/Core/Network/NetworkTask.h"
#include "Base/Core/Network/internal/NetworkErrorText.h"
#include "Base/Core/QDateTime/UtcClock.h"

namespace {

constexpr QUrl::FormattingOptions kLoggedUrlParts
    = QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment;

bool isKnownRecordType(int type)
{
    return QMetaEnum::fromType<QDnsLookup::Type>().valueToKey(type) != nullptr;
}

} // namespace

NetworkDoHLookup::NetworkDoHLookup(QObject *parent)
    : QObject(parent)
{ }

NetworkDoHLookup::NetworkDoHLookup(
    const QString &endpoint, const QString &name, QDnsLookup::Type type, QObject *parent)
    : QObject(parent)
    , m_endpoint(endpoint)
    , m_type(type)
{
    setName(name);
}

NetworkDoHLookup::~NetworkDoHLookup()
{
    // A request still in flight answers to no one now; its client would otherwise leak.
    if (m_client)
        m_client->deleteLater();
}

void NetworkDoHLookup::setName(const QString &name)
{
    m_name = QString::fromUtf8(QUrl::toAce(name));
}

NetworkDoHLookup::Error NetworkDoHLookup::error() const
{
    QMutexLocker locker(&m_mutex);
    return m_error;
}

QList<NetworkDoHAnswerRecord> NetworkDoHLookup::result() const
{
    QMutexLocker locker(&m_mutex);
    return m_records;
}

qint64 NetworkDoHLookup::costTime() const
{
    QMutexLocker locker(&m_mutex);
    return m_costTime;
}

void NetworkDoHLookup::lookup()
{
    if (m_requesting.load()) {
        QOV_LOG_WARN << "called when it's still requesting. Ignored";
        return;
    }
    if (m_endpoint.isEmpty() || m_name.isEmpty()) {
        store(InvalidRequestError, {});
        Q_EMIT finished();
        return;
    }

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), QString::fromUtf8(QUrl::toPercentEncoding(m_name)));
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("1"));
    QUrl url(m_endpoint, QUrl::TolerantMode);
    url.setQuery(query);
    const QHash<QByteArray, QByteArray> headers {{"Accept", "application/dns-json"}};
    // Header values stay out of the log.
    // Log lines carry no query, user info or fragment of a URL.
    QOV_LOG_DEBUG << "url to request doh:" << url.toString(kLoggedUrlParts) << "name" << m_name;
    QOV_LOG_DEBUG << "header" << headers.keys();

    m_client = new NetworkClient(nullptr);
    // A longer answer is cut off as it arrives instead of being held whole.
    m_client->setMaxReplyBytes(kMaxReplyBytes);
    connect(m_client, &NetworkClient::requestDidFinish, this, &NetworkDoHLookup::onReplied);
    m_requesting.store(true);
    m_client->Get(url, headers, kRequestTimeoutMs);
}

NetworkDoHLookup::Error NetworkDoHLookup::readAnswer(
    const QByteArray &body, QList<NetworkDoHAnswerRecord> *records)
{
    records->clear();
    if (body.size() > kMaxReplyBytes) {
        QOV_LOG_DEBUG << "doh request answering invalid json! size" << body.size();
        return InvalidReplyError;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Reply bodies stay out of the log; their size tells enough.
        QOV_LOG_DEBUG << "doh request answering invalid json! size" << body.size();
        return InvalidReplyError;
    }
    const QJsonArray answers = document.object().value(QStringLiteral("Answer")).toArray();
    if (answers.isEmpty()) {
        QOV_LOG_DEBUG << "doh request answering no data. size" << body.size();
        return NoAnswerError;
    }

    for (const QJsonValue &value : answers) {
        const QJsonObject answer = value.toObject();
        NetworkDoHAnswerRecord record;
        record.setBirthTime(UtcClock::now());
        record.setName(answer.value(QStringLiteral("name")).toString());
        const int type = answer.value(QStringLiteral("type")).toInt(0);
        if (!isKnownRecordType(type)) {
            QOV_LOG_DEBUG << "invalid type" << type;
            continue;
        }
        record.setType(static_cast<QDnsLookup::Type>(type));
        const int ttl = answer.value(QStringLiteral("TTL")).toInt(0);
        if (ttl < 1) {
            QOV_LOG_DEBUG << "invalid TTL" << ttl;
            continue;
        }
        record.setTimeToLive(static_cast<quint32>(ttl));
        record.setData(answer.value(QStringLiteral("data")).toString());
        records->append(record);
    }
    return records->isEmpty() ? NoAnswerError : NoError;
}

void NetworkDoHLookup::onReplied(
    const QByteArray &body, const QOVNetworkResult &result, long long costTime)
{
    Error error = NoError;
    QList<NetworkDoHAnswerRecord> records;
    if (result.error == NetworkTask::kTooLargeError) {
        // Cut off at kMaxReplyBytes: too large to be an answer, as readAnswer would say.
        QOV_LOG_DEBUG << "doh request answering more than" << kMaxReplyBytes << "bytes";
        error = InvalidReplyError;
    } else if (result.error != QNetworkReply::NoError) {
        QOV_LOG_DEBUG << "doh network request failed!" << NetworkErrorText::errorName(result.error);
        error = NetworkRequestError;
    } else {
        error = readAnswer(body, &records);
        if (error == NoError)
            QOV_LOG_DEBUG << "doh answer data" << records.size() << "records from"
                          << QUrl(m_endpoint).toString(kLoggedUrlParts);
    }

    {
        QMutexLocker locker(&m_mutex);
        m_error = error;
        m_records = records;
        m_costTime = costTime;
    }
    m_requesting.store(false);
    m_client->deleteLater();
    m_client = nullptr;
    Q_EMIT finished();
}

void NetworkDoHLookup::store(Error error, const QList<NetworkDoHAnswerRecord> &records)
{
    QMutexLocker locker(&m_mutex);
    m_error = error;
    m_records = records;
}
