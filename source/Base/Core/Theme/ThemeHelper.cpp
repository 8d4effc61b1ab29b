/*
 * Dark mode is set twice, for the frameless window manager and for AppKit; the general entry point
 * takes the Mac path, and the Win variant does nothing.
 */
#include "Base/Core/Theme/ThemeHelper.h"

#include "Platform/AppKit/AppKitAppearance.h"
#include "Platform/FramelessHelper/FramelessManager.h"

void ThemeHelper::overrideSystemThemeToDark()
{
    overrideSystemThemeToDarkMac();
}

void ThemeHelper::overrideSystemThemeToDarkMac()
{
    FramelessManager::instance()->setOverrideTheme(FramelessManager::SystemTheme::Dark);
    AppKitAppearance::setDarkAqua();
}

void ThemeHelper::overrideSystemThemeToDarkWin()
{ }
