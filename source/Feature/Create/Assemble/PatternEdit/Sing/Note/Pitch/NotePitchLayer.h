#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorOperations.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoTool.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/Smooth/NotePitchSmoothTool.h"

class QGraphicsSceneMouseEvent;
class QKeyEvent;
class QPainter;
class SingPatternEditState;

// The layer the pitch tools draw on, painted by the piano-roll scene over its note items:
// the sung pitch curve of the shown pattern. The pitch tools' editing is not here yet, so
// the event entry points leave every event unaccepted. GUI thread only.
class NotePitchLayer : public QObject
{
    Q_OBJECT

public:
    NotePitchLayer(SingPatternEditState *state, QObject *parent = nullptr);

    NotePitchAnchorTool *anchorTool() { return &m_anchorTool; }
    NotePitchSmoothTool *smoothTool() { return &m_smoothTool; }
    NotePitchVibratoTool *vibratoTool() { return &m_vibratoTool; }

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
    double m_opacity = 1.0;
    NotePitchVibratoTool m_vibratoTool;
    NotePitchAnchorTool m_anchorTool;
    NotePitchSmoothTool m_smoothTool;
    NotePitchAnchorDeleteRangeOperation m_anchorRangeEraser;
};
