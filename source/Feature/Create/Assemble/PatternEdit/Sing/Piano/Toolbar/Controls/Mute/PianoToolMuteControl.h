#pragma once

#include <QAbstractButton>

class SingPatternEditState;

// The switch whether editing a note sounds its pitch; mirrors and sets the state's
// editingPianoHintEnabled. Painted by hand. GUI thread only.
class PianoToolMuteControl : public QAbstractButton
{
    Q_OBJECT

public:
    // state must not be null.
    explicit PianoToolMuteControl(SingPatternEditState *state, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SingPatternEditState *m_state = nullptr;
    bool m_hovered = false;
};
