/*
 * Paints the piano roll's ruler with one bar per synthesis piece, and icons with a text bubble for
 * the failed ones. Failures pass through two stages: updateErrorPieceInfos copies the current
 * group's failed pieces into records, and updateErrorPieceViewInfos turns the records into icon
 * rectangles for the present scroll and zoom. Pattern and synthesis signals redo both stages,
 * scroll and scale signals only the second. Bars have no records: every paint reads them from the
 * group. Painting, hovering and the pulse check find what is in sight by binary search, so they
 * need the pieces in time order.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Ruler/SingPatternEditTimelineRulerWidget.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/CreateManager.h"

namespace {

const QColor kErrorColor(0xEB, 0x57, 0x57);
const QColor kPieceColor(0x64, 0x68, 0x76);
constexpr double kBarRadius = 2;
constexpr double kTipRadius = 10;
constexpr double kRenderedOpacity = 0.2;
// Sub-pixel positions of a cached bar end: its edge is off by at most 1/128 px, below one
// colour level.
constexpr int kBarEndPhases = 64;

QFont makeTipFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return font;
}

// Boost's hash_combine over the two edge ticks: cheap, and distinct ranges rarely collide.
size_t viewRangeKey(double beginTick, double endTick)
{
    const size_t h = qHash(beginTick) + 0x9e3779b9;
    return h ^ (qHash(endTick) + 0x9e3779b9 + (h << 6) + (h >> 2));
}

using PieceIt = QList<SVSPiece *>::const_iterator;

// The pieces overlapping the global seconds [begin, end], as [first, last).
std::pair<PieceIt, PieceIt> piecesWithin(
    const QList<SVSPiece *> &pieces, double begin, double end)
{
    // The binary search needs the list ordered by end time here and by start time below. For the
    // range 10 to 20, a piece ending exactly at 10 is left out while one starting exactly at 20 is
    // kept.
    const auto first = std::partition_point(pieces.cbegin(), pieces.cend(),
        [begin](const SVSPiece *piece) { return piece->endTime() <= begin; });
    // Searching from first on means last can never come before it; when nothing overlaps, the two
    // are equal.
    const auto last = std::partition_point(first, pieces.cend(),
        [end](const SVSPiece *piece) { return piece->startTime() <= end; });
    return {first, last};
}

// A bar that pulses with the rendering hint: its piece (scene seconds start to end) is due for
// synthesis, in an enabled group and inside the pattern's clip.
bool isWaiting(const SVSPiece *piece, double start, double end, bool enabled, double clipBegin,
    double clipEnd)
{
    // Touching the clip is enough: a piece that ends exactly at clipBegin still counts as inside.
    return enabled && piece->isNeedSynthesis() && clipEnd >= start && end >= clipBegin;
}

} // namespace

std::shared_ptr<SingPatternEditTimelineRulerWidget::ErrorPieceCacheInfo>
SingPatternEditTimelineRulerWidget::ErrorPieceCacheInfo::from(SVSPiece *piece)
{
    const SingPatternEditState *state = SingPatternEditState::aliveObjectIfAny();
    // With no editor state alive there is no scene to convert by, and the record keeps the piece's
    // global seconds.
    return from(piece, state ? state->scene() : nullptr);
}

std::shared_ptr<SingPatternEditTimelineRulerWidget::ErrorPieceCacheInfo>
SingPatternEditTimelineRulerWidget::ErrorPieceCacheInfo::from(
    SVSPiece *piece, const TimelineGraphicsScene *scene)
{
    // A null piece gives an empty record with zero times, not a null pointer.
    auto info = std::make_shared<ErrorPieceCacheInfo>();
    if (!piece)
        return info;
    info->piece = piece;
    info->startTime = scene ? scene->globalTimeToScene(piece->startTime()) : piece->startTime();
    info->endTime = scene ? scene->globalTimeToScene(piece->endTime()) : piece->endTime();
    // The text is copied because the bubble reads the record, not the piece. If the piece is
    // deleted, its QPointer turns null and the text can still be drawn.
    info->error = piece->error();
    return info;
}

SingPatternEditTimelineRulerWidget::SingPatternEditTimelineRulerWidget(
    SingPatternEditState *state, TimelineView *view)
    : TimelineRulerWidget(state, view)
    , m_singState(state)
    , m_timelineView(view)
    , m_tipFont(makeTipFont())
    , m_tipFontMetrics(m_tipFont)
    , m_errorIcon(QStringLiteral(
          ":/res/Feature/Create/Assemble/PatternEdit/Sing/Ruler/piece_error_reason_icon.svg"))
{
    TimelineGlobalState *global = TimelineGlobalState::instance();
    // Only pulsing bars change with the hint. Asked per animation step, so only the pieces in
    // sight are looked at: a long pattern mostly rendered must not be walked at every step.
    connect(global, &TimelineGlobalState::renderingHintAnimatedEntityChanged, this, [this] {
        if (isVisible() && hasWaitingBarInSight())
            update();
    });
    if (CreateManager *create = CreateManager::instance()) {
        create->runAfterMainStudioWidgetConstructed(this, [this] {
            if (m_singState)
                connect(m_singState, &SingPatternEditState::currPatternChanged, this,
                    &SingPatternEditTimelineRulerWidget::refresh);
            // A pattern shown before the studio was built is gathered now.
            refresh();
        });
    }
    connect(global, &TimelineGlobalState::renderStateChanged, this,
        &SingPatternEditTimelineRulerWidget::refresh);

    SVSManager *manager = SVSManager::instance();
    connect(manager, &SVSManager::piecesReseted, this,
        &SingPatternEditTimelineRulerWidget::repaintIfCurrent);
    connect(manager, &SVSManager::dirtyTypeChanged, this,
        &SingPatternEditTimelineRulerWidget::repaintIfCurrent);
    connect(manager, &SVSManager::synthesisErrorOccurred, this, [this](SVSPiece *piece) {
        // The signal brings a piece, not a pattern, so the pattern is reached through the piece's
        // group; a piece without a group is ignored.
        const SVSGroup *group = piece ? piece->group() : nullptr;
        if (group)
            repaintIfCurrent(group->pattern());
    });

    if (view) {
        // Icon rectangles are in widget coordinates, so a scroll moves them just as a zoom does.
        // The records hold seconds and stay valid through both.
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &SingPatternEditTimelineRulerWidget::updateErrorPieceViewInfos);
        if (RIRTimelineScaleXAxisCalculator *calc = view->scaleCalcX())
            connect(calc, &RIRScaleAxisCalculator::scaleChanged, this,
                &SingPatternEditTimelineRulerWidget::updateErrorPieceViewInfos);
    }
    // Without tracking, Qt sends move events only while a button is held, and resting on an icon
    // would show no bubble.
    setMouseTracking(true);
}

void SingPatternEditTimelineRulerWidget::refresh()
{
    // Runs even with no current pattern, since that is what clears the icons of the pattern shown
    // before.
    updateErrorPieceInfos();
    if (m_singState && m_singState->currPattern())
        update();
}

void SingPatternEditTimelineRulerWidget::repaintIfCurrent(
    const std::shared_ptr<SingPattern> &pattern)
{
    // The manager's signals concern any pattern; those about a pattern not shown here must not
    // cost a rebuild.
    if (!pattern || !m_singState || pattern != m_singState->currPattern())
        return;
    updateErrorPieceInfos();
    update();
}

void SingPatternEditTimelineRulerWidget::updateErrorPieceInfos()
{
    m_errorPieceInfos.clear();
    const std::shared_ptr<SingPattern> pattern
        = m_singState ? m_singState->currPattern() : nullptr;
    const SVSGroup *group = pattern ? SVSManager::instance()->getGroup(pattern) : nullptr;
    if (group) {
        const TimelineGraphicsScene *scene = m_timelineView ? m_timelineView->scene() : nullptr;
        for (SVSPiece *piece : group->pieces()) {
            if (piece->hasError())
                m_errorPieceInfos.append(ErrorPieceCacheInfo::from(piece, scene));
        }
    }
    // Forces the next call through. The view has not moved, so its key would match the stored one
    // and the icons of the old records would stay.
    m_viewRangeKey = 0;
    updateErrorPieceViewInfos();
}

void SingPatternEditTimelineRulerWidget::updateErrorPieceViewInfos()
{
    const TimelineView *view = m_timelineView;
    // The key comes from the ticks at both view edges, so a scroll or zoom changes it, while a
    // signal that left the range as it was ends at the test below. Without a view it is 0, which
    // never returns early and leaves the icon list empty.
    const size_t key
        = view ? viewRangeKey(view->getTickForViewBegin(), view->getTickForViewEnd()) : 0;
    // 0 means "gathered anew": a range whose key happens to be 0 must not keep stale icons.
    if (m_viewRangeKey != 0 && key == m_viewRangeKey)
        return;
    m_errorPieceViewInfos.clear();
    if (view) {
        for (const std::shared_ptr<ErrorPieceCacheInfo> &info : std::as_const(m_errorPieceInfos)) {
            auto viewInfo = std::make_shared<ErrorPieceCacheViewInfo>();
            viewInfo->info = info;
            // A piece starting at paint x 100 gets the rectangle from (100, 22) to (114, 36); only
            // x depends on the view.
            viewInfo->rect = QRectF(
                view->getPaintXForTime(info->startTime), kIconTop, kIconSize, kIconSize);
            m_errorPieceViewInfos.append(viewInfo);
        }
    }
    m_viewRangeKey = key;
    // The hovered entry came from the list just cleared. The shared pointer would keep it alive,
    // and its bubble would stay at the old position until the mouse moved again.
    m_hoveredViewInfo.reset();
    update();
}

std::pair<qsizetype, qsizetype> SingPatternEditTimelineRulerWidget::visibleViewInfoRange(
    double begin, double end) const
{
    // Works like piecesWithin, but on the records' copied scene seconds. The icon list keeps the
    // order of the group's pieces, failed ones only, so the search still holds, and the result
    // indexes m_errorPieceViewInfos directly.
    const auto first = std::partition_point(m_errorPieceViewInfos.cbegin(),
        m_errorPieceViewInfos.cend(),
        [begin](const std::shared_ptr<ErrorPieceCacheViewInfo> &entry) {
            return entry->info->endTime <= begin;
        });
    const auto last = std::partition_point(first, m_errorPieceViewInfos.cend(),
        [end](const std::shared_ptr<ErrorPieceCacheViewInfo> &entry) {
            return entry->info->startTime <= end;
        });
    return {first - m_errorPieceViewInfos.cbegin(), last - m_errorPieceViewInfos.cbegin()};
}

bool SingPatternEditTimelineRulerWidget::hasWaitingBarInSight() const
{
    const TimelineView *view = m_timelineView;
    const TimelineGraphicsScene *scene = view ? view->scene() : nullptr;
    const std::shared_ptr<SingPattern> pattern
        = m_singState ? m_singState->currPattern() : nullptr;
    const SVSGroup *group = pattern ? SVSManager::instance()->getGroup(pattern) : nullptr;
    // In a disabled group no bar waits, so the search is skipped; the call below can then pass
    // true for enabled.
    if (!scene || !group || !group->enabled())
        return false;
    // Pieces are timed in global seconds and the view in scene seconds. The view's edges are
    // converted once for the search, and each piece found is converted back for the clip test.
    const auto [first, last] = piecesWithin(group->pieces(),
        scene->sceneTimeToGlobal(view->getTimeForViewBegin()),
        scene->sceneTimeToGlobal(view->getTimeForViewEnd()));
    const double clipBegin = pattern->clipBeginSec();
    const double clipEnd = pattern->clipEndSec();
    return std::any_of(first, last, [&](const SVSPiece *piece) {
        return isWaiting(piece, scene->globalTimeToScene(piece->startTime()),
            scene->globalTimeToScene(piece->endTime()), true, clipBegin, clipEnd);
    });
}

QRectF SingPatternEditTimelineRulerWidget::tipRect() const
{
    if (!m_hoveredViewInfo)
        return {};
    const QRectF &icon = m_hoveredViewInfo->rect;
    // For an icon at x 100 and a text 60 wide, the bubble starts at x 100 + 14 + 4 = 118 and y 22
    // + 7 - 9.5 = 19.5, and measures 68 by 19. It is thus centred on the icon's height.
    const double advance = m_tipFontMetrics.horizontalAdvance(m_hoveredViewInfo->info->error);
    return QRectF(icon.x() + kIconSize + kTipGap, kIconTop + kIconSize / 2 - kTipHeight / 2,
        advance + kTipPadding, kTipHeight);
}

const QPixmap &SingPatternEditTimelineRulerWidget::iconPixmap()
{
    const qreal ratio = devicePixelRatioF();
    // Rendered again when the widget's pixel ratio changes, for example on a move to another
    // screen; the old pixmap would be scaled and look blurred.
    if (m_iconPixmap.isNull() || !qFuzzyCompare(m_iconPixmap.devicePixelRatio(), ratio))
        m_iconPixmap = m_errorIcon.pixmap(QSize(int(kIconSize), int(kIconSize)), ratio);
    return m_iconPixmap;
}

const QImage &SingPatternEditTimelineRulerWidget::barEnd(bool failed, bool right, int phase)
{
    // Packs the three inputs into one integer without overlap: bit 0 is the side, bit 1 the colour
    // and the rest the phase. A failed left end at phase 5 gets 20 + 2 + 0 = 22.
    const int key = (phase << 2) | (failed ? 2 : 0) | (right ? 1 : 0);
    const auto found = m_barEnds.constFind(key);
    if (found != m_barEnds.cend())
        return *found;

    const int ratio = m_barEndScale;
    const int corner = int(kBarRadius) * ratio;
    const double offset = double(phase) / kBarEndPhases;
    // A phase above 0 shifts the edge into the pixel and needs one more column. At ratio 2 and
    // phase 32 the image is 4 + 1 = 5 pixels wide and (14 + 6 - 16) * 2 = 8 high.
    QImage image(corner + (phase > 0 ? 1 : 0), int(kBarTop + kBarHeight - kBandTop) * ratio,
        QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Drawn in widget units at the widget's ratio, as a direct paint would be.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(failed ? kErrorColor : kPieceColor);
    // The bar runs on well past the open side, so only this end's edge shows; the image's top
    // is the band's, which cuts off the upper corners as the band clip does.
    const double reach = 4 * kBarRadius + 4;
    const double edge = offset / ratio;
    // With a reach of 12, a right end has its edge at 2 + edge and begins 12 before that, outside
    // the image on the left. A left end begins at edge and runs out on the right.
    const double left = right ? kBarRadius + edge - reach : edge;
    painter.drawRoundedRect(QRectF(left, kBarTop - kBandTop, reach, kBarHeight), kBarRadius,
        kBarRadius, Qt::AbsoluteSize);
    // The painter is ended before the image is copied into the hash; copying an image that is
    // still being painted on would duplicate its pixels.
    painter.end();
    // The reference points into the hash, where a later insert may move entries, so it must be
    // used before another end is asked for.
    return *m_barEnds.insert(key, image);
}

void SingPatternEditTimelineRulerWidget::paintBar(
    QPainter &painter, double x0, double x1, bool failed)
{
    const QColor &colour = failed ? kErrorColor : kPieceColor;
    // Ends far off-screen change no pixel; bounding them keeps the pixel sums in int range.
    x0 = std::clamp(x0, -16.0, width() + 16.0);
    // Both ends get the same limits, so a bar lying wholly off one side collapses to zero length
    // there and takes the plain shape path below.
    x1 = std::clamp(x1, -16.0, width() + 16.0);
    const int ratio = m_barEndScale;
    const int corner = int(kBarRadius) * ratio;
    // Splits a position into a whole device pixel and a phase in 64ths. At ratio 2, x 10.3 is 1318
    // steps: pixel 20, phase 38. Rounding down keeps the phase within 0 to 63 for negative x too:
    // at ratio 1, -0.25 is -16 steps, which gives pixel -1 and phase 48.
    const auto split = [ratio](double x, int &pixel, int &phase) {
        const int steps = int(std::lround(x * ratio * kBarEndPhases));
        pixel = int(std::floor(double(steps) / kBarEndPhases));
        phase = steps - pixel * kBarEndPhases;
    };
    int leftPixel = 0, leftPhase = 0, rightPixel = 0, rightPhase = 0;
    if (ratio > 0) {
        split(x0, leftPixel, leftPhase);
        split(x1, rightPixel, rightPhase);
    }
    // The left image is one column wider when its phase is not 0, and the middle has to start
    // after it. At ratio 1 a bar from 10.5 to 30.25 has its left end on pixels 10 to 12, its
    // middle on 13 to 27 and its right end from 28 on.
    const int middleBegin = leftPixel + corner + (leftPhase > 0 ? 1 : 0);
    const int middleEnd = rightPixel - corner;
    // When the two are equal the ends just meet and no middle is filled; only an overlap needs the
    // fallback.
    if (ratio == 0 || middleBegin > middleEnd) {
        // Fractional scaling or a bar too short for its two ends: the shape itself.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(x0, kBarTop, x1 - x0, kBarHeight), kBarRadius,
            kBarRadius, Qt::AbsoluteSize);
        return;
    }
    const double band = kBarTop + kBarHeight - kBandTop;
    // The three parts meet on whole device pixels without overlapping. Bars are often drawn
    // translucent, and a shared column would show as a darker line.
    painter.drawImage(QPointF(double(leftPixel) / ratio, kBandTop),
        barEnd(failed, false, leftPhase));
    if (middleEnd > middleBegin)
        painter.fillRect(QRectF(double(middleBegin) / ratio, kBandTop,
                             double(middleEnd - middleBegin) / ratio, band),
            colour);
    painter.drawImage(QPointF(double(middleEnd) / ratio, kBandTop),
        barEnd(failed, true, rightPhase));
}

void SingPatternEditTimelineRulerWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The base ruler goes first, so that bars, icons and bubble end up on top of it.
    paintRuler(painter, event->rect());

    const TimelineView *view = m_timelineView;
    const TimelineGraphicsScene *scene = view ? view->scene() : nullptr;
    const std::shared_ptr<SingPattern> pattern
        = m_singState ? m_singState->currPattern() : nullptr;
    const SVSGroup *group = pattern ? SVSManager::instance()->getGroup(pattern) : nullptr;
    if (!scene || !group)
        return;

    painter.setRenderHint(QPainter::Antialiasing);
    const double sceneBegin = view->getTimeForViewBegin();
    const double sceneEnd = view->getTimeForViewEnd();
    const double globalBegin = scene->sceneTimeToGlobal(sceneBegin);
    const double globalEnd = scene->sceneTimeToGlobal(sceneEnd);

    const auto [first, last] = piecesWithin(group->pieces(), globalBegin, globalEnd);
    if (first != last) {
        const qreal ratio = devicePixelRatioF();
        // The cached ends were drawn for the previous ratio's pixel grid, so they are all dropped
        // when it changes.
        if (ratio != m_barEndRatio) {
            m_barEnds.clear();
            m_barEndRatio = ratio;
            // Cached ends sit on whole device pixels only at a whole ratio.
            m_barEndScale = ratio >= 1 && ratio == std::floor(ratio) ? int(ratio) : 0;
        }
        const double clipBegin = pattern->clipBeginSec();
        const double clipEnd = pattern->clipEndSec();
        const bool enabled = group->enabled();
        // Read once per paint, so all waiting bars pulse in step.
        const double hint = TimelineGlobalState::instance()->renderingHintAnimatedEntity();
        const double waitingOpacity = MathUtils::LineLerp(0.2, 1.0, hint) * 0.8;
        // Only the bars' lower rounded corners show below the tempo lane's edge.
        painter.setClipRect(QRect(0, int(kBandTop), width() - 1, height() - int(kBandTop) - 1));
        for (auto it = first; it != last; ++it) {
            const SVSPiece *piece = *it;
            const double start = scene->globalTimeToScene(piece->startTime());
            const double end = scene->globalTimeToScene(piece->endTime());
            const bool waiting = isWaiting(piece, start, end, enabled, clipBegin, clipEnd);
            const bool failed = piece->hasError();
            // Failure comes first and is always opaque, then the faint rendered look, then the
            // pulse. A piece that is none of these, such as one due for synthesis in a disabled
            // group, is drawn opaque in the plain colour.
            double opacity = 1.0;
            if (!failed && piece->dirtyType() == SVSDirty::Clean)
                opacity = kRenderedOpacity;
            else if (!failed && waiting)
                opacity = waitingOpacity;
            painter.setOpacity(opacity);
            paintBar(painter, view->getPaintXForTime(start), view->getPaintXForTime(end), failed);
        }
        // Opacity and clipping stay on the painter until changed; without the reset, the icons and
        // the bubble would inherit those of the last bar.
        painter.setOpacity(1.0);
        painter.setClipping(false);
    }

    const auto [from, to] = visibleViewInfoRange(sceneBegin, sceneEnd);
    if (from < to) {
        const QPixmap &icon = iconPixmap();
        for (qsizetype i = from; i < to; ++i)
            painter.drawPixmap(m_errorPieceViewInfos.at(i)->rect.topLeft(), icon);
    }

    // Drawn last, so the bubble covers neighbouring icons instead of lying under them.
    if (m_hoveredViewInfo) {
        painter.setFont(m_tipFont);
        painter.setPen(Qt::white);
        painter.setBrush(kErrorColor);
        const QRectF bubble = tipRect();
        painter.drawRoundedRect(bubble, kTipRadius, kTipRadius, Qt::AbsoluteSize);
        painter.drawText(bubble, Qt::AlignCenter, m_hoveredViewInfo->info->error);
    }
}

void SingPatternEditTimelineRulerWidget::mouseMoveEvent(QMouseEvent *event)
{
    TimelineRulerWidget::mouseMoveEvent(event);
    // The hover is worked out afresh on each move, which also ends it once the pointer has left
    // the icon. Where icons overlap, the earlier piece's entry is taken.
    m_hoveredViewInfo.reset();
    if (const TimelineView *view = m_timelineView) {
        const QPointF pos(event->position().toPoint());
        const auto [from, to]
            = visibleViewInfoRange(view->getTimeForViewBegin(), view->getTimeForViewEnd());
        for (qsizetype i = from; i < to; ++i) {
            if (m_errorPieceViewInfos.at(i)->rect.contains(pos)) {
                m_hoveredViewInfo = m_errorPieceViewInfos.at(i);
                break;
            }
        }
    }
    update();
}

void SingPatternEditTimelineRulerWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // No move event follows once the pointer is outside, so the bubble would otherwise stay on
    // screen.
    m_hoveredViewInfo.reset();
    update();
}
