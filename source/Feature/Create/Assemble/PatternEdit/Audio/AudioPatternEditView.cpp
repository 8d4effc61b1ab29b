/*
 * Keeps a scrolling audio page in step with the state object it watches and writes zoom and time
 * selections back to it. A selection change picks waveform or notice, rebuilds the scene and then
 * restores the zoom, in that order. Scrolling stores the zoom through saveVision, and
 * m_shouldSaveVisionOnScroll holds that off while code here moves the view itself. A rubber band
 * runs begin, selecting, end: the first call leaves an anchor and a selection snapshot that the
 * other two use, and the last pushes at most one undo step.
 */
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/Shadow/CommonShadowWidget.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioPatternEditLeftbar.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Settings/SettingsHelper.h"

namespace {

// At 30720 one tick is 1024 px wide: enough to tell single samples apart.
constexpr double kMaxScaleFactor = 30720.0;
// A band shorter than this many ticks snaps to nothing or to its least width.
constexpr int kBandLeastTicks = 15;
// Cut-off between a caret and the least width, for drags to the right only: 6 ticks give 0, 7 give
// 15.
constexpr int kBandSnapHalf = 7;

// The tolerance is relative to the smaller magnitude. 960 and 960 + 1e-10 count as equal (100 <=
// 960), while 0 equals nothing but an exact 0, so a caret request at tick 0 must pass the same
// value twice.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// Runs at each call of the view's cell callback, so a changed project setting is picked up.
// Without a project the answer is 4.
int projectPianoCells()
{
    const Project *project = Project::instance();
    return project ? project->pianoCells() : 4;
}

} // namespace

AudioPatternEditView::AudioPatternEditView(AudioPatternEditState *state, QWidget *parent)
    : TimelineView(
        [] { return projectPianoCells(); }, [] { return kMaxScaleFactor; }, state, parent)
    , m_audioState(state)
{
    // updateActionFocus does nothing unless this view has focus, so the view must be able to take
    // it by click as well as by Tab.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    // A click on the ruler gives the audio editor the editing actions.
    tlWidget()->setBaseFocus(ActionFocus::Audio);
    if (ActionFocus *focus = ActionFocus::instance())
        connect(focus, &ActionFocus::focusChanged, this, &AudioPatternEditView::visionUpdate);

    m_scene = new AudioPatternEditGraphicsScene(scaleCalcX(), state, this);
    setScene(m_scene);
    // By the time destroyed is emitted only the QObject part of the scene is left, so the handler
    // compares the pointer and touches nothing else. The null it stores is what the other methods
    // test before using the scene.
    connect(m_scene, &QObject::destroyed, this, [this](QObject *object) {
        if (object == m_scene)
            m_scene = nullptr;
    });

    m_leftbar = new AudioPatternEditLeftbar(state, this);
    // The ruler and the viewport start right of the left bar.
    tlSetContentMargin(m_leftbar->sizeHint().width());

    m_shadow = new CommonShadowWidget(this);
    m_shadow->setDirections(CommonShadowWidget::Left);
    // The shadow lies over the whole viewport (see resizeEvent), so without this it would take the
    // presses meant for the waveform.
    m_shadow->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_notice = new PatternEditInvalidView(QString(), this);

    fakeResize();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());

    connect(tlWidget(), &TimelineRulerWidget::clickSeekAsked, this,
        [this](double, double tick, bool seek) { onRulerClickSeek(tick, seek); });

    if (state) {
        // Turns page sync on when playback starts in an active editor whose visible time exceeds
        // the page duration. In a closer zoom it leaves the setting as it was; it does not turn it
        // off.
        connect(state, &TimelineState::isPlayingChanged, this, [this] {
            if (m_audioState && m_audioState->isEditActive() && m_audioState->isPlaying()
                && visionViewTime() > SettingsHelper::TempPageDuration())
                setEnablePlaybackPageSync(true);
        });
        connect(state, &AudioPatternEditState::selectedPatternsChanged, this,
            &AudioPatternEditView::onSelectedPatternsChanged);
        connect(state, &AudioPatternEditState::visionChangeAsked, this,
            [this](
                std::pair<double, double> range) { loadVision(true, range.first, range.second); });
        connect(state, &AudioPatternEditState::targetPatternClipMayChanged, this, [this] {
            if (!isSingleMode() || !m_scene)
                return;
            const std::shared_ptr<AudioPattern> pattern = m_audioState->targetPattern();
            if (!pattern)
                return;
            // The scene gets the full extent of the pattern, not just its clip, and gets it before
            // the redraw that relies on it. The zoom stays as it is.
            m_scene->setTickBegin(pattern->pos());
            m_scene->setTickDur(pattern->dur());
            fullyRedraw();
        });
        connect(state, &AudioPatternEditState::vocalTranscriptAsked, this, [this] {
            if (!isSingleMode())
                return;
            if (TrackViewState *arrangement = TrackViewState::aliveObjectIfAny())
                arrangement->askAcapellaConvertToNewTrack(m_audioState->targetPattern());
        });
        connect(state, &AudioPatternEditState::patternGainChanged, this,
            [this](std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern) {
                // Both halves of the pair must match: a gain change on a pattern that is not
                // selected costs no repaint.
                if (m_audioState->selectedPatterns().contains(
                        AudioTrackPatternPair(track, pattern))) {
                    // The waveform is painted in the viewport, which update() alone misses.
                    update();
                    visionUpdate();
                }
            });
    }

    if (RIRAudioGraphModel *graph = RIRAudioGraphModel::instance()) {
        // Any pattern's load may end the one the notice waits for.
        connect(graph, &RIRAudioGraphModel::audioPatternLoadComplete, this,
            &AudioPatternEditView::updateViewportVisibility);
        // Connected after updateViewportVisibility and so called after it: the viewport is already
        // shown or hidden when the repaint is asked for. The flag is ignored, as the load state is
        // read from the pattern itself.
        connect(graph, &RIRAudioGraphModel::audioPatternLoadComplete, this,
            [this](std::shared_ptr<AudioPattern> pattern, bool) {
                if (m_audioState && m_audioState->containsPattern(pattern)) {
                    update();
                    visionUpdate();
                }
            });
    }

    updateViewportVisibility();
}

