#pragma once

#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSet>

#include <functional>

#include "Base/Core/Animation/Animation.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsView.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/AxisZoom.h"
#include "Feature/Create/Assemble/Common/Timeline/Gear.h"

class QFrame;
class QGraphicsItem;
class QMouseEvent;
class QNativeGestureEvent;
class QPainter;
class QResizeEvent;
class QWheelEvent;
class RIRScaleAxisCalculator;
class RubberBandLayer;
class TimelineGraphicsScene;
class TimelineRulerWidget;
class TimelineState;

// The view base of every time editor: the musical X axis, the ruler above the viewport,
// conversions between viewport x, scene ticks and seconds, animated zoom and paging, and the
// rubber-band protocol. All ticks are scene ticks and all x viewport x unless said otherwise.
// GUI thread only.
class TimelineView : public RIRGraphicsView
{
    Q_OBJECT

public:
    using CalcFactory = std::function<RIRTimelineScaleXAxisCalculator *(QObject *, double, double,
        const std::function<int()> &, const std::function<double()> &,
        const std::function<double()> &)>;
    using RulerFactory = std::function<TimelineRulerWidget *(TimelineState *, TimelineView *)>;

    // Animated horizontal zoom that keeps one tick at one viewport x on every frame.
    // Horizontal zoom around a tick at a viewport x.
    class XScaler : public AxisZoom
    {
    public:
        explicit XScaler(TimelineView *view);
    };

    // Vertical zoom, supplied by the subclass.
    class YScaler
    {
    public:
        virtual ~YScaler() = default;
        virtual void set(double factor) = 0;
    };

    // Animated horizontal paging: moves one tick to a viewport x.
    class PageAnimator
    {
    public:
        explicit PageAnimator(TimelineView *view);

        void page(double tick, double x, double seconds);
        bool pagging() const;

    private:
        TimelineView *m_view;
        double m_tick = 0;
        double m_endTime = -1;
        Animation<double> m_animation;
    };

    // Remembers an item without dangling when it is a QObject that gets destroyed.
    class GuardedItemPtr
    {
    public:
        GuardedItemPtr(QGraphicsItem *item = nullptr);

        QGraphicsItem *item() const { return m_item; }
        bool isGuarded() const { return m_guarded; }
        // False only for a guarded item whose object is gone.
        bool isAlive() const { return !m_guarded || !m_guard.isNull(); }

        bool operator==(const GuardedItemPtr &other) const { return m_item == other.m_item; }
        bool operator!=(const GuardedItemPtr &other) const { return m_item != other.m_item; }
        friend size_t qHash(const GuardedItemPtr &p, size_t seed = 0) noexcept
        {
            return ::qHash(reinterpret_cast<quintptr>(p.m_item), seed);
        }

        static QSet<QGraphicsItem *> fromGuardedItems(const QSet<GuardedItemPtr> &items);

    private:
        QGraphicsItem *m_item = nullptr;
        bool m_guarded = false;
        QPointer<QObject> m_guard;
    };

    TimelineView(const std::function<int()> &gridProvider,
        const std::function<double()> &maxFactorProvider, const CalcFactory &calcFactory,
        const RulerFactory &rulerFactory, TimelineState *state, QWidget *parent = nullptr);
    TimelineView(const std::function<int()> &gridProvider,
        const std::function<double()> &maxFactorProvider, TimelineState *state,
        QWidget *parent = nullptr);
    ~TimelineView() override;

    // Access.
    TimelineRulerWidget *tlWidget() const { return m_tlWidget; }
    TimelineGraphicsScene *scene() const;
    RIRTimelineScaleXAxisCalculator *scaleCalcX() const { return m_scaleCalcX; }
    RIRScaleAxisCalculator *scaleCalcY() const { return m_scaleCalcY; }
    void setScaleCalcY(RIRScaleAxisCalculator *calc) { m_scaleCalcY = calc; }
    XScaler *xScaler() const { return m_xScaler; }
    const PageAnimator &pageAnimator() const { return m_pageAnimator; }

    // Conversions (viewport x <-> scene ticks and scene-local seconds).
    double getPaintXForTick(double tick) const;
    double getTickForPaintX(double x) const;
    double getPaintXForTime(double sec) const;
    double getTimeForPaintX(double x) const;
    int getCelledTickForPaintX(double x, CellMode mode) const;
    int getCellConsideredTickForPaintX(double x, CellMode mode) const;
    double getTickForViewBegin() const;
    double getTickForViewEnd() const;
    double getTimeForViewBegin() const;
    double getTimeForViewEnd() const;
    double visionViewTime() const;
    bool isCaretInVision() const;
    bool viewVisible() const;

