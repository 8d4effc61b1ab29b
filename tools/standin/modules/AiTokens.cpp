/*
 * Keeps each token in a hash for lookup and its key in a queue for age; issue() and clear() change
 * both together, so eviction can go by the queue alone.
 */
#include "modules/AiTokens.h"

#include <QRandomGenerator>
#include <QTime>

namespace standin {

AiTokens &AiTokens::shared()
{
    static AiTokens tokens;
    return tokens;
}

AiTokens::Token AiTokens::issue(qint64 uid, const QString &tool)
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
    QDateTime now = QDateTime::currentDateTimeUtc();
    // Drops the milliseconds, so expiration falls on a whole second.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const Token token {bytes.toHex(), uid, tool, now.addSecs(m_lifetimeSecs)};
    m_byToken.insert(token.token, token);
    m_order.enqueue(token.token);
    // Expired tokens count towards the limit too, as lookups remove nothing.
    while (m_order.size() > MaxTokens)
        m_byToken.remove(m_order.dequeue());
    return token;
}

std::optional<AiTokens::Token> AiTokens::findValid(
    const QByteArray &token, const QString &tool, const QDateTime &now) const
{
    const auto it = m_byToken.constFind(token);
    // A token expiring exactly at now is already refused.
    if (it == m_byToken.constEnd() || it->tool != tool || it->expiration <= now)
        return std::nullopt;
    return *it;
}

QString AiTokens::routerPath(const QString &tool)
{
    return QStringLiteral("/ai/tools/") + tool;
}

void AiTokens::clear()
{
    m_byToken.clear();
    m_order.clear();
}

} // namespace standin
