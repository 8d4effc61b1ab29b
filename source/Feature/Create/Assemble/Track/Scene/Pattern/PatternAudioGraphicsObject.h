#pragma once

#include <QPixmap>

#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

// The arrangement's item of an audio pattern. The picture of its content is cached between
// paints; whoever changes what the picture shows without changing its size drops the
// cache. GUI thread only.
class PatternAudioGraphicsObject : public PatternBaseGraphicsObject
{
    Q_OBJECT

public:
    using PatternBaseGraphicsObject::PatternBaseGraphicsObject;

    // Moving or clipping audio needs no new synthesis.
    bool willPreviewDirty() const override { return false; }

    bool hasCachedPicture() const { return !m_cache.isNull(); }
    // Drops the cached picture and repaints.
    void clearCache();

protected:
    void paintClientPatternArea(const QRectF &rect, QPainter *painter,
        const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset) override;

private:
    QPixmap m_cache;
};
