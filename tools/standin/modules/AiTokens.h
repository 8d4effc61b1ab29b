#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QQueue>
#include <QString>

#include <optional>

namespace standin {

// The access tokens of the stand-in's AI tools, shared by the token routes (AiAccessModule)
// and the tools' routers (AiToolsModule): each remembers the uid it was issued to and the
// tool it opens. One store for the whole run. Main thread only.
class AiTokens
{
public:
    static constexpr qint64 DefaultLifetimeSecs = 3600;
    // The oldest tokens are forgotten beyond this many.
    static constexpr int MaxTokens = 4096;

    struct Token
    {
        QByteArray token; // 32 hex digits, fresh and random
        qint64 uid = 0;
        QString tool; // "vt" (acapella conversion) or "td" (tempo detection)
        QDateTime expiration; // UTC, whole seconds
    };

    static AiTokens &shared();

    // Where the tool's router answers on the stand-in: "/ai/tools/<tool>".
    static QString routerPath(const QString &tool);

    // A new token of the tool for uid, valid for the current lifetime.
    Token issue(qint64 uid, const QString &tool);
    // The token when it was issued for the tool and has not expired at now.
    std::optional<Token> findValid(
        const QByteArray &token, const QString &tool, const QDateTime &now) const;
    // Lifetime of tokens issued from now on; may be negative (already expired).
    void setLifetimeSecs(qint64 secs) { m_lifetimeSecs = secs; }
    void clear();

private:
    QHash<QByteArray, Token> m_byToken;
    QQueue<QByteArray> m_order; // oldest first
    qint64 m_lifetimeSecs = DefaultLifetimeSecs;
};

} // namespace standin
