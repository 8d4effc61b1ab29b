/*
 * Builds the arrangement's stack of widgets and keeps its parts aligned: the ruler on top, track
 * headers and mixer at the left, the scene in the viewport, shadows and overlay above. Horizontal
 * layout follows from one number, the left margin computed from header and mixer widths, while
 * vertical scrolling moves headers and mixer along with the scene. Ruler clicks, the rubber band
 * and shortcuts become calls on the TrackViewState, whose signals in turn make the view scroll and
 * repaint. The order of creation in the constructor matters, because the layout methods use
 * several children without testing each one.
 */
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Core/Animation/AnimationValue.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/UIKit/Shadow/CommonShadowWidget.h"
#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerLoopRangeWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerMasterWidget.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/DummyTopLeftButton.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackDaDCopyIndicatorOverlay.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/VisionBar/RIRVisionbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

constexpr double kMaxScaleFactorX = 120.0;
// Length of the slide for both the mixer panel and the master strip. kMixerRunFlagSeconds holds
// the same span in seconds (0.15 s is 150 ms), so change the two together or the run flag gets out
// of step with the geometry.
constexpr int kMixerAnimationMs = 150;
constexpr double kMixerRunFlagSeconds = 0.15;
constexpr int kBacktabIntervalMs = 300;
// A band narrower than this snaps: to nothing below the half, to this width above it.
constexpr int kBandMinTicks = 15;
// With the anchor at 480, a cursor at 486 (6 ticks) gives an empty range, one at 487 (7 ticks)
// widens it to 480..495, and one at 500 (20 ticks) is taken as it is.
constexpr int kBandSnapTicks = 7;
// Dynamic property of the mixer button, false while a transition runs. The button itself stays
// enabled, so clicks still arrive and can be undone in onMixerButtonClicked.
const char *const kActualEnabled = "actualEnabled";

// Gives null as soon as one link of the chain is missing, so callers have to test the result.
RIRPatternToolbarModel *patternToolbarModel()
{
    CreateManager *create = CreateManager::instance();
    MainStudioWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    RIRAssembler *assembler = studio ? studio->assembler() : nullptr;
    return assembler ? assembler->patternToolbarModel() : nullptr;
}

// Hit testing can return a child of a pattern item, so the search climbs the parents, beginning
// with the item itself. Null, or a chain without a pattern item, gives null.
PatternBaseGraphicsObject *patternItemOf(QGraphicsItem *item)
{
    for (QGraphicsItem *it = item; it; it = it->parentItem()) {
        if (auto *pattern = dynamic_cast<PatternBaseGraphicsObject *>(it))
            return pattern;
    }
    return nullptr;
}

} // namespace

