/*
 * Holds the state of one time editor and computes and paints its bar, beat and cell grid. The
 * selection is stored in the editor's scene ticks, while the caret lives in the global state in
 * global ticks, so values that cross between the two are converted through the scene of the
 * attached view. Signals of the global state are forwarded as the editor's own, with the caret's
 * ticks converted on the way. Grid painting runs in two steps: tickCellLines sorts the lines and
 * prepares their pens, then the static drawTickCellLines draws them. The ruler walks the same grid
 * by the same rules, but returns positions and keeps the last result.
 */
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"

#include <QPainter>
#include <QPen>
#include <QTransform>
#include <QVarLengthArray>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Base/Utils/Paint/PaintUtils.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

constexpr int kTicksPerBeat = 480;
constexpr int kNoQuantization = RIRTimelineScaleXAxisCalculator::kNoQuantizeCells;
// A caret selection may carry a rounding residue of extend, nothing more.
constexpr double kCaretExtendTolerance = 0.00001;

// Draws vertical lines as the raster engine's 1 px stroke would light them, one pixel
// column from the floor of x, rows from the floor of one end to the floor of the other, as
// filled columns: a line of the grid is a few hundred pixels, and the stroker blends each
// of them on its own. Lines this cannot match (not vertical, shorter than 2 px, or ending
// left of or above the first device pixel, where the stroker truncates instead) and pens or
// painters other than a plain square-capped 1 px line without antialiasing go to drawLines.
void drawGridLines(QPainter *painter, const QList<QLineF> &lines)
{
    const QPen &pen = painter->pen();
    const QTransform device = painter->deviceTransform();
    // The transform may be a translation at most, because with a scale or rotation a pen width of
    // 1 would no longer be one device pixel. A dashed pen from tickCellLines fails the SolidLine
    // test, so dashed grids go through drawLines.
    const bool columns = !painter->testRenderHint(QPainter::Antialiasing)
        && device.type() <= QTransform::TxTranslate && pen.style() == Qt::SolidLine
        && pen.capStyle() == Qt::SquareCap && pen.widthF() == 1.0 && !pen.isCosmetic()
        && pen.brush().style() == Qt::SolidPattern && pen.brush().transform().isIdentity();
    if (!columns) {
        painter->drawLines(lines);
        return;
    }
    const QColor color = pen.color();
    QVarLengthArray<QRect, 256> rects;
    QList<QLineF> others;
    for (const QLineF &line : lines) {
        const double x = line.x1() + device.dx();
        const double top = std::min(line.y1(), line.y2()) + device.dy();
        const double bottom = std::max(line.y1(), line.y2()) + device.dy();
        // The comparisons are written negated so that a NaN coordinate also lands in others. The
        // limits at half the int range keep the conversions to int below, and the row count taken
        // from them, from overflowing.
        if (line.x1() != line.x2() || !(x >= 1.0) || !(bottom >= 1.0) || !(bottom - top >= 2.0)
            || x > double(INT_MAX / 2) || bottom > double(INT_MAX / 2)
            || top < double(INT_MIN / 2)) {
            others.append(line);
            continue;
        }
        // Both end rows are lit, hence the + 1: a line from y 10.5 to 20.5 starts at row 10 and is
        // 20 - 10 + 1 = 11 rows high, covering rows 10 to 20.
        const int row = int(std::floor(top));
        rects.append(QRect(int(std::floor(x)), row, 1, int(std::floor(bottom)) - row + 1));
    }
    if (!rects.isEmpty()) {
        // In device pixels: the world transform that cancels the rest of the device's.
        const QTransform world = painter->worldTransform();
        // world.inverted() * device is what the painter applies after the world transform. Using
        // its inverse as the world transform makes the two cancel, so the rects can be given
        // directly in device pixels.
        painter->setWorldTransform((world.inverted() * device).inverted());
        for (const QRect &rect : rects)
            painter->fillRect(rect, color);
        // The world transform has to be back before drawLines below, since the lines in others are
        // still in the painter's own coordinates.
        painter->setWorldTransform(world);
    }
    if (!others.isEmpty())
        painter->drawLines(others);
}

