#include "Base/Utils/Screen/ScreenUtils.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"

namespace {

// Lives as a child of its window until the expose it waits for.
class ExposeWatcher : public QObject
{
public:
    ExposeWatcher(QWindow *window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window counts as exposed before its expose event is delivered.
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            deleteLater();
            m_then();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

std::function<QWidget *()> &mainStudioWidgetProvider()
{
    static std::function<QWidget *()> s_provider;
    return s_provider;
}

// A frameless window has no frame: whatever margins the window system reports for it would
// only move the centre off.
QRect outerGeometry(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) ? window->geometry()
                                                                   : window->frameGeometry();
}

// A maximised window covers its screen's work area (a full-screen one the whole screen). Qt
// can keep the position such a window had before: a frameless studio window maximised under
// X11 still reports where it was centred first.
QRect windowArea(const QWidget *window)
{
    if (QScreen *screen = window->screen()) {
        if (window->isFullScreen())
            return screen->geometry();
        if (window->isMaximized())
            return screen->availableGeometry();
    }
    return outerGeometry(window);
}

} // namespace

void ScreenUtils::setMainStudioWidgetProvider(std::function<QWidget *()> provider)
{
    mainStudioWidgetProvider() = std::move(provider);
}

QWidget *ScreenUtils::mainStudioWidget()
{
    const auto &provider = mainStudioWidgetProvider();
    return provider ? provider() : nullptr;
}

void ScreenUtils::moveWidgetToScreenCenter(QWidget *widget, QScreen *screen)
{
    A_ASSERT(widget);
    if (!widget)
        return;
    A_ASSERT(widget->isWindow());
    if (!widget->isWindow())
        return;
    A_ASSERT(screen);
    if (!screen)
        return;
    const QRect geometry = screen->geometry();
    widget->move(geometry.left() + (geometry.width() - widget->width()) / 2,
        geometry.top() + (geometry.height() - widget->height()) / 2);
}

void ScreenUtils::moveToScreenCenterThatCursorIsOn(QWidget *widget)
{
    QScreen *screen = getScreenThatCursorIsOn();
    A_ASSERT(screen);
    if (!screen)
        screen = getMainScreen();
    moveWidgetToScreenCenter(widget, screen);
}

QScreen *ScreenUtils::getScreenThatCursorIsOn()
{
    const QPoint cursor = QCursor::pos();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->geometry().adjusted(0, 0, 1, 1).contains(cursor))
            return screen;
    }
    return nullptr;
}

QScreen *ScreenUtils::getMainScreen()
{
    if (QWidget *main = mainStudioWidget()) {
        if (QScreen *screen = main->screen())
            return screen;
    }
    if (QScreen *screen = getScreenThatCursorIsOn())
        return screen;
    return QGuiApplication::primaryScreen();
}

void ScreenUtils::moveToMainScreenCenter(QWidget *widget)
{
    moveWidgetToScreenCenter(widget, getMainScreen());
}

void ScreenUtils::moveToMainWidgetCenter(QWidget *widget)
{
    // The checks name the create manager's call: the provider stands in for it.
    QWidget *main = mainStudioWidget();
    if (!main)
        qov_assert_online("CreateManager::instance()->getMainStudioWidget()", __FILE__, __LINE__);
    else if (widget == main)
        qov_assert_online(
            "widget != CreateManager::instance()->getMainStudioWidget()", __FILE__, __LINE__);
    moveToCenterRelativeTo(widget, main);
    if (!widget)
        return;
    QScreen *screen = getMainScreen();
    if (screen && screen->geometry().contains(outerGeometry(widget)))
        return;
    moveWidgetToScreenCenter(widget, screen);
}

void ScreenUtils::moveToCenterRelativeTo(QWidget *widget, QWidget *base)
{
    if (!widget) {
        A_ASSERT(widget);
        A_ASSERT(base);
        return;
    }
    A_ASSERT(base);
    if (!base)
        return;
    A_ASSERT(widget != base);
    if (widget == base)
        return;
    A_ASSERT(widget->isWindow());

    // A window not yet shown takes its size from its layout only when it is shown; take it
    // now as show would, or the centring uses a size it will not have.
    if (!widget->isVisible() && !widget->testAttribute(Qt::WA_Resized))
        widget->adjustSize();
    QPoint topLeft;
    QPoint bottomRight;
    if (base->isWindow()) {
        const QRect frame = windowArea(base);
        topLeft = frame.topLeft();
        bottomRight = frame.bottomRight();
    } else {
        topLeft = base->mapToGlobal(QPoint(0, 0));
        bottomRight = base->mapToGlobal(QPoint(base->width() - 1, base->height() - 1));
    }
    widget->move((topLeft.x() + bottomRight.x()) / 2 - widget->width() / 2,
        (topLeft.y() + bottomRight.y()) / 2 - widget->height() / 2);
}

void ScreenUtils::runAtFirstExpose(QWindow *window, std::function<void()> then)
{
    if (window && then)
        new ExposeWatcher(window, std::move(then));
}