TrackView::TrackView(TrackViewState *state, QWidget *parent)
    : TimelineView([] { return Project::instance()->trackCells(); },
        [] { return kMaxScaleFactorX; }, state, parent)
    , m_trackState(state)
    , m_scalerY(this)
{
    setFocusPolicy(Qt::StrongFocus);
    tlWidget()->setBaseFocus(ActionFocus::Pattern);

    // One calculator serves the base view, the headers, the scene and the mixer, so a single
    // change of its factor resizes the rows everywhere. It has to exist before those parts, which
    // take it in their constructors.
    m_scaleCalcY = new RIRTrackScaleYAxisCalculator(this, 1.0);
    setScaleCalcY(m_scaleCalcY);

    m_leftShadow = new CommonShadowWidget(this);
    m_leftShadow->setDirections(CommonShadowWidget::Left);
    m_bottomShadow = new CommonShadowWidget(this);
    m_bottomShadow->setDirections(CommonShadowWidget::Bottom);
    m_bottomShadow->setShadowStyle(CommonShadowWidget::Dark);
    // resizeEvent tests only m_thWidget and then uses the shadows and this overlay, so they must
    // be made before the header area.
    m_copyOverlay = new TrackDaDCopyIndicatorOverlay(state, this);
    m_thWidget = new TrackHeadArea(state, m_scaleCalcY, this);
    m_thWidget->move(0, tlWidget()->height());
    // Scrolling moves the headers up past the ruler's lower edge, and the ruler has to cover them
    // there.
    m_thWidget->stackUnder(tlWidget());

    // Wheel and middle-drag over the headers go to the view's own handlers, so scrolling works
    // there as it does over the rows.
    connect(m_thWidget, &TrackHeadArea::wheelEventHappened, this,
        [this](QWheelEvent *event) { wheelEvent(event); });
    connect(m_thWidget, &TrackHeadArea::middleDragTendToBegin, this,
        &TrackView::verticalMarginWidgetMiddleDragBeginHandler);
    connect(m_thWidget, &TrackHeadArea::middleDragMove, this,
        &TrackView::verticalMarginWidgetMiddleDragMoveHandler);
    connect(m_thWidget, &TrackHeadArea::middleDragEnd, this,
        &TrackView::verticalMarginWidgetMiddleDragEndHandler);

    connectState();

    // Uses the headers, the shadows and the overlay made above; the mixer is still null here and
    // counts as closed.
    syncLeftMargin();
    setMinimumHeight(tlWidget()->height() + m_scaleCalcY->trackHeight());

    m_trackScene = new TrackGraphicsScene(scaleCalcX(), m_scaleCalcY, state, this);
    setScene(m_trackScene);
    m_trackScene->syncSceneRect();
    tlWidget()->raise();

    m_mixer = new MixerArea(state, m_scaleCalcY, this);
    m_mixer->hide();
    connect(m_mixer, &MixerArea::wheelEventHappened, this,
        [this](QWheelEvent *event) { wheelEvent(event); });
    // A new child lands on top of its siblings, so the mixer has to be put beneath the ruler, and
    // the bottom shadow and the overlay raised above it again.
    m_mixer->stackUnder(tlWidget());
    m_bottomShadow->raise();
    m_copyOverlay->raise();

    m_cornerButton = new DummyTopLeftButton(this);
    m_cornerButton->setGeometry(QRect(QPoint(0, 0), m_cornerButton->sizeHint()));
    m_masterWidget = new MixerMasterWidget(state, this);
    m_masterWidget->hide();
    m_masterWidget->raise();

    // A scene that has its rectangle already is shown centred; the arrangement opens at its
    // start.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(0);
    setAcceptDrops(true);
    setEnablePlaybackPageSync(false);

    addShortcuts();

    // The band sets a range of ticks and rows, and the items' selected state is derived from that
    // range in the end callback, so the base class is not to select items itself.
    setShouldProcessRubberBandItemSelect(false);

    // The press selects the loop as it stands; the release selects it once more, with the bounds a
    // drag may have given it.
    connect(tlWidget()->loopRangeWidget(), &TimelineRulerLoopRangeWidget::loopPressed, this,
        &TrackView::selectLoop);
    connect(tlWidget()->loopRangeWidget(), &TimelineRulerLoopRangeWidget::loopReleased, this,
        &TrackView::selectLoop);
    connect(tlWidget(), &TimelineRulerWidget::clickSeekAsked, this,
        [this](double, double tick, bool seekPlayback) { onRulerClickSeek(tick, seekPlayback); });

    // The mixer button belongs to the studio widget, which may not be complete yet, so binding
    // waits for the callback and looks the studio up afresh.
    if (CreateManager *create = CreateManager::instance()) {
        create->runAfterMainStudioWidgetConstructed(this, [this] {
            CreateManager *manager = CreateManager::instance();
            MainStudioWidget *studio = manager ? manager->getMainStudioWidget() : nullptr;
            if (studio && studio->getMixerButton())
                initExternalMixerButton(studio->getMixerButton());
        });
    }

    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // Pattern items set their own hints and opacity and count on the view to restore them.
    setOptimizationFlag(QGraphicsView::DontSavePainterState, false);
}

TrackView::~TrackView() = default;

