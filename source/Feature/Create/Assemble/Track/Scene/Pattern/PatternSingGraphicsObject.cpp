#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternSingGraphicsObject.h"

#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Track/PatternTrack.h"

bool PatternSingGraphicsObject::willPreviewDirty() const
{
    if (previewTrackIndex() != patternActualTrackIndex())
        return true;
    if (!track() || !pattern() || !track()->containsPattern(pattern()))
        return true;
    return previewClipDur() > pattern()->dur() - pattern()->clipPos();
}

void PatternSingGraphicsObject::paintClientPatternArea(const QRectF &rect, QPainter *painter,
    const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset)
{
    // The notes are not drawn on the arrangement yet.
    Q_UNUSED(rect)
    Q_UNUSED(painter)
    Q_UNUSED(option)
    Q_UNUSED(widget)
    Q_UNUSED(offset)
}
