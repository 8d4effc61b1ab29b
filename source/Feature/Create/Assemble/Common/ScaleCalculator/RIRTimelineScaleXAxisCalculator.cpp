/*
 * Converts between ticks, seconds and pixels on a time axis and keeps the snapping step in line
 * with the zoom. Seconds are turned into ticks first, so the linear tick mapping underlies the
 * time conversions too. The base class's scaleChanged drives recalcCellSpacing, which derives
 * m_cellSpacing from the zoom, the grid setting and the bar length, and the snapping functions
 * divide by that step. The grid setting is asked from the owner at each use, but a change of it or
 * of the bar length reaches the step at the next recalcCellSpacing.
 */
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Project.h"

namespace {

constexpr int kTicksPerBeat = 480;

// The automatic and no-grid settings are 0 or close to the int maximum, so they fall outside this
// range and count as not fixed.
bool isFixedCells(int cells)
{
    return cells >= 1 && cells <= 16;
}

// The smallest divisor of 480 at or above n (n itself from 480 on).
int nextDivisorOf480(int n)
{
    // Ends at 480 at the latest, which divides itself. 7 gives 8 and 17 gives 20.
    while (n < kTicksPerBeat && kTicksPerBeat % n != 0)
        ++n;
    return n;
}

} // namespace

RIRTimelineScaleXAxisCalculator::RIRTimelineScaleXAxisCalculator(QObject *parent, double scaleBase,
    double scaleFactor, std::function<int()> userCellsFunc, std::function<double()> minFunc,
    std::function<double()> maxFunc)
    : RIRScaleAxisCalculator(scaleBase, scaleFactor, parent)
    , m_userCellsFunc(std::move(userCellsFunc))
    , m_minScaleFactorFunc(minFunc ? std::move(minFunc) : [] { return -1.0; })
    , m_maxScaleFactorFunc(maxFunc ? std::move(maxFunc) : [] { return -1.0; })
{
    recalcCellSpacing();
    // Connected during construction, so with direct connections the step is already up to date
    // when listeners added later hear scaleChanged.
    connect(this, &RIRScaleAxisCalculator::scaleChanged, this,
        &RIRTimelineScaleXAxisCalculator::recalcCellSpacing);
}

double RIRTimelineScaleXAxisCalculator::maxScaleFactor() const
{
    return m_maxScaleFactorFunc();
}

double RIRTimelineScaleXAxisCalculator::minScaleFactor() const
{
    return m_minScaleFactorFunc();
}

double RIRTimelineScaleXAxisCalculator::getPaintXForTick(double tick) const
{
    // scaleBase pixels cover 960 ticks, two beats, at factor 1. With base 96 and factor 2, tick
    // 480 lies at 480 * 0.1 * 2 = 96 px.
    return tick * (scaleBase() / 960) * scaleFactor();
}

double RIRTimelineScaleXAxisCalculator::getTickForPaintX(double x) const
{
    return x / (scaleBase() / 960) / scaleFactor();
}

double RIRTimelineScaleXAxisCalculator::getPaintXForTime(double seconds) const
{
    return getPaintXForTick(Project::instance()->time2Pos(seconds));
}

double RIRTimelineScaleXAxisCalculator::getTimeForPaintX(double x) const
{
    return Project::instance()->pos2Time(getTickForPaintX(x));
}

double RIRTimelineScaleXAxisCalculator::getPaintXForTime(
    const std::function<double(double)> &secondsToTick, double seconds) const
{
    return getPaintXForTick(secondsToTick(seconds));
}

double RIRTimelineScaleXAxisCalculator::getTimeForPaintX(
    const std::function<double(double)> &tickToSeconds, double x) const
{
    return tickToSeconds(getTickForPaintX(x));
}

double RIRTimelineScaleXAxisCalculator::calculateScaleFactorByTick(
    double fromTick, double toTick, double width) const
{
    // The order of the two ends does not matter. An empty range gives infinity for a positive
    // width, which setScaleFactor clamps to an upper limit or refuses.
    return width / std::abs(toTick - fromTick) / (scaleBase() / 960);
}

double RIRTimelineScaleXAxisCalculator::calculateScaleFactorByTime(
    double fromSeconds, double toSeconds, double width) const
{
    const Project *project = Project::instance();
    // Both ends go through the tempo map before they are subtracted, because a second covers more
    // ticks where the tempo is faster.
    return calculateScaleFactorByTick(
        project->time2Pos(fromSeconds), project->time2Pos(toSeconds), width);
}

int RIRTimelineScaleXAxisCalculator::getBarTickCount()
{
    return Project::instance()->beatsPerBar() * kTicksPerBeat;
}

int RIRTimelineScaleXAxisCalculator::userCells() const
{
    if (!m_userCellsFunc)
        A_UNREACHABLE();
    return m_userCellsFunc();
}

void RIRTimelineScaleXAxisCalculator::setUserCellsFunc(std::function<int()> func)
{
    m_userCellsFunc = std::move(func);
}

bool RIRTimelineScaleXAxisCalculator::shouldConsiderCell() const
{
    // The modifier is read at the moment of the call, so the answer can change in the middle of a
    // drag.
    return m_enableConsiderCell && !(QGuiApplication::keyboardModifiers() & Qt::ControlModifier)
        && userCells() != kNoQuantizeCells;
}

