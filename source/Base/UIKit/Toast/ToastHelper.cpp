/*
 * Gives toasts their frame and shadow and slides them into a window. The toast stays a plain child
 * widget throughout, so all coordinates here are relative to the parent.
 */
#include "Base/UIKit/Toast/ToastHelper.h"

#include <QColor>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QPoint>
#include <QPropertyAnimation>
#include <QWidget>

void ToastHelper::decorate(QWidget *toast, QWidget *card)
{
    toast->setAttribute(Qt::WA_TranslucentBackground);
    // Replaces all earlier flags and hides the widget, so it belongs before the toast is shown.
    toast->setWindowFlags(Qt::FramelessWindowHint);
    toast->setAttribute(Qt::WA_StyledBackground);

    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.25));
    shadow->setBlurRadius(14);
    card->setGraphicsEffect(shadow);
}

void ToastHelper::dropIn(QWidget *toast, QWidget *parent, int startY, int restY, int durationMs)
{
    if (!parent)
        return;
    // Changing the parent hides a widget, so show() has to come after this step.
    if (toast->parentWidget() != parent)
        toast->setParent(parent);

    // Integer halves: a parent 800 wide and a toast 200 wide give 399 - 100 = 299.
    const int x = (parent->width() - 1) / 2 - toast->width() / 2;
    toast->move(x, restY);
    toast->show();
    toast->raise();

    // Owned by the parent so that it never outlives the window it runs on; a deleted toast
    // just ends it.
    auto *animation = new QPropertyAnimation(toast, "pos", parent);
    animation->setStartValue(QPoint(x, startY));
    animation->setEndValue(QPoint(x, restY));
    animation->setEasingCurve(QEasingCurve::OutElastic);
    animation->setDuration(durationMs);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
