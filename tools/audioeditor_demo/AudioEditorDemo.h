#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "Component/Project/ProjectInfo.h"

class AudioPattern;
class AudioPatternEditState;
class AudioTrack;
class LoadedEngineProject;
class QWidget;
class RIRAudioPatternEditModel;
class TimelineView;
class TrackViewState;

// One window with the audio editor over a known project, for looking at it and for checking
// its pixels. 120 bpm in 4/4 (480 ticks a beat, 960 ticks a second); one audio track "Clicks"
// whose pattern starts at bar 2 and plays an 8 s stereo click track made by sox: a 40 ms tone
// burst every half second from 0.25 s (1500 Hz on the left, 1000 Hz on the right), at -6 dB.
// Its analysed beats are the clicks, with one scale range; the clip starts a bar into the
// pattern. The editor shows the pattern from its start at 0.15 px a tick, with a selection
// over scene ticks [3840, 4800) and the caret at its start. The audio loads through the real
// engine in plug-in mode (no sound card) from a temporary folder. It writes the process-wide
// project and editor state and announces the studio window once per process, so one demo at
// a time. Needs a QApplication.
class AudioEditorDemo
{
public:
    static constexpr int kWindowWidth = 1200;
    static constexpr int kWindowHeight = 600;
    static constexpr double kScaleFactorX = 4.5;
    static constexpr int kPatternPos = 1920; // global ticks
    static constexpr double kAudioSeconds = 8.0;
    static constexpr int kClipPos = 1920; // from the pattern start
    static constexpr double kFirstClick = 0.25; // seconds
    static constexpr double kClickInterval = 0.5;
    static constexpr double kClickSeconds = 0.04;
    static constexpr int kClickCount = 16;
    static constexpr float kGainDb = -6.0f;
    static constexpr int kSelectionBegin = 3840; // scene ticks
    static constexpr int kSelectionEnd = 4800;
    static constexpr double kScaleBegin = 2.5; // seconds from the pattern start
    static constexpr double kScaleEnd = 5.0;

    struct Beat
    {
        double seconds = 0; // from the pattern start
        int tick = 0; // scene tick
        double x = 0; // window x
        bool selected = false; // inside the editor's selection
    };

    struct Layout
    {
        QRectF viewport; // window coordinates (logical pixels)
        QRectF scene; // the scene rectangle in the window, clipped to the viewport
        QRectF leftBar;
        QRectF slider;
        double sliderZeroX = 0; // window x of 0 dB on the slider
        double sliderGainX = 0; // window x of the pattern's gain on the slider
        bool actionWidgetVisible = false;
        bool editorShown = false; // the viewport is shown, not a notice
        QColor trackColour;
        QColor waveColour; // the background mixed with the wave tint
        QColor sliderFill; // the track colour at 30 % on the panel's background
        QList<double> laneCentreYs; // window y of each lane's centre line
        double laneHeight = 0;
        double sceneCentreY = 0; // where the beat marks are centred
        QList<Beat> beats; // the visible ones
        QRectF selection; // the editor's selection, clipped to sight
        QRectF tempoBand; // the single-tempo segment's band, clipped to sight
        QString tempoText;
        QRectF scaleBand;
        QString scaleText;
        QRectF veil; // the part of the pattern before its clip, clipped to sight
        double clipBeginX = 0;
        double caretX = 0; // window x of the caret's left edge
        bool audioLoaded = false;
    };

    AudioEditorDemo();
    ~AudioEditorDemo();
    AudioEditorDemo(const AudioEditorDemo &) = delete;
    AudioEditorDemo &operator=(const AudioEditorDemo &) = delete;

    QWidget *window() const { return m_window.get(); }
    TimelineView *view() const;
    AudioPatternEditState *state() const;
    std::shared_ptr<AudioPattern> pattern() const { return m_pattern; }
    // Shows the window, waits for the audio to load (at most 20 s), selects the pattern, frames
    // it and lets it paint.
    void show();
    // Read from the live objects: call after show().
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    // A one-line account for the console.
    QString describe() const;
    // Empty when the click track could be made and loaded; else why not.
    QString audioProblem() const { return m_audioProblem; }

    // The click track as sox makes it, at path; empty when it worked, else why not.
    static QString writeClickTrack(const QString &path);

private:
    void buildProject();

    ProjectInfo m_savedProject;
    QTemporaryDir m_dir;
    std::unique_ptr<LoadedEngineProject> m_engine;
    std::unique_ptr<TrackViewState> m_trackState;
    std::unique_ptr<RIRAudioPatternEditModel> m_module;
    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<AudioTrack> m_track;
    std::shared_ptr<AudioPattern> m_pattern;
    QString m_audioProblem;
};
