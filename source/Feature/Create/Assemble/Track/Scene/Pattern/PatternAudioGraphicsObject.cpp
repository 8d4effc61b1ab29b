#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"

#include <QPainter>

void PatternAudioGraphicsObject::paint(
    QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    const QRectF rect = boundingRect();
    const QSize size = rect.size().toSize();
    if (size.isEmpty())
        return;
    if (m_cache.isNull() || m_cache.size() != size) {
        m_cache = QPixmap(size);
        m_cache.fill(fillColor());
    }
    painter->drawPixmap(rect.topLeft(), m_cache);
    if (isSelected()) {
        painter->setPen(QPen(Qt::white, 1.0));
        painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void PatternAudioGraphicsObject::clearCache()
{
    m_cache = QPixmap();
    update();
}

QColor PatternAudioGraphicsObject::fillColor() const
{
    return QColor(0x3F, 0xB3, 0x8A);
}