void TrackView::connectState()
{
    TrackViewState *s = m_trackState;
    if (!s)
        return;
    // A negative ratio means the start; any other is scaled to the bar's maximum, so 0.25 with a
    // maximum of 4000 scrolls to 1000.
    connect(s, &TrackViewState::previewScrollPosChanged, this, [this](double ratio) {
        QScrollBar *bar = horizontalScrollBar();
        if (ratio < 0)
            bar->setValue(bar->minimum());
        else
            bar->setValue(int(ratio * bar->maximum()));
        tempCancelAutoPage();
    });
    // resetCachedContent drops a background that QGraphicsView may have cached; a repaint alone
    // could reuse what was drawn for the old selection.
    connect(s, &TrackViewState::selectedTracksChanged, this, [this] {
        resetCachedContent();
        visionUpdate();
    });
    connect(s, &TrackViewState::createSingTrackAsked, this, [this](SingerIndex singer) {
        // The limit check gets the count as it would be after the append: with 4 sing tracks it is
        // asked about 5.
        const int count = Project::instance()->getSingTrackCount() + 1;
        if (TrackUtils::checkCanAppendNewSingTrackAndToastIfNeeded(
                count, QCoreApplication::translate("TrackUtils", "歌手轨道数量已经到达上限。")))
            TrackUtils::appendSingTrack(singer, m_trackState);
    });
    connect(
        s, &TrackViewState::grabViewFocusAsked, this, [this] { setFocus(Qt::OtherFocusReason); });
    // The move flag is ignored, so a track put back by a move is scrolled into view as well.
    connect(s, &TrackViewState::trackAdded, this, [this](std::shared_ptr<BaseTrack> track, bool) {
        focusTrack(Project::instance()->getTrackIndex(track));
        fakeResize();
    });
    connect(s, &TrackViewState::trackRemoved, this,
        [this](std::shared_ptr<BaseTrack>, int index, bool) {
            focusTrack(index);
            fakeResize();
        });
    connect(s, &TrackViewState::headAreaUpdateAsked, this, [this] { m_thWidget->update(); });
    connect(s, &TrackViewState::trackColorChanged, this, [this] { visionUpdate(); });
    connect(s, &TrackViewState::visonViewAllAsked, this, [this] {
        setScaleX(scaleCalcX()->minScaleFactor());
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    });
}

void TrackView::addShortcuts()
{
    // The window context lets these shortcuts work while another widget of the same window, such
    // as the header column, has the focus.
    auto *solo = new QShortcut(QKeySequence(Qt::Key_S), this);
    solo->setContext(Qt::WindowShortcut);
    connect(solo, &QShortcut::activated, this, [this] {
        if (m_trackState)
            m_trackState->processSoloShortcutTrigger();
    });
    auto *insert = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    insert->setContext(Qt::WindowShortcut);
    // m_thWidget is the receiver, so addShortcuts must not run before the constructor has made it.
    connect(insert, &QShortcut::activated, m_thWidget,
        &TrackHeadArea::insertEmptyTrackBelowSelectedTracks);
    auto *disable = new QShortcut(QKeySequence(Qt::Key_0), this);
    disable->setContext(Qt::WindowShortcut);
    connect(disable, &QShortcut::activated, this, [this] {
        if (m_trackScene)
            m_trackScene->disableSelectedPatternsOrEnable();
    });
    // Without its own shortcut keypad 0 would fall back to plain 0.
    auto *keypad = new QShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_0), this);
    keypad->setContext(Qt::WindowShortcut);
    connect(keypad, &QShortcut::activated, this, [] {});
}

TimelineView::YScaler *TrackView::scalerY()
{
    return &m_scalerY;
}

double TrackView::mixerRunFlag() const
{
    return m_mixerRunFlag ? m_mixerRunFlag->value() : 0.0;
}

QPushButton *TrackView::mixerButton() const
{
    return m_mixerButton.data();
}

bool TrackView::isMixerAnimating() const
{
    return m_mixerAnimating;
}

// The y goes through scene coordinates first, so the answer takes the current scroll position into
// account; getPaintYForTrackIndex goes the opposite way.
int TrackView::getTrackIndexForPaintY(double y) const
{
    return m_scaleCalcY->getTrackIndexForPaintY(mapToSceneF(QPointF(0, y)).y());
}

