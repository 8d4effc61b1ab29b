#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabFoldControl.h"

#include <QPainter>

FacePTabFoldControl::FacePTabFoldControl(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
}

void FacePTabFoldControl::setExpand(bool expand)
{
    if (expand == m_expanded)
        return;
    m_expanded = expand;
    update();
}

QSize FacePTabFoldControl::sizeHint() const
{
    return {74, 40};
}

void FacePTabFoldControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0x29, 0x2C, 0x32));
    // A chevron: up to unfold, down to fold.
    const QPointF centre = QRectF(rect()).center();
    const double dy = m_expanded ? -2.5 : 2.5;
    painter.setPen(QPen(QColor(255, 255, 255, 128), 1.5));
    painter.drawPolyline(
        QPolygonF({centre + QPointF(-4, -dy), centre + QPointF(0, dy), centre + QPointF(4, -dy)}));
}
