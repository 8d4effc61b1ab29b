#include "Base/Core/QStyle/QStyleHelper.h"

#include <QStyle>
#include <QWidget>

void QStyleHelper::updateStyle(QWidget *owner, QWidget *target)
{
    if (!owner || !target)
        return;
    // A widget not polished yet reads its properties when it is; polishing it now would
    // parse its style sheet, and load the sheet's images, once more for nothing.
    if (!target->testAttribute(Qt::WA_WState_Polished)) {
        target->update();
        return;
    }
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