bool fuzzyEqual(double a, double b)
{
    // The tolerance is relative to the smaller magnitude, so it vanishes at zero: 0 equals 0, but
    // 0 and 0.000001 are different. Two values near 1000 are equal when they differ by no more
    // than about 0.000000001.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// The smallest multiple of step above value (step > 0), also for negative values.
long long nextMultipleAbove(long long value, long long step)
{
    // Integer division truncates toward zero, so a negative value that is not a multiple needs one
    // step down to get the floor. With step 240, value -5 gives q = 0, then -1, and the result 0;
    // value 240 gives 480, as the result is strictly above the value.
    long long q = value / step;
    if (value < 0 && value % step != 0)
        --q;
    return (q + 1) * step;
}

bool isMultiple(long long value, long long step)
{
    // A step of 0 gives false here instead of a division by zero.
    return step != 0 && value % step == 0;
}

} // namespace

bool TimelineState::RulerCellCacheKey::operator==(const RulerCellCacheKey &other) const
{
    // The doubles are compared exactly, so the smallest scroll or zoom change gives a new key. A
    // NaN end never equals itself, so such a key is never taken from the cache.
    return a == other.a && b == other.b && step == other.step && bar == other.bar
        && begin == other.begin;
}

TimelineState::TimelineState(QObject *parent)
    : QObject(nullptr)
{
    connectWithGlobal();
    setParent(parent);
    connect(this, &TimelineState::reloadModuleAsked, this, &TimelineState::onReloadModuleAsked);
    // A change of the stored range also changes what viewHorizontalSelectionRange() can return, so
    // one signal triggers the other; the four arguments are dropped.
    connect(this, &TimelineState::horizontalSelectionRangeChanged, this,
        &TimelineState::viewHorizontalSelectionRangeChanged);
    connect(this, &TimelineState::applyLoopRangeAsked, this, &TimelineState::applyLoopRange);
}

TimelineState::~TimelineState() = default;

void TimelineState::connectWithGlobal()
{
    TimelineGlobalState *g = global();
    if (!g) {
        QOV_LOG_WARN << "no global timeline state (teardown); the state stays unconnected";
        return;
    }
    connect(g, &TimelineGlobalState::isPlayingIsAboutToChange, this,
        &TimelineState::isPlayingIsAboutToChange);
    connect(g, &TimelineGlobalState::isPlayingChanged, this, &TimelineState::isPlayingChanged);
    connect(g, &TimelineGlobalState::currPlaybackPositionChanged, this,
        &TimelineState::currPlaybackPositionChanged);
    connect(g, &TimelineGlobalState::shouldDrawPlayheadsChanged, this,
        &TimelineState::shouldDrawPlayheadsChanged);
    connect(g, &TimelineGlobalState::renderStateChanged, this, &TimelineState::renderStateChanged);
    // The caret is the one signal that cannot be passed on as it is: the global state reports
    // global ticks, listeners of this editor expect scene ticks. Without a scene there is nothing
    // to convert with, so the change is not reported; the global state still holds the caret.
    connect(g, &TimelineGlobalState::caretChanged, this,
        [this](int oldTrackIdx, int oldTick, int newTrackIdx, int newTick) {
            const TimelineGraphicsScene *s = scene();
            if (!s)
                return;
            emit caretChanged(oldTrackIdx, int(s->globalTickToScene(oldTick)), newTrackIdx,
                int(s->globalTickToScene(newTick)));
        });
    connect(g, &TimelineGlobalState::tempoChanged, this, &TimelineState::tempoChanged);
    connect(
        g, &TimelineGlobalState::tempoSelectionChanged, this, &TimelineState::tempoSelectionChanged);
    connect(g, &TimelineGlobalState::beatsPerBarChanged, this, &TimelineState::beatsPerBarChanged);
    connect(g, &TimelineGlobalState::projectDurationExpanded, this,
        &TimelineState::projectDurationExpanded);
}

