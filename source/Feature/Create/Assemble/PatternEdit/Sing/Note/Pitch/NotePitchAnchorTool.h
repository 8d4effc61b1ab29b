#pragma once

#include <QList>
#include <QObject>

#include "Component/Project/Pattern/AnchorGroups.h"

class QGraphicsSceneMouseEvent;
class QKeyEvent;
class QPainter;
class SingPatternEditState;

// The anchor tool of the pitch layer. GUI thread only.
class NotePitchAnchorTool : public QObject
{
    Q_OBJECT

public:
    explicit NotePitchAnchorTool(SingPatternEditState *state);
    ~NotePitchAnchorTool() override;

    int opState() const { return m_opState; }

    void drawBack(QPainter *painter);
    void drawFront(QPainter *painter);

    QList<float> getPreviewPitch(const QList<float> &times) const;
    QList<bool> getPreviewVUV(const QList<float> &times) const;
    const AnchorGroups &preAnchorGroups() const { return m_preAnchorGroups; }

    void mousePressEvent(QGraphicsSceneMouseEvent *event);
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event);
    void keyPressEvent(QKeyEvent *event);
    void keyReleaseEvent(QKeyEvent *event);

private:
    SingPatternEditState *m_state;
    int m_opState = 0;
    AnchorGroups m_preAnchorGroups;
};
