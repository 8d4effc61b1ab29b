#pragma once

#include <QSize>

#include "Base/Core/Animation/Animation.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Feature/Create/MainWindow/StudioEditWidget.h"

class CommonBorderContainer;
class QPushButton;
class RIRAssembler;
class RIRUserControl;

namespace Ui {
class MainStudioWidget;
}

// The studio's one top-level window: the frameless frame with the top bar as its title bar,
// the vision bar, the singer library panel, the track configuration panel and the edit
// area, filled by the assembler. It animates the two side panels open and closed, toasts
// project loads, handles Shift+S and Shift+Tab, opens a dropped project file and runs the
// close with the save question. GUI thread only.
class MainStudioWidget : public NavigatorWidget
{
    Q_OBJECT

public:
    explicit MainStudioWidget(QWidget *parent = nullptr);
    ~MainStudioWidget() override;

    // Null only while the window is being built.
    RIRAssembler *assembler() const { return m_assembler; }
    // The form; never null.
    Ui::MainStudioWidget *form() const { return m_ui; }
    // The edit area (the form's mainPage); never null.
    StudioEditWidget *getStudioEditWidget() const;
    StudioEditWidget *editWidget() const { return getStudioEditWidget(); }
    // The edit area's page for 0 (upper) and 1 (lower); null for anything else.
    QWidget *getStudioEditPage(const StudioEditWidget::StudioWidgetType &type) const;
    // The top bar's account button; null without a top bar.
    RIRUserControl *userControl() const;
    // The bottom edge (y of its last pixel row in its parent) of the transport container;
    // -1 without one.
    int getTopBarContainerBottom() const;
    // The vision bar's mixer toggle; null without a vision bar.
    QPushButton *getMixerButton() const;
    // The checked state of the vision bar's track-configuration toggle.
    bool isMixSingerVisible() const;
    // Neither minimised nor maximised.
    bool isNormal() const;

    // Animates the singer library panel closed (true) or to 214 px, leaving its toggle.
    void playSingerAnimation(bool hide);
    // Animates the track configuration panel closed (true) or open.
    void playMixSingerAnimation(bool hide);
    // Clicks the vision bar's track-configuration toggle when it is not in the wanted state.
    void showMixSingerPanel(bool show);
    // With ensureShown and the panel's toggle checked, nothing; otherwise flips the panel.
    void toggleTrackConfigPanelVisibility(bool ensureShown);
    // Fixes the track configuration panel's width: w within 292..700, else 416 on screens
    // at least 1920 px wide and 292 on narrower ones (or without a screen).
    void setLastTrackConfigPanelW(int w);
    // Forward to the edit area.
    void setBottomLayout();
    void setPianoVisible(bool visible, bool byHand);
    // The last fold or unfold asked of the edit area, and whether that unfold was by hand.
    bool pianoVisible() const { return m_pianoVisible; }
    bool pianoSplitRecomputed() const { return m_pianoSplitRecomputed; }
    // Whether the last request gave the editor the whole edit area.
    bool isBottomLayout() const { return m_bottomLayout; }
    void updateProjectLabels();

    // After every project load, before the modules reload.
    void onProjectLoaded();
    // Developer tool: renders n + 1 frames of the panel transition into
    // "render/mixsinger/<i>.png" under the engineer folder; 0 renders the frame at t = 0.
    void generateMixSingerFrame(int n);

    // Whether a project-loaded toast showed less than a second ago (the next one is dropped).
    bool isLoadedToastMuted() const { return m_loadedToastMuted; }
    // The current panel widths the layout runs on.
    double singerPanelWidth() const { return m_singerPanelW; }
    double controlPanelWidth() const { return m_controlPanelW; }
    // The longest the close waits for the voice-mix library upload; tests shorten it.
    static void setLibraryUploadWaitMs(int ms) { s_libraryUploadWaitMs = ms; }
    static int libraryUploadWaitMs() { return s_libraryUploadWaitMs; }

    void chainedBringUp() override;

Q_SIGNALS:
    void sizeChanged(const QSize &newSize, const QSize &oldSize);

public Q_SLOTS:
    void onScreenChanged();
    void switchSingerListPane();
    void switchTrackControlPane(bool checked);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void initFrame();
    void initViews();
    void onAnimationChanged();
    void onSplitterMoved();
    void onControlPanelAnimationEnd();
    void animatePanel(Animation<double> &animation, double from, double to);
    // Runs the blocking save question and, when the project may close, exits.
    bool runClose();
    void waitForLibraryUpload();

    static bool s_tempProjectLoadedOnce;
    static int s_libraryUploadWaitMs;

    Ui::MainStudioWidget *m_ui = nullptr;
    RIRAssembler *m_assembler = nullptr;
    CommonBorderContainer *m_borderContainer = nullptr;
    bool m_loadedToastMuted = false;
    bool m_tabKeyReady = true;
    bool m_singerListVisible = true;
    bool m_closing = false;
    double m_singerPanelW = 214;
    double m_controlPanelW = 0;
    Animation<double> m_singerPanelWController;
    Animation<double> m_controlPanelWController;
    bool m_pianoVisible = true;
    bool m_pianoSplitRecomputed = false;
    bool m_bottomLayout = false;
};
