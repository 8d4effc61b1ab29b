#pragma once

#include <QWidget>

// Base of the kit's painted buttons: tracks pressed and hover state and turns mouse
// events into signals. Paints nothing and requests no repaint; subclasses react to the
// signals. GUI thread only.
class Button : public QWidget
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);

    bool isPressed() const { return m_pressed; }
    bool isHover() const { return m_hover; }

signals:
    void mousePress();
    void mouseRelease();
    void mouseEnter();
    void mouseExit();
    // On a release with the pointer inside the button.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_pressed = false;
    bool m_hover = false;
};
