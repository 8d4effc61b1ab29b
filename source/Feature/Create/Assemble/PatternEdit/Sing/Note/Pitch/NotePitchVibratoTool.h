#pragma once

class QGraphicsSceneMouseEvent;
class QPainter;
class SingPatternEditState;

// The vibrato tool of the pitch layer. GUI thread only.
class NotePitchVibratoTool
{
public:
    explicit NotePitchVibratoTool(SingPatternEditState *state);
    ~NotePitchVibratoTool();

    int opState() const { return m_opState; }

    void drawBack(QPainter *painter);
    void drawFront(QPainter *painter);

    void mousePressEvent(QGraphicsSceneMouseEvent *event);
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event);

private:
    SingPatternEditState *m_state;
    int m_opState = 0;
};
