#pragma once

#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"

class AudioPatternEditState;

// The audio pattern editor's view: the timeline view of its state without a vertical zoom
// of its own. Its visible range is saved on scroll unless that is switched off.
// GUI thread only.
class AudioPatternEditView : public TimelineView
{
    Q_OBJECT

public:
    explicit AudioPatternEditView(AudioPatternEditState *state, QWidget *parent = nullptr);

    bool shouldSaveVisionOnScroll() const { return m_shouldSaveVisionOnScroll; }
    void setShouldSaveVisionOnScroll(bool value) { m_shouldSaveVisionOnScroll = value; }

    YScaler *scalerY() override { return &m_yScaler; }

private:
    // Nothing to zoom vertically.
    class NoYScaler : public YScaler
    {
    public:
        void set(double) override { }
    };

    bool m_shouldSaveVisionOnScroll = true;
    NoYScaler m_yScaler;
};
