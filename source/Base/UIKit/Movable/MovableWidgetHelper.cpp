#include "Base/UIKit/Movable/MovableWidgetHelper.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

MovableWidgetHelper::MovableWidgetHelper(QWidget *parent)
    : MovableWidgetHelperImpl<QWidget>(parent)
{ }

void MovableWidgetHelper::fakeNativeFrame(QWidget *window, QFrame *contentFrame)
{
    MovableWidgetHelperPrivate::fakeNativeFrame(window, contentFrame);
}

void MovableWidgetHelper::paintEvent(QPaintEvent *event)
{
    {
        // A plain QWidget subclass draws no style-sheet background of its own.
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QWidget::paintEvent(event);
}
