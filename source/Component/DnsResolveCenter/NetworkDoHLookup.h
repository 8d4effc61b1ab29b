#pragma once

#include <QByteArray>
#include <QDnsLookup>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

#include "Base/Core/Network/QOVNetworkResult.h"
#include "Component/DnsResolveCenter/NetworkDoHAnswerRecord.h"

class NetworkClient;

// One DNS-over-HTTPS look-up in the JSON form: GET <endpoint>?name=<host>&type=1 with
// "Accept: application/dns-json", answered by finished() once per lookup() that was not
// ignored. It sends through a plain NetworkClient, never through the resolve client, so
// resolving never depends on itself. Start it on the GUI thread; error(), result() and
// costTime() may be read from any thread.
class NetworkDoHLookup : public QObject
{
    Q_OBJECT

public:
    enum Error {
        NoError = 0, // at least one answer record was kept
        InvalidRequestError = 1, // endpoint or name empty; nothing was sent
        NetworkRequestError = 2, // the transfer failed
        InvalidReplyError = 3, // the body is no valid JSON, or longer than kMaxReplyBytes
        NoAnswerError = 4, // no answer, or none usable
    };
    Q_ENUM(Error)

    static constexpr int kRequestTimeoutMs = 10000;
    // Far above any real answer (a DNS message is at most 64 KiB); the transfer stops at
    // this cap, and readAnswer refuses a longer body unread.
    static constexpr qsizetype kMaxReplyBytes = 256 * 1024;

    explicit NetworkDoHLookup(QObject *parent = nullptr);
    NetworkDoHLookup(const QString &endpoint, const QString &name, QDnsLookup::Type type,
        QObject *parent = nullptr);
    ~NetworkDoHLookup() override;

    void setEndpoint(const QString &endpoint) { m_endpoint = endpoint; }
    QString endpoint() const { return m_endpoint; }
    // Stores the ASCII-compatible (punycode) form; empty when the name has none.
    void setName(const QString &name);
    QString name() const { return m_name; }
    // Kept for callers; the request always asks for A records.
    void setType(QDnsLookup::Type type) { m_type = type; }
    QDnsLookup::Type type() const { return m_type; }

    Error error() const;
    QList<NetworkDoHAnswerRecord> result() const;
    // Elapsed milliseconds of the last request.
    qint64 costTime() const;

    // Reads a reply body into its usable records, in the answer's order; each gets now as
    // its birth time. Any thread.
    static Error readAnswer(const QByteArray &body, QList<NetworkDoHAnswerRecord> *records);

public Q_SLOTS:
    // Starts the look-up; ignored with a warning while one is in flight. Empty endpoint or
    // name finish at once, inside the call.
    void lookup();

Q_SIGNALS:
    void finished();

private:
    void onReplied(const QByteArray &body, const QOVNetworkResult &result, long long costTime);
    void store(Error error, const QList<NetworkDoHAnswerRecord> &records);

    QString m_endpoint;
    QString m_name;
    QDnsLookup::Type m_type = QDnsLookup::A;
    std::atomic<bool> m_requesting {false};
    mutable QMutex m_mutex;
    Error m_error = NoError;
    QList<NetworkDoHAnswerRecord> m_records;
    qint64 m_costTime = 0;
    NetworkClient *m_client = nullptr;
};
