#pragma once

#include <QLabel>
#include <QPointF>

// One transparent grab zone along an edge or corner of a frameless window: while pressed
// with the left button it reports each mouse movement in whole pixels. GUI thread only.
class CommonBorder : public QLabel
{
    Q_OBJECT

public:
    enum ScaleCursor { Horizontal = 0, Vertical = 1, BDiagonal = 2, FDiagonal = 3 };
    Q_ENUM(ScaleCursor)

    explicit CommonBorder(QWidget *parent = nullptr);

    // Sets the resize cursor of that kind; any other value (cast in) gives the arrow.
    void setScaleCursor(ScaleCursor scaleCursor);

    bool isPressed() const { return m_pressed; }

Q_SIGNALS:
    // The movement since the last report, in whole pixels.
    void moveEventSignal(QPoint point);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
    QPointF m_lastGlobalPos;
};
