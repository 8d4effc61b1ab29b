#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace standin {

// The temporary storage credentials the stand-in's STS route hands out, shared with the
// storage routes that check them. One store for the whole run. Main thread only.
class StsCredentials
{
public:
    struct Credential
    {
        QByteArray accessKey; // "STS." and 16 hex digits
        QByteArray secret; // 40 hex digits
        QByteArray securityToken; // 64 hex digits
        qint64 uid = 0;
        QDateTime expiration; // UTC
        bool revoked = false;

        // False for a key under another account's prefix. The studio names avatars,
        // voice-mix libraries, feedback and crash reports after the account that stores
        // them ("<folder><uid>_..."), so each account's prefixes are its own; other keys
        // are guarded object by object (StorageModule).
        bool covers(const QString &key) const;
    };

    // The one bucket of the stand-in's storage.
    static QString bucket() { return QStringLiteral("qov-standin"); }

    static StsCredentials &shared();

    Credential issue(qint64 uid, const QDateTime &expiration);
    // A credential ever issued (revoked or expired included).
    std::optional<Credential> find(const QByteArray &accessKey) const;
    // Revokes one credential; false when it is unknown.
    bool revoke(const QByteArray &accessKey);
    // Revokes every credential; returns how many were live.
    int revokeAll();

private:
    QHash<QByteArray, Credential> m_byAccessKey;
};

} // namespace standin
