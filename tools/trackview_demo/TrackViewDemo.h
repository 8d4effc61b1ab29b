#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>

#include "Component/Project/ProjectInfo.h"

class BaseTrack;
class QPushButton;
class QWidget;
class TrackView;
class TrackViewState;

// One window with the arrangement of four tracks, for looking at its headers and mixer and
// for checking their pixels. Tracks, each with its level (linear RMS, left and right):
//   0 sing  "Lead vocal"  selected, soloed, the headers hold the action focus   0.25 / 0.18
//   1 audio "Guitar"      armed for recording                                  0.5  / 0.35
//   2 sing  "Harmony"     soloed                                                0.125 / 0.2
//   3 audio "Bass"        above full scale on the left (the clip mark)          1.2  / 0.9
// and the master at 0.6 / 0.55. Two tracks are soloed, so 1 and 3 sound silenced (grey bars,
// faint flags). The stages come one after another: the headers with the mixer closed; the
// mixer open with the levels in; a header copy-drag over row 2. It runs on the fake engine
// front (an input device, no sound card); the levels reach the audio model through its engine
// handlers. It writes the process-wide project and arrangement state, so one demo at a time.
// Needs a QApplication. GUI thread only.
class TrackViewDemo
{
public:
    static constexpr int kWindowWidth = 1200;
    static constexpr int kWindowHeight = 520;
    static constexpr int kTrackCount = 4;
    static constexpr int kSelectedTrack = 0;
    static constexpr int kCopyIndicatorIndex = 2;
    // The strip's spacers: before the name and pan column, between pan and meter, after the
    // meter.
    static constexpr int kStripGapBeforePan = 14;
    static constexpr int kStripGapBeforeMeter = 10;
    static constexpr int kStripGapAfterMeter = 14;
    // The master strip's caption and its margins.
    static constexpr int kMasterLeftMargin = 46;
    static constexpr int kMasterCaptionWidth = 74;
    static constexpr int kMasterRightMargin = 14;

    enum class Stage { Headers, Mixer, CopyDrag };

    struct Level
    {
        float left = 0;
        float right = 0;
    };

    struct Header
    {
        QString name;
        QColor colour;
        bool selected = false;
        bool soloed = false;
        bool armed = false;
        bool focus = false; // the focus frame: selected while the headers hold the focus
        bool silenced = false; // another track is soloed and this one is not
        QRectF rect; // window coordinates (logical pixels)
        // The indicator column from (73, 2), each 13 x 13 and 2 apart: a sing track's
        // language first, then solo, then record; solo and record only while the mixer is
        // closed. Header coordinates; null when not shown.
        QRectF languageIndicator;
        QRectF soloIndicator;
        QRectF recordIndicator;
        // The level overlay over the mute flag covers the flag below y = 24 - this (the
        // truncated level height); 0 before the levels are sent.
        int flagLevelHeight = 0;
    };

    struct Meter
    {
        QColor barColour;
        Level level;
        QRectF rect;
        // Widths of the left (top) and right (bottom) bars: int(P(level dB)) + 1.
        int leftBar = 0;
        int rightBar = 0;
        bool clip = false;
        // The fader's handle at the gain, relative to the meter: x = max(int(P(gain)) + 1,
        // 11) - 10, 10 x 19 from y = 1.
        QRectF handle;
    };

    struct Strip
    {
        QRectF rect;
        QRectF solo;
        QRectF record;
        QRectF pan;
        Meter meter;
        bool recordEnabled = false;
    };

    struct Layout
    {
        Stage stage = Stage::Headers;
        QRectF view;
        QRectF viewport;
        int rowHeight = 0;
        int headerWidth = 0;
        int rulerHeight = 0;
        int mixerWidth = 0; // the mixer's size hint
        QList<Header> headers;
        QRectF addRow;
        QList<Strip> strips; // empty while the mixer is closed
        QRectF master;
        Meter masterMeter;
        QRectF copyLine; // null outside the copy-drag stage
    };

    TrackViewDemo();
    ~TrackViewDemo();
    TrackViewDemo(const TrackViewDemo &) = delete;
    TrackViewDemo &operator=(const TrackViewDemo &) = delete;

    QWidget *window() const { return m_window.get(); }
    TrackView *view() const { return m_view; }
    // Shows the window with the mixer closed and lets it paint.
    void show();
    // Sends the levels, opens the mixer and waits for its animation to end (at most 5 s).
    void openMixer();
    // A copy-drag of headers shows its drop line above row kCopyIndicatorIndex.
    void showCopyDrag();
    // Read from the live objects and the calculators: call after show().
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    QString describe() const;
    // Empty when the levels reached the audio model and the mixer opened; else why not.
    QString problem() const { return m_problem; }

private:
    void buildProject();
    void settle() const;
    // Every stage ends on a repaint of the whole window, settled.
    void enterStage(Stage stage);

    ProjectInfo m_savedProject;
    std::unique_ptr<TrackViewState> m_state;
    std::unique_ptr<QWidget> m_window;
    TrackView *m_view = nullptr; // owned by the window
    QPointer<QPushButton> m_mixerButton;
    QList<std::shared_ptr<BaseTrack>> m_tracks;
    Stage m_stage = Stage::Headers;
    QString m_problem;
};
