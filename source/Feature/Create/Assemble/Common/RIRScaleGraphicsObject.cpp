/*
 * Ties an item to one or two scale calculators, so that each scale change is announced to the
 * scene first and then answered with a new position and a repaint. The constructor only connects
 * and does not place the item, as updatePosition() is pure virtual here; a subclass has to do the
 * first placement itself.
 */
#include "Feature/Create/Assemble/Common/RIRScaleGraphicsObject.h"

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRScaleAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"

RIRScaleGraphicsObject::RIRScaleGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
    RIRScaleAxisCalculator *scaleCalcY, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_scaleCalcX(scaleCalcX)
    , m_scaleCalcY(scaleCalcY)
{
    // Some items live on one axis only (the other calculator is null).
    if (scaleCalcX)
        connectCalculator(scaleCalcX);
    if (scaleCalcY)
        connectCalculator(scaleCalcY);
}

RIRTimelineScaleXAxisCalculator *RIRScaleGraphicsObject::scaleCalcX() const
{
    // The pointer is stored as QObject, and the cast holds because the constructor alone sets it,
    // from this very type.
    return static_cast<RIRTimelineScaleXAxisCalculator *>(m_scaleCalcX.data());
}

RIRScaleAxisCalculator *RIRScaleGraphicsObject::scaleCalcY() const
{
    return static_cast<RIRScaleAxisCalculator *>(m_scaleCalcY.data());
}

void RIRScaleGraphicsObject::callPrepareGeometryChange()
{
    prepareGeometryChange();
}

void RIRScaleGraphicsObject::connectCalculator(RIRScaleAxisCalculator *calc)
{
    // The scene must hear of the change while the old bounding rectangle is still valid, or its
    // index goes stale.
    connect(calc, &RIRScaleAxisCalculator::scaleAboutToChange, this,
        &RIRScaleGraphicsObject::callPrepareGeometryChange);
    connect(calc, &RIRScaleAxisCalculator::scaleChanged, this, [this] {
        updatePosition();
        update();
    });
}
