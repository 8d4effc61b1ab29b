#pragma once

#include <QPointer>

#include "Feature/Create/RIRAsembleElementModel.h"

class AudioPatternEditState;
class AudioPatternEditView;
class QWidget;
class TimelineState;

// The audio editor module: owns the audio editor's state and builds its view. The view has
// no parent until the page that shows it takes it. GUI thread only.
class RIRAudioPatternEditModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    explicit RIRAudioPatternEditModel(QWidget *parent = nullptr);
    ~RIRAudioPatternEditModel() override;

    TimelineState *state() const;
    AudioPatternEditState *audioState() const { return m_state; }
    // Null once its page (or whoever took it) destroyed it.
    AudioPatternEditView *view() const { return m_view; }

    // Asks the state to reset for a newly loaded project; always true.
    bool reloadModule();

private:
    AudioPatternEditState *m_state = nullptr;
    QPointer<AudioPatternEditView> m_view;
};