AudioPatternEditView::~AudioPatternEditView() = default;

TimelineState *AudioPatternEditView::state() const
{
    return m_audioState.data();
}

AudioPatternEditState *AudioPatternEditView::audioState() const
{
    return m_audioState.data();
}

// True only with a live state and exactly the Single mode; None and Multiple both give false.
// Callers rely on this as their null check and use m_audioState directly afterwards.
bool AudioPatternEditView::isSingleMode() const
{
    return m_audioState && m_audioState->editMode() == AudioEditMode::Single;
}

// ---- waveform or notice ----------------------------------------------------------------

void AudioPatternEditView::updateViewportVisibility()
{
    if (!m_notice || !m_audioState)
        return;
    QString text;
    // The notice is the default. The one way to the waveform is single mode with a target pattern
    // whose load succeeded.
    bool showNotice = true;
    if (isSingleMode()) {
        const std::shared_ptr<AudioPattern> pattern = m_audioState->targetPattern();
        if (!pattern)
            text = tr("有 %1 个音频片段被选中").arg(1);
        else if (pattern->loadSuccess())
            showNotice = false;
        else if (pattern->loadFailed())
            text = tr("音频片段 %1 加载失败！\n请在轨道窗重新链接文件。").arg(pattern->name());
        else
            text = tr("音频片段 %1 正在加载……").arg(pattern->name());
    } else {
        // Also reached in None mode, where an empty selection makes the text report 0 patterns.
        text = tr("有 %1 个音频片段被选中").arg(m_audioState->selectedPatterns().size());
    }

    if (showNotice) {
        m_notice->setText(text);
        m_notice->show();
        // The notice overlaps the ruler as well as the viewport. Hiding the viewport does not
        // uncover it from the ruler, so it has to be on top of its siblings.
        m_notice->raise();
        viewport()->hide();
    } else {
        m_notice->hide();
        viewport()->show();
    }
}

// ---- vision ----------------------------------------------------------------------------

void AudioPatternEditView::onSelectedPatternsChanged()
{
    // Showing the viewport scrolls too: without the guard that would store the old
    // pattern's zoom as the vision before the new one is framed.
    TimelineUtils::ShouldSaveVisionOnScrollStateSaver saver(this);
    // syncScroll saves only while this flag is on.
    saver.setValue(false);
    updateViewportVisibility();
    if (m_scene)
        m_scene->rebuild();
    // With hasRange false the two zeros mean nothing; the call only brings back the stored zoom,
    // or frames the clip when none is stored yet.
    loadVision(false, 0, 0);
}

