#pragma once

#include <functional>

class QScreen;
class QWidget;
class QWindow;

// Places top-level windows on screens. The "main screen" is the main studio window's screen
// when that window exists, else the screen under the cursor, else the primary screen.
// Failed preconditions log an assertion line and never throw. GUI thread only.
class ScreenUtils
{
public:
    static void moveWidgetToScreenCenter(QWidget *widget, QScreen *screen);
    static void moveToScreenCenterThatCursorIsOn(QWidget *widget);
    // The first screen (in QGuiApplication::screens order) whose geometry, widened by one
    // pixel to the right and downwards, holds the cursor; null when none does.
    static QScreen *getScreenThatCursorIsOn();
    static QScreen *getMainScreen();
    static void moveToMainScreenCenter(QWidget *widget);
    // Centres over the main studio window, or on the main screen when it would stick out.
    static void moveToMainWidgetCenter(QWidget *widget);
    static void moveToCenterRelativeTo(QWidget *widget, QWidget *base);

    // Where the main studio window comes from (the create manager, once the studio
    // exists); an empty function means there is none.
    static void setMainStudioWidgetProvider(std::function<QWidget *()> provider);

    // Calls then once, when the window is next exposed (shown on a screen, also offscreen),
    // which is when a user first sees it; nothing if the window goes first.
    static void runAtFirstExpose(QWindow *window, std::function<void()> then);

private:
    static QWidget *mainStudioWidget();
};
