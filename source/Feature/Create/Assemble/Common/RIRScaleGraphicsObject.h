#pragma once

#include <QGraphicsObject>
#include <QPointer>

class RIRScaleAxisCalculator;
class RIRTimelineScaleXAxisCalculator;

// The base of items placed through the scale calculators (notes, patterns): a zoom on
// either axis re-places and repaints the item. The calculators are not owned; an item may
// outlive them, the accessors then return null. GUI thread only.
class RIRScaleGraphicsObject : public QGraphicsObject
{
    Q_OBJECT

public:
    RIRScaleGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRScaleAxisCalculator *scaleCalcY, QGraphicsItem *parent = nullptr);

    RIRTimelineScaleXAxisCalculator *scaleCalcX() const;
    RIRScaleAxisCalculator *scaleCalcY() const;

public slots:
    void callPrepareGeometryChange();
    // Places the item for the calculators' current scales.
    virtual void updatePosition() = 0;

public:
    virtual double getPaintXForTick(double tick) const = 0;
    virtual double getTickForPaintX(double x) const = 0;
    virtual double getPaintXForTime(double seconds) const = 0;
    virtual double getTimeForPaintX(double x) const = 0;

private:
    void connectCalculator(RIRScaleAxisCalculator *calculator);

    QPointer<QObject> m_scaleCalcX;
    QPointer<QObject> m_scaleCalcY;
};
