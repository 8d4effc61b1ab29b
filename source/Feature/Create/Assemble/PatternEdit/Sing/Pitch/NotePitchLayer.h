#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

class QGraphicsSceneMouseEvent;
class QKeyEvent;
class QPainter;
class NotePitchSmoothTool;
class SingPatternEditState;

// The layer the pitch tools draw on, painted by the piano-roll scene over its note items:
// the sung pitch curve of the shown pattern. The pitch tools' editing is not here yet, so
// the event entry points leave every event unaccepted. GUI thread only.
class NotePitchLayer : public QObject
{
    Q_OBJECT

public:
    NotePitchLayer(SingPatternEditState *state, QObject *parent = nullptr);

    NotePitchSmoothTool *smoothTool() const { return m_smoothTool; }

    void mousePressEvent(QGraphicsSceneMouseEvent *event);
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event);
    void keyPressEvent(QKeyEvent *event);
    void keyReleaseEvent(QKeyEvent *event);

    double opacity() const { return m_opacity; }
    // Clamped to 0..1.
    void setOpacity(double opacity);
    // Draws the curve inside rect (scene coordinates); nothing at opacity 0.
    void paint(QPainter *painter, const QRectF &rect);

private:
    QPointer<SingPatternEditState> m_state;
    NotePitchSmoothTool *m_smoothTool;
    double m_opacity = 1.0;
};
