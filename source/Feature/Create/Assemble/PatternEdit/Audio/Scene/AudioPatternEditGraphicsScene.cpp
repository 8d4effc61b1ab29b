// The audio editor's scene: fitting to the edited pattern, the analysis marks and the clip
// veil over the waveform, and the caret click with its undoable selection change. The
// background and the waveform are in AudioPatternEditGraphicsScene_Wave.cpp.
#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioPatternEditGraphicsScene.h"

#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {

const QColor kDisabledColor(0x64, 0x68, 0x76);
const QColor kVeilColor(0x1A, 0x1E, 0x27);
// Shared by the tempo bands at the bottom and the scale bands at the top.
constexpr double kBandHeight = 32.0;
constexpr double kBeatMarkHalfLength = 4.0;
// Compared with a truncated distance, so marks 9.9 apart count as 9 and the second one is dropped.
constexpr int kBeatMarkMinDistance = 10;

// The size is in pixels, not points, so the text keeps its proportion to the fixed band height at
// any font DPI.
QFont bandFont()
{
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

AudioPatternEditGraphicsScene::AudioPatternEditGraphicsScene(
    RIRTimelineScaleXAxisCalculator *calc, AudioPatternEditState *state, QObject *parent)
    : TimelineGraphicsScene(calc, state, parent)
{
    if (state) {
        // These changes affect colours and overlays only, so a repaint is enough. A different tick
        // range needs rebuild(), which is not connected here.
        const auto repaint = [this] { update(); };
        connect(state, &AudioPatternEditState::selectAllAsked, this,
            &AudioPatternEditGraphicsScene::selectAll);
        connect(state, &AudioPatternEditState::targetTrackColorChanged, this, repaint);
        connect(state, &AudioPatternEditState::shouldShowAnalysedBeatsChanged, this, repaint);
        connect(state, &AudioPatternEditState::singleBPMModeChanged, this, repaint);
        connect(state, &AudioPatternEditState::targetPatternEnabledChanged, this, repaint);
    }
    if (AiPluginTaskTempoDetectScheduler *scheduler
        = AiPluginTaskTempoDetectScheduler::instance()) {
        connect(scheduler, &AiPluginTaskTempoDetectScheduler::tempoDetectEndForPattern, this,
            [this](const std::shared_ptr<AudioPattern> &pattern) {
                // The signal names the pattern whose detection ended, so results for patterns
                // other than the edited one cause no repaint.
                const AudioPatternEditState *s = this->state();
                if (s && pattern && pattern == s->targetPattern())
                    update();
            });
    }
}

// The cast gives null for a missing state or one of another kind. Callers test the result, or run
// behind a caller that did, as the two foreground helpers do.
AudioPatternEditState *AudioPatternEditGraphicsScene::state() const
{
    return qobject_cast<AudioPatternEditState *>(TimelineGraphicsScene::state());
}

// ---- fitting and selection ---------------------------------------------------------------

void AudioPatternEditGraphicsScene::rebuild()
{
    AudioPatternEditState *s = state();
    const std::shared_ptr<AudioPattern> pattern = s ? s->targetPattern() : nullptr;
    if (s && s->editMode() == AudioEditMode::Single && pattern) {
        // Scene tick 0 becomes the pattern's start: with pos 1920 and dur 960, scene ticks 0 to
        // 960 stand for project ticks 1920 to 2880.
        setTickBegin(pattern->pos());
        setTickDur(pattern->dur());
        update();
    } else {
        setTickBegin(0);
        setTickDur(-1);
    }
    // Kept outside the branches so that the viewport is also repainted when no single pattern is
    // being edited.
    if (TimelineView *view = s ? s->view() : nullptr)
        view->viewport()->update();
}

void AudioPatternEditGraphicsScene::selectAll()
{
    AudioPatternEditState *s = state();
    if (!s)
        return;
    // Must be taken before the range is set; afterwards both snapshots would be equal and the
    // change would leave no undo step.
    const auto before = AudioPatternEditSelectionSnapshot::takeSnapshot(s);
    s->setHorizontalSelectionRange(0.0, tickDur(), 0.0);
    AudioPatternSelectCommand::pushIfChanged(
        s, before, AudioPatternEditSelectionSnapshot::takeSnapshot(s));
}

// ---- colours and rectangles --------------------------------------------------------------

QColor AudioPatternEditGraphicsScene::backgroundColor() const
{
    const AudioPatternEditState *s = state();
    if (!s)
        return TimelineGraphicsScene::backgroundColor();
    // A disabled pattern's grey wins over the track colour. waveColor() mixes its tint with this
    // result, so the waveform changes along with the background.
    const std::shared_ptr<AudioPattern> pattern = s->targetPattern();
    if (pattern && !pattern->isEnabled())
        return kDisabledColor;
    return s->baseColor();
}

// The beat marks rely on this being white: inside the selection they switch from white to the base
// colour to stay visible.
QColor AudioPatternEditGraphicsScene::selectionBackgroundColor() const
{
    return Qt::white;
}

double AudioPatternEditGraphicsScene::sceneRectHeightProvider() const
{
    const AudioPatternEditState *s = state();
    const TimelineView *view = s ? s->view() : nullptr;
    if (!view || !view->viewport())
        return 600.0;
    return view->viewport()->height();
}

// The selection has no vertical extent here, so the rectangle takes the scene's full height; equal
// begin and end give zero width.
QRectF AudioPatternEditGraphicsScene::selectionRangeRectToDraw() const
{
    const auto [begin, end] = viewHorizontalSelectionRange();
    const QRectF scene = sceneRect();
    const double x1 = getPaintXForTick(begin);
    const double x2 = getPaintXForTick(end);
    return QRectF(x1, scene.top(), x2 - x1, scene.height());
}

// The track is ignored because the caret spans the whole height. The width is at least 1, even
// without a style or when the style reports 0.
QRectF AudioPatternEditGraphicsScene::getCaretRect(int, int tick) const
{
    if (!isCaretInScene())
        return {};
    const QRectF scene = sceneRect();
    const int width = std::max(1, style() ? style()->pixelMetric(QStyle::PM_TextCursorWidth) : 1);
    return QRectF(getPaintXForTick(tick), scene.top(), width, scene.height());
}

// ---- foreground --------------------------------------------------------------------------

void AudioPatternEditGraphicsScene::drawForeground(QPainter *painter, const QRectF &rect)
{
    const AudioPatternEditState *s = state();
    // This test is what lets both helpers use the state and the pattern without checking them
    // again.
    if (s && s->editMode() == AudioEditMode::Single && s->targetPattern()) {
        drawAnalysedBeats(painter);
        drawClipVeil(painter);
    }
    // The base paints last, so that whatever it draws lies over the bands and the veil.
    TimelineGraphicsScene::drawForeground(painter, rect);
}

void AudioPatternEditGraphicsScene::drawAnalysedBeats(QPainter *painter)
{
    const AudioPatternEditState *s = state();
    const TimelineView *view = s->view();
    const std::shared_ptr<AudioPattern> pattern = s->targetPattern();
    const TempoDetectData data = pattern->tempoAnalyseData();
    const BeatAnalyseData raw = data.rawData();
    const Project *project = Project::instance();
    // first() and last() below need a non-empty list. Without beats the scale bands are left out
    // too.
    if (raw.beatTimes.isEmpty() || !view || !project)
        return;

    // Beat, tempo and scale times are compared in scene seconds, so the visible range is fetched
    // in the same unit.
    const double tBegin = view->getTimeForViewBegin();
    const double tEnd = view->getTimeForViewEnd();
    const double xLeft = view->mapToSceneF(QPointF(0, 0)).x();
    const QRectF scene = sceneRect();

    // This switch covers the beat marks only; the tempo and scale bands below are drawn either
    // way.
    if (s->shouldShowAnalysedBeats()) {
        const double yc = scene.top() + scene.height() * 0.5;
        const auto [selBegin, selEnd] = s->horizontalSelectionRange();
        std::vector<QLineF> plain;
        std::vector<QLineF> selected;
        bool anyDrawn = false;
        double lastX = 0.0;
        for (const double beat : raw.beatTimes) {
            const double time = beat + raw.offset;
            if (time < tBegin || time > tEnd)
                continue;
            // The path runs from scene second to project second, through the project's tempo map
            // to a project tick, and back to a scene tick. The tick is needed as well as x,
            // because the selection is held in ticks.
            const double tick = globalTickToScene(project->time2Pos(sceneTimeToGlobal(time)));
            const double x = getPaintXForTick(tick);
            // Marks closer than this blur into one smear when zoomed out.
            if (anyDrawn && int(x - lastX) < kBeatMarkMinDistance)
                continue;
            // Only drawn marks move the reference. With beats at x 100, 106 and 112, the second is
            // dropped and the third, 12 away from the first, is drawn.
            anyDrawn = true;
            lastX = x;
            const QLineF mark(x, yc - kBeatMarkHalfLength, x, yc + kBeatMarkHalfLength);
            // Half-open: a beat exactly on the selection's end counts as outside, and an empty
            // selection contains none.
            if (selBegin <= tick && tick < selEnd)
                selected.push_back(mark);
            else
                plain.push_back(mark);
        }
        painter->save();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::white));
        if (!plain.empty())
            painter->drawLines(plain.data(), int(plain.size()));
        // White marks would vanish on the white selection background.
        painter->setPen(QPen(s->baseColor()));
        if (!selected.empty())
            painter->drawLines(selected.data(), int(selected.size()));
        painter->restore();
    }

    // Tempo segments as (start, end, bpm) in scene seconds.
    struct Segment
    {
        double start;
        double end;
        double bpm;
    };
    std::vector<Segment> segments;
    const double lastBeat = raw.beatTimes.last() + raw.offset;
    // Single mode shows one band from the first beat to the last, with one tempo for all of it.
    if (s->singleBPMMode()) {
        segments.push_back(
            {raw.beatTimes.first() + raw.offset, lastBeat, data.calculatedSingleTempo()});
    } else {
        const QList<TempoInfoS> &tempos = data.calculatedMultiTempos();
        for (qsizetype i = 0; i < tempos.size(); ++i) {
            // A segment ends where the next begins, and the last one at the last beat: tempos at 0
            // and 8 s with a last beat at 20 s give 0 to 8 and 8 to 20.
            const double end = i + 1 < tempos.size() ? tempos.at(i + 1).pos : lastBeat;
            segments.push_back({tempos.at(i).pos, end, tempos.at(i).bpm});
        }
    }
    if (!segments.empty()) {
        painter->save();
        painter->setFont(bandFont());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const Segment &segment = segments[i];
            if (segment.end < segment.start || segment.end < tBegin || segment.start > tEnd)
                continue;
            const double x1 = getPaintXForTime(segment.start);
            const double x2 = getPaintXForTime(segment.end);
            // The label stays in view while its segment began left of the viewport.
            const double left = std::max(xLeft - 4.0, x1);
            // With the viewport's edge at x 500 and a segment starting at 300, the band starts at
            // 496: its left outline falls outside the view, and the text, inset by 8, starts at
            // 504.
            const QRectF band(left, scene.height() - kBandHeight, x2 - left, kBandHeight);
            // A single beat, for example, makes start and end equal and can leave a band of no
            // width.
            if (band.width() <= 0 || band.height() <= 0)
                continue;
            painter->setPen(Qt::black);
            // The shade follows the segment's index, not the number of bands drawn, so a segment
            // keeps its shade while others scroll out of view.
            painter->setBrush(i % 2 == 0 ? QColor(0, 0, 0, 77) : QColor(255, 255, 255, 77));
            painter->drawRect(band);
            painter->setPen(Qt::white);
            // One decimal place, so 127.96 reads as 128.0.
            painter->drawText(band.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                tr("%1 BPM").arg(segment.bpm, 0, 'f', 1));
        }
        painter->restore();
    }

    if (!raw.scales.isEmpty()) {
        painter->save();
        painter->setFont(bandFont());
        for (qsizetype i = 0; i < raw.scales.size(); ++i) {
            const BeatAnalyseData::ScaleRange &range = raw.scales.at(i);
            // Scale ranges are shifted by the same offset as the beats. Unlike the tempo labels,
            // these stay at the start of their range and can scroll out of view.
            const double x1 = getPaintXForTime(range.begin + raw.offset);
            const double x2 = getPaintXForTime(range.end + raw.offset);
            const QRectF band(x1, scene.top(), x2 - x1, kBandHeight);
            painter->setPen(Qt::black);
            // The shades alternate in the opposite order to the tempo bands, starting with the
            // light one.
            painter->setBrush(i % 2 == 0 ? QColor(255, 255, 255, 77) : QColor(0, 0, 0, 77));
            painter->drawRect(band);
            painter->setPen(Qt::white);
            painter->setBrush(Qt::NoBrush);
            painter->drawText(
                band.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, range.scale);
        }
        painter->restore();
    }
}

