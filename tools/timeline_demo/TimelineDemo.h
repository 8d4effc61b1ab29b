#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QWidget;
class LeastTimelineScene;
class LeastTimelineState;
class LeastTimelineView;

// One window with a time editor over a known project, for looking at the timeline and for
// checking its pixels: 4/4, 120 bpm ramping to 100 bpm at bar 3, 90 bpm from bar 5 (the
// bar-3 marker selected), looping over bars 2 and 3, a one-bar selection from bar 5 beat 3,
// the caret and a stopped playhead before it. It writes the process-wide project and
// timeline state, so one demo at a time. Needs a QApplication on the tests' fake engine front.
class TimelineDemo
{
public:
    static constexpr int kWindowWidth = 1200;
    static constexpr int kWindowHeight = 360;
    static constexpr double kScaleFactor = 3; // 0.1 px a tick: grid steps land on whole x
    // Automatic tight: at this zoom, cells every half beat besides beats and bars.
    static constexpr int kGridSetting = 0;
    static constexpr int kBeatsPerBar = 4;
    static constexpr int kDurationTicks = 16 * 4 * 480;
    static constexpr int kLoopStart = 1920;
    static constexpr int kLoopEnd = 5760;
    static constexpr int kSelectionStart = 8640; // scene ticks
    static constexpr int kSelectionEnd = 10560;
    static constexpr int kCaretTick = 6060;
    static constexpr int kPlayheadTick = 7020;
    static constexpr int kSelectedMarker = 1;

    enum class CellKind { Bar, Beat, Cell };

    // x in window coordinates (logical pixels), where the ruler draws the entry.
    struct Cell
    {
        CellKind kind = CellKind::Bar;
        int globalTick = 0;
        double x = 0;
    };

    struct Marker
    {
        int tick = 0;
        double bpm = 0;
        bool ramp = false;
        bool selected = false;
        double x = 0; // window coordinates
    };

    // What a checker needs, in window coordinates (logical pixels).
    struct Layout
    {
        QRectF ruler;
        QRectF loopLane;
        QRectF tempoLane;
        QRectF viewport;
        QList<Cell> cells;
        double loopStartX = 0;
        double loopEndX = 0;
        QList<Marker> markers;
        double selectionStartX = 0;
        double selectionEndX = 0;
        double caretX = 0;
        double playheadX = 0;
    };

    TimelineDemo();
    ~TimelineDemo();
    TimelineDemo(const TimelineDemo &) = delete;
    TimelineDemo &operator=(const TimelineDemo &) = delete;

    QWidget *window() const { return m_window.get(); }
    LeastTimelineView *view() const { return m_view; }
    // Shows the window and lets it lay out and paint.
    void show();
    // Read from the live objects: call after show().
    Layout layout() const;
    // A one-line account of the layout for the console.
    QString describe() const;

private:
    std::unique_ptr<LeastTimelineState> m_state;
    std::unique_ptr<QWidget> m_window;
    LeastTimelineView *m_view = nullptr; // owned by the window
    std::unique_ptr<LeastTimelineScene> m_scene;
};
