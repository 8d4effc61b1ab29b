#pragma once

// Our stand-in for the frameless-window kit's manager: the kit's set-up and the theme the
// kit's windows follow instead of the system's. GUI thread only (initialize also before the
// application object exists, on the thread that will create it).
class FramelessManager
{
public:
    enum class SystemTheme { Unknown, Light, Dark };

    static FramelessManager *instance();

    // Sets the kit up for widget windows; must run before the application object is created
    // (a later first call logs a warning). Calling it again does nothing.
    void initialize();
    bool isInitialized() const;

    void setOverrideTheme(SystemTheme theme);
    // The forced theme; Unknown while the system's theme is followed.
    SystemTheme overrideTheme() const;
    // The forced theme, else the one the application's palette shows (never Unknown).
    SystemTheme effectiveTheme() const;

private:
    bool m_initialized = false;
    SystemTheme m_overrideTheme = SystemTheme::Unknown;
};
