#include "Component/AudioModel/RIRAudioEngine.h"

#include "Base/SingletonDefine/SingletonHelper.h"

RIRAudioEngine *RIRAudioEngine::instance()
{
    return singletonInstance<RIRAudioEngine>();
}

RIRAudioEngine::RIRAudioEngine(QObject *parent)
    : QObject(parent)
{ }

bool RIRAudioEngine::isInputDeviceAvailable() const
{
    return false;
}
