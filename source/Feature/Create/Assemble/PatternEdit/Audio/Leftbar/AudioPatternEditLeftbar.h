#pragma once

#include <QWidget>

class AudioEditGainSlider;
class AudioPatternEditActionWidget;
class AudioPatternEditState;
class QFrame;
class QVBoxLayout;

// The fixed column left of the audio editor's waveform: the gain slider, a separator and the
// action widget. GUI thread only.
class AudioPatternEditLeftbar : public QWidget
{
    Q_OBJECT

public:
    AudioPatternEditLeftbar(AudioPatternEditState *state, QWidget *parent = nullptr);
    ~AudioPatternEditLeftbar() override;

    AudioPatternEditState *state() const { return m_state; }
    AudioEditGainSlider *gainSlider() const { return m_gainSlider; }
    AudioPatternEditActionWidget *actionWidget() const { return m_actionWidget; }

    // 180 px wide, as tall as the layout needs at that width.
    QSize sizeHint() const override;

public slots:
    // Shown in single mode once the target's audio has loaded; hidden otherwise.
    void updateActionWidgetVisibility();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Form;
    Form *m_ui;
    AudioPatternEditState *m_state;
    AudioEditGainSlider *m_gainSlider = nullptr;
    AudioPatternEditActionWidget *m_actionWidget = nullptr;
};
