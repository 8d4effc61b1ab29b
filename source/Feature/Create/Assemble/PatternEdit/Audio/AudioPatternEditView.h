#pragma once

#include <QPointer>

#include <utility>

#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/UndoStack/AudioPatternEditCommands.h"

class AudioPatternEditGraphicsScene;
class AudioPatternEditLeftbar;
class AudioPatternEditState;
class CommonShadowWidget;
class PatternEditInvalidView;

// The audio editor's page: the timeline view of one audio pattern's waveform with the left
// bar, or a notice in place of the ruler and viewport when several patterns are selected or
// the audio is loading or failed. It keeps the user's horizontal zoom (the state's vision)
// across pattern changes and turns rubber bands and ruler clicks into undoable time
// selections. GUI thread only.
class AudioPatternEditView : public TimelineView
{
    Q_OBJECT

public:
    explicit AudioPatternEditView(AudioPatternEditState *state, QWidget *parent = nullptr);
    ~AudioPatternEditView() override;

    TimelineState *state() const override;
    // Null once the state is gone.
    AudioPatternEditState *audioState() const;
    // Null once destroyed.
    AudioPatternEditGraphicsScene *scene() const { return m_scene; }
    AudioPatternEditLeftbar *leftbar() const { return m_leftbar; }
    CommonShadowWidget *shadow() const { return m_shadow; }
    PatternEditInvalidView *notice() const { return m_notice; }

    // Restores the stored zoom and frames a range or centres a point (scene ticks); single
    // mode only.
    void loadVision(bool hasRange, double begin, double end);
    // Frames the target pattern's clip; single mode only.
    void useDefaultVision();
    // Stores the current zoom as the state's vision; single mode only.
    void saveVision();

    bool shouldSaveVisionOnScroll() const { return m_shouldSaveVisionOnScroll; }
    void setShouldSaveVisionOnScroll(bool value) { m_shouldSaveVisionOnScroll = value; }

    // Scene ticks at the viewport's left and right edges in single mode; (0, 0) otherwise.
    std::pair<double, double> getVisionHorRange() const;

    // No vertical zoom.
    YScaler *scalerY() override { return nullptr; }

    void updateActionFocus();

    void rubberBandSelectBeginCallback(
        const QPointF &pressScenePos, const QPointF &currentScenePos) override;
    void rubberBandSelectingCallback(
        const QRectF &bandSceneRect, const QPointF &cursorScenePos) override;
    // The selection shows as the scene's range while dragging.
    void drawRubberBandRect(QPainter *painter, const QRectF &rect) override;
    void rubberBandSelectEndCallback(const QRectF &bandSceneRect, const QPointF &releaseScenePos,
        const QSet<QGraphicsItem *> &initialSelection, QGraphicsItem *lastToggledItem) override;

public slots:
    void syncScroll() override;
    // Waveform or notice, by the selection and the target pattern's load state.
    void updateViewportVisibility();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSelectedPatternsChanged();
    void onRulerClickSeek(double tick, bool seek);
    bool isSingleMode() const;

    // The module that owns the state may go before the page stack that owns this view.
    QPointer<AudioPatternEditState> m_audioState;
    AudioPatternEditGraphicsScene *m_scene = nullptr;
    AudioPatternEditLeftbar *m_leftbar = nullptr;
    CommonShadowWidget *m_shadow = nullptr;
    PatternEditInvalidView *m_notice = nullptr;
    AudioPatternEditSelectionSnapshot m_rubberBandStartSnapshot;
    int m_rubberBandAnchor = -1;
    bool m_shouldSaveVisionOnScroll = true;
    // The press that started the current gesture is one the scene records at release.
    bool m_sceneRecordsGesture = false;
};
