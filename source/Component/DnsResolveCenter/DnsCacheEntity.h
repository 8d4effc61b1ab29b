#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QString>

#include <variant>

// One answer of one source for one host, as the resolve center caches it. A null address
// records a lookup that found nothing or failed. Times are UtcClock times. Any thread.
struct DnsCacheEntity
{
    enum Trust : qint32 {
        Untrusted = 0,
        Trusted = 1,
    };
    enum SourceKind : qint32 {
        DoH = 0,
        Plain = 1,
        System = 2,
    };
    // None for the system resolver, the endpoint URL for DNS-over-HTTPS, the server address
    // for plain DNS.
    using SourceDetail = std::variant<std::monostate, QString, QHostAddress>;

    QString name; // the host name as asked; the cache key
    // The name the source looked up (the ASCII-compatible form for DNS-over-HTTPS); address
    // callbacks and the "Host" header get this one.
    QString lookupName;
    QString answerName; // owner name of the record used, without a trailing dot
    QHostAddress address;
    Trust trust = Untrusted;
    SourceKind sourceKind = DoH;
    SourceDetail sourceDetail;
    QDateTime cachedTime;
    quint32 ttl = 0; // seconds
    qint64 costTime = 0; // milliseconds

    bool isValid() const { return !address.isNull(); }
    // cachedTime plus ttl; usable up to and including that instant.
    QDateTime expiredTime() const;
    bool isExpired() const;
    bool isSameSourceAs(const DnsCacheEntity &other) const;
    // Drops one trailing ".".
    void setAnswerName(const QString &name);
};
