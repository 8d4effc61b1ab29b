#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"

#include <QDateTime>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSUpdatePermissionTask.h"

namespace {

qint64 (*s_nowMs)() = nullptr;

qint64 nowMs()
{
    return s_nowMs ? s_nowMs() : QDateTime::currentMSecsSinceEpoch();
}

} // namespace

bool AIPermission::isValid() const
{
    return !token.isEmpty() && expire > nowMs();
}

void AIPermission::setClockForTests(qint64 (*nowMs)())
{
    s_nowMs = nowMs;
}

Task<QString> *IAIPermissionProvider::createUpdatePermissionTask()
{
    return createUpdateAIPermissionTask();
}
