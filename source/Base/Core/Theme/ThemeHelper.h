#pragma once

// Forces the dark appearance for the whole application, whatever the system's theme.
// GUI thread only, after the application object exists.
class ThemeHelper
{
public:
    static void overrideSystemThemeToDark();
    static void overrideSystemThemeToDarkMac();
    static void overrideSystemThemeToDarkWin();
};
