#pragma once

class AnimationPath;

// The page turning of the timeline views during playback, read from the general settings.
// Without the settings service (at exit) the settings' own defaults apply. GUI thread only.
class SettingsHelper
{
public:
    SettingsHelper() = delete;

    // Seconds of a playback page turn: 0.5 (standard), 0.8 (slow), else 0 (a jump).
    static double PageDuration();
    // The share of the viewport width beyond which the playhead turns the page: 0.7, 0.8
    // or 0.9.
    static double PagePosition();
    // A new easing path for page turns, owned by the caller.
    static AnimationPath *PageAnimationPath();
    // Seconds of a temporary page turn (the view scrolled away from the playhead): 5.0,
    // 2.5, else 0.
    static double TempPageDuration();
};
