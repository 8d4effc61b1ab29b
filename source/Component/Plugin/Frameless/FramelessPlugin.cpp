/*
 * Runs the shared FramelessManager's initialisation at most once per plugin object and keeps a
 * flag that callers can query.
 */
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
    // Before the application object: the kit settles the scale-factor rounding then.
    FramelessManager::instance()->initialize();
    // Set after initialize returns, so isSetUp still reports false during it.
    m_isSetUp = true;
}

bool FramelessPlugin::isSetUp() const
{
    return m_isSetUp;
}
