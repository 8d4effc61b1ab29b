#include "Component/DnsResolveCenter/DnsCacheEntity.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/QDateTime/UtcClock.h"

QDateTime DnsCacheEntity::expiredTime() const
{
    A_ASSERT(cachedTime.isValid());
    return cachedTime.addSecs(ttl);
}

bool DnsCacheEntity::isExpired() const
{
    A_ASSERT(cachedTime.isValid());
    return expiredTime() < UtcClock::now();
}

bool DnsCacheEntity::isSameSourceAs(const DnsCacheEntity &other) const
{
    return sourceKind == other.sourceKind && sourceDetail == other.sourceDetail;
}

void DnsCacheEntity::setAnswerName(const QString &name)
{
    answerName = name;
    if (answerName.endsWith(QLatin1Char('.')))
        answerName.chop(1);
}
