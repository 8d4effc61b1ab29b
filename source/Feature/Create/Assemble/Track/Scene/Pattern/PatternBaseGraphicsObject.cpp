#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

#include <QPainter>

#include <algorithm>

#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"

PatternBaseGraphicsObject::PatternBaseGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
    RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
    std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern,
    QGraphicsItem *parent)
    : RIRScaleGraphicsObject(scaleCalcX, scaleCalcY, parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_pattern(std::move(pattern))
{
    setFlag(QGraphicsItem::ItemIsSelectable);
}

PatternBaseGraphicsObject::~PatternBaseGraphicsObject() = default;

int PatternBaseGraphicsObject::trackIndex() const
{
    return Project::instance()->getTrackIndex(m_track);
}

double PatternBaseGraphicsObject::toSceneTick(double globalTick) const
{
    const auto *timelineScene = qobject_cast<const TimelineGraphicsScene *>(scene());
    return timelineScene ? timelineScene->globalTickToScene(globalTick) : globalTick;
}

int PatternBaseGraphicsObject::viewPos(bool considerPreview) const
{
    Q_UNUSED(considerPreview)
    if (!m_pattern)
        return 0;
    return int(toSceneTick(m_pattern->pos() + m_pattern->clipPos()));
}

int PatternBaseGraphicsObject::viewEnd(bool considerPreview) const
{
    return viewPos(considerPreview) + (m_pattern ? m_pattern->clipDur() : 0);
}

int PatternBaseGraphicsObject::rowHeight() const
{
    const auto *calcY = static_cast<RIRTrackScaleYAxisCalculator *>(scaleCalcY());
    return calcY ? calcY->trackHeight() : 0;
}

QRectF PatternBaseGraphicsObject::boundingRect() const
{
    const double width = getPaintXForTick(viewEnd(false)) - getPaintXForTick(viewPos(false));
    return QRectF(0.0, 0.0, std::max(0.0, width), rowHeight());
}

void PatternBaseGraphicsObject::paint(
    QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    QColor color = fillColor();
    if (m_pattern && !m_pattern->isEnabled())
        color.setAlpha(96);
    painter->fillRect(boundingRect(), color);
    if (isSelected()) {
        painter->setPen(QPen(Qt::white, 1.0));
        painter->drawRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void PatternBaseGraphicsObject::updatePosition()
{
    prepareGeometryChange();
    const auto *calcY = static_cast<RIRTrackScaleYAxisCalculator *>(scaleCalcY());
    const int row = std::max(0, trackIndex());
    setPos(getPaintXForTick(viewPos(false)), calcY ? calcY->getPaintYForTrackIndex(row) : 0.0);
}

double PatternBaseGraphicsObject::getPaintXForTick(double tick) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    return calcX ? calcX->getPaintXForTick(tick) : 0.0;
}

double PatternBaseGraphicsObject::getTickForPaintX(double x) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    return calcX ? calcX->getTickForPaintX(x) : 0.0;
}

double PatternBaseGraphicsObject::getPaintXForTime(double seconds) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    return calcX ? calcX->getPaintXForTime(seconds) : 0.0;
}

double PatternBaseGraphicsObject::getTimeForPaintX(double x) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    return calcX ? calcX->getTimeForPaintX(x) : 0.0;
}
