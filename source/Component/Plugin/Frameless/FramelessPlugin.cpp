#include "Component/Plugin/Frameless/FramelessPlugin.h"

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Platform/FramelessHelper/FramelessManager.h"

FramelessPlugin *FramelessPlugin::instance()
{
    return singletonInstance<FramelessPlugin>();
}

FramelessPlugin::FramelessPlugin(QObject *parent)
    : QObject(parent)
{ }

void FramelessPlugin::setUp()
{
    if (m_isSetUp)
        return;
    // Our kit layer needs no more than its manager made before the first window: the
    // windows themselves go frameless through Qt.
    FramelessManager::instance();
    m_isSetUp = true;
}

bool FramelessPlugin::isSetUp() const
{
    return m_isSetUp;
}
