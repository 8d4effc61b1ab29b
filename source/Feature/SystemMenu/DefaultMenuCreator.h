#pragma once

class QMenuBar;

// The one parentless, empty menu bar: what a platform with a global menu bar shows while the
// active window has none of its own. Elsewhere it exists and shows nowhere. GUI thread only.
class DefaultMenuCreator
{
public:
    // Makes the bar unless one exists.
    static void createMenuBar();
    // Schedules the bar for deletion and forgets it; harmless without one.
    static void deinitMenuBar();

    // Null while none exists.
    static QMenuBar *defaultMenuBar();

private:
    static QMenuBar *s_defaultMenuBar;
};
