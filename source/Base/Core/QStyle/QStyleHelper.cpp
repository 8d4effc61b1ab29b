#include "Base/Core/QStyle/QStyleHelper.h"

#include <QStyle>
#include <QWidget>

void QStyleHelper::updateStyle(QWidget *owner, QWidget *target)
{
    if (!owner || !target)
        return;
    QStyle *style = owner->style();
    style->unpolish(target);
    style->polish(target);
    target->update();
}

void QStyleHelper::setStyleSheet(QWidget *widget, const QString &styleSheet)
{
    if (widget && widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}
