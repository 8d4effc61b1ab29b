#pragma once

#include <QWidget>

class AudioPatternEditState;
class VerticalScrollBar;

// The audio editor's AI tools for the edited pattern: dry-vocal conversion and tempo
// analysis, with the switches that control how an analysis is shown. GUI thread only.
class AudioPatternEditActionWidget : public QWidget
{
    Q_OBJECT

public:
    AudioPatternEditActionWidget(AudioPatternEditState *state, QWidget *parent = nullptr);
    ~AudioPatternEditActionWidget() override;

    AudioPatternEditState *state() const { return m_state; }

    // Conversion is offered for clips of 2 to 240 s.
    void updateVtButtonEnabled();
    // The tempo page (analysed or not) and its button's text and enabled state.
    void updateTempoDetectUI();

    // Whether a click on "analyse again" is ignored right now (for 2 s after one).
    bool isReanalyseLocked() const { return m_reanalyseLocked; }

private:
    void onAnalyseClicked();
    void onReanalyseClicked();

    struct Form;
    Form *m_ui;
    AudioPatternEditState *m_state;
    VerticalScrollBar *m_scrollBar = nullptr;
    bool m_reanalyseLocked = false;
};