void TimelineState::onReloadModuleAsked()
{
    // Drops the remembered auto page answer, so that isAutoPage() says false until the topbar
    // model can be asked again. Clearing the selection below emits a change only if there was a
    // selection or an extend.
    m_autoPageCache = false;
    setHorizontalSelectionRange(std::make_pair(0.0, 0.0), 0.0);
    if (TimelineGlobalState *g = global())
        g->resetLastSelectTriggeredTempo();
}

TimelineGlobalState *TimelineState::global()
{
    return TimelineGlobalState::instance();
}

TimelineView *TimelineState::view() const
{
    // m_view is a QPointer, so this turns null by itself when the view is destroyed; scene() and
    // scaleCalcX() then return null too.
    return m_view.data();
}

TimelineGraphicsScene *TimelineState::scene() const
{
    return m_view ? m_view->scene() : nullptr;
}

RIRTimelineScaleXAxisCalculator *TimelineState::scaleCalcX() const
{
    return m_view ? m_view->scaleCalcX() : nullptr;
}

void TimelineState::setView(TimelineView *view)
{
    m_view = view;
}

void TimelineState::setEditActive(bool active)
{
    if (m_isEditActive == active)
        return;
    m_isEditActive = active;
    emit isEditActiveChanged();
}

// ---- horizontal selection ----------------------------------------------------------------

bool TimelineState::isHorizontalSelectionRangeValid(const std::pair<double, double> &range)
{
    // An empty range such as (0, 0) is valid. The fuzzy test lets begin exceed end by a rounding
    // error, and a NaN on either side makes the range invalid.
    return range.first >= 0 && range.second >= 0
        && (range.first <= range.second || fuzzyEqual(range.first, range.second));
}

bool TimelineState::isHorizontalSelectionRangeValid() const
{
    return isHorizontalSelectionRangeValid(m_horizontalSelectionRange);
}

bool TimelineState::hasHorizontalSelectionRange() const
{
    const auto &[begin, end] = m_horizontalSelectionRange;
    // This differs from isLineSelection(): a range of (100, 100.5) exists here, but is still a
    // line selection there because it is narrower than one tick. A caret selection with equal
    // ends, such as (100, 100), is no range at all.
    return end > begin || !fuzzyEqual(begin, end);
}

bool TimelineState::isLineSelection() const
{
    return std::abs(m_horizontalSelectionRange.second - m_horizontalSelectionRange.first) < 1.0;
}

std::pair<double, double> TimelineState::viewHorizontalSelectionRange() const
{
    const TimelineGraphicsScene *s = scene();
    return s ? s->viewHorizontalSelectionRange() : std::make_pair(0.0, 0.0);
}

bool TimelineState::hasViewHorizontalSelectionRange() const
{
    const TimelineGraphicsScene *s = scene();
    if (!s)
        return false;
    // A preview counts even when the stored range is empty, so this can be true while
    // hasHorizontalSelectionRange() is false.
    return s->hasPreviewHorizontalSelectionRange() || hasHorizontalSelectionRange();
}

