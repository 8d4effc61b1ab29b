#pragma once

#include <QPushButton>

class SingPatternEditState;

// The switch whether editing a note sounds its pitch; shows and sets the state's
// editingPianoHintEnabled. GUI thread only.
class PianoToolMuteControl : public QPushButton
{
    Q_OBJECT

public:
    explicit PianoToolMuteControl(SingPatternEditState *state, QWidget *parent = nullptr);

    QSize sizeHint() const override;

private:
    void syncFromState();

    SingPatternEditState *m_state;
};
