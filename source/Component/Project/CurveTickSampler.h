#pragma once

#include <QList>
#include <QPointF>
#include <QtGlobal>

#include <functional>
#include <memory>

struct DataParamInfo;

// A curve given as points in seconds, sampled at the whole pattern ticks it spans: what the
// readers of piece and sequence documents store. The readers bound the span (tickCount)
// before sampling. Any thread.
namespace CurveTickSampler {

// Whole ticks from ceil(firstTick) to floor(lastTick); 0 when none lies between.
qint64 tickCount(double firstTick, double lastTick);

// The polyline through points (x seconds, y value) at each whole tick from
// ceil(ticks.first()) to floor(ticks.last()): ticks holds each point's tick (one per point,
// finite, ascending), tickToTime a tick's seconds. Pairs whose times do not increase add no
// line, leaving their ticks 0. Fewer than 2 points give a segment at tick 0 with no values.
std::shared_ptr<DataParamInfo> sample(const QList<QPointF> &points, const QList<double> &ticks,
    const std::function<double(double)> &tickToTime);

} // namespace CurveTickSampler
