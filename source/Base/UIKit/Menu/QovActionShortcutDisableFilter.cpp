#include "Base/UIKit/Menu/QovActionShortcutDisableFilter.h"

#include <QAction>
#include <QEvent>

#include "Base/Core/Assert/QOVAssert.h"

QovActionShortcutDisableFilter::QovActionShortcutDisableFilter(QAction *action)
    : QObject(action)
{
    A_ASSERT(action);
    if (!action)
        return;
    action->installEventFilter(this);
    action->setShortcutContext(Qt::WidgetShortcut);
}

bool QovActionShortcutDisableFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (swallowsShortcut(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool QovActionShortcutDisableFilter::swallowsShortcut(QObject *watched, QEvent *event)
{
    if (!event || event->type() != QEvent::Shortcut || !qobject_cast<QAction *>(watched))
        return false;
    event->ignore();
    return true;
}