void TimelineState::setHorizontalSelectionRange(
    std::pair<double, double> newHorizontalSelection, double extend)
{
    // The ends may come in either order, as from a drag to the left: (960, 480) is stored as (480,
    // 960). The stored range is therefore ordered, which applyLoopRange relies on.
    const double lo = std::min(newHorizontalSelection.first, newHorizontalSelection.second);
    const double hi = std::max(newHorizontalSelection.first, newHorizontalSelection.second);
    if (hi - lo <= 1 && extend > kCaretExtendTolerance) {
        QOV_LOG_WARN << QStringLiteral("called with range=(%1, %2), extend=%3, where it should "
                                       "be a caret selection, but its extend is not 0. Will be "
                                       "treated as 0.")
                            .arg(lo)
                            .arg(hi)
                            .arg(extend);
        extend = 0;
    }
    // Nothing is emitted when neither the range nor the extend changes, so a repeated call is
    // silent. A change of the extend alone does count.
    if (fuzzyEqual(m_horizontalSelectionRange.first, lo)
        && fuzzyEqual(m_horizontalSelectionRange.second, hi)
        && fuzzyEqual(m_horizontalSelectionExtend, extend))
        return;
    // The old values are copied and the members updated before the signal, so a slot that reads
    // the state back already sees the new selection while still getting the old one as arguments.
    const auto oldRange = m_horizontalSelectionRange;
    const double oldExtend = m_horizontalSelectionExtend;
    m_horizontalSelectionRange = {lo, hi};
    m_horizontalSelectionExtend = extend;
    emit horizontalSelectionRangeChanged(oldRange, m_horizontalSelectionRange, oldExtend, extend);
}

void TimelineState::setHorizontalSelectionRange(double begin, double end, double extend)
{
    setHorizontalSelectionRange(std::make_pair(begin, end), extend);
}

void TimelineState::clearHorizontalSelectionRange()
{
    setHorizontalSelectionRange(std::make_pair(0.0, 0.0), 0.0);
}

// ---- caret and playback ------------------------------------------------------------------

int TimelineState::caretTrack() const
{
    const TimelineGlobalState *g = global();
    return g ? g->caretTrack() : 0;
}

int TimelineState::globalCaretTick() const
{
    const TimelineGlobalState *g = global();
    return g ? g->caretTick() : 0;
}

double TimelineState::paintXForGlobalTick(double tick) const
{
    const TimelineView *v = view();
    const TimelineGraphicsScene *s = scene();
    // Two steps: the global tick becomes a scene tick, which the view then maps to its paint x.
    // globalTickForPaintX does the reverse in the reverse order.
    return v && s ? v->getPaintXForTick(s->globalTickToScene(tick)) : 0;
}

double TimelineState::globalTickForPaintX(double x) const
{
    const TimelineView *v = view();
    const TimelineGraphicsScene *s = scene();
    return v && s ? s->sceneTickToGlobal(v->getTickForPaintX(x)) : 0;
}

int TimelineState::caretTick() const
{
    const TimelineGraphicsScene *s = scene();
    A_ASSERT(s);
    const int tick = globalCaretTick();
    return s ? int(s->globalTickToScene(tick)) : tick;
}

void TimelineState::askCaretChange(int trackIdx, int tick, bool callHandler)
{
    const TimelineGraphicsScene *s = scene();
    A_ASSERT(s);
    // The caret is compared and stored in global ticks, so the scene tick is converted first,
    // dropping any fraction. The global state is updated before the handler runs, so the handler
    // finds the new caret already in place.
    const int g = s ? int(s->sceneTickToGlobal(tick)) : tick;
    if (TimelineGlobalState *globalState = global()) {
        if (trackIdx != globalState->caretTrack() || g != globalState->caretTick())
            globalState->setCaret(trackIdx, g);
    }
    if (callHandler)
        caretSetSelectionHandler(trackIdx, g);
}

void TimelineState::tryChangePlaybackPositionToCaret(bool force)
{
    if (!isHorizontalSelectionRangeValid())
        return;
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // Without force, a running playback is left where it is.
    if (!engine || (!force && engine->isPlaying()))
        return;
    const Project *project = Project::instance();
    const double end = project->pos2Time(project->duration());
    const double caret = project->pos2Time(globalCaretTick());
    // The caret can lie outside the project, so the target time is kept between 0 and the
    // project's end: a caret at 130 s in a project of 120 s seeks to 120 s.
    engine->seek(std::min(end, std::max(0.0, caret)));
}

bool TimelineState::isPlaying() const
{
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    return engine && engine->isPlaying();
}

double TimelineState::currPlaybackPosition() const
{
    const TimelineGlobalState *g = global();
    return g ? g->currPlaybackPosition() : 0.0;
}

