#pragma once

#include <QPointer>

#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

class AnimationValue;
class CommonShadowWidget;
class DummyTopLeftButton;
class MixerArea;
class MixerMasterWidget;
class QPushButton;
class RIRTrackScaleYAxisCalculator;
class TrackDaDCopyIndicatorOverlay;
class TrackGraphicsScene;
class TrackHeadArea;

// The arrangement: the ruler over the track rows, the header column at the left, the mixer
// between headers and rows while it is open (with the master strip above it), the scene in
// the viewport, edge shadows and the copy line of a header drag. It owns the rubber band
// (a time and row range, never items), the mixer toggle, the loading of a project and the
// arrangement's shortcuts. GUI thread only.
class TrackView : public TimelineView
{
    Q_OBJECT

public:
    explicit TrackView(TrackViewState *state, QWidget *parent = nullptr);
    ~TrackView() override;

    TrackViewState *state() const override { return m_trackState; }
    TrackGraphicsScene *scene() const { return m_trackScene; }
    TrackGraphicsScene *trackScene() const { return m_trackScene; }
    TrackHeadArea *thWidget() const { return m_thWidget; }
    MixerArea *mixer() const { return m_mixer; }
    MixerMasterWidget *masterWidget() const { return m_masterWidget; }
    DummyTopLeftButton *cornerButton() const { return m_cornerButton; }
    TrackDaDCopyIndicatorOverlay *copyIndicatorOverlay() const { return m_copyOverlay; }
    RIRTrackScaleYAxisCalculator *scaleCalcY() const { return m_scaleCalcY; }
    RIRTrackScaleYAxisCalculator *trackScaleCalcY() const { return m_scaleCalcY; }
    YScaler *scalerY() override;
    // 0 (closed) to 1 (open), animated; 0 while no mixer button is bound.
    double mixerRunFlag() const;
    // Whether the mixer is opening or closing.
    bool isMixerAnimating() const;

    // The row under a view y; the row's top as a view y.
    int getTrackIndexForPaintY(double y) const;
    double getPaintYForTrackIndex(int index) const;
    // Scrolls down just enough to show the whole row; never up. -1 does nothing.
    void focusTrack(int index);
    // Binds the toggle that opens and closes the mixer; it lives outside the view. The
    // button must exist.
    void initExternalMixerButton(QPointer<QPushButton> button);
    QPushButton *mixerButton() const;
    void relayoutThWidget();
    // The current pattern while a band is drawn: the item under the cursor when it overlaps
    // the selection, else the overlapping item whose nearest corner is closest to it.
    void setCurrPatternWhileRubberband(const QPointF &cursorScenePos, const QRectF &bandSceneRect);

    // Band anchors; -1 outside a band.
    int rubberBandAnchorTick() const { return m_rubberBandAnchorTick; }
    int rubberBandAnchorTrack() const { return m_rubberBandAnchorTrack; }

    bool canRubberBandProvider(QMouseEvent *event) const override;
    void rubberBandSelectBeginCallback(
        const QPointF &pressScenePos, const QPointF &currentScenePos) override;
    bool rubberBandItemSelectFilter(QGraphicsItem *item) override;
    void rubberBandSelectingCallback(
        const QRectF &bandSceneRect, const QPointF &cursorScenePos) override;
    void drawRubberBandRect(QPainter *painter, const QRectF &rect) override;
    void rubberBandSelectEndCallback(const QRectF &bandSceneRect, const QPointF &releaseScenePos,
        const QSet<QGraphicsItem *> &initialSelection, QGraphicsItem *lastToggledItem) override;

signals:
    void mixerRunFlagChanged();

public slots:
    // Rebuilds headers, strips and items from the live project: every track is announced
    // once as added, then the caret goes to the start of track 0.
    void loadProject();
    void syncScroll() override;
    void syncShadowGeometry();
    void syncLeftMargin();
    // The first item overlapping the selection becomes current; none leaves it as it is.
    void assignCurrentPatternAfterLoad();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class RowScaler : public YScaler
    {
    public:
        explicit RowScaler(TrackView *view)
            : m_view(view)
        { }
        void set(double factor) override;

    private:
        TrackView *m_view;
    };

    void connectState();
    void addShortcuts();
    void onMixerButtonClicked();
    void animateMixer(bool open);
    void relayoutMixer();
    void selectLoop();
    void onRulerClickSeek(double tick, bool seekPlayback);
    // Tick of a scene x snapped by rounding and clamped to the project; row of a scene y
    // clamped to the tracks.
    int bandTickFor(double sceneX) const;
    int bandTrackFor(double sceneY) const;

    TrackViewState *m_trackState;
    TrackHeadArea *m_thWidget = nullptr;
    TrackGraphicsScene *m_trackScene = nullptr;
    MixerArea *m_mixer = nullptr;
    MixerMasterWidget *m_masterWidget = nullptr;
    CommonShadowWidget *m_leftShadow = nullptr;
    CommonShadowWidget *m_bottomShadow = nullptr;
    DummyTopLeftButton *m_cornerButton = nullptr;
    RIRTrackScaleYAxisCalculator *m_scaleCalcY = nullptr;
    RowScaler m_scalerY;
    AnimationValue *m_mixerRunFlag = nullptr;
    int m_rubberBandAnchorTick = -1;
    int m_rubberBandAnchorTrack = -1;
    TrackDaDCopyIndicatorOverlay *m_copyOverlay = nullptr;
    QPointer<QPushButton> m_mixerButton;
    bool m_mixerAnimating = false;
    bool m_backtabReady = true;
};