double TrackView::getPaintYForTrackIndex(int index) const
{
    return mapFromSceneF(QPointF(0, m_scaleCalcY->getPaintYForTrackIndex(index))).y();
}

void TrackView::focusTrack(int index)
{
    if (index == -1)
        return;
    QScrollBar *bar = verticalScrollBar();
    // A row's bottom edge is the top of the next one. With rows 80 high, index 4 ends at 400; a
    // viewport 300 high scrolled to 50 shows down to 350, so d is 50 and the bar goes to 100.
    const double bottom = m_scaleCalcY->getPaintYForTrackIndex(index + 1);
    const double d = bottom - (bar->value() + viewport()->height());
    if (d > 0)
        bar->setValue(bar->value() + int(d));
}

// ---- layout ------------------------------------------------------------------------------

void TrackView::syncLeftMargin()
{
    // With headers 200 wide the margin is 199 while the mixer is closed; a visible mixer 300 wide
    // makes it 199 + 299 + 1 = 499. The live width is read, so during the slide the margin follows
    // it.
    int left = m_thWidget->width() - 1;
    if (m_mixer && m_mixer->isVisible())
        left += (m_mixer->width() - 1) + 1;
    // The margin goes first, since it shifts the viewport, whose geometry the shadows and the
    // overlay take over.
    tlSetContentMargin(left);
    relayoutTlWidget();
    syncShadowGeometry();
    m_copyOverlay->setGeometry(viewport()->geometry());
}

void TrackView::relayoutThWidget()
{
    // At least as high as the space under the ruler, so a few tracks leave no gap below the last
    // header. The position is kept, because syncScroll decides it.
    const QSize hint = m_thWidget->sizeHint();
    const QRect g = m_thWidget->geometry();
    m_thWidget->setGeometry(
        g.x(), g.y(), hint.width(), std::max(hint.height(), height() - tlWidget()->height()));
}

void TrackView::relayoutMixer()
{
    // A hidden mixer is skipped; the end of the opening slide calls this again. The greatest of
    // the three heights wins, so the strips reach the bottom with few tracks as well as with many.
    if (!m_mixer || !m_mixer->isVisible())
        return;
    const QRect g = m_mixer->geometry();
    const int h = std::max({m_mixer->sizeHint().height() + 1, height() - tlWidget()->height() + 1,
        int(sceneRect().height())});
    m_mixer->setGeometry(g.x(), g.y(), g.width(), h);
}

void TrackView::syncScroll()
{
    TimelineView::syncScroll();
    if (!m_thWidget)
        return;
    // Headers and mixer are child widgets that the scroll bar does not move, so they are placed by
    // hand: with a ruler 40 high and the bar at 100 their top is at -60.
    const int top = tlWidget()->height() - verticalScrollBar()->value();
    m_thWidget->move(0, top);
    if (m_mixer && m_mixer->isVisible())
        m_mixer->move(m_thWidget->geometry().right() + 1, top);
    // The whole-song overview follows the visible range.
    CreateManager *create = CreateManager::instance();
    MainStudioWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    RIRAssembler *assembler = studio ? studio->assembler() : nullptr;
    RIRVisionbarModel *visionbar = assembler ? assembler->visionbarModel() : nullptr;
    // The range runs from the first to the last pixel column of the viewport, hence the width
    // minus one. Without a model the update is skipped.
    if (RIRGlobalVisionModel *overview = visionbar ? visionbar->globalVisionModel() : nullptr)
        overview->updateViewPortRange(
            {getTickForPaintX(0), getTickForPaintX(viewport()->width() - 1)});
}

void TrackView::syncShadowGeometry()
{
    // The two shadows are made one right after the other, so testing the first covers both.
    if (!m_leftShadow)
        return;
    QRect area = viewport()->geometry();
    if (m_mixer && m_mixer->isVisible())
        area.setLeft(std::max(area.left(), m_mixer->geometry().right() + 1));
    m_leftShadow->setGeometry(area);
    m_bottomShadow->setGeometry(rect());
}

void TrackView::resizeEvent(QResizeEvent *event)
{
    TimelineView::resizeEvent(event);
    if (!m_thWidget)
        return;
    relayoutThWidget();
    relayoutMixer();
    syncShadowGeometry();
    m_copyOverlay->setGeometry(viewport()->geometry());
}