bool TimelineState::shouldDrawPlayheads() const
{
    const TimelineGlobalState *g = global();
    return g && g->shouldDrawPlayheads();
}

bool TimelineState::isAutoPage()
{
    // The topbar model can only be reached through the main studio widget and its assembler. When
    // one of them is missing, the last known answer is returned instead.
    auto *studio = qobject_cast<MainStudioWidget *>(CreateManager::instance()->getMainStudioWidget());
    if (studio && studio->assembler() && studio->assembler()->topbarModel())
        m_autoPageCache = studio->assembler()->topbarModel()->isAutoPage();
    return m_autoPageCache;
}

bool TimelineState::isRendering() const
{
    const SVSManager *manager = SVSManager::instance();
    return manager && manager->isSynthesising();
}

bool TimelineState::hasPatternRendered(std::shared_ptr<SingPattern> pattern) const
{
    return global()->hasPatternRendered(pattern);
}

bool TimelineState::patternNeedRendering(std::shared_ptr<SingPattern> pattern) const
{
    return global()->patternNeedRendering(pattern);
}

bool TimelineState::expandProjectWhenNeeded(int tick)
{
    return global()->expandProjectWhenNeeded(tick);
}

void TimelineState::applyLoopRange()
{
    Project *project = Project::instance();
    const auto [begin, end] = m_horizontalSelectionRange;
    // Without a selection at least one tick wide there is no range to loop, so the command just
    // switches the existing loop on or off.
    if (!isHorizontalSelectionRangeValid() || isLineSelection()) {
        project->setLoop(!project->loop());
    } else {
        const TimelineGraphicsScene *s = scene();
        const double offset = s ? s->tickBegin() : 0.0;
        const int sGlobal = int(begin + offset);
        const int eGlobal = int(end + offset);
        // The selection is widened outward to whole beats. With an offset of 1920, a selection of
        // (500, 900) is 2420 to 2820 in global ticks; 2420 / 480 is 5.04 and rounds down to 2400,
        // 2820 / 480 is 5.875 and rounds up to 2880.
        const int start = int(std::floor(sGlobal / double(kTicksPerBeat))) * kTicksPerBeat;
        int stop = int(std::ceil(eGlobal / double(kTicksPerBeat))) * kTicksPerBeat;
        if (stop - start < kTicksPerBeat)
            stop = start + kTicksPerBeat;
        // The selection already is the loop, so applying it again toggles looping; running the
        // command twice on one selection switches the loop on and then off.
        if (start == project->loopStart() && stop == project->loopEnd()) {
            project->setLoop(!project->loop());
        } else {
            project->setLoopStart(start);
            project->setLoopEnd(stop);
            project->setLoop(true);
        }
    }
    // Reached from both branches, so a mere toggle also marks the undo stack and emits
    // loopChanged.
    if (RIRUndoStack *undoStack = RIRUndoStack::instance())
        undoStack->makeExtraDirty();
    if (TimelineGlobalState *g = global())
        emit g->loopChanged();
}

// ---- tempo marker selection --------------------------------------------------------------

QSet<int> TimelineState::selectedTempoIndex(TempoManager *tempoManager) const
{
    return global()->selectedTempoIndex(tempoManager);
}

void TimelineState::setSelectedTempoIndex(const QSet<int> &indexes, TempoManager *tempoManager)
{
    global()->setSelectedTempoIndex(indexes, tempoManager);
}

bool TimelineState::isTempoSelected(int index, TempoManager *tempoManager) const
{
    return global()->isTempoSelected(index, tempoManager);
}

void TimelineState::setTempoSelected(int index, bool selected, TempoManager *tempoManager)
{
    global()->setTempoSelected(index, selected, tempoManager);
}

void TimelineState::clearSelectedTempo()
{
    global()->clearSelectedTempo();
}

bool TimelineState::haveTempoSelection() const
{
    return global()->haveTempoSelection();
}

void TimelineState::deleteSelectedTempo()
{
    global()->deleteSelectedTempo();
}

