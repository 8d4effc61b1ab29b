/*
 * Exchanges a widget inside a layout for another one and moves the caller's pointer along.
 */
#include "Base/Core/QWidget/QWidgetHelper.h"

#include <QLayout>
#include <QWidget>

#include "Base/Core/Assert/QOVAssert.h"

void QWidgetHelper::replaceUiWidget(QWidget *&widget, QLayout *layout, QWidget *newWidget)
{
    QLayoutItem *item
        = layout ? layout->replaceWidget(widget, newWidget, Qt::FindChildrenRecursively) : nullptr;
    A_ASSERT(item);
    // replaceWidget passes ownership of the old layout item to the caller. Deleting the item does
    // not delete the widget it held.
    delete item;
    // Deferred deletion lets events and calls still running in the old widget finish first.
    if (widget)
        widget->deleteLater();
    widget = newWidget;
}
