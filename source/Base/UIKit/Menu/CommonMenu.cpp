/*
 * Gives menus the kit's look, works out where they pop up and controls what a press outside them
 * does. Both constructors go through one setup step, which applies the same static styling that is
 * open to any QMenu. Placement is pure arithmetic on global rectangles, with an overload that
 * gathers those rectangles from a widget. The press and shortcut handlers do their own check first
 * and then leave the rest to QMenu.
 */
#include "Base/UIKit/Menu/CommonMenu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Menu/QovActionShortcutDisableFilter.h"

namespace {

constexpr int kIndicatorImageWidth = 12;

} // namespace

CommonMenu::CommonMenu(QWidget *parent)
    : QMenu(parent)
{
    setUp(parent);
}

CommonMenu::CommonMenu(const QString &title, QWidget *parent)
    : QMenu(parent)
{
    setUp(parent);
    setTitle(title);
}

void CommonMenu::setUp(QWidget *parent)
{
    // A menu without a parent has no owner to delete it, so it must be created with new and not
    // used after closing.
    if (!parent)
        setAttribute(Qt::WA_DeleteOnClose);
    initStyleOnMenu(this);
}

QString CommonMenu::generateStyleSheet()
{
    // The two fixed parts are built once; the margin is worked out on each call, because it
    // depends on the current application style.
    static const QString base = QStringLiteral(
        "QMenu{background-color: rgba(26, 27, 31, 1);padding: 6px 0px 6px 0px;"
        "border-radius: 4px;min-width: 90px;}"
        "QMenu::item{border: none;background-color: transparent;color: white;"
        "margin-left: 0px;margin-right: 0px;padding: 6px 14px 6px 14px;min-width: 90px;}"
        "QMenu::item:disabled{color: grey;}"
        "QMenu::item:selected{background-color: #9087F6;margin-left: 0px;margin-right: 0px;"
        "padding: 6px 14px 6px 14px;}"
        "QMenu::item:selected:disabled{background-color: transparent;}"
        "QMenu::separator{background-color: #343740;height: 1px;}"
        "QMenu::right-arrow{image: url(:/res/Base/UIKit/Menu/menu_right_arrow.svg);"
        "padding-right: 14px;image-position: center;}"
        "QMenu::right-arrow:selected{padding-right: 14px;}");
    static const QString indicator = QStringLiteral(
        "QMenu::indicator:checked{image: url(:/res/Base/UIKit/Menu/menu_check_indicator.svg);"
        "margin-left: %2px;margin-right: %2px;width: %1px;}"
        "QMenu::item:checked{padding-left: 0px;}"
        "QMenu::indicator:unchecked{margin-left: %2px;margin-right: %2px;width: %1px;}"
        "QMenu::item:unchecked{padding-left: 0px;}");
    // Centres the 12-pixel image in the column the style reserves for indicators.
    const int metric = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // Integer division: a metric of 16 gives a margin of 9, so the column is 9 + 12 + 9 = 30
    // pixels wide.
    const int margin = (metric + 2) / 2;
    // Each arg call replaces every occurrence of the lowest remaining marker, so the image width
    // must come first for %1 and the margin second for %2.
    return base + indicator.arg(kIndicatorImageWidth).arg(margin);
}

void CommonMenu::initStyleOnMenu(QMenu *menu)
{
    A_ASSERT(menu);
    if (!menu)
        return;
    // Adds to the existing flags; replacing them would drop the popup window type that QMenu sets.
    menu->setWindowFlags(
        menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setStyleSheet(generateStyleSheet());
    menu->setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, menu));
}

QPoint CommonMenu::popupPosBelowOrAbove(const QRect &anchorGlobalRect, const QSize &menuSize,
                                        const QRect &available, int gapBelow, int gapAbove)
{
    const int belowY = anchorGlobalRect.bottom() + gapBelow;
    // QRect::bottom() is the last row inside, hence the + 1. For an anchor at top 900 with height
    // 30 and an available bottom of 1079, belowY is 933 and the room 147. A menu 147 high fits
    // exactly; one of 148 goes above, to 900 - 148 - 4 = 748.
    const int roomBelow = available.bottom() + 1 - belowY;
    if (menuSize.height() <= roomBelow)
        return {anchorGlobalRect.left(), belowY};
    return {anchorGlobalRect.left(), anchorGlobalRect.top() - menuSize.height() - gapAbove};
}

QPoint CommonMenu::popupPosBelowOrAbove(const QWidget *anchor, const QSize &menuSize,
                                        int gapBelow, int gapAbove)
{
    A_ASSERT(anchor);
    if (!anchor)
        return {};
    // The widget's own position is relative to its parent, so its origin is mapped to global
    // coordinates to match the screen's.
    const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen *screen = anchor->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without any screen there is no bottom to run into.
    const QRect available = screen ? screen->availableGeometry()
                                   : QRect(global.left(), global.top(), 1, 1 << 24);
    return popupPosBelowOrAbove(global, menuSize, available, gapBelow, gapAbove);
}

void CommonMenu::setNoReplayForWidget(QWidget *widget)
{
    // Held by a QPointer, which turns null when the widget is destroyed; presses then leave the
    // replay attribute alone.
    m_noReplayWidget = widget;
}

bool CommonMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (QovActionShortcutDisableFilter::swallowsShortcut(watched, event))
        return true;
    return QMenu::eventFilter(watched, event);
}

void CommonMenu::mousePressEvent(QMouseEvent *event)
{
    // Runs before the base handler, because that one may close the menu and the attribute has to
    // be settled by then.
    if (m_noReplayWidget) {
        const QRect area(m_noReplayWidget->mapToGlobal(QPoint(0, 0)), m_noReplayWidget->size());
        // Set for every press, not only once: a menu that is shown again must let a press
        // elsewhere reach the widget under the mouse.
        setAttribute(Qt::WA_NoMouseReplay, area.contains(event->globalPosition().toPoint()));
    }
    QMenu::mousePressEvent(event);
}
