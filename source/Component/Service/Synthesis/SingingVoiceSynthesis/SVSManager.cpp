#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"

#include "Base/SingletonDefine/SingletonHelper.h"

SVSManager *SVSManager::instance()
{
    return singletonInstance<SVSManager>();
}

SVSManager::SVSManager(QObject *parent)
    : QObject(parent)
{ }

void SVSManager::clear()
{
    // No synthesis group, request or fetch is made through this front yet.
}
