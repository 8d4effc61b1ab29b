#pragma once

#include <functional>

#include "Feature/Create/Assemble/Common/ScaleCalculator/CellMode.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRScaleAxisCalculator.h"

// The musical-time X axis of every time editor: x = tick * (scaleBase / 960) * scaleFactor,
// ticks counted from the project start (480 per beat). It also owns the grid: the snapping
// step cellSpacing (grid lines are drawn every two steps) follows the zoom and the owner's
// grid setting. GUI thread only.
class RIRTimelineScaleXAxisCalculator : public RIRScaleAxisCalculator
{
    Q_OBJECT

public:
    // Grid settings besides the fixed 1, 2, 3, 4, 6, 8, 12 and 16 cells per beat.
    static constexpr int kAutoTightCells = 0;
    static constexpr int kAutoStandardCells = 0x7FFFFFFE;
    static constexpr int kAutoLooseCells = 0x7FFFFFFD;
    static constexpr int kNoQuantizeCells = 0x7FFFFFFF;

    // Without userCellsFunc any use of the grid setting is a fatal error; without the limit
    // functions the zoom is unlimited.
    RIRTimelineScaleXAxisCalculator(QObject *parent, double scaleBase, double scaleFactor,
        std::function<int()> userCellsFunc = {}, std::function<double()> minFunc = {},
        std::function<double()> maxFunc = {});

    double maxScaleFactor() const override;
    double minScaleFactor() const override;

    double getPaintXForTick(double tick) const;
    double getTickForPaintX(double x) const;
    // Through the project's tempo map.
    double getPaintXForTime(double seconds) const;
    double getTimeForPaintX(double x) const;
    // Through a caller's own time base.
    double getPaintXForTime(const std::function<double(double)> &secondsToTick, double seconds) const;
    double getTimeForPaintX(const std::function<double(double)> &tickToSeconds, double x) const;

    // The factor that makes the range fill width pixels.
    double calculateScaleFactorByTick(double fromTick, double toTick, double width) const;
    double calculateScaleFactorByTime(double fromSeconds, double toSeconds, double width) const;

    // Ticks of one bar of the project.
    static int getBarTickCount();

    int userCells() const;
    // Does not recompute the spacing; call recalcCellSpacing().
    void setUserCellsFunc(std::function<int()> func);

    bool enableConsiderCell() const { return m_enableConsiderCell; }
    void setEnableConsiderCell(bool enable) { m_enableConsiderCell = enable; }
    // Snapping applies now: enabled, Control (Command on macOS) not held, and a grid set.
    bool shouldConsiderCell() const;

    int cellSpacing() const { return m_cellSpacing; }
    void setCellSpacing(int spacing);
    // The narrowest a drawn cell may get under the current setting, in pixels.
    int viewCellSpace() const;

    // The tick snapped to the grid in the given direction (truncated when there is no grid).
    int getCelledTickForTick(double tick, CellMode mode) const;
    // As above when snapping applies now, else the tick truncated toward zero.
    int getCellConsideredTickForTick(double tick, CellMode mode) const;
    int getCellConsideredTickForPaintX(double x, CellMode mode) const;

public slots:
    void recalcCellSpacing();

signals:
    void cellSpacingChanged();

private:
    std::function<int()> m_userCellsFunc;
    std::function<double()> m_minScaleFactorFunc;
    std::function<double()> m_maxScaleFactorFunc;
    bool m_enableConsiderCell = true;
    int m_cellSpacing = 15;
};
