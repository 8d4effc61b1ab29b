#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

#include "Component/Project/ProjectInfo.h"

class QWidget;
class SingPattern;
class SingPatternEditGraphicsScene;
class SingPatternEditState;
class SingPatternEditView;
class SingTrack;
class TrackViewState;

// One window with the piano roll over a known project, for looking at it and for checking
// its pixels: a sing pattern at tick 1920 whose clip starts 240 ticks in, holding "la"
// (480-960, pitch 60, selected), "-" (960-1440) and "li" (1440-1920, pitch 64, with a head
// consonant); another track's pattern under it; X factor 4; the note area holds the action
// focus; the playhead stands on "li". It writes the process-wide project and editor state,
// so one demo at a time. Needs a QApplication on the tests' fake engine front.
class PianoRollDemo
{
public:
    static constexpr int kWindowWidth = 1100;
    static constexpr int kWindowHeight = 820;
    static constexpr double kScaleFactorX = 4;
    static constexpr int kPatternPos = 1920;
    static constexpr int kPatternDur = 9600;
    static constexpr int kClipPos = 240;
    static constexpr int kClipDur = kPatternDur - kClipPos;
    static constexpr int kMaxPitch = 90;
    static constexpr int kTopRow = 93; // the highest row in sight
    static constexpr int kPlayheadSceneTick = 1680; // inside "li"
    static constexpr int kHeadConsonantTicks = 120;

    struct Note
    {
        QString lyric;
        int pos = 0; // pattern ticks
        int end = 0;
        int pitch = 0;
        bool selected = false;
        QRectF rect; // window coordinates (logical pixels)
    };

    struct Bar
    {
        int pitch = 0;
        QRectF rect; // window coordinates
    };

    // What a checker needs, in window coordinates (logical pixels), from the calculators.
    struct Layout
    {
        QRectF viewport;
        double rowHeight = 0;
        QColor trackColour;
        QColor otherTrackColour;
        QList<Note> notes;
        QList<Bar> otherBars;
        QList<QRectF> blackKeyRows; // in sight
        QRectF clipMaskBefore; // clipped to the viewport
        QRectF maxPitchMask;
        double playheadX = 0;
    };

    PianoRollDemo();
    ~PianoRollDemo();
    PianoRollDemo(const PianoRollDemo &) = delete;
    PianoRollDemo &operator=(const PianoRollDemo &) = delete;

    QWidget *window() const { return m_window.get(); }
    SingPatternEditView *view() const { return m_view; }
    SingPatternEditGraphicsScene *scene() const { return m_scene; }
    // Shows the window and lets it lay out and paint.
    void show();
    // Read from the live objects: call after show().
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    // A one-line account for the console.
    QString describe() const;

private:
    ProjectInfo m_savedProject;
    std::unique_ptr<TrackViewState> m_trackState; // the arrangement's, asked for selections
    std::unique_ptr<SingPatternEditState> m_state;
    std::unique_ptr<QWidget> m_window;
    SingPatternEditView *m_view = nullptr; // owned by the window
    SingPatternEditGraphicsScene *m_scene = nullptr;
    std::shared_ptr<SingTrack> m_track;
    std::shared_ptr<SingPattern> m_pattern;
    std::shared_ptr<SingTrack> m_otherTrack;
};
