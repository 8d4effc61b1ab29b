#pragma once

#include <QDateTime>
#include <QDnsLookup>
#include <QString>

// One answer record of a DNS-over-HTTPS reply. Its birth time is when the reply arrived
// (UtcClock). Any thread.
class NetworkDoHAnswerRecord
{
public:
    NetworkDoHAnswerRecord() = default;
    NetworkDoHAnswerRecord(
        const QString &name, QDnsLookup::Type type, const QString &data, quint32 timeToLive);
    NetworkDoHAnswerRecord(const NetworkDoHAnswerRecord &other);
    NetworkDoHAnswerRecord &operator=(const NetworkDoHAnswerRecord &other);

    // The owner name exactly as the reply wrote it.
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QDnsLookup::Type type() const { return m_type; }
    void setType(QDnsLookup::Type type) { m_type = type; }
    // The address text for A records.
    QString data() const { return m_data; }
    void setData(const QString &data) { m_data = data; }
    quint32 timeToLive() const { return m_timeToLive; }
    void setTimeToLive(quint32 seconds) { m_timeToLive = seconds; }
    QDateTime birthTime() const { return m_birthTime; }
    void setBirthTime(const QDateTime &time) { m_birthTime = time; }

    // Birth time plus time to live lies before now; needs a birth time.
    bool isExpired() const;
    // Name and data are both non-empty.
    bool isValid() const;

private:
    void copyFromOther(const NetworkDoHAnswerRecord &other);

    QString m_name;
    QDnsLookup::Type m_type = QDnsLookup::A;
    QString m_data;
    quint32 m_timeToLive = 0;
    QDateTime m_birthTime;
};
