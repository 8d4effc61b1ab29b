#pragma once

#include <QCursor>
#include <QGraphicsView>
#include <QPoint>
#include <QPointF>
#include <QTimer>

#include "Base/Core/Scroll/AnimationScroller.h"
#include "Base/Core/Scroll/IWheelEventWidget.h"

class RIRGraphicsViewScrollBar;

// The view base of the time editors. Qt's scroll bars stay the model of the scroll
// position but are hidden; two overlay bars drawn over the viewport mirror them. Adds
// eased mouse-wheel scrolling, scrolling by a middle-button drag and auto-scroll while a
// left drag lingers near an edge. GUI thread only.
class RIRGraphicsView : public QGraphicsView, public IWheelEventWidget
{
    Q_OBJECT

public:
    // Edges that the auto-scroll moves toward.
    enum AutoScrollEdge {
        EdgeLeft = 1,
        EdgeRight = 2,
        EdgeTop = 4,
        EdgeBottom = 8,
    };

    explicit RIRGraphicsView(QGraphicsScene *scene, QWidget *parent = nullptr);
    explicit RIRGraphicsView(QWidget *parent = nullptr);
    ~RIRGraphicsView() override;

    Qt::ScrollBarPolicy horBarPolicy() const { return m_horBarPolicy; }
    Qt::ScrollBarPolicy verBarPolicy() const { return m_verBarPolicy; }
    void setHorBarPolicy(Qt::ScrollBarPolicy policy);
    void setVerBarPolicy(Qt::ScrollBarPolicy policy);

    RIRGraphicsViewScrollBar *horizontalOverlayBar() const { return m_horBar; }
    RIRGraphicsViewScrollBar *verticalOverlayBar() const { return m_verBar; }

    // Arms or disarms the edge auto-scroll for a drag at `position` (viewport coordinates);
    // only the edges of the axes asked for count.
    void scheduleAutoScroll(const QPoint &position, bool horizontal, bool vertical);
    void stopAutoScroll();
    // The edges the auto-scroll moves toward now (AutoScrollEdge flags).
    int autoScrollEdges() const { return m_autoScrollEdges; }
    bool isAutoScrolling() const { return m_autoScrollTimer.isActive(); }

    bool isDragging() const { return m_dragging; }
    bool isMiddleDragging() const { return m_middleDragging; }

    // Viewport to scene and back without rounding.
    QPointF mapToSceneF(QPointF point) const;
    QPointF mapFromSceneF(QPointF point) const;

    void baseWheelEvent(QWheelEvent *event) override;
    // The content moved by a middle drag by (dx, dy) pixels since the press.
    virtual void middleDraggingHappend(int dx, int dy);

public slots:
    // A resize event to the current size, so that size-dependent layout is recomputed.
    void fakeResize();
    void fullyRedraw();
    void visionUpdate();
    // Middle drags of a margin widget (piano keys, track headers) scroll vertically.
    void verticalMarginWidgetMiddleDragBeginHandler();
    void verticalMarginWidgetMiddleDragMoveHandler(int diff);
    void verticalMarginWidgetMiddleDragEndHandler();
    void syncScrollBarsWithInternal();
    void doAutoScroll();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Places the overlay bars over the viewport and shows those that are needed.
    void layoutOverlayBars();

private:
    void init();
    bool overlayBarVisible(const RIRGraphicsViewScrollBar *bar, Qt::ScrollBarPolicy policy) const;
    void resetAnimationTime();

    RIRGraphicsViewScrollBar *m_horBar = nullptr;
    RIRGraphicsViewScrollBar *m_verBar = nullptr;
    Qt::ScrollBarPolicy m_horBarPolicy = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy m_verBarPolicy = Qt::ScrollBarAsNeeded;
    AnimationScroller m_scroller;

    bool m_buttonDown = false;
    QPoint m_pressPosition;
    QPointF m_pressWindowPosition;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    int m_pressHorValue = 0;
    int m_pressVerValue = 0;

    bool m_dragging = false;
    bool m_middleDragging = false;
    QCursor m_cursorBeforeMiddleDrag;
    bool m_cursorWasSet = false;
    bool m_closedHandShown = false;
    int m_marginDragStartValue = 0;

    QTimer m_autoScrollTimer;
    int m_autoScrollEdges = 0;
};
