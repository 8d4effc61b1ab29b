#include "Base/UIKit/Movable/MovableWidgetHelperImpl.h"

#include <QRandomGenerator>
#include <QWindow>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Platform/FramelessHelper/Utils.h"

namespace MovableWidgetHelperPrivate {

namespace {

bool isTopLevel(const QWidget *window)
{
    return (window->windowType() & Qt::Window) != 0;
}

} // namespace

void moveWindowTo(QWidget *window, const QWidget *handle, const QPoint &globalTopLeft)
{
    if (isTopLevel(window)) {
        // Once the platform carries the drag, the later mouse events go to it, not to us.
        if (QWindow *native = window->windowHandle(); native && native->startSystemMove())
            return;
    }
    // Shift by the distance the handle still has to travel. Working from the window's own
    // position (not its client origin in global coordinates) keeps a framed window from
    // creeping by its frame and lets a child window move inside its parent.
    const QPoint shift = globalTopLeft - handle->mapToGlobal(QPoint(0, 0));
    window->move(window->pos() + shift);
}

void toggleMaximized(QWidget *window)
{
    if (!isTopLevel(window)) {
        QOV_LOG_WARN << "doubleClick maximize slot triggered on non-window.";
        return;
    }
    if (window->isMaximized() || window->isFullScreen())
        window->showNormal();
    else
        window->showMaximized();
}

void fakeNativeFrame(QWidget *window, QFrame *contentFrame)
{
    A_ASSERT(window);
    A_ASSERT(contentFrame);
    if (!contentFrame)
        return;
    A_ASSERT(contentFrame->parent() == window);

    if (contentFrame->objectName().isEmpty()) {
        // The rules below select the frame by its name.
        const QString name
            = QStringLiteral("contentFrame_%1").arg(QRandomGenerator::global()->generate());
        contentFrame->setObjectName(name);
        QOV_LOG_WARN << "fakeNativeFrame: contentFrame has no objectName. Renamed to"
                     << QStringLiteral("\"%1\"").arg(name);
    }

    const QString marker
        = QStringLiteral("MovableWidgetHelperNS::MovableWidgetHelper::fakeNativeFrame");
    const QString styleSheet = contentFrame->styleSheet();
    if (styleSheet.contains(marker, Qt::CaseSensitive))
        return;

    const QString active = FramelessHelper::Utils::getFrameBorderColor(true).name(QColor::HexRgb);
    const QString inactive
        = FramelessHelper::Utils::getFrameBorderColor(false).name(QColor::HexRgb);
    // One pass of arg(): an object name holding "%2" stays as it is.
    const QString block = QStringLiteral("/*%4 begin*/#%1 {    border: 1px %2}#%1:!active {    "
                                         "border: 1px %3}/*%4 end*/")
                              .arg(contentFrame->objectName(), active, inactive, marker);
    contentFrame->setStyleSheet(styleSheet + block);
}

} // namespace MovableWidgetHelperPrivate