void RIRTimelineScaleXAxisCalculator::setCellSpacing(int spacing)
{
    // A value set from outside lasts until the next recalcCellSpacing, which also runs on a scale
    // change.
    if (spacing == m_cellSpacing)
        return;
    m_cellSpacing = spacing;
    emit cellSpacingChanged();
}

int RIRTimelineScaleXAxisCalculator::viewCellSpace() const
{
    switch (userCells()) {
    case kAutoTightCells:
        return 20;
    case kAutoLooseCells:
        return 80;
    default:
        return 40;
    }
}

int RIRTimelineScaleXAxisCalculator::getCelledTickForTick(double tick, CellMode mode) const
{
    if (userCells() == kNoQuantizeCells)
        return MathUtils::SaturatingTruncToInt(tick);

    // With spacing 120, tick -130 gives -240 for Floor but -120 for Ceil, Round and Trunc. Round
    // takes halves away from zero: 180 gives 240.
    const double spacing = m_cellSpacing;
    const double cells = tick / spacing;
    double snapped = 0;
    switch (mode) {
    case CellMode::Floor:
        snapped = std::floor(cells);
        break;
    case CellMode::Ceil:
        snapped = std::ceil(cells);
        break;
    case CellMode::Round:
        snapped = std::round(cells);
        break;
    case CellMode::Trunc:
        snapped = std::trunc(cells);
        break;
    default:
        A_UNREACHABLE();
    }
    return MathUtils::SaturatingTruncToInt(snapped * spacing);
}

int RIRTimelineScaleXAxisCalculator::getCellConsideredTickForTick(double tick, CellMode mode) const
{
    if (shouldConsiderCell())
        return getCelledTickForTick(tick, mode);
    return MathUtils::SaturatingTruncToInt(tick);
}

int RIRTimelineScaleXAxisCalculator::getCellConsideredTickForPaintX(double x, CellMode mode) const
{
    return getCellConsideredTickForTick(getTickForPaintX(x), mode);
}

void RIRTimelineScaleXAxisCalculator::recalcCellSpacing()
{
    const int cells = userCells();
    const int fixedCells = isFixedCells(cells) ? cells : 0;
    // A fixed setting divisible by 3 builds its steps from thirds of a beat and may go down to 5
    // ticks; the other settings halve the beat and stop at 15.
    const bool base3 = fixedCells != 0 && fixedCells % 3 == 0;
    const int k0 = base3 ? 3 : 2;
    const int finest = (15 % k0 == 0) ? 15 / k0 : 15;

    const double minCellPx = viewCellSpace();
    const double beatPx = scaleFactor() * (scaleBase() / 960 * kTicksPerBeat);

    // Both capped far beyond any effect on the result so that the int arithmetic below
    // cannot overflow at absurd zoom factors.
    const int beatsPerCell = MathUtils::SaturatingTruncToInt(std::min(minCellPx / beatPx, 8.0e6));
    int cellsPerBeat = MathUtils::SaturatingTruncToInt(std::min(beatPx / minCellPx, 1.0e6));
    if (cellsPerBeat > 0)
        cellsPerBeat = nextDivisorOf480(cellsPerBeat);

    // Half of the largest power of two within cellsPerBeat: 5 gives 2, 8 gives 4. At 100 px per
    // beat and a 40 px minimum, cellsPerBeat is 2, so halfPower is 1, c is 4 and the step 120
    // ticks.
    int halfPower = 0;
    if (cellsPerBeat >= 2)
        halfPower = 1 << (static_cast<int>(std::floor(std::log2(cellsPerBeat))) - 1);
    const int k = k0 * halfPower;
    // A fixed setting caps the fineness at two steps per user cell: with 4 cells per beat c stays
    // at 8 or below, a step of at least 60 ticks.
    const int c = (fixedCells > 0 && k > 0) ? std::min(2 * k, 2 * fixedCells) : 2 * k;

    int spacing = 0;
    if (beatsPerCell > 0) {
        int evenBeats = beatsPerCell - beatsPerCell % 2;
        const int beatsPerBar = Project::instance()->beatsPerBar();
        // Whole bars once a cell spans more than one; a project without a valid bar length
        // (not loaded yet) keeps the even beat count.
        if (beatsPerBar > 0 && evenBeats > beatsPerBar)
            evenBeats -= evenBeats % beatsPerBar;
        // A drawn cell is two steps, so a step is half of 480 ticks per beat of the cell. In 4/4,
        // 11 beats become 10, then 8, and the step is 1920. The cap of 8.0e6 beats gives 1.92e9,
        // which still fits an int.
        if (evenBeats > 0)
            spacing = evenBeats * 240;
    }
    // Far zoomed in, 480 / c can drop to 0; finest keeps the step, a divisor when snapping,
    // positive.
    if (spacing == 0 && c > 0)
        spacing = std::max(kTicksPerBeat / c, finest);
    // Reached when about one cell fits a beat: two steps of 240 then make a cell of one beat.
    if (spacing == 0)
        spacing = 240;

    setCellSpacing(spacing);
}