std::shared_ptr<const TempoManager::Tempo> TimelineState::lastSelectTriggeredTempo() const
{
    return global()->lastSelectTriggeredTempo();
}

int TimelineState::lastSelectTriggeredTempoID(TempoManager *tempoManager) const
{
    return global()->lastSelectTriggeredTempoID(tempoManager);
}

void TimelineState::setLastSelectTriggeredTempoID(int index, TempoManager *tempoManager)
{
    global()->setLastSelectTriggeredTempoID(index, tempoManager);
}

// ---- cursor ------------------------------------------------------------------------------

QCursor TimelineState::cursorFactory(CursorFactory::QovCustomCursors kind) const
{
    A_ASSERT(m_view);
    return CursorFactory::cursorFactory(kind, m_view ? m_view->devicePixelRatioF() : 1.0);
}

void TimelineState::setViewCursor(Qt::CursorShape shape)
{
    // A repeated request for the same shape ends here, before a cursor is built. If a custom kind
    // was remembered last, get_if returns null and the shape is set.
    if (const auto *remembered = std::get_if<Qt::CursorShape>(&m_viewCursor);
        remembered && *remembered == shape)
        return;
    setViewCursor(QCursor(shape));
    m_viewCursor = shape;
}

void TimelineState::setViewCursor(CursorFactory::QovCustomCursors kind)
{
    if (const auto *remembered = std::get_if<CursorFactory::QovCustomCursors>(&m_viewCursor);
        remembered && *remembered == kind)
        return;
    // The kind is only remembered once it is on screen: a kind remembered without a view
    // would skip the same request after the view arrives.
    if (!m_view)
        return;
    setViewCursor(cursorFactory(kind));
    m_viewCursor = kind;
}

void TimelineState::setViewCursor(const QCursor &cursor)
{
    if (!m_view || !m_view->viewport())
        return;
    QWidget *viewport = m_view->viewport();
    // The attribute tells whether the viewport has a cursor of its own. Without it, cursor()
    // returns the one inherited from the parent, and an equal inherited cursor would wrongly count
    // as already set.
    if (viewport->testAttribute(Qt::WA_SetCursor) && viewport->cursor() == cursor)
        return;
    viewport->setCursor(cursor);
}

void TimelineState::unsetViewCursor()
{
    if (!m_view || !m_view->viewport())
        return;
    m_view->viewport()->unsetCursor();
    // Forgets the shape set last, so that a request for the same shape after this is carried out
    // and not skipped as a repeat.
    m_viewCursor = CursorFactory::QovCustomCursors::Normal;
}

CursorFactory::QovCustomCursors TimelineState::rememberedCustomCursor() const
{
    if (const auto *kind = std::get_if<CursorFactory::QovCustomCursors>(&m_viewCursor))
        return *kind;
    return CursorFactory::QovCustomCursors::Invalid;
}

bool TimelineState::isFractionalScaling() const
{
    if (!m_view)
        return false;
    const double ratio = m_view->devicePixelRatioF();
    // Only the first decimal of the ratio is looked at: 1.25 gives 12, whose last digit 2 means
    // fractional, while 2.0 gives 20 and is whole.
    return int(ratio * 10) % 10 != 0;
}

// ---- grid --------------------------------------------------------------------------------

void TimelineState::drawTickCellLines(QPainter *painter, const QRectF &rect,
    const std::function<double(double)> &xToTick, const std::function<double(double)> &tickToX,
    const std::function<double(double)> &sceneToGlobal,
    const std::function<double(double)> &globalToScene, const QColor &background,
    const QColor &line, const QPainterPath *edgeClip, double edgeBand) const
{
    if (!painter)
        return;
    // Lines are sorted into the edge group only when there is a clip path to draw them under;
    // otherwise they would be left out by the second step.
    drawTickCellLines(painter,
        tickCellLines(painter, rect, xToTick, tickToX, sceneToGlobal, globalToScene, background,
            line, edgeClip != nullptr, edgeBand),
        edgeClip);
}

