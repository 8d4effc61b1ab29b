#pragma once

#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/TempoManager.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerGlobalState.h"

class QMouseEvent;
class QPaintEvent;
class QWheelEvent;
class RIRTimelineScaleXAxisCalculator;
class RIRUndoStack;
class TimelineRulerWidget;
class TimelineState;

// The tempo marker lane of a ruler, below the loop lane: one flag-shaped bpm label per
// marker of the shown tempo map. Selects markers (click, Shift range, Control toggle),
// drags them through the shared drag preview, edits a bpm on double click and offers the
// ramp, delete and add entries in context menus. Every change is one undo step of tempo
// commands. Indices name markers of the shown map, which is the project's map except
// during a drag. GUI thread only.
class TimelineRulerTempoWidget : public QWidget
{
    Q_OBJECT

public:
    enum DragMode { Idle = 0, Pressed = 1, Dragging = 2 };

    TimelineRulerTempoWidget(TimelineState *state, TimelineRulerWidget *parent);
    ~TimelineRulerTempoWidget() override;

    static TimelineRulerPrivate::TimelineRulerGlobalState *gState();
    TimelineState *state() const { return m_state; }
    RIRTimelineScaleXAxisCalculator *scaleCalcX() const;
    TimelineRulerWidget *parentWidget() const;
    TempoManager *tempoMgrTgt() const;
    bool isTempoSelected(int index) const;
    bool isTempoSelected(const std::shared_ptr<const TempoManager::Tempo> &tempo) const;
    QString getTempoStr(int index) const;

    // The label's rectangle, at the origin when local, else where the lane draws it.
    QRectF getTempoLabelRect(int index, bool local) const;
    QPolygonF getTempoLabelPolygon(int index, bool local) const;
    void mapLabelRectToWidget(QRectF &rect, int index) const;
    // The marker whose label is under a lane position, or -1.
    int getTempoIndexForMousePos(const QPointF &pos) const;

    void setTempoDragPreviewOffset(int offset);
    void commitTempoDragPreview();
    void discardTempoDragPreview();

    // The context menus, unshown and without parent (they delete themselves once closed
    // after a popup). The label menu acts on the current selection; the add menu is null
    // when the caret is before tick 0 or a marker lies exactly on it.
    CommonMenu *createLabelMenu();
    CommonMenu *createAddMenu();

    int dragMode() const { return m_dragMode; }
    int hoverArea() const { return m_hoverArea; }
    int pressedIndex() const { return m_pressedIndex; }
    FloatLineEdit *bpmEditor() const { return m_bpmEditor; }
    // The context menu last popped up, while it lives.
    CommonMenu *poppedMenu() const { return m_poppedMenu; }

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void hoverUpdate(const QPointF &pos);
    void onHorizontalScroll();
    void dragTo(double sceneTick, const QPointF &pos);
    void popupMenu(CommonMenu *menu);
    void openBpmEditor(int index);
    void applyBpmEdit(const std::weak_ptr<TempoManager::Tempo> &marker, const QString &text);
    // Pushes the start command, the changes and the end command: one undo step.
    static void pushTempoEdit(const std::function<void(RIRUndoStack *)> &changes);
    // Lane x of a global tick.
    double xForGlobalTick(double tick) const;
    double globalTickForX(double x) const;
    TempoManager *projectTempoMgr() const;

    TimelineState *m_state;
    int m_dragMode = Idle;
    int m_hoverArea = 0;
    int m_pressedIndex = -1;
    double m_pressTick = -1;
    QPointF m_pressPoint;
    QPointer<FloatLineEdit> m_bpmEditor;
    QPointer<CommonMenu> m_poppedMenu;
    // This drag opened the user tempo edit and still has to close it.
    bool m_dragEditOpen = false;
    // The release that ends a double click which opened the bpm editor is the lane's too.
    bool m_releaseEndsEditorDoubleClick = false;
};
