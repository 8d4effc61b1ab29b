#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchModifierKeys.h"
#include "Component/Project/Pattern/AnchorGroups.h"
#include "Component/Project/Pattern/AnchorIndex.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorOperations.h"

class AnchorChangeInfo;
class QGraphicsSceneMouseEvent;
class QKeyEvent;
class QPainter;
class SingPattern;
class SingPatternEditState;
class SingPatternEditView;

// One laid-out anchor dot, in scene pixels.
struct NPAnchorItem
{
    AnchorIndex index;
    double x = 0.0;
    double y = 0.0;
    float radius = 6.0f;
    bool hovered = false;
};

// What the pointer is over.
class NPAnchorRaycastTarget
{
public:
    virtual ~NPAnchorRaycastTarget() = default;
    virtual int type() const = 0;
};

class NPAnchorRaycastTargetNone : public NPAnchorRaycastTarget
{
public:
    int type() const override { return 0; }
};

class NPAnchorRaycastTargetAnchor : public NPAnchorRaycastTarget
{
public:
    explicit NPAnchorRaycastTargetAnchor(NPAnchorItem *item)
        : item(item)
    { }
    int type() const override { return 1; }

    // Pool entry, owned by the tool.
    NPAnchorItem *item = nullptr;
};

// The anchor tool of the pitch layer: shows, selects, inserts, moves and deletes the pitch
// anchors of the shown pattern; every gesture becomes one undo step. Anchor coordinates are
// pattern ticks and semitones. GUI thread only.
class NotePitchAnchorTool : public QObject
{
    Q_OBJECT

public:
    using XConverter = std::function<double(double)>;
    using YConverter = std::function<double(double)>;
    using PointConverter = std::function<QPointF(QPointF)>;

    explicit NotePitchAnchorTool(SingPatternEditState *state);
    ~NotePitchAnchorTool() override;

    // 0 idle, 1 rubber band, 2 dragging, 3 deleting by right drag.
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

    // Scene x to tick, scene y to pitch, scene point to (tick, pitch) with the pitch snapped
    // to the curve while Control is not held. The operations keep copies.
    const XConverter &mouseX2pos() const { return m_mouseX2pos; }
    const YConverter &mouseY2pitch() const { return m_mouseY2pitch; }
    const PointConverter &mouse2pospitch() const { return m_mouse2pospitch; }

    bool snapPitch() const { return !m_keys.control; }
    // Voicing mode a new anchor gets: Alt with Shift 1 (voiced), Alt alone 2, else 0.
    int vuvmode() const;

    // The pattern the running gesture started on (its records belong there); the shown
    // pattern while idle.
    std::shared_ptr<SingPattern> gesturePattern() const;

    void selectAllAnchors();
    void deleteAllSelectedAnchors();
    static void deleteAllSelectedAnchorsInState(SingPatternEditState *state);
    void deselectAllAnchors(QList<AnchorChangeInfo *> *changes);
    void selectBetween(AnchorIndex a, AnchorIndex b, QList<AnchorChangeInfo *> *changes);

    void enterDrag(QList<AnchorIndex> selected, AnchorIndex pressed, QPointF offset,
        QList<AnchorChangeInfo *> changes);
    void enterSelect(QPointF scenePos, QList<AnchorChangeInfo *> changes);
    void enterDelete(double sceneX, QList<AnchorChangeInfo *> changes);
    void exitDrag();
    void exitSelect();
    void exitDelete();

    void updateLastSelectIndex(AnchorIndex index) { m_lastSelectIndex = index; }
    AnchorIndex lastSelectIndex() const { return m_lastSelectIndex; }
    // Repaints the view.
    void update();
    // Pushes one step, also for an empty list.
    void pushUndoStack(const QList<AnchorChangeInfo *> &changes);

    void updateRaycastTarget(QPointF scenePos);
    void updateAnchorItems();

    const NPAnchorRaycastTarget *raycastTarget() const { return m_target; }
    // The laid-out anchors of the last layout.
    QList<const NPAnchorItem *> anchorItems() const;
    QPointF previewPoint() const { return m_previewPoint; }
    float previewRadius() const { return m_previewRadius; }

public slots:
    void onPatternChange();
    void onToolChange();

private:
    bool anchorToolActive() const;
    // The hovered anchor's index when it still names an anchor, else invalid.
    AnchorIndex hoveredIndex() const;
    // Ends a running gesture as its release would.
    void finishGesture();
    void setTarget(NPAnchorRaycastTarget *target);
    void connectView();
    void clearPreview();
    void buildPreview();

    QColor m_idleColor {255, 255, 255, 255};
    QColor m_idleFaintColor {255, 255, 255, 76};
    QColor m_hoverRingColor {255, 255, 255, 255};
    QColor m_hoverDotColor {255, 255, 255, 255};
    QColor m_selectedRingColor {0x90, 0x87, 0xF6, 255};
    QColor m_selectedDotColor {0x90, 0x87, 0xF6, 255};
    QColor m_previewColor {0x90, 0x87, 0xF6, 255};

    SingPatternEditState *m_state;
    int m_opState = 0;
    NotePitchModifierKeys m_keys;
    bool m_moved = false;
    AnchorIndex m_dragIndex;
    AnchorIndex m_lastSelectIndex;
    QPointF m_mousePos {0, 0};
    NPAnchorRaycastTarget *m_target;
    QList<NPAnchorItem *> m_items;
    int m_itemsUsed = 0;
    AnchorGroups m_preAnchorGroups;
    QPointF m_previewPoint {0, 0};
    float m_previewRadius = 0.0f;
    XConverter m_mouseX2pos;
    YConverter m_mouseY2pitch;
    PointConverter m_mouse2pospitch;
    std::shared_ptr<SingPattern> m_gesturePattern;
    QPointer<SingPatternEditView> m_connectedView;

    NotePitchAnchorDragOperation m_dragOperation;
    NotePitchAnchorSelectOperation m_selectOperation;
    NotePitchAnchorDeleteOperation m_deleteOperation;
};
