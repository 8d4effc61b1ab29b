#pragma once

#include <QColor>

#include <memory>

#include "Feature/Create/Assemble/Common/RIRScaleGraphicsObject.h"

class BasePattern;
class PatternTrack;
class RIRTrackScaleYAxisCalculator;
class TrackViewState;

// The arrangement's item of one pattern on one pattern track: a box over the pattern's
// visible clip on the track's row. It shares the pattern and the track with the model; the
// row follows the track's current index in the live project. GUI thread only.
class PatternBaseGraphicsObject : public RIRScaleGraphicsObject
{
    Q_OBJECT

public:
    PatternBaseGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern,
        QGraphicsItem *parent = nullptr);
    ~PatternBaseGraphicsObject() override;

    TrackViewState *state() const { return m_state; }
    std::shared_ptr<PatternTrack> track() const { return m_track; }
    std::shared_ptr<BasePattern> pattern() const { return m_pattern; }

    // The row: the track's index in the live project, -1 when the project does not hold it.
    int trackIndex() const;
    // The scene tick at which the visible clip starts. No preview exists yet, so both
    // forms give the committed position.
    virtual int viewPos(bool considerPreview) const;
    // Scene ticks of the visible clip's end.
    int viewEnd(bool considerPreview) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    void updatePosition() override;
    double getPaintXForTick(double tick) const override;
    double getTickForPaintX(double x) const override;
    double getPaintXForTime(double seconds) const override;
    double getTimeForPaintX(double x) const override;

protected:
    virtual QColor fillColor() const = 0;

private:
    int rowHeight() const;
    // Global tick to scene tick of the item's scene (the same without a timeline scene).
    double toSceneTick(double globalTick) const;

    TrackViewState *m_state;
    std::shared_ptr<PatternTrack> m_track;
    std::shared_ptr<BasePattern> m_pattern;
};
