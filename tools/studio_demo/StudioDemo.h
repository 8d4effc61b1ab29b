#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "Component/Project/ProjectInfo.h"

class MainStudioWidget;
class QWidget;

// The real studio window, built by the create manager as the program builds it, over a known
// project, for looking at it and for checking its pixels. 120 bpm in 4/4, 16 bars; tracks:
//   0 sing  "Lead"    one pattern from bar 2 to bar 6 with eight notes
//   1 audio "Guitar"  one pattern from bar 3, a 6 s sine written to a temporary folder
//   2 empty "Empty 1"
//   3 empty "Empty 2"
// The sing track is selected by a click on its header, its pattern is the one in the editor;
// the mixer is open and so is the track configuration panel. The window fills the screen's
// available area, as a maximised window does where a window manager is at work. It runs on the
// tests' fake engine front; it writes the process-wide project and studio, so one demo per
// process. Needs a QApplication. GUI thread only.
class StudioDemo
{
public:
    static constexpr int kTrackCount = 4;
    static constexpr int kSingTrack = 0;
    static constexpr int kAudioTrack = 1;
    static constexpr int kDurationTicks = 16 * 1920;
    static constexpr int kSingPatternPos = 1920;
    static constexpr int kSingPatternDur = 4 * 1920;
    static constexpr int kAudioPatternPos = 2 * 1920;
    static constexpr double kAudioSeconds = 6.0;

    // Fixed sizes of the window's layout, in logical pixels.
    static constexpr int kTopBarHeight = 54;
    static constexpr int kVisionBarHeight = 58;
    static constexpr int kToggleWidth = 43;
    static constexpr int kToggleHeight = 56;
    static constexpr int kSingerColumnWidth = 214;
    static constexpr int kOverviewHeight = 44;
    static constexpr int kToolbarHeight = 44;
    static constexpr int kSplitterHandle = 4;
    static constexpr int kPanelWidthWide = 416; // screens at least 1920 px wide
    static constexpr int kPanelWidthNarrow = 292;
    static constexpr int kPanelTopFrameHeight = 84;

    struct Header
    {
        QString name;
        QColor colour;
        QRectF rect; // window coordinates (logical pixels)
        bool selected = false;
    };

    // One pattern box of the whole-song overview, where its layout puts it.
    struct OverviewBox
    {
        int track = 0;
        QColor colour;
        bool rendered = true;
        QRectF rect; // window coordinates
    };

    struct Layout
    {
        QRectF window; // the window in its own coordinates: (0, 0) and its size
        QRectF screen; // the screen's available area, logical pixels
        int expectedPanelWidth = 0;
        bool maximized = false;

        QRectF topBar; // "topBarArea"
        QRectF transport; // the transport container in the top bar
        QRectF timeLabel;
        QString timeText;
        QRectF msLabel;
        QString msText;
        QRectF exportButton;
        QRectF userButton;
        QRectF separatorLeft; // the thin lines either side of the transport
        QRectF separatorRight;
        QRectF windowButtons;

        QRectF visionBar; // "visionBarArea"
        QRectF controlFrame;
        QRectF singerToggle;
        QRectF trackConfigToggle;
        QRectF mixerToggle;
        bool singerChecked = false;
        bool trackConfigChecked = false;
        bool mixerChecked = false;
        QRectF projectState;
        QString projectName;
        QString saveHint;
        QRectF overview; // the overview's painted widget
        QList<OverviewBox> overviewBoxes;

        QRectF singerColumn; // "singerFrame"
        QRectF panelFrame; // "singerMixFrame"
        QRectF panel; // "trackControlWidget"
        QRectF panelTopFrame; // the panel's "topFrame"
        bool panelShown = false;
        QRectF editArea; // "rightStudioFrame"
        QRectF upperPage; // "topWidget"
        QRectF lowerArea; // "botWwidget"
        QRectF toolbar; // "toolsWidget"
        QRectF lowerPage; // "bottomWidget"

        QList<Header> headers;
        QList<QRectF> mixerStrips;
        QRectF mixerMaster;
        bool mixerOpen = false;
    };

    StudioDemo();
    ~StudioDemo();
    StudioDemo(const StudioDemo &) = delete;
    StudioDemo &operator=(const StudioDemo &) = delete;

    // The studio window; null when the create manager built none.
    QWidget *window() const;
    MainStudioWidget *studio() const { return m_studio; }
    // Loads the project, fills the screen, selects the sing track, opens the mixer and the
    // panel and lets everything paint; the waits end within 20 s each.
    void show();
    // Read from the live objects: call after show().
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    // A one-line account for the console.
    QString describe() const;
    // Empty when every step of show() worked; else what did not, one line each.
    QString problem() const { return m_problems.join(QLatin1Char('\n')); }

private:
    ProjectInfo buildProject();
    void loadProject();
    void fillScreen();
    void selectSingTrack();
    void openMixer();
    void openPanel();
    void settle() const;
    void note(const QString &problem) { m_problems.append(problem); }

    ProjectInfo m_savedProject;
    QTemporaryDir m_dir;
    MainStudioWidget *m_studio = nullptr; // the create manager's
    QStringList m_problems;
};
