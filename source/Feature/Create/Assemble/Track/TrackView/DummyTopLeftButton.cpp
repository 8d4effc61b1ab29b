/*
 * Paints a fixed-size, 88 by 40 filler widget: a flat dark fill with a line along its right and
 * bottom edges.
 */
#include "Feature/Create/Assemble/Track/TrackView/DummyTopLeftButton.h"

#include <QPainter>

#include "Base/Core/QRect/QRectHelper.h"

DummyTopLeftButton::DummyTopLeftButton(QWidget *parent)
    : QWidget(parent)
{
    // With a fixed policy, a layout keeps the widget at exactly its sizeHint().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize DummyTopLeftButton::sizeHint() const
{
    return QSize(88, 40);
}

void DummyTopLeftButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The fill comes first, since it would cover the lines.
    painter.fillRect(rect(), QColor(0x20, 0x22, 0x26));
    painter.setPen(QColor(0x34, 0x37, 0x40));
    painter.setBrush(Qt::NoBrush);
    const QRectF border = QRectHelper::rectForDrawingBorder(this);
    painter.drawLine(border.topRight(), border.bottomRight());
    painter.drawLine(border.bottomLeft(), border.bottomRight());
}
