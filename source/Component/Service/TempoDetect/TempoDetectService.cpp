#include "Component/Service/TempoDetect/TempoDetectService.h"

#include "Base/SingletonDefine/SingletonHelper.h"

TempoDetectService *TempoDetectService::instance()
{
    return singletonInstance<TempoDetectService>();
}

TempoDetectService::TempoDetectService(QObject *parent)
    : QObject(parent)
{ }

QByteArray TempoDetectService::token() const
{
    return m_permissionToken;
}

void TempoDetectService::setAvailable(bool available)
{
    Q_UNUSED(available)
    m_permissionToken.clear();
}