// ---- mixer toggle ------------------------------------------------------------------------

void TrackView::initExternalMixerButton(QPointer<QPushButton> button)
{
    A_ASSERT_X(button, "initExternalMixerButton", "mixerButton");
    // A second call is ignored while the bound button lives. Once that is destroyed, the QPointer
    // reads null and another button can be bound.
    if (!button || m_mixerButton)
        return;
    m_mixerButton = button;
    button->setCheckable(true);
    m_mixerRunFlag = new AnimationValue(
        this, AnimationPathSVT::EaseOut->clone(), [this](double) { emit mixerRunFlagChanged(); });
    button->setProperty(kActualEnabled, true);
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_M), button);
    shortcut->setContext(Qt::WindowShortcut);
    // The key goes through click(), so it flips the checked state and passes the same gate as the
    // mouse.
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    new CommonToolTipper(button, CommonToolTip::Type(0), CommonToolTip::PosMode(0), tr("混音器"),
        QStringLiteral("M"));
    connect(button, &QPushButton::clicked, this, &TrackView::onMixerButtonClicked);
}

void TrackView::onMixerButtonClicked()
{
    QPushButton *button = m_mixerButton.data();
    if (!button)
        return;
    // A click during the transition is taken back.
    if (!button->property(kActualEnabled).toBool()) {
        // The click has flipped the checked state before this handler runs. toggle() flips it back
        // without emitting clicked(), so the handler is not entered again.
        button->toggle();
        return;
    }
    button->setProperty(kActualEnabled, false);
    animateMixer(button->isChecked());
}

