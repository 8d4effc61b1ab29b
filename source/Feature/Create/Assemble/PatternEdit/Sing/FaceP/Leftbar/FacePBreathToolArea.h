#pragma once

#include <QWidget>

class ColorButton;
class QFrame;
class SingPatternEditState;

// The breath tools left of the parameter view: one tall button that adds breaths before
// the notes that have room for one. GUI thread only.
class FacePBreathToolArea : public QWidget
{
    Q_OBJECT

public:
    explicit FacePBreathToolArea(QWidget *parent = nullptr);
    ~FacePBreathToolArea() override;

    ColorButton *button() const { return m_button; }

    // Adds a breath before every note of the state's current pattern that has none and has
    // room for one, as one undo step. Whether a step was pushed.
    static bool autoAddBreath(SingPatternEditState *state);

signals:
    void autoAddBreathAsked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QFrame *m_frame = nullptr;
    ColorButton *m_button = nullptr;
};