    // Scrolling.
    void centerOnTick(double tick);
    void animatedPage(double tick, double x, double seconds);
    // Zooms and scrolls so that the scene ticks from beginTick to endTick fill the viewport
    // width; not saved as the user's vision. Only for the editors that keep a vision.
    void applyHorVision(double beginTick, double endTick);

    // Playback paging.
    void setEnablePlaybackPageSync(bool enable);
    void tempCancelAutoPage();

    // Layout.
    void tlSetContentMargin(int left);
    void relayoutTlWidget();

    // Rubber band.
    bool isRubberBanding() const;
    QRect rubberBandRect() const;
    QRectF rubberBandSceneRect() const;
    bool shouldProcessRubberBand() const { return m_shouldProcessRubberBand; }
    void setShouldProcessRubberBand(bool on) { m_shouldProcessRubberBand = on; }
    bool shouldProcessRubberBandItemSelect() const { return m_shouldProcessRubberBandItemSelect; }
    void setShouldProcessRubberBandItemSelect(bool on) { m_shouldProcessRubberBandItemSelect = on; }

    virtual bool nativeGestureEvent(QNativeGestureEvent *event);
    virtual TimelineState *state() const;
    virtual bool wheelScaleXHandler(double delta, const QPointF &pos);
    virtual bool wheelScaleYHandler(double delta, const QPointF &pos);
    virtual bool canRubberBandProvider(QMouseEvent *event) const;
    virtual void rubberBandSelectBeginCallback(const QPointF &pressScenePos,
        const QPointF &currentScenePos);
    virtual bool rubberBandItemSelectFilter(QGraphicsItem *item);
    virtual void rubberBandSelectingCallback(const QRectF &bandSceneRect,
        const QPointF &cursorScenePos);
    virtual void drawRubberBandRect(QPainter *painter, const QRectF &rect);
    virtual void rubberBandSelectNewTurnSelectedCallback(const QSet<QGraphicsItem *> &items);
    virtual void rubberBandSelectEndCallback(const QRectF &bandSceneRect,
        const QPointF &releaseScenePos, const QSet<QGraphicsItem *> &initialSelection,
        QGraphicsItem *lastToggledItem);
    virtual YScaler *scalerY() = 0;

public slots:
    void scrollCaretToHorCenter();
    // Called after every scroll; repaints the ruler.
    virtual void syncScroll();
    bool setScaleX(double newScale);
    bool setScaleY(double newScale);
    void alignTickToX(double tick, double x);
    void updateRubberBand();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void middleDraggingHappend(int dx, int dy) override;

private:
    // The smallest factor shows the whole scene across the viewport.
    double minScaleFactorProvider() const;
    void scaleBarZoomBegin(int anchor);
    void scaleBarZoomStep(double ratio);
    void followPlayback();
    void rebuildViewCursorForDpr();
    static QPointF roundedPosition(const QMouseEvent *event);
    // The last toggled item, or null once its object is gone.
    QGraphicsItem *lastToggledItem() const;
    void setLastToggledItem(QGraphicsItem *item);

    TimelineState *m_state;
    RIRTimelineScaleXAxisCalculator *m_scaleCalcX = nullptr;
    RIRScaleAxisCalculator *m_scaleCalcY = nullptr;
    TimelineRulerWidget *m_tlWidget = nullptr;
    QFrame *m_cornerWidget = nullptr;
    RubberBandLayer *m_rubberBandLayer = nullptr;
    double m_scaleBarStartFactor = 0;
    double m_scaleBarAnchorTick = 0;
    int m_scaleBarAnchorX = 0;
    bool m_pressed = false;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    double m_pressTick = 0;
    QPointF m_pressScenePos;
    bool m_shouldProcessRubberBand = true;
    bool m_rubberBandAllowed = false;
    bool m_shouldProcessRubberBandItemSelect = true;
    QSet<GuardedItemPtr> m_initialSelection;
    QGraphicsItem *m_lastToggledItem = nullptr;
    bool m_lastToggledItemGuarded = false;
    QPointer<QObject> m_lastToggledItemGuard;
    XScaler *m_xScaler = nullptr;
    Animation<double> *m_scaleBarAnimation = nullptr;
    PageAnimator m_pageAnimator;
};