TickCellLines TimelineState::tickCellLines(QPainter *painter, const QRectF &rect,
    const std::function<double(double)> &xToTick, const std::function<double(double)> &tickToX,
    const std::function<double(double)> &sceneToGlobal,
    const std::function<double(double)> &globalToScene, const QColor &background,
    const QColor &line, bool withEdges, double edgeBand) const
{
    TickCellLines result;
    const TimelineGraphicsScene *s = scene();
    const RIRTimelineScaleXAxisCalculator *calc = s ? s->scaleCalcX() : scaleCalcX();
    if (!painter || !calc)
        return result;
    const int cs = calc->cellSpacing();
    if (cs <= 0)
        return result;
    const bool dashed = calc->userCells() == kNoQuantization;
    // Grid lines are two cell spacings apart: a spacing of 60 gives a step of 120 ticks, which is
    // four cells to a beat.
    const long long step = 2LL * cs;
    // Beats are drawn only where the grid meets them evenly. A spacing of 480 has a step of 960, a
    // line on every second beat, and keeps them; a spacing of 320 has a step of 640, which would
    // hit a beat only now and then, so those are left out. Bar lines do not depend on this.
    const bool drawBeats = cs <= 240 || step % kTicksPerBeat == 0;
    const bool drawCells = cs < 240;
    const long long bar = RIRTimelineScaleXAxisCalculator::getBarTickCount();

    QList<QLineF>(&bars)[2] = result.lines[0];
    QList<QLineF>(&beats)[2] = result.lines[1];
    QList<QLineF>(&cells)[2] = result.lines[2];
    const double b = xToTick(rect.right());
    // Nothing is drawn before scene tick 0. The mapped value is the first argument of std::max, so
    // a NaN passes through and is caught by the check below; an infinite right end would keep the
    // loop running forever.
    double t = std::max(xToTick(rect.left()), 0.0);
    if (!std::isfinite(b) || !std::isfinite(t))
        return result;
    while (b > t) {
        const long long h = std::llround(sceneToGlobal(t));
        if (!isMultiple(h, step)) {
            // The same as stepping one tick at a time for the scene's offset mapping, without
            // walking up to a whole step tick by tick.
            t += double(nextMultipleAbove(h, step) - h);
            continue;
        }
        // The position is mapped back from the rounded global tick and not taken from t, so a
        // rounding error in t does not shift the line.
        const double x = tickToX(globalToScene(double(h)));
        const QLineF l(x, rect.top(), x, rect.bottom());
        const int group
            = withEdges && (x < rect.left() + edgeBand || x > rect.right() - edgeBand) ? 1 : 0;
        // The order of the tests decides the kind, as a bar line is usually also on a beat. With a
        // bar of 1920 and a step of 120, tick 1920 is a bar line, 480 a beat and 120 a cell.
        if (bar > 0 && isMultiple(h, bar))
            bars[group].append(l);
        else if (isMultiple(h, kTicksPerBeat)) {
            if (drawBeats)
                beats[group].append(l);
        } else if (drawCells)
            cells[group].append(l);
        t += double(step);
    }

    const QColor colors[3] = {line, MathUtils::LineLerp(background, line, 0.5f),
        MathUtils::LineLerp(background, line, 0.3f)};
    bool saved = false;
    for (int kind = 0; kind < 3; ++kind) {
        // A pen only for lines that are there: setting one is most of a small body's cost.
        if (result.lines[kind][0].isEmpty() && result.lines[kind][1].isEmpty())
            continue;
        if (!saved) {
            painter->save();
            saved = true;
        }
        // The helper leaves its pen on the painter, from where it is read back and stored with the
        // lines. The save and restore around the loop give the caller's pen back, so this step
        // leaves no trace on the painter.
        PaintUtils::setPenForDrawLine(painter, colors[kind], background, 1);
        QPen pen = painter->pen();
        // Without quantization the grid is dashed, with dashes of 2 and gaps of 4 pen widths.
        if (dashed)
            pen.setDashPattern({2, 4});
        result.pens[kind] = pen;
    }
    if (saved)
        painter->restore();
    return result;
}