void AudioPatternEditView::loadVision(bool hasRange, double begin, double end)
{
    if (!isSingleMode())
        return;
    // (960, 1920) is a range, (960, 960) a point. A reversed pair such as (1920, 960) is neither
    // and is treated as if no range had been given.
    const bool range = hasRange && end > begin && !fuzzyEqual(begin, end);
    const bool point = hasRange && fuzzyEqual(begin, end);

    const AudioPatternEditVision vision = m_audioState->vision();
    // True until a first zoom is stored, since the scale factor starts at -1. The clip is framed
    // first, then the request is applied on top, so a point request gets the clip's zoom and is
    // centred within it.
    if (!vision.isValid()) {
        useDefaultVision();
        {
            TimelineUtils::ShouldSaveVisionOnScrollStateSaver saver(this);
            saver.setValue(false);
            if (range)
                applyHorVision(begin, end);
            if (point)
                centerOnTick(begin);
        }
        // useDefaultVision has already saved the clip's zoom; a range applied since then may have
        // changed it, so it is stored again.
        saveVision();
        return;
    }

    {
        TimelineUtils::ShouldSaveVisionOnScrollStateSaver saver(this);
        saver.setValue(false);
        if (range) {
            applyHorVision(begin, end);
        } else if (!point) {
            // Back to the stored zoom without a jump of the left edge.
            const double tick = getTickForViewBegin();
            // The left-edge tick is read before this call because scaling changes which tick lies
            // there; aligning it to x 0 afterwards puts it back.
            setScaleX(vision.scaleFactor);
            alignTickToX(tick, 0);
        }
        // A point keeps the current scale and does not go back to the stored one.
        if (point)
            centerOnTick(begin);
    }
    saveVision();
}

void AudioPatternEditView::useDefaultVision()
{
    if (!isSingleMode())
        return;
    const std::shared_ptr<AudioPattern> pattern = m_audioState->targetPattern();
    if (!pattern)
        return;
    {
        TimelineUtils::ShouldSaveVisionOnScrollStateSaver saver(this);
        saver.setValue(false);
        // A clip at 480 lasting 1920 ticks is framed as 480 to 2400.
        applyHorVision(pattern->clipPos(), pattern->clipPos() + pattern->clipDur());
    }
    saveVision();
}

void AudioPatternEditView::saveVision()
{
    if (!isSingleMode())
        return;
    // Only the scale is kept, not the scroll position. If the state has no X calculator the stored
    // vision becomes invalid, and the next loadVision frames the clip again.
    m_audioState->setVision(AudioPatternEditVision::construct(m_audioState));
}

void AudioPatternEditView::syncScroll()
{
    TimelineView::syncScroll();
    if (m_shouldSaveVisionOnScroll && isSingleMode())
        saveVision();
}

std::pair<double, double> AudioPatternEditView::getVisionHorRange() const
{
    if (!isSingleMode())
        return {0, 0};
    const double begin = std::max(0.0, getTickForViewBegin());
    // The last visible pixel is width - 1: x 999 for a viewport 1000 wide. A width of 0 falls back
    // to x 0. Only the left end is clamped to tick 0.
    const double end = getTickForPaintX(std::max(0, viewport()->width() - 1));
    return {begin, end};
}

void AudioPatternEditView::updateActionFocus()
{
    if (!hasFocus())
        return;
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::Audio);
}

// ---- ruler click -----------------------------------------------------------------------

void AudioPatternEditView::onRulerClickSeek(double tick, bool seek)
{
    if (!m_audioState || !m_scene)
        return;
    // Must come before askCaretChange, which alters the selection this snapshot is to restore on
    // undo.
    const AudioPatternEditSelectionSnapshot before
        = AudioPatternEditSelectionSnapshot::takeSnapshot(m_audioState);
    m_audioState->askCaretChange(
        m_audioState->targetTrackIndex(), static_cast<int>(m_scene->globalTickToScene(tick)), true);
    AudioPatternSelectCommand::pushIfChanged(
        m_audioState, before, AudioPatternEditSelectionSnapshot::takeSnapshot(m_audioState));
    // Playback follows the caret, so it can move only once the caret has been set.
    if (seek)
        m_audioState->tryChangePlaybackPositionToCaret(true);
    tempCancelAutoPage();
}

// ---- rubber band -----------------------------------------------------------------------

void AudioPatternEditView::rubberBandSelectBeginCallback(
    const QPointF &pressScenePos, const QPointF &)
{
    if (!m_audioState || !m_scene)
        return;
    // Taken before the selection is cleared below, so that undo brings back what the band
    // replaced.
    m_rubberBandStartSnapshot = AudioPatternEditSelectionSnapshot::takeSnapshot(m_audioState);
    int anchor = m_scene->getCellConsideredTickForPaintX(pressScenePos.x(), CellMode::Round);
    TimelineUtils::makeTickValid(m_audioState, anchor, true);
    m_rubberBandAnchor = anchor;
    m_scene->discardPreviewHorizontalSelectionRange();
    m_audioState->clearHorizontalSelectionRange();
}

