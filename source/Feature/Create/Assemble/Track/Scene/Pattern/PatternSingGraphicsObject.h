#pragma once

#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

// The arrangement's item of a sing pattern. GUI thread only.
class PatternSingGraphicsObject : public PatternBaseGraphicsObject
{
    Q_OBJECT

public:
    using PatternBaseGraphicsObject::PatternBaseGraphicsObject;

    // Whether committing the preview needs the pattern synthesised again: it moves to
    // another track or shows ticks past the end of its content.
    bool willPreviewDirty() const override;

protected:
    void paintClientPatternArea(const QRectF &rect, QPainter *painter,
        const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset) override;
};