void AudioPatternEditGraphicsScene::drawClipVeil(QPainter *painter)
{
    const AudioPatternEditState *s = state();
    const std::shared_ptr<AudioPattern> pattern = s->targetPattern();
    // The clip position counts from the pattern's start, as scene ticks do in single mode. With
    // dur 960, clipPos 240 and clipDur 480, the veil covers 0 to 240 and 720 to 960.
    const int clipBegin = pattern->clipPos();
    const int clipEnd = pattern->clipPos() + pattern->clipDur();
    if (clipBegin == 0 && pattern->clipDur() == pattern->dur())
        return;
    if (const TimelineView *view = s->view()) {
        // The whole viewport lies inside the clip, so neither veil would be visible.
        if (view->getTickForViewBegin() >= clipBegin && view->getTickForViewEnd() <= clipEnd)
            return;
    }
    const double height = sceneRectHeightProvider();
    const double xClipBegin = getPaintXForTick(clipBegin);
    const double xClipEnd = getPaintXForTick(clipEnd);
    painter->save();
    painter->setOpacity(0.5);
    // When the clip starts at tick 0 this rectangle has no width and only the right-hand veil
    // shows.
    painter->fillRect(QRectF(0, 0, xClipBegin, height), kVeilColor);
    painter->fillRect(
        QRectF(xClipEnd, 0, getPaintXForTick(pattern->dur()) - xClipEnd, height), kVeilColor);
    painter->restore();
}

