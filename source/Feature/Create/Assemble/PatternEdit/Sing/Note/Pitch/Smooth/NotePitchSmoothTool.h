#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

#include "Base/Utils/Range/Range.h"
#include "Component/Project/MetaRealParamInfo.h"

class QGraphicsSceneMouseEvent;
class QKeyEvent;
class QPainter;
class QUndoCommand;
class SingNote;
class SingPattern;
class SingPatternEditState;

// One part of a note the smooth tool offers: index k >= 1 is head consonant k, 0 the vowel
// body, -k tail consonant k.
struct NotePitchSmoothItem
{
    std::shared_ptr<SingNote> note;
    int index = 0;
    bool highlighted = false;
};

// What lies under the pointer.
class NPSmoothRaycastTarget
{
public:
    virtual ~NPSmoothRaycastTarget() = default;
    virtual int type() const = 0;
};

class NPSmoothRaycastTargetNone : public NPSmoothRaycastTarget
{
public:
    int type() const override { return 0; }
};

class NPSmoothRaycastTargetUnit : public NPSmoothRaycastTarget
{
public:
    explicit NPSmoothRaycastTargetUnit(NotePitchSmoothItem *item)
        : m_item(item)
    { }
    int type() const override { return 1; }
    // Not owned: an entry of the tool's pool.
    NotePitchSmoothItem *item() const { return m_item; }

private:
    NotePitchSmoothItem *m_item;
};

// The smooth tool of the pitch layer: a vertical drag on a part of a note scales the user
// pitch of that part (or, with a selection, of many parts) by 0..4, live, and lands as one
// undo step. Ranges are half-open pattern ticks. GUI thread only.
class NotePitchSmoothTool : public QObject
{
    Q_OBJECT

public:
    explicit NotePitchSmoothTool(SingPatternEditState *state);
    ~NotePitchSmoothTool() override;

    // 0 idle, 1 left button held over nothing, 2 scaling.
    int opState() const { return m_opState; }
    bool hoverOnNone() const;

    void drawBack(QPainter *painter);
    void drawFront(QPainter *painter);

    void mousePressEvent(QGraphicsSceneMouseEvent *event);
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    void keyPressEvent(QKeyEvent *event);
    void keyReleaseEvent(QKeyEvent *event);

    // Lays out the parts of the visible notes; frozen while a gesture runs.
    void updateItems();
    // The parts of the last layout.
    QList<const NotePitchSmoothItem *> items() const;
    QRect getRect(const NotePitchSmoothItem *item) const;
    // The ticks of one part, [start, end); empty when the note has no such part.
    Range getRange(const std::shared_ptr<SingNote> &note, int index) const;
    // What a drag from the hovered part changes: sorted, clipped to the pattern, touching and
    // overlapping ranges merged.
    QList<Range> getApplyRanges() const;
    void scale(float factor);
    void updateRaycastTarget(const QPointF &scenePos);

    void update();
    void updateMouse(const QPointF &scenePos);
    void onMouseMoveRelativeToView();
    // Ends an open drag as its release would: the step is pushed and the tool is idle.
    void finishGesture();

private:
    void setTarget(std::unique_ptr<NPSmoothRaycastTarget> target);
    NotePitchSmoothItem *nextPoolItem();
    // The part indices of a note in layout order.
    static QList<int> partIndices(const std::shared_ptr<SingNote> &note);
    // The horizontal selection in pattern ticks, when there is one.
    bool selectionRange(Range &range) const;
    void discardPreview();

    QColor m_hoverFill = QColor(0, 0, 0, 76);
    QPointer<SingPatternEditState> m_state;
    int m_opState = 0;
    QPointF m_mousePos;
    std::unique_ptr<NPSmoothRaycastTarget> m_target;
    QList<NotePitchSmoothItem *> m_items;
    int m_itemsUsed = 0;
    QList<Range> m_applyRanges;
    QUndoCommand *m_previewCommand = nullptr;
    // The pattern the running drag edits.
    std::shared_ptr<SingPattern> m_pattern;
    QList<MetaRealParamInfo> m_pitchBefore;
    QList<MetaRealParamInfo> m_vuvBefore;
    std::function<double(double)> m_xToTime;
    std::function<double(double)> m_xToTick;
    std::function<double(double)> m_yToSemitone;
    double m_referenceSemitone = 0.0;
    bool m_shift = false;
};
