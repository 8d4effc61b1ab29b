#include "Platform/FramelessHelper/FramelessManager.h"

FramelessManager *FramelessManager::instance()
{
    static FramelessManager manager; // a kit object, outside the application's registry
    return &manager;
}

void FramelessManager::setOverrideTheme(SystemTheme theme)
{
    m_overrideTheme = theme;
}

FramelessManager::SystemTheme FramelessManager::overrideTheme() const
{
    return m_overrideTheme;
}
