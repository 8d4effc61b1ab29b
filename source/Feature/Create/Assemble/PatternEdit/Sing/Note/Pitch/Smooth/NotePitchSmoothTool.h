#pragma once

#include <QObject>

class QGraphicsSceneMouseEvent;
class QKeyEvent;
class QPainter;
class SingPatternEditState;

// The pitch smoothing tool of the pitch layer. GUI thread only.
class NotePitchSmoothTool : public QObject
{
    Q_OBJECT

public:
    explicit NotePitchSmoothTool(SingPatternEditState *state);
    ~NotePitchSmoothTool() override;

    int opState() const { return m_opState; }
    bool hoverOnNone() const { return m_hoverOnNone; }

    void drawBack(QPainter *painter);
    void drawFront(QPainter *painter);

    void mousePressEvent(QGraphicsSceneMouseEvent *event);
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    void keyPressEvent(QKeyEvent *event);
    void keyReleaseEvent(QKeyEvent *event);

private:
    SingPatternEditState *m_state;
    int m_opState = 0;
    bool m_hoverOnNone = true;
};
