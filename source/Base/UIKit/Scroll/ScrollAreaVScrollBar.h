#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class QScrollBar;
class QTimer;

// A self-drawn, slim vertical overlay bar with its own range. It never scrolls anything and
// never changes its own value in answer to the user: drags, paging presses and the wheel
// only emit valueChanged with the wanted value, and the owner feeds the real value back
// through syncValue or syncFromQScrollBar. GUI thread only.
class ScrollAreaVScrollBar : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollAreaVScrollBar(QWidget *parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int pageStep() const { return m_pageStep; }
    int singleStep() const { return m_singleStep; }
    int value() const { return m_value; }

    // Store only; the owner syncs the value afterwards.
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setPageStep(int pageStep);
    void setSingleStep(int singleStep);

    // Only asks for the value (emits valueChanged); the owner feeds it back.
    void setValue(int value);
    // Takes the real value, clamped to 0..maximum; ignored while the handle is dragged.
    void syncValue(int value);
    // Copies range and steps of bar, then syncs its value. Nothing for null.
    void syncFromQScrollBar(QScrollBar *bar);

    double documentLength() const;
    double scrollingRange() const;
    bool needSlider() const;

    // Shown from the next repaint.
    void setScrollBarColor(const QColor &borderColor, const QColor &fillColor);

    // The handle in widget coordinates.
    QRectF sliderRect() const { return m_sliderRect; }

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum PressMode { PressNone = 0, PressDrag = 1, PressPageDown = 2, PressPageUp = 3 };
    enum EdgeState { EdgeFree = 0, EdgeTop = 1, EdgeBottom = 2 };

    void updateSliderRect();
    void repeatStep();
    int valueAtSliderTop() const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_pageStep = 20;
    int m_singleStep = 10;
    int m_value = 0;
    QRectF m_sliderRect;
    int m_pressMode = PressNone;
    QPointF m_lastGlobalPos;
    QPointF m_grabOffset;
    int m_edgeState = EdgeFree;
    QTimer *m_delayTimer = nullptr;
    QTimer *m_repeatTimer = nullptr;
    QColor m_borderColor {0x41, 0x42, 0x45};
    QColor m_fillColor {0x12, 0x13, 0x16};
};
