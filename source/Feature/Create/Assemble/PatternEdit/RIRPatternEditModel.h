#pragma once

#include "Feature/Create/RIRAsembleElementModel.h"

class AudioPatternEditState;
class PatternEditInvalidView;
class QStackedWidget;
class QWidget;
class RIRAudioPatternEditModel;
class RIRSingPatternEditModel;
class SingPatternEditState;
class TimelineState;

// The studio's pattern-edit panel: one page stack in its container with the placeholder
// (page 0), the sing editor (page 1) and the audio editor (page 2). A current sing pattern
// wins over an audio selection; the shown editor is the edit-active one. GUI thread only.
class RIRPatternEditModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // The pages go into the container's layout; a null container or one without a layout
    // leaves the panel empty (no pages, no modules).
    explicit RIRPatternEditModel(QWidget *container = nullptr);
    ~RIRPatternEditModel() override;

    // Null for an empty panel.
    SingPatternEditState *pianoState() const;
    TimelineState *audioEditState() const;
    AudioPatternEditState *audioPatternEditState() const;
    RIRSingPatternEditModel *singPatternEditModel() const { return m_singPatternEditModel; }
    RIRAudioPatternEditModel *audioPatternEditModel() const { return m_audioPatternEditModel; }

    // Null for an empty panel or once the container took the stack with it.
    QStackedWidget *pageStack() const { return m_pageStack; }
    PatternEditInvalidView *invalidView() const { return m_invalidView; }

    // Reloads both editor modules (always both); true when both succeeded.
    bool reloadModule();

public slots:
    void updateViewStackPage();

private:
    QStackedWidget *m_pageStack = nullptr;
    PatternEditInvalidView *m_invalidView = nullptr;
    RIRSingPatternEditModel *m_singPatternEditModel = nullptr;
    RIRAudioPatternEditModel *m_audioPatternEditModel = nullptr;
};
