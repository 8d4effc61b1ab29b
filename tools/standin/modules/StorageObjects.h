#pragma once

#include "modules/StsCredentials.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace standin {

// The objects of the stand-in's storage, shared by the storage routes (StorageModule) and the
// services that read what a client uploaded before (AiToolsModule). One store for the whole
// run. Main thread only.
class StorageObjects
{
public:
    struct Object
    {
        QByteArray bytes;
        qint64 ownerUid = 0; // the account that stored it first
        QList<qint64> sharerUids; // accounts that stored the very same bytes later

        // Whether the account stored the object; only those read it or name it to a service.
        bool heldBy(qint64 uid) const { return ownerUid == uid || sharerUids.contains(uid); }
    };

    static StorageObjects &shared();

    // Null when no object has the key.
    const Object *find(const QString &key) const;
    // Stores or replaces the object (its sharers forgotten); false (nothing changed) when
    // the stored bytes would pass limitBytes. Who may replace what is the caller's policy.
    bool put(const QString &key, const QByteArray &bytes, qint64 ownerUid, qint64 limitBytes);
    // Makes the account a holder of the stored object too; false when there is none.
    bool share(const QString &key, qint64 uid);
    qint64 storedBytes() const { return m_storedBytes; }
    void clear();

    // The key of an object by the address a client builds for it: scheme://host:port/<bucket>/
    // <key> (an IP address or "localhost") or scheme://<bucket>.<host>/<key>; nothing for an
    // address of no object of the bucket.
    static std::optional<QString> keyOfUrl(const QString &address);

private:
    QHash<QString, Object> m_objects;
    qint64 m_storedBytes = 0;
};

inline StorageObjects &StorageObjects::shared()
{
    static StorageObjects objects;
    return objects;
}

inline const StorageObjects::Object *StorageObjects::find(const QString &key) const
{
    const auto it = m_objects.constFind(key);
    return it == m_objects.constEnd() ? nullptr : &it.value();
}

inline bool StorageObjects::put(
    const QString &key, const QByteArray &bytes, qint64 ownerUid, qint64 limitBytes)
{
    const auto existing = m_objects.constFind(key);
    const qint64 replaced = existing == m_objects.constEnd() ? 0 : existing->bytes.size();
    if (m_storedBytes - replaced + bytes.size() > limitBytes)
        return false;
    m_storedBytes += bytes.size() - replaced;
    m_objects.insert(key, Object {bytes, ownerUid, {}});
    return true;
}

inline bool StorageObjects::share(const QString &key, qint64 uid)
{
    const auto it = m_objects.find(key);
    if (it == m_objects.end())
        return false;
    if (!it->heldBy(uid))
        it->sharerUids.append(uid);
    return true;
}

inline void StorageObjects::clear()
{
    m_objects.clear();
    m_storedBytes = 0;
}

inline std::optional<QString> StorageObjects::keyOfUrl(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    const QString bucket = StsCredentials::bucket();
    const QString path = url.path(QUrl::FullyDecoded);
    QString key;
    if (url.host().startsWith(bucket + QLatin1Char('.')))
        key = path.mid(1);
    else if (path.startsWith(QLatin1Char('/') + bucket + QLatin1Char('/')))
        key = path.mid(bucket.size() + 2);
    if (key.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return key;
}

} // namespace standin
