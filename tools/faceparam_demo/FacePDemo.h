#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

#include "Component/Project/ProjectInfo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"

class FacePContainer;
class FacePView;
class QWidget;
class SingPattern;
class SingPatternEditArea;
class SingPatternEditState;
class SingTrack;
class TrackViewState;

// The sing editor's area (piano roll over the parameter panel) over a known project, for
// looking at the panel and for checking its pixels. A sing pattern at tick 1920 (120 bpm,
// 960 ticks a second) holds "la" 480..960, "a" 1440..2160 with a 60-tick head consonant and
// a 300-tick breath, "li" 2400..3360 and "lo" 3840..4800. Predictions cover the pattern; the
// predicted pitch follows the notes, so the rests between them sing unvoiced. The air
// envelope rises to 1.75 over "lo"; energy has direct values 0.7 from 3000 to 3700, into the
// rest after "li".
// X factor 6 (a beat 96 px), the pattern's start at the left edge. The dark look.
// It writes the process-wide project and editor state, so one demo at a time. Needs a
// QApplication on the tests' fake engine front.
class FacePDemo
{
public:
    static constexpr int kWindowWidth = 1400;
    static constexpr int kWindowHeight = 720;
    static constexpr int kPanelHeight = 200;
    static constexpr double kScaleFactorX = 6;
    static constexpr int kPatternPos = 1920;
    static constexpr int kPatternDur = 9600;
    static constexpr int kBreathNote = 1;
    static constexpr int kBreathTicks = 300;
    static constexpr int kHeadConsonantTicks = 60;
    static constexpr int kUnvoicedFrom = 3360; // the rest between "li" and "lo"
    static constexpr int kUnvoicedTo = 3840;
    static constexpr int kDirectFrom = 3000;
    static constexpr int kDirectTo = 3700;
    static constexpr float kDirectValue = 0.7f;
    static constexpr int kPlateauFrom = 3900;
    static constexpr int kPlateauTo = 4500;
    static constexpr float kPlateauEnvelope = 1.75f;

    enum Shot { AirShot, EnergyShot, BreathShot };

    // What a checker needs, read from the live objects after showShot().
    struct Layout
    {
        QRect viewRect; // the curve view inside the panel grab (logical pixels)
        QColor trackColour;
        QColor subColour;
        FaceP::Category front = FaceP::PA_None;
        FaceP::FacePEditMode mode = FaceP::PM_None;
        double breathStartX = 0; // view x of the breath's start (brPos)
        double consonantX = 0; // view x of the breath note's consonant start (cPos)
    };

    FacePDemo();
    ~FacePDemo();
    FacePDemo(const FacePDemo &) = delete;
    FacePDemo &operator=(const FacePDemo &) = delete;

    QWidget *window() const { return m_window.get(); }
    SingPatternEditArea *area() const { return m_area; }
    FacePContainer *panel() const;
    FacePView *view() const;
    SingPatternEditState *state() const { return m_state.get(); }
    std::shared_ptr<SingPattern> pattern() const { return m_pattern; }

    // Shows the window and lets it lay out and paint.
    void show();
    // Picks the shot's tab and tools through the panel's own controls, as a user would.
    // Returns false when the editor state did not follow them (the state is then set
    // directly, so the grab still shows the shot).
    bool showShot(Shot shot);
    QPixmap grabPanel() const;
    Layout layout() const;
    // The view x of a pattern tick.
    double xAtTick(double patternTick) const;

    static QString shotName(Shot shot);
    // Where a shot is written for an output argument: a folder gets "<folder>/<shot>.png",
    // a path ending in ".png" gets "<path without .png>_<shot>.png".
    static QString shotPath(const QString &output, Shot shot);
    // A one-line account for the console.
    QString describe() const;

private:
    ProjectInfo m_savedProject;
    std::unique_ptr<TrackViewState> m_trackState; // the arrangement's, asked for selections
    std::unique_ptr<SingPatternEditState> m_state;
    std::unique_ptr<QWidget> m_window;
    SingPatternEditArea *m_area = nullptr; // owned by the window
    std::shared_ptr<SingTrack> m_track;
    std::shared_ptr<SingPattern> m_pattern;
};