// ---- mouse -------------------------------------------------------------------------------

bool AudioPatternEditGraphicsScene::hasItemAt(const QPointF &scenePos) const
{
    // Tests the items' shapes, not their bounding rectangles.
    return !items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder).isEmpty();
}

void AudioPatternEditGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The base goes first: a press it accepts is already handled and must not move the caret as
    // well.
    TimelineGraphicsScene::mousePressEvent(event);
    AudioPatternEditState *s = state();
    if (!s || event->isAccepted() || event->button() == Qt::MiddleButton)
        return;
    const QPointF pos = event->scenePos();
    if (hasItemAt(pos) || (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        return;

    // The exact tick is for the hit test against the selection; the caret itself goes to the tick
    // rounded to a cell.
    const double tick = getTickForPaintX(pos.x());
    if (!s->isLineSelection() && event->button() == Qt::RightButton) {
        // Right-clicking inside the selection keeps it for the context menu.
        const auto [begin, end] = s->horizontalSelectionRange();
        // Both ends count as inside. Returning here leaves m_pressed false, so the release opens
        // the menu without recording a step.
        if (begin <= tick && tick <= end)
            return;
    }

    // Has to precede askCaretChange(), since the release compares this snapshot with the selection
    // it finds then.
    m_pressSnapshot = AudioPatternEditSelectionSnapshot::takeSnapshot(s);
    m_pressed = true;
    s->askCaretChange(
        s->targetTrackIndex(), getCellConsideredTickForPaintX(pos.x(), CellMode::Round), true);
    // During playback the playback position is left alone and only the view's automatic paging is
    // interrupted; when stopped, the position is asked to follow the caret.
    if (s->isPlaying()) {
        if (TimelineView *view = s->view())
            view->tempCancelAutoPage();
    } else {
        s->tryChangePlaybackPositionToCaret(false);
    }
}

void AudioPatternEditGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    AudioPatternEditState *s = state();
    if (m_pressed && s) {
        // Pushed before the context menu opens, so that anything recorded from the menu comes
        // after this step.
        AudioPatternSelectCommand::pushIfChanged(
            s, m_pressSnapshot, AudioPatternEditSelectionSnapshot::takeSnapshot(s));
    }
    // Cleared even without a state; otherwise recordsPress() would go on reporting a gesture that
    // is over.
    m_pressed = false;

    TimelineGraphicsScene::mouseReleaseEvent(event);
    // The press's modifier check is not repeated, so a right click with Ctrl or Shift moves no
    // caret but still opens the menu.
    if (!s || event->isAccepted() || hasItemAt(event->scenePos())
        || event->button() != Qt::RightButton)
        return;
    showContextMenu(event);
}

void AudioPatternEditGraphicsScene::showContextMenu(QGraphicsSceneMouseEvent *event)
{
    // Used unchecked below, because mouseReleaseEvent() returns before this call when there is no
    // state.
    AudioPatternEditState *s = state();
    // Allocated on the heap because popup() returns while the menu is still open.
    auto *menu = new CommonMenu(nullptr);
    if (SystemMenuCenter *center = SystemMenuCenter::instance()) {
        menu->addAction(center->createAction(SystemMenuAction::SelectAll, menu));
        menu->addSeparator();
        menu->addAction(center->createAction(SystemMenuAction::ApplyLoopRange, menu));
    }
    // A null result simply leaves the submenu out.
    if (QMenu *cells = s->createAudioCellControlMenu(menu))
        menu->addMenu(cells);
    menu->popup(event->screenPos());
}