// Slides the panel and the master strip in step. Opening shows the mixer first and emits
// mixerToggled at the start; closing hides it and emits at the end. Either way
// TrackViewState::isMixerOpen() already tells the new state when listeners hear the signal.
void TrackView::animateMixer(bool open)
{
    m_mixerAnimating = true;
    auto *group = new QParallelAnimationGroup(this);
    auto *panel = new QPropertyAnimation(m_mixer, "geometry", group);
    auto *master = new QPropertyAnimation(m_masterWidget, "geometry", group);
    for (QPropertyAnimation *animation : {panel, master}) {
        animation->setDuration(kMixerAnimationMs);
        animation->setEasingCurve(QEasingCurve::OutQuad);
        group->addAnimation(animation);
    }
    // right() is the last column inside a rectangle: headers 200 wide at x = 0 end at 199, so the
    // mixer begins at 200.
    const int x = m_thWidget->geometry().right() + 1;
    const int rulerTop = tlWidget()->geometry().top();
    const int rulerHeight = tlWidget()->height();
    if (open) {
        const int width = m_mixer->sizeHint().width();
        const int top = m_thWidget->geometry().top();
        const int height = viewport()->height();
        panel->setStartValue(QRect(x, top, 0, height));
        panel->setEndValue(QRect(x, top, width, height));
        master->setStartValue(QRect(x, rulerTop, 0, rulerHeight));
        master->setEndValue(QRect(x, rulerTop, width, rulerHeight));
    } else {
        // Closing starts from the geometry at hand and not from the size hint, since relayoutMixer
        // may have given the mixer another height. The strip takes the same width, so both shrink
        // together.
        const QRect current = m_mixer->geometry();
        panel->setStartValue(current);
        panel->setEndValue(QRect(current.topLeft(), QSize(0, current.height())));
        master->setStartValue(QRect(x, rulerTop, current.width(), rulerHeight));
        master->setEndValue(QRect(x, rulerTop, 0, rulerHeight));
    }
    // Every frame: the margin sync already lays out the ruler and the shadows.
    connect(panel, &QVariantAnimation::valueChanged, this, [this] {
        // QPropertyAnimation writes the geometry before it emits valueChanged, so the margin is
        // computed from this frame's width.
        syncLeftMargin();
        relayoutThWidget();
    });
    // A rectangle of zero width is not valid, so the strip appears with its first pixel of width
    // and goes with its last.
    connect(master, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { m_masterWidget->setVisible(value.toRect().isValid()); });
    connect(group, &QAbstractAnimation::finished, this, [this, open] {
        if (!open) {
            // Must come before syncLeftMargin, which adds the mixer's width for as long as the
            // mixer is visible.
            m_mixer->hide();
            m_masterWidget->hide();
            if (m_trackState)
                emit m_trackState->mixerToggled();
        }
        syncLeftMargin();
        // The slide used the viewport's height; now the mixer gets its full height, and syncScroll
        // puts it at the scrolled position.
        relayoutMixer();
        syncScroll();
        // The flag and the button are released last, so a new toggle starts only from a settled
        // layout.
        m_mixerAnimating = false;
        if (m_mixerButton)
            m_mixerButton->setProperty(kActualEnabled, true);
    });

    if (m_mixerRunFlag)
        m_mixerRunFlag->animateTo(m_mixerRunFlag->value(), open ? 1.0 : 0.0, kMixerRunFlagSeconds);
    if (open) {
        // Put in place at zero width before it is shown, so an earlier geometry does not flash up.
        m_mixer->setGeometry(QRect(x, m_thWidget->geometry().top(), 0, viewport()->height()));
        m_mixer->show();
        if (m_trackState)
            emit m_trackState->mixerToggled();
        fakeResize();
    }
    // The group deletes itself when it stops, and the two animations, its children, go with it;
    // the next toggle builds a new one.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- loading -----------------------------------------------------------------------------

void TrackView::loadProject()
{
    m_trackScene->clearPatternItems();
    m_trackScene->syncSceneRect();
    fakeResize();
    m_thWidget->reset();
    m_trackScene->relayoutObjects();
    m_mixer->reset();
    if (m_trackState) {
        Project::instance()->foreachTrack([this](std::shared_ptr<BaseTrack> track) {
            emit m_trackState->trackAdded(track, false);
        });
    }
    // The trackAdded handler in connectState scrolls down to each announced track, so the return
    // to the top has to follow the loop.
    verticalScrollBar()->setValue(0);
    if (m_trackState)
        m_trackState->askCaretChange(0, 0, true);
    // Follows the caret change, because it picks from the items the selection range touches.
    assignCurrentPatternAfterLoad();
}

void TrackView::assignCurrentPatternAfterLoad()
{
    m_trackScene->syncPatternSelectedStateWithSelectionRange();
    const QList<PatternBaseGraphicsObject *> items
        = m_trackScene->partiallySelectedPatternItems(true);
    if (items.isEmpty() || !m_trackState)
        return;
    m_trackState->setCurrentPattern(items.first()->track(), items.first()->pattern());
}

// ---- ruler -------------------------------------------------------------------------------

void TrackView::selectLoop()
{
    if (!m_trackState)
        return;
    const Project *project = Project::instance();
    m_trackState->setHorizontalSelectionRange(project->loopStart(), project->loopEnd());
    m_trackState->setVerticalSelection({0, project->trackCount() - 1});
    // Asked only after both ranges are set, because the candidates are the items that overlap
    // them.
    m_trackState->setCurrentPatternIdx(
        TrackUtils::findVisualFirstPatternIn(m_trackScene->partiallySelectedPatternItems(false)));
}

void TrackView::onRulerClickSeek(double tick, bool seekPlayback)
{
    TrackViewState *s = m_trackState;
    if (!s)
        return;
    // Moving the caret can change the current pattern, while a click on the ruler is to leave it
    // alone. The index is kept here and put back below, unless it names no pattern (-1).
    const std::pair<int, int> current = s->currentPatternIdx();
    // The two snapshots enclose the caret move, which gives the undo command the selection before
    // and after the click.
    const PatternSelectionSnapshot before = PatternSelectionSnapshot::takeSnapshot(s);
    s->askCaretChange(s->caretTrack(), int(m_trackScene->globalTickToScene(tick)), true);
    const PatternSelectionSnapshot after = PatternSelectionSnapshot::takeSnapshot(s);
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        stack->push(new PatternSelectCommand(s, before, after, nullptr, true));
    if (current.first >= 0 && current.second >= 0)
        s->setCurrentPatternIdx(current);
    if (seekPlayback)
        s->tryChangePlaybackPositionToCaret(true);
    // Paging would take the view away from where the user clicked.
    tempCancelAutoPage();
}

// ---- rubber band -------------------------------------------------------------------------

bool TrackView::canRubberBandProvider(QMouseEvent *event) const
{
    // With Shift held no band starts. Otherwise the scene decides, given the point in both scene
    // and view coordinates.
    if (!event || (event->modifiers() & Qt::ShiftModifier) || !m_trackScene)
        return false;
    const QPoint viewPoint = event->position().toPoint();
    return m_trackScene->canProcessSelectionProvider(mapToScene(viewPoint), viewPoint);
}

int TrackView::bandTickFor(double sceneX) const
{
    const int tick = m_trackScene->getCellConsideredTickForPaintX(sceneX, CellMode::Round);
    // std::clamp requires a lower bound not above the upper one, so a negative duration is lifted
    // to 0 first.
    return std::clamp(tick, 0, std::max(0, Project::instance()->duration()));
}

int TrackView::bandTrackFor(double sceneY) const
{
    // No tracks: -1, the count minus one.
    const int last = Project::instance()->trackCount() - 1;
    // Not std::clamp: without tracks the upper bound -1 would lie below the lower bound 0, which
    // that function does not allow. With 3 tracks, row 5 becomes 2 and row -1 becomes 0.
    return std::min(std::max(m_scaleCalcY->getTrackIndexForPaintY(sceneY), 0), last);
}

void TrackView::rubberBandSelectBeginCallback(const QPointF &pressScenePos, const QPointF &)
{
    if (!m_trackState)
        return;
    // The anchor stays fixed for the whole band and each move is measured from it, so dragging
    // back shrinks the range again.
    m_rubberBandAnchorTick = bandTickFor(pressScenePos.x());
    m_rubberBandAnchorTrack = bandTrackFor(pressScenePos.y());
    m_trackScene->discardPreviewHorizontalSelectionRange();
    m_trackScene->discardPreviewVerticalSelection();
}

bool TrackView::rubberBandItemSelectFilter(QGraphicsItem *item)
{
    // Only the item itself is tested, not its parents, so a child of a pattern item does not pass.
    const auto *pattern = dynamic_cast<PatternBaseGraphicsObject *>(item);
    return pattern && !pattern->shouldBeActionTransparent();
}

void TrackView::rubberBandSelectingCallback(
    const QRectF &bandSceneRect, const QPointF &cursorScenePos)
{
    if (!m_trackState)
        return;
    const int tick = bandTickFor(cursorScenePos.x());
    const int track = bandTrackFor(cursorScenePos.y());
    int delta = tick - m_rubberBandAnchorTick;
    if (std::abs(delta) < kBandMinTicks)
        delta = delta < kBandSnapTicks ? 0 : kBandMinTicks;
    const int end = m_rubberBandAnchorTick + delta;
    // The cursor may lie left of the anchor: from 480 to 400 the range is 400..480. The rows below
    // are ordered the same way.
    const int begin = std::min(m_rubberBandAnchorTick, end);
    m_trackState->setHorizontalSelectionRange(begin, std::max(m_rubberBandAnchorTick, end));
    m_trackState->setVerticalSelection(
        {std::min(m_rubberBandAnchorTrack, track), std::max(m_rubberBandAnchorTrack, track)});
    // Needs the ranges just set, as it chooses among the items that overlap them.
    setCurrPatternWhileRubberband(cursorScenePos, bandSceneRect);
    m_trackState->askCaretChange(m_trackState->verticalSelection().first, begin, false);
}

void TrackView::drawRubberBandRect(QPainter *, const QRectF &)
{
    // The scene's selection range shows the band.
}

void TrackView::rubberBandSelectEndCallback(const QRectF &bandSceneRect,
    const QPointF &releaseScenePos, const QSet<QGraphicsItem *> &, QGraphicsItem *)
{
    if (!m_trackState)
        return;
    // The items are brought in line with the final range before the current pattern is chosen from
    // them.
    m_trackScene->syncPatternSelectedStateWithSelectionRange();
    setCurrPatternWhileRubberband(releaseScenePos, bandSceneRect);
    // The release goes on to the scene, which records the whole gesture, from the press on,
    // as one selection step; a step of the band's own would split it in two.
    m_rubberBandAnchorTick = -1;
    m_rubberBandAnchorTrack = -1;
}

void TrackView::setCurrPatternWhileRubberband(
    const QPointF &cursorScenePos, const QRectF &bandSceneRect)
{
    if (!m_trackState)
        return;
    if (PatternBaseGraphicsObject *under
        = patternItemOf(m_trackScene->itemAt(cursorScenePos, transform()))) {
        // An item under the cursor decides alone: if the selection misses it, the current pattern
        // is cleared and no other item is looked for.
        if (under->isPartiallySelected(true))
            m_trackState->setCurrentPattern(under->track(), under->pattern());
        else
            m_trackState->resetCurrentPattern();
        return;
    }
    const QList<PatternBaseGraphicsObject *> items
        = m_trackScene->partiallySelectedPatternItems(true);
    if (items.isEmpty()) {
        m_trackState->resetCurrentPattern();
        return;
    }
    // Finds the corner of the band at which the cursor is. The comparison is strict, so a band
    // without width or height counts as right or bottom.
    const bool left = std::abs(cursorScenePos.x() - bandSceneRect.left())
        < std::abs(cursorScenePos.x() - bandSceneRect.right());
    const bool top = std::abs(cursorScenePos.y() - bandSceneRect.top())
        < std::abs(cursorScenePos.y() - bandSceneRect.bottom());
    PatternBaseGraphicsObject *nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    // Measures each item's corner on that same side, as horizontal plus vertical distance. For a
    // cursor at (100, 50) in the bottom right corner, an item ending at (90, 70) scores 10 + 20 =
    // 30. Equal scores keep the earlier item.
    for (PatternBaseGraphicsObject *item : items) {
        const QRectF r = item->mapRectToScene(item->baseRect());
        const double d = std::abs((left ? r.left() : r.right()) - cursorScenePos.x())
            + std::abs((top ? r.top() : r.bottom()) - cursorScenePos.y());
        if (d < best) {
            best = d;
            nearest = item;
        }
    }
    // The list is not empty and a finite distance beats infinity, so nearest points to an item
    // here.
    m_trackState->setCurrentPattern(nearest->track(), nearest->pattern());
}

// ---- input -------------------------------------------------------------------------------

bool TrackView::event(QEvent *event)
{
    // Caught here and not in keyPressEvent, because QWidget::event would use back-tab to move the
    // focus first.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backtab) {
            // A held key repeats. The flag lets one press through and drops the rest until the
            // timer sets it again; dropped presses leave by the same way below, so they do not
            // move the focus either.
            if (m_backtabReady) {
                m_backtabReady = false;
                if (RIRPatternToolbarModel *toolbar = patternToolbarModel())
                    toolbar->handleTabKey();
                QTimer::singleShot(kBacktabIntervalMs, this, [this] { m_backtabReady = true; });
            }
            // Parents see it too; no focus change.
            event->ignore();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // While lyrics are edited, Enter does not reset playback. Otherwise the signal reaches
            // TrackViewState::onUserResetPlaybackPosition, and the event still goes on to the base
            // class.
            const RIRNoteLRCEditManager *lyrics = RIRNoteLRCEditManager::instance();
            if (!lyrics || !lyrics->isLyricEditing()) {
                if (TimelineGlobalState *global = TimelineGlobalState::instance())
                    emit global->userResetPlaybackPositionAsked();
            }
        }
    }
    return TimelineView::event(event);
}

void TrackView::mousePressEvent(QMouseEvent *event)
{
    // Comes before the base class handles the press, so whatever the press sets off already finds
    // the focus on patterns.
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::Pattern);
    TimelineView::mousePressEvent(event);
}

void TrackView::RowScaler::set(double factor)
{
    m_view->m_scaleCalcY->setScaleFactor(factor);
}
