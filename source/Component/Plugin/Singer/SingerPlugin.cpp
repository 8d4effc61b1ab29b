#include "Component/Plugin/Singer/SingerPlugin.h"

#include "Base/SingletonDefine/SingletonHelper.h"

SingerPlugin *SingerPlugin::instance()
{
    return singletonInstance<SingerPlugin>();
}

SingerPlugin::SingerPlugin(QObject *parent)
    : QObject(parent)
{ }

void SingerPlugin::clear()
{
    // No singer data is held yet; the registries and the library join here when they exist.
    Q_EMIT didClear();
}