void TimelineState::drawTickCellLines(
    QPainter *painter, const TickCellLines &lines, const QPainterPath *edgeClip)
{
    const auto hasGroup = [&lines](int group) {
        return !lines.lines[0][group].isEmpty() || !lines.lines[1][group].isEmpty()
            || !lines.lines[2][group].isEmpty();
    };
    // Lines near the edges count only when there is a clip path for them. Without one they are not
    // drawn at all, so withEdges in tickCellLines and edgeClip here have to go together.
    if (!painter || (!hasGroup(0) && !(edgeClip && hasGroup(1))))
        return;
    painter->save();
    const auto drawGroup = [&](int group) {
        for (int kind = 0; kind < 3; ++kind) {
            if (lines.lines[kind][group].isEmpty())
                continue;
            painter->setPen(lines.pens[kind]);
            drawGridLines(painter, lines.lines[kind][group]);
        }
    };
    // The group under the painter's own clip has to come first, because setClipPath replaces that
    // clip until the restore at the end.
    drawGroup(0);
    if (edgeClip && hasGroup(1)) {
        painter->setClipPath(*edgeClip);
        drawGroup(1);
    }
    painter->restore();
}

RulerCellViewEntitys TimelineState::calcRulerCellViewEntitys(double x1, double x2)
{
    const TimelineView *v = view();
    const TimelineGraphicsScene *s = scene();
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    if (!v || !s || !calc)
        return {};
    // The key holds the inputs of the walk: the visible span in ticks, the step, the bar length
    // and the scene's begin. Only one result is kept, so asking for two spans in turn computes
    // both each time.
    RulerCellCacheKey key;
    key.a = v->getTickForPaintX(x1);
    key.b = v->getTickForPaintX(x2);
    const int cs = calc->cellSpacing();
    key.step = 2 * cs;
    key.bar = RIRTimelineScaleXAxisCalculator::getBarTickCount();
    key.begin = s->tickBegin();
    if (m_hasRulerCellCache && m_rulerCellCacheKey == key)
        return m_rulerCellCache;

    RulerCellViewEntitys result;
    if (key.step > 0 && std::isfinite(key.a) && std::isfinite(key.b)) {
        // The same rule as drawBeats in tickCellLines; the two have to change together, or the
        // ruler and the grid below it would show different beats.
        const bool keepBeats = cs <= 240 || key.step % kTicksPerBeat == 0;
        long long tick = (long long)std::max(key.a, 0.0);
        // Unlike the loop in tickCellLines, this one includes a position exactly at the right end.
        while (tick <= key.b) {
            const long long d = (long long)s->sceneTickToGlobal(double(tick));
            if (!isMultiple(d, key.step)) {
                // Jumps straight to the next grid position. With a begin of 100 and a step of 120,
                // scene tick 0 is global tick 100; the next multiple is 120, which is scene tick
                // 20.
                const auto next = (long long)s->globalTickToScene(
                    double(nextMultipleAbove(d, key.step)));
                // A fractional begin could truncate back onto the same tick: always advance.
                tick = std::max(next, tick + 1);
                continue;
            }
            const RulerCellViewEntity entity{
                int(tick), int(d), v->getPaintXForTick(double(tick))};
            if (key.bar > 0 && isMultiple(d, key.bar))
                result.bars.append(entity);
            else if (isMultiple(d, kTicksPerBeat)) {
                if (keepBeats)
                    result.beats.append(entity);
            } else if (cs < 240)
                result.cells.append(entity);
            tick += key.step;
        }
    }
    // An empty result, as from a step of 0, is cached as well; hence the separate flag, since an
    // empty cache alone would not tell whether it was ever filled.
    m_rulerCellCacheKey = key;
    m_rulerCellCache = result;
    m_hasRulerCellCache = true;
    return result;
}
