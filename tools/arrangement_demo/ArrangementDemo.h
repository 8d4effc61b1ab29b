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
class AudioTrack;
class LoadedEngineProject;
class QWidget;
class SingTrack;
class TrackGraphicsScene;
class TrackView;
class TrackViewState;

// One window with the arrangement over a known project, for looking at it and for checking
// its pixels. 120 bpm in 4/4, 1920 ticks a bar, 128 px a bar at the demo's zoom; four tracks and
// the empty row under them:
//   0 sing "Lead vocal"  "Verse" [0, 7680) and "Chorus" [9600, 15360), notes in both
//   1 audio "Guitar"     "Strum" from 1920, a generated 6 s WAV file (5760 ticks)
//   2 sing "Harmony"     "Muted take" [3840, 9600), disabled, notes
//   3 empty track
// The selection spans tracks 0 and 1 over ticks [5760, 11520), both tracks selected. The
// audio loads through the real engine in plug-in mode (no sound card) from a temporary
// folder. It writes the process-wide project and arrangement state and announces the studio
// window once per process, so one demo at a time. Needs a QApplication.
class ArrangementDemo
{
public:
    static constexpr int kWindowWidth = 1200;
    static constexpr int kWindowHeight = 500;
    static constexpr double kScaleFactorX = 2.0;
    static constexpr int kSelectionBegin = 5760;
    static constexpr int kSelectionEnd = 11520;
    static constexpr int kFirstSelectedTrack = 0;
    static constexpr int kLastSelectedTrack = 1;
    static constexpr double kAudioSeconds = 6.0;

    struct Item
    {
        QString name;
        int trackIndex = -1;
        bool audio = false;
        bool enabled = true;
        int begin = 0; // visible span, global ticks
        int end = 0;
        QColor trackColour;
        QColor bodyColour; // the body's fill as the item mixes it
        // Window coordinates (logical pixels).
        QRectF header;
        QRectF body;
        QRectF nameRect;
        QRectF selection; // the part of the item inside the selection; null when none
    };

    struct Layout
    {
        QRectF viewport;
        double trackHeight = 0;
        double tickWidth = 0; // pixels a tick
        QList<double> separatorYs; // window y of each track's bottom edge
        QList<QRectF> rows; // each track's row and the empty row under them, clipped to sight
        QRectF selection; // the selection rectangle, clipped to sight
        QList<int> selectedTracks;
        QColor background;
        QColor selectionColour;
        QList<Item> items;
        bool audioLoaded = false;
    };

    ArrangementDemo();
    ~ArrangementDemo();
    ArrangementDemo(const ArrangementDemo &) = delete;
    ArrangementDemo &operator=(const ArrangementDemo &) = delete;

    QWidget *window() const { return m_window.get(); }
    TrackView *view() const { return m_view; }
    TrackGraphicsScene *scene() const;
    // Shows the window, waits for the audio to load (at most 20 s) and lets it paint.
    void show();
    // Read from the live objects: call after show().
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    // A one-line account for the console.
    QString describe() const;
    // Empty when the audio file could be written and loaded; else why not.
    QString audioProblem() const { return m_audioProblem; }

private:
    void buildProject();

    ProjectInfo m_savedProject;
    QTemporaryDir m_dir;
    std::unique_ptr<LoadedEngineProject> m_engine;
    std::unique_ptr<TrackViewState> m_state;
    std::unique_ptr<QWidget> m_window;
    TrackView *m_view = nullptr; // owned by the window
    std::shared_ptr<AudioTrack> m_audioTrack;
    std::shared_ptr<AudioPattern> m_audioPattern;
    QString m_audioProblem;
};
