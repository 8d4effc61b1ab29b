#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"

#include <QPainter>

void PatternAudioGraphicsObject::paintClientPatternArea(const QRectF &rect, QPainter *painter,
    const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    Q_UNUSED(offset)
    const QSize size = rect.size().toSize();
    if (size.isEmpty())
        return;
    if (m_cache.isNull() || m_cache.size() != size) {
        // The waveform is not drawn on the arrangement yet: the picture stays clear.
        m_cache = QPixmap(size);
        m_cache.fill(Qt::transparent);
    }
    painter->drawPixmap(rect.topLeft(), m_cache);
}

void PatternAudioGraphicsObject::clearCache()
{
    m_cache = QPixmap();
    update();
}
