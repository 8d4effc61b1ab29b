#pragma once

#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"

class QPushButton;
class RIRAssembler;
class QWidget;
class StudioEditWidget;

// The studio's one top-level window: so far the edit area (the arrangement over the pattern
// editor) and the editing keys (undo, redo and the shared editing actions), around the
// assembler; closing it asks the router to end the program. GUI thread only.
class MainStudioWidget : public NavigatorWidget
{
    Q_OBJECT

public:
    explicit MainStudioWidget(QWidget *parent = nullptr);
    ~MainStudioWidget() override;

    // Never null once constructed.
    RIRAssembler *assembler() const { return m_assembler; }
    // The edit area; never null once constructed.
    StudioEditWidget *editWidget() const { return m_editWidget; }
    // The place the studio's edit form reserves for the pattern-edit toolbar (a box layout
    // without margins); never null once constructed.
    QWidget *patternToolbarContainer() const { return m_patternToolbarContainer; }

    // The mixer toggle, checkable; the arrangement view makes it open and close the mixer.
    // Until the vision bar hosts it, it sits in a strip above the edit area. Never null once
    // constructed.
    QPushButton *getMixerButton() const { return m_mixerButton; }
    // Flips the track configuration panel; with ensureShown only opens it when closed. Until
    // the panel exists only its shown state is kept.
    void toggleTrackConfigPanelVisibility(bool ensureShown);
    bool isMixSingerVisible() const { return m_trackConfigPanelShown; }
    // After every project load, before the modules reload: the arrangement hears on the next
    // event-loop turn that the studio has finished loading it.
    void onProjectLoaded();

    // Shows or hides the pattern editor in the edit splitter; recompute sizes the split from
    // the stored editor height rather than reusing the last split. Until the splitter is
    // built only the request is kept.
    void setPianoVisible(bool visible, bool recompute);
    bool pianoVisible() const { return m_pianoVisible; }
    bool pianoSplitRecomputed() const { return m_pianoSplitRecomputed; }
    // Gives the pattern editor the whole edit splitter, keeping the split to return to.
    void setBottomLayout();
    bool isBottomLayout() const { return m_bottomLayout; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addEditActions();

    StudioEditWidget *m_editWidget = nullptr;
    RIRAssembler *m_assembler = nullptr;
    QWidget *m_patternToolbarContainer = nullptr;
    bool m_pianoVisible = true;
    bool m_pianoSplitRecomputed = false;
    bool m_bottomLayout = false;
    QPushButton *m_mixerButton = nullptr;
    bool m_trackConfigPanelShown = false;
};
