#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"

#include "Base/SingletonDefine/SingletonHelper.h"

AcapellaConvertService *AcapellaConvertService::instance()
{
    return singletonInstance<AcapellaConvertService>();
}

AcapellaConvertService::AcapellaConvertService(QObject *parent)
    : QObject(parent)
{ }

QByteArray AcapellaConvertService::token() const
{
    return m_permissionToken;
}

void AcapellaConvertService::setAvailable(bool available)
{
    Q_UNUSED(available)
    m_permissionToken.clear();
}
