#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <memory>

#include "Component/Project/ProjectInfo.h"

class PatternEditToolbar;
class QWidget;
class SingPattern;
class SingPatternEditState;
class SingPatternEditView;
class SingTrack;
class TrackViewState;

// The pattern-edit toolbar above the piano roll of a known project, for looking at them and
// for checking their pixels. The toolbar is fed as its model feeds it: the track's colour,
// the pattern title "Verse", grid 4, the track's default note language Chinese and the
// select tool in use. The roll shows a Chinese sing track's pattern ("la" C4, "li" E4,
// "lo" G4) with the musical scale on (C major), the pointer's pitch C4 and rows 93 down to
// below 40 in sight at the smallest row height, so both dimmed bands show. The dark look.
// It writes the process-wide project and editor state, so one demo at a time. Needs a
// QApplication on the tests' fake engine front.
class PatternToolbarDemo
{
public:
    static constexpr int kWindowWidth = 1100;
    static constexpr int kWindowHeight = 920;
    static constexpr int kPatternPos = 1920;
    static constexpr int kPatternDur = 7680;
    static constexpr int kGrid = 4;
    static constexpr int kHoverPitch = 60; // C4
    static constexpr int kTopRow = 93;
    static constexpr int kBrightLow = 40;
    static constexpr int kBrightHigh = 90;

    enum Shot { ToolbarShot, KeysShot, ControlsShot };

    // What a checker needs, in the coordinates of each shot (logical pixels).
    struct Layout
    {
        QColor trackColour;
        QRect colourStrip; // toolbar shot
        QRect checkedTool; // toolbar shot: the control in use
        QString checkedToolName;
        QRect gridControl; // toolbar shot
        QString gridText;
        QRect langButton; // toolbar shot
        QString langText;
        bool scaleOn = false;
        int hoverPitch = -1;
        double rowHeight = 0;
        // Keys shot: y of the bottom edge of a row is rowBottom0 - row * rowHeight.
        double rowBottom0 = 0;
        QRect keysRect; // the keys shot inside the view
        QRect controlsRect; // the controls shot inside the view
    };

    PatternToolbarDemo();
    ~PatternToolbarDemo();
    PatternToolbarDemo(const PatternToolbarDemo &) = delete;
    PatternToolbarDemo &operator=(const PatternToolbarDemo &) = delete;

    QWidget *window() const { return m_window.get(); }
    PatternEditToolbar *toolbar() const { return m_toolbar; }
    SingPatternEditView *view() const { return m_view; }
    SingPatternEditState *state() const { return m_state.get(); }

    // Shows the window, lets it lay out and paint, then sets the scale and the hover through
    // the controls as a user would. Returns false when the key column did not follow the
    // scale switch (it is then set directly, so the grab still shows it).
    bool show();
    QPixmap grab(Shot shot) const;
    Layout layout() const;
    // y of a row's bottom edge in the keys shot.
    double rowBottomY(int row) const;

    static QString shotName(Shot shot);
    // A folder gets "<folder>/<shot>.png", a path ending in ".png" gets
    // "<path without .png>_<shot>.png".
    static QString shotPath(const QString &output, Shot shot);
    QString describe() const;

private:
    ProjectInfo m_savedProject;
    std::unique_ptr<TrackViewState> m_trackState;
    std::unique_ptr<SingPatternEditState> m_state;
    std::unique_ptr<QWidget> m_window;
    PatternEditToolbar *m_toolbar = nullptr; // owned by the window
    SingPatternEditView *m_view = nullptr; // owned by the window
    std::shared_ptr<SingTrack> m_track;
    std::shared_ptr<SingPattern> m_pattern;
};
