#include "Platform/FramelessHelper/FramelessManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

#include "Base/Core/Log/QOVLog.h"

FramelessManager *FramelessManager::instance()
{
    static FramelessManager manager; // a kit object, outside the application's registry
    return &manager;
}

void FramelessManager::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    if (QCoreApplication::instance()) {
        QOV_LOG_WARN << "frameless kit initialized after the application object; the scale "
                        "factor rounding policy stays as it is.";
        return;
    }
    // Painted widgets render at the true fractional ratio of their screen; rounding it would
    // blur images and cursors on 125 % or 150 % screens.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

bool FramelessManager::isInitialized() const
{
    return m_initialized;
}

void FramelessManager::setOverrideTheme(SystemTheme theme)
{
    m_overrideTheme = theme;
}

FramelessManager::SystemTheme FramelessManager::overrideTheme() const
{
    return m_overrideTheme;
}

FramelessManager::SystemTheme FramelessManager::effectiveTheme() const
{
    if (m_overrideTheme != SystemTheme::Unknown)
        return m_overrideTheme;
    // Linux has no single system switch; the palette the desktop gave Qt tells dark from light.
    const int lightness = QGuiApplication::palette().color(QPalette::Window).lightness();
    return lightness < 128 ? SystemTheme::Dark : SystemTheme::Light;
}
