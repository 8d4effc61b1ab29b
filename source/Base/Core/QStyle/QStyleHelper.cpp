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
