#include "Component/DnsResolveCenter/NetworkDoHAnswerRecord.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/QDateTime/UtcClock.h"

NetworkDoHAnswerRecord::NetworkDoHAnswerRecord(
    const QString &name, QDnsLookup::Type type, const QString &data, quint32 timeToLive)
    : m_name(name)
    , m_type(type)
    , m_data(data)
    , m_timeToLive(timeToLive)
{ }

NetworkDoHAnswerRecord::NetworkDoHAnswerRecord(const NetworkDoHAnswerRecord &other)
{
    copyFromOther(other);
}

NetworkDoHAnswerRecord &NetworkDoHAnswerRecord::operator=(const NetworkDoHAnswerRecord &other)
{
    if (this != &other)
        copyFromOther(other);
    return *this;
}

void NetworkDoHAnswerRecord::copyFromOther(const NetworkDoHAnswerRecord &other)
{
    m_name = other.m_name;
    m_type = other.m_type;
    m_data = other.m_data;
    m_timeToLive = other.m_timeToLive;
    m_birthTime = other.m_birthTime;
}

bool NetworkDoHAnswerRecord::isExpired() const
{
    A_ASSERT(m_birthTime.isValid());
    return m_birthTime.addSecs(m_timeToLive) < UtcClock::now();
}

bool NetworkDoHAnswerRecord::isValid() const
{
    return !m_name.isEmpty() && !m_data.isEmpty();
}