void AudioPatternEditView::rubberBandSelectingCallback(
    const QRectF &, const QPointF &cursorScenePos)
{
    // A negative anchor means that no band is in progress.
    if (!m_audioState || !m_scene || m_rubberBandAnchor < 0)
        return;
    int t = m_scene->getCellConsideredTickForPaintX(cursorScenePos.x(), CellMode::Round);
    TimelineUtils::makeTickValid(m_audioState, t, true);
    int d = t - m_rubberBandAnchor;
    // A short drag to the right selects the least width; anything shorter leaves a caret.
    if (std::abs(d) < kBandLeastTicks)
        d = d < kBandSnapHalf ? 0 : kBandLeastTicks;
    // With the anchor at 960, a cursor at 968 gives 8, widened to 15: 960 to 975. At 966 or 950
    // the result is 0, a caret at 960. At 940 the 20 ticks stand and min and max turn them into
    // 940 to 960.
    const int lo = std::min(m_rubberBandAnchor, m_rubberBandAnchor + d);
    const int hi = std::max(m_rubberBandAnchor, m_rubberBandAnchor + d);
    m_audioState->setHorizontalSelectionRange(std::pair<double, double>(lo, hi), 0);
    // The caret goes to the left end whichever way the band was dragged.
    m_audioState->askCaretChange(m_audioState->targetTrackIndex(), lo, false);
}

void AudioPatternEditView::drawRubberBandRect(QPainter *, const QRectF &)
{ }

void AudioPatternEditView::rubberBandSelectEndCallback(
    const QRectF &, const QPointF &, const QSet<QGraphicsItem *> &, QGraphicsItem *)
{
    if (!m_audioState)
        return;
    m_rubberBandAnchor = -1;
    m_audioState->tryChangePlaybackPositionToCaret(false);
    // Copied and cleared before the early return, so the mark covers one gesture. When the scene
    // records the step, pushing here too would make a single drag take two undos.
    const bool sceneRecords = m_sceneRecordsGesture;
    m_sceneRecordsGesture = false;
    if (sceneRecords)
        return;
    AudioPatternSelectCommand::pushIfChanged(m_audioState, m_rubberBandStartSnapshot,
        AudioPatternEditSelectionSnapshot::takeSnapshot(m_audioState));
}

// ---- events ----------------------------------------------------------------------------

bool AudioPatternEditView::event(QEvent *e)
{
    // In a scroll area resizeEvent concerns the viewport, so the children laid out against the
    // whole view are placed here. QRect corners are inclusive: with a width of 800 and a margin of
    // 60 the bar covers x 0 to 59 and the notice 60 to 799.
    if (e->type() == QEvent::Resize) {
        const int left = viewportMargins().left();
        // The notice covers the ruler and the viewport, never the left bar.
        if (m_notice)
            m_notice->setGeometry(QRect(QPoint(left, 0), QPoint(width() - 1, height() - 1)));
        if (m_leftbar)
            m_leftbar->setGeometry(QRect(QPoint(0, 0), QPoint(left - 1, height() - 1)));
    }
    return TimelineView::event(e);
}

void AudioPatternEditView::mousePressEvent(QMouseEvent *e)
{
    updateActionFocus();
    // The scene receives the press in this call, so recordsPress can be asked only afterwards.
    // rubberBandSelectEndCallback reads the answer.
    TimelineView::mousePressEvent(e);
    // A band started by a press the scene records is part of the scene's step.
    m_sceneRecordsGesture = m_scene && m_scene->recordsPress();
}

void AudioPatternEditView::focusInEvent(QFocusEvent *e)
{
    QGraphicsView::focusInEvent(e);
    // The signal is the same for focus gained and lost and carries no value, so a listener has to
    // ask the view which it is.
    if (m_audioState)
        emit m_audioState->viewFocusChanged();
}

void AudioPatternEditView::focusOutEvent(QFocusEvent *e)
{
    QGraphicsView::focusOutEvent(e);
    if (m_audioState)
        emit m_audioState->viewFocusChanged();
}

void AudioPatternEditView::resizeEvent(QResizeEvent *e)
{
    if (m_shadow)
        m_shadow->setGeometry(viewport()->geometry());
    if (m_scene)
        m_scene->syncSceneRect();
    TimelineView::resizeEvent(e);
}
