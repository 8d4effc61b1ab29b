#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>

#include "Base/UIKit/Dragger/FunctionDragger.h"
#include "Base/Utils/Range/RangeF.h"
#include "Component/Project/Pattern/Anchor.h"
#include "Component/Project/Pattern/AnchorIndex.h"

class AnchorChangeInfo;
class AnchorGroups;
class NotePitchAnchorTool;
class QUndoCommand;
class SingPattern;
class SingPatternEditState;

// One anchor gesture that changes the shown pattern's anchors at every mouse step and ends
// as one undo step. The change list holds the gesture's records, oldest first; a command made
// from it owns them and the list is emptied then. Records of a gesture that never ended die
// with the operation. The records belong to the pattern shown at enter: steps act only while
// the editor still shows it, and the step made at exit goes to it even when the editor has
// moved on. GUI thread only.
class NotePitchAnchorOperation : public QObject
{
public:
    using XConverter = std::function<double(double)>;
    using YConverter = std::function<double(double)>;
    using PointConverter = std::function<QPointF(QPointF)>;

    NotePitchAnchorOperation(SingPatternEditState *state, NotePitchAnchorTool *tool);
    ~NotePitchAnchorOperation() override;

    // Copies of the tool's converters: scene x to tick, scene y to pitch, scene point to
    // (tick, pitch) snapped as the tool snaps.
    XConverter mouseX2pos() const;
    YConverter mouseY2pitch() const;
    PointConverter mouse2pospitch() const;

    // Pushes the list as one step when it holds records; empties it in every case.
    void pushUndoStack();

    const QList<AnchorChangeInfo *> &changes() const { return m_changes; }
    // Between enter and exit.
    bool isActive() const { return m_active; }

protected:
    // Remembers the shown pattern as the owner of the gesture's records.
    void beginGesture();
    void endGesture();
    // The gesture pattern's anchors while the editor shows it; null otherwise.
    AnchorGroups *liveAnchors() const;
    // The pattern the records belong to; null when it is gone.
    std::shared_ptr<SingPattern> recordPattern() const;
    // Reverts the records of the previous step through a throwaway command (which marks
    // and repaints like every undo) and empties the list.
    void undoInPlace(QList<AnchorChangeInfo *> &records);
    // Drops records that no pattern can take back.
    static void discard(QList<AnchorChangeInfo *> &records);

    SingPatternEditState *m_state;
    NotePitchAnchorTool *m_tool;
    QList<AnchorChangeInfo *> m_changes;

private:
    std::weak_ptr<SingPattern> m_pattern;
    bool m_active = false;
    // The editor's tool at enter, which undo brings back.
    int m_gestureToolMode = 0;
    int m_gestureTool = 0;
};

// Moves the selected anchors with the pointer; every step starts again from the anchors as
// they were at the press, so the indexes stay valid.
class NotePitchAnchorDragOperation : public NotePitchAnchorOperation
{
public:
    NotePitchAnchorDragOperation(SingPatternEditState *state, NotePitchAnchorTool *tool);
    ~NotePitchAnchorDragOperation() override;

    // changes: the press's records (joins, selection, an insertion), taken over.
    void enter(QList<AnchorIndex> selected, AnchorIndex pressed, QPointF offset,
        QList<AnchorChangeInfo *> changes);
    void move(QPointF scenePos);
    // changes: the release's records, appended after the moves and taken over.
    void exit(const QList<AnchorChangeInfo *> &changes);

    const QList<AnchorIndex> &selected() const { return m_selected; }
    const Anchor &pressedAnchor() const { return m_pressedAnchor; }

private:
    void step(QPointF target);

    FunctionDragger<QPointF, QPointF> m_dragger;
    QList<AnchorIndex> m_selected;
    Anchor m_pressedAnchor;
    QList<AnchorChangeInfo *> m_moveChanges;
};

// The rubber band: selects the anchors inside the rectangle from the press to the pointer.
// Selection during the band is not recorded; the release records what the band holds.
class NotePitchAnchorSelectOperation : public NotePitchAnchorOperation
{
public:
    NotePitchAnchorSelectOperation(SingPatternEditState *state, NotePitchAnchorTool *tool);

    void enter(QPointF scenePos, QList<AnchorChangeInfo *> changes);
    void move(QPointF scenePos);
    void exit();
    // The band in scene coordinates: from the press to scenePos (the raw pointer, while the
    // selection takes the snapped pitch).
    QRectF rect(QPointF scenePos) const;

    const QList<AnchorIndex> &band() const { return m_band; }

private:
    void step(QPointF tickPitch);

    FunctionDragger<QPointF, QPointF> m_dragger;
    QList<AnchorIndex> m_band;
    double m_startPitch = 0.0;
    double m_startTick = 0.0;
};

// Right drag: deletes every anchor swept from the press on. What a step deleted stays
// deleted when the pointer comes back.
class NotePitchAnchorDeleteOperation : public NotePitchAnchorOperation
{
public:
    NotePitchAnchorDeleteOperation(SingPatternEditState *state, NotePitchAnchorTool *tool);

    void enter(double sceneX, QList<AnchorChangeInfo *> changes);
    void move(double sceneX);
    void exit();

private:
    void step(double tick);

    FunctionDragger<double, double> m_dragger;
    double m_startTick = 0.0;
};

// Deletes the anchors under a pen or eraser stroke; its records join the stroke's step.
// The swept range only grows, and each step derives the result from the anchors as they
// were before the stroke, so groups across a bound are cut there.
class NotePitchAnchorDeleteRangeOperation : public NotePitchAnchorOperation
{
public:
    NotePitchAnchorDeleteRangeOperation(SingPatternEditState *state, NotePitchAnchorTool *tool);

    void enter(double sceneX);
    void move(double sceneX);
    // Hands the records to parent as one anchor command; none when nothing was erased.
    // Without a parent they become a step of their own rather than being lost.
    void exitButNotPush(QUndoCommand *parent);

    // Pattern ticks, lower first.
    RangeF range() const { return m_range; }

private:
    void step(double tick);

    FunctionDragger<double, double> m_dragger;
    RangeF m_range;
    bool m_stepped = false;
};
