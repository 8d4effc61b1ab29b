#pragma once

// Our stand-in for the frameless-window kit's manager: the theme the kit's windows follow
// instead of the system's. GUI thread only.
class FramelessManager
{
public:
    enum class SystemTheme { Unknown, Light, Dark };

    static FramelessManager *instance();

    void setOverrideTheme(SystemTheme theme);
    // The forced theme; Unknown while the system's theme is followed.
    SystemTheme overrideTheme() const;

private:
    SystemTheme m_overrideTheme = SystemTheme::Unknown;
};
