#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

namespace standin {

// The IM signatures the stand-in issued, shared by the sign route (ImSignModule) and the push
// channel (ImModule), which accepts a login only with one of them. Main thread only.
class ImSigns
{
public:
    // The application id of the stand-in's IM service.
    static constexpr quint32 kAppId = 1400000001;
    static constexpr qint64 kDefaultLifetimeSecs = 7 * 24 * 3600;

    enum class Verdict { Accepted, Unknown, Expired };

    struct Sign
    {
        QString uid;
        QByteArray sign; // 64 hex digits, fresh and random
        QDateTime expiration; // UTC
        bool revoked = false; // expired by control
    };

    static ImSigns &shared();

    // A new sign for uid, valid for the current lifetime.
    Sign issue(const QString &uid);
    Verdict check(quint32 appId, const QString &uid, const QByteArray &sign) const;
    // Every sign of uid stops being accepted.
    void expire(const QString &uid);
    // Lifetime of signs issued from now on; may be negative (already expired).
    void setLifetimeSecs(qint64 secs) { m_lifetimeSecs = secs; }
    void clear();

private:
    QHash<QByteArray, Sign> m_bySign;
    qint64 m_lifetimeSecs = kDefaultLifetimeSecs;
};

} // namespace standin
