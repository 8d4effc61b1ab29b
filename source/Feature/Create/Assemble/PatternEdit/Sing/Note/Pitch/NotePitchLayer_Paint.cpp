/*
 * Paints the pitch curves for the active tool mode and pitch tool. paint() fixes the column times
 * shared by the curves, then calls the draw functions in stacking order, each of which hands
 * drawPitch functions for values, edge values and voicing. drawPitch splits the sampled columns
 * into runs, shifts their ends to the edge values, and strokes voiced and unvoiced pieces after
 * thinning their points. The times are kept across paints while the view, zoom, scene start and
 * tempo map stay the same; the note pitch along them lives for one paint.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Base/Utils/Paint/PaintUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

// The first of the edge functions that gives a number; NaN when none does.
NotePitchLayer::EdgeFunc firstNumber(QList<NotePitchLayer::EdgeFunc> functions)
{
    // The order of the list is the priority, and later functions are called only when the earlier
    // ones gave NaN. With NaN from the first and 62 from the second, the result is 62.
    return [functions](float t) {
        for (const NotePitchLayer::EdgeFunc &f : functions) {
            const float value = f(t);
            if (!std::isnan(value))
                return value;
        }
        return std::nanf("");
    };
}

// The points that draw the same polyline within tol pixels: a point is dropped while every
// point skipped since the last kept one stays within tol (vertically) of the straight
// segment from that kept point. Columns are one pixel apart, so flat and straight stretches
// shrink to their ends and the stroker has far fewer joins to make.
QList<QPointF> simplified(const QList<QPointF> &points, double tol)
{
    const qsizetype n = points.size();
    if (n <= 2)
        return points;
    QList<QPointF> kept;
    kept.reserve(n);
    kept.append(points.first());
    QPointF anchor = points.first();
    // lo and hi bound the slopes that still pass within tol of every point skipped since anchor;
    // infinite bounds mean none has been skipped yet.
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    for (qsizetype i = 1; i < n; ++i) {
        const QPointF &p = points.at(i);
        const double dx = p.x() - anchor.x();
        // Without a step to the right no slope can be formed, so the point is kept and a new
        // segment starts from it.
        if (dx <= 0.0) {
            kept.append(p);
            anchor = p;
            lo = -std::numeric_limits<double>::infinity();
            hi = std::numeric_limits<double>::infinity();
            continue;
        }
        // With tol 0.05 and points (0,0), (1,0), (2,0), (3,1), the bounds narrow to -0.05..0.05,
        // then -0.025..0.025. The slope to (3,1) is about 0.33, so (2,0) is kept and the next
        // bounds are 0.95..1.05.
        const double slope = (p.y() - anchor.y()) / dx;
        if (slope < lo || slope > hi) {
            // The segment to p would leave a skipped point behind: the one before p ends it.
            const QPointF &previous = points.at(i - 1);
            kept.append(previous);
            anchor = previous;
            const double ndx = p.x() - anchor.x();
            lo = (p.y() - tol - anchor.y()) / ndx;
            hi = (p.y() + tol - anchor.y()) / ndx;
            continue;
        }
        lo = std::max(lo, (p.y() - tol - anchor.y()) / dx);
        hi = std::min(hi, (p.y() + tol - anchor.y()) / dx);
    }
    // The end point is kept whatever the bounds say, so neighbouring pieces still meet there.
    if (kept.last() != points.last())
        kept.append(points.last());
    return kept;
}

constexpr double kSimplifyTolerancePx = 0.05;

// A solid stroke's pixels depend on the line within its width of them: a repainted strip
// needs only the points of a curve from a little before it to a little after.
constexpr double kCutMarginPx = 8.0;

// The points of an x-ordered line from the last one at or before left to the first one at
// or after right.
QList<QPointF> cutToColumns(const QList<QPointF> &points, double left, double right)
{
    // Thinned points can lie far apart, so the neighbours outside the strip are kept to carry the
    // line across it. With x at 0, 50 and 100 and a strip from 60 to 70, the points at 50 and 100
    // are returned. Both searches need x in ascending order.
    const auto begin = std::partition_point(points.cbegin(), points.cend(),
        [left](const QPointF &p) { return p.x() <= left; });
    const auto end = std::partition_point(
        begin, points.cend(), [right](const QPointF &p) { return p.x() < right; });
    const qsizetype from = std::max<qsizetype>(0, (begin - points.cbegin()) - 1);
    const qsizetype to = std::min<qsizetype>(points.size(), (end - points.cbegin()) + 1);
    if (from == 0 && to == points.size())
        return points;
    return points.mid(from, to - from);
}

} // namespace

void NotePitchLayer::paint(QPainter *painter, const QRectF &rect)
{
    if (!painter || !m_state || !m_state->currPattern())
        return;
    // Every curve of one paint samples the same columns; the list and the note pitch along
    // it are made once per paint and dropped after it.
    struct PaintScope
    {
        // The cleanup sits in a destructor so that every return below runs it; column data left
        // behind would otherwise be taken for current by calls outside a paint.
        NotePitchLayer *layer;
        ~PaintScope()
        {
            layer->m_columnTimes.clear();
            layer->m_paintRect = QRectF();
            layer->m_columnOrigin.clear();
            layer->m_originPattern.reset();
        }
    } scope {this};
    if (SingPatternEditView *view = m_state->view()) {
        const ColumnTimesKey key = columnTimesKey(view->width());
        if (!(key == m_sampledKey)) {
            m_sampledTimes = sampleColumnTimes(view->width());
            m_sampledKey = key;
        }
        // The copy shares its buffer with m_sampledTimes, and originFor recognises the column
        // times by that buffer's address.
        m_columnTimes = m_sampledTimes;
    }
    m_paintRect = rect;
    const TestConfigs *configs
        = TestManager::instance() ? TestManager::instance()->configs() : nullptr;
    // A translucent antialiased line is drawn twice where its segments overlap.
    painter->setRenderHint(
        QPainter::Antialiasing, m_opacity == 1.0 && (!configs || configs->antiAliasing()));

    // Mouse mode shows the one final curve; modes other than mouse and pitch draw no curve here.
    if (m_state->toolMode() == PianoTools::PTM_Mouse) {
        drawFinal(painter);
        return;
    }
    if (m_state->toolMode() != PianoTools::PTM_Pitch)
        return;
    // Call order is stacking order: what is drawn later covers what came before. The faint
    // combined curve goes down first, and the curve being edited is drawn over it.
    switch (m_state->pitchModeTool()) {
    case PianoTools::PIT_Eraser:
        drawDefault(painter);
        drawUser(painter);
        m_anchorTool.drawBack(painter);
        drawAnchor(painter);
        m_anchorTool.drawFront(painter);
        drawVibrato(painter, m_faintVibratoColour);
        break;
    case PianoTools::PIT_Vibrato:
        drawApplyUserAndAnchor(painter);
        m_vibratoTool.drawBack(painter);
        drawVibrato(painter, m_vibratoColour);
        m_vibratoTool.drawFront(painter);
        break;
    case PianoTools::PIT_Anchor:
        drawApplyUser(painter);
        m_anchorTool.drawBack(painter);
        drawAnchor(painter);
        m_anchorTool.drawFront(painter);
        drawVibrato(painter, m_faintVibratoColour);
        break;
    case PianoTools::PIT_Smooth:
        drawApplyAnchor(painter);
        m_anchorTool.drawBack(painter);
        m_anchorTool.drawFront(painter);
        m_smoothTool.drawBack(painter);
        drawUser(painter);
        m_smoothTool.drawFront(painter);
        drawVibrato(painter, m_faintVibratoColour);
        break;
    case PianoTools::PIT_Pen:
    case PianoTools::PIT_Fixed:
    default:
        drawApplyAnchor(painter);
        m_anchorTool.drawBack(painter);
        m_anchorTool.drawFront(painter);
        drawUser(painter);
        drawVibrato(painter, m_faintVibratoColour);
        break;
    }
}

void NotePitchLayer::drawPitch(QPainter *painter, QColor colour, const ValuesFunc &values,
    const EdgeFunc &startValue, const EdgeFunc &endValue, const VoicedFunc &voiced)
{
    if (m_opacity == 0.0 || !painter || !m_state)
        return;
    colour.setAlphaF(colour.alphaF() * float(m_opacity));
    const std::shared_ptr<SingPattern> pattern = m_state->currPattern();
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    SingPatternEditView *view = m_state->view();
    if (!pattern || !calcY || !view)
        return;
    // Scene x of pixel column 0; column o is drawn at left + o, one scene unit per pixel.
    const double left = view->mapToScene(QPoint(0, 0)).x();
    const int width = view->width();
    if (width <= 0)
        return;

    // values and voiced get the same list, so index o means the same column in times, v and flags.
    const QList<float> times = columnTimes(width);
    const QList<float> v = values(times);
    const QList<bool> flags = voiced(times);
    // A shorter answer would be read past its end below, so nothing is drawn then.
    if (v.size() < width || flags.size() < width)
        return;
    const auto sceneY = [calcY](float value) {
        return float(calcY->getPaintYForSemitone(double(value) + 0.5));
    };

    QList<QPointF> points;
    // NaN marks a column without a value and splits the curve. For NaN, NaN, 60, 61, NaN, 62 the
    // run 60, 61 is drawn from columns 2 and 3, and the lone 62 is passed over since one point
    // makes no line.
    int o = 0;
    while (o < width) {
        if (std::isnan(v.at(o))) {
            ++o;
            continue;
        }
        int end = o;
        while (end < width && !std::isnan(v.at(end)))
            ++end;
        const int m = end - o;
        if (m >= 2) {
            points.clear();
            points.reserve(m);
            for (int j = 0; j < m; ++j)
                points.append(QPointF(left + o + j, sceneY(v.at(o + j))));
            // The column before a run that starts after column 0 had no value, so the stretch
            // begins about here and gets its edge value. A run at column 0 may have begun left of
            // the view and keeps its sampled value.
            if (o > 0) {
                const float start = startValue(times.at(o));
                if (!std::isnan(start))
                    points.first().setY(sceneY(start));
            }
            const float last = endValue(times.at(end - 1));
            if (!std::isnan(last))
                points.last().setY(sceneY(last));

            // Alternating pieces, voiced first (possibly empty); each but the last takes the
            // next piece's first point so they meet.
            const QList<QList<QPointF>> pieces = FacePBaseRender::splitPointRuns(
                points, [&flags, o](int i) { return flags.at(o + i); });
            // Even indices are voiced. With flags true, true, false, false the pieces hold points
            // 0 to 1 and 2 to 3, and the first is extended by point 2 so no gap shows.
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                QList<QPointF> piece = pieces.at(i);
                if (i + 1 < pieces.size())
                    piece.append(pieces.at(i + 1).first());
                // A dash pattern runs along the length, which simplifying keeps.
                piece = simplified(piece, kSimplifyTolerancePx);
                // Dashes keep their phase only along the whole piece.
                if (i % 2 == 0 && !m_paintRect.isNull())
                    PaintUtils::drawSolidLine(painter,
                        cutToColumns(piece, m_paintRect.left() - kCutMarginPx,
                            m_paintRect.right() + kCutMarginPx),
                        colour, 1.5f);
                else if (i % 2 == 0)
                    PaintUtils::drawSolidLine(painter, piece, colour, 1.5f);
                else
                    PaintUtils::drawDashLine(painter, piece, colour, 1.5f, 2.0f, 2.0f);
            }
        }
        o = end;
    }
}

QList<float> NotePitchLayer::sampleColumnTimes(int width) const
{
    if (!m_state || width <= 0)
        return {};
    return m_state->computeTimesX(0, width);
}

NotePitchLayer::ColumnTimesKey NotePitchLayer::columnTimesKey(int width) const
{
    // A default key has width -1, as m_sampledKey has at first, so the first full key differs and
    // the times get sampled.
    ColumnTimesKey key;
    const SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    const SingPatternEditGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    if (!view || !scene || !calc)
        return key;
    key.width = width;
    key.view = view->viewportTransform();
    key.scaleBase = calc->scaleBase();
    key.scaleFactor = calc->scaleFactor();
    key.timeBegin = scene->sceneTimeToGlobal(0.0);
    const Project *project = Project::instance();
    key.tempos.reserve(project->tempos().size());
    // Position, bpm and the lerp flag are copied out, since comparing the shared pointers would
    // miss a tempo changed in place.
    for (const std::shared_ptr<TempoManager::Tempo> &tempo : project->tempos()) {
        if (tempo)
            key.tempos.append({tempo->pos(), tempo->bpm(), tempo->isLerp()});
    }
    return key;
}

QList<float> NotePitchLayer::columnTimes(int width) const
{
    // Outside a paint the shared list is empty, so its size does not fit and the times are sampled
    // afresh.
    return m_columnTimes.size() == width ? m_columnTimes : sampleColumnTimes(width);
}

QList<float> NotePitchLayer::originFor(
    const std::shared_ptr<SingPattern> &pattern, const QList<float> &times)
{
    // Compares addresses, not contents: copies of a QList share one buffer until changed, so equal
    // addresses mean the column times. The empty check is needed because empty lists can have
    // equal addresses too.
    const bool columns = !m_columnTimes.isEmpty() && times.constData() == m_columnTimes.constData();
    if (!columns)
        return pattern->getOriginPitch(times);
    // The cache is tied to the pattern and dropped at the end of each paint, so an edit between
    // paints is picked up.
    if (m_originPattern != pattern || m_columnOrigin.size() != times.size()) {
        m_columnOrigin = pattern->getOriginPitch(times);
        m_originPattern = pattern;
    }
    return m_columnOrigin;
}

// ---- curves -------------------------------------------------------------------------------
// Each function looks the pattern up again at the call, so a curve always shows the pattern
// being painted.

void NotePitchLayer::drawDefault(QPainter *painter)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    // drawPitch calls these functions before it returns and keeps none of them. The note pitch
    // comes through originFor, so several curves in one paint compute it once.
    drawPitch(
        painter, m_defaultColour,
        [this, p](const QList<float> &t) { return p->getDefaultPitch(t, originFor(p, t)); },
        [p](float t) { return p->findStartDefaultPitch(t); },
        [p](float t) { return p->findEndDefaultPitch(t); },
        [p](const QList<float> &t) { return p->getDefaultVUV(t); });
}

void NotePitchLayer::drawUser(QPainter *painter)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    drawPitch(
        painter, m_userColour,
        [this, p](const QList<float> &t) { return p->getUserPitch(t, originFor(p, t)); },
        [p](float t) { return p->findStartUserPitch(t); },
        [p](float t) { return p->findEndUserPitch(t); },
        [p](const QList<float> &t) { return p->getApplyUserVUV(t); });
}

void NotePitchLayer::drawApplyUser(QPainter *painter)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    // The edge is looked up in the user pitch first and in the default pitch when that gives NaN.
    drawPitch(
        painter, m_applyColour,
        [this, p](const QList<float> &t) { return p->getApplyUserPitch(t, originFor(p, t)); },
        firstNumber({[p](float t) { return p->findStartUserPitch(t); },
            [p](float t) { return p->findStartDefaultPitch(t); }}),
        firstNumber({[p](float t) { return p->findEndUserPitch(t); },
            [p](float t) { return p->findEndDefaultPitch(t); }}),
        [p](const QList<float> &t) { return p->getApplyUserVUV(t); });
}

void NotePitchLayer::drawAnchor(QPainter *painter)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    const NotePitchAnchorTool *tool = &m_anchorTool;
    // The tool's preview goes first, so the anchors stored in the pattern are drawn over it. It
    // takes its groups from the tool, the second curve from the pattern.
    drawPitch(
        painter, m_anchorPreviewColour,
        [tool](const QList<float> &t) { return tool->getPreviewPitch(t); },
        [p, tool](float t) { return p->findStartAnchorValue(tool->preAnchorGroups(), t); },
        [p, tool](float t) { return p->findEndAnchorValue(tool->preAnchorGroups(), t); },
        [tool](const QList<float> &t) { return tool->getPreviewVUV(t); });
    drawPitch(
        painter, m_userColour, [p](const QList<float> &t) { return p->getAnchorPitch(t); },
        [p](float t) { return p->findStartAnchorValue(p->pitchDeltaAnchors(), t); },
        [p](float t) { return p->findEndAnchorValue(p->pitchDeltaAnchors(), t); },
        [p](const QList<float> &t) { return p->getApplyAnchorVUV(t, p->pitchDeltaAnchors()); });
}

void NotePitchLayer::drawApplyAnchor(QPainter *painter)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    drawPitch(
        painter, m_applyColour,
        [this, p](const QList<float> &t) { return p->getApplyAnchorPitch(t, originFor(p, t)); },
        firstNumber({[p](float t) { return p->findStartAnchorValue(p->pitchDeltaAnchors(), t); },
            [p](float t) { return p->findStartDefaultPitch(t); }}),
        firstNumber({[p](float t) { return p->findEndAnchorValue(p->pitchDeltaAnchors(), t); },
            [p](float t) { return p->findEndDefaultPitch(t); }}),
        [p](const QList<float> &t) { return p->getApplyAnchorVUV(t, p->pitchDeltaAnchors()); });
}

namespace {
// Edges for the curves that combine the sources: anchors win over user pitch, and user pitch over
// the default. fullEnd keeps the same order, so both ends of a run follow one rule.
NotePitchLayer::EdgeFunc fullStart(const std::shared_ptr<SingPattern> &p)
{
    return firstNumber({[p](float t) { return p->findStartAnchorValue(p->pitchDeltaAnchors(), t); },
        [p](float t) { return p->findStartUserPitch(t); },
        [p](float t) { return p->findStartDefaultPitch(t); }});
}
NotePitchLayer::EdgeFunc fullEnd(const std::shared_ptr<SingPattern> &p)
{
    return firstNumber({[p](float t) { return p->findEndAnchorValue(p->pitchDeltaAnchors(), t); },
        [p](float t) { return p->findEndUserPitch(t); },
        [p](float t) { return p->findEndDefaultPitch(t); }});
}
} // namespace

void NotePitchLayer::drawApplyUserAndAnchor(QPainter *painter)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    drawPitch(
        painter, m_applyColour,
        [this, p](const QList<float> &t) { return p->getPitch(t, originFor(p, t)); },
        fullStart(p), fullEnd(p),
        [p](const QList<float> &t) { return p->getVUV(t, p->pitchDeltaAnchors()); });
}

void NotePitchLayer::drawFinal(QPainter *painter)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    // Differs from drawApplyUserAndAnchor in the values alone, getFinalPitch instead of getPitch;
    // edges and voicing are the same.
    drawPitch(
        painter, m_applyColour,
        [this, p](const QList<float> &t) { return p->getFinalPitch(t, originFor(p, t)); },
        fullStart(p), fullEnd(p),
        [p](const QList<float> &t) { return p->getVUV(t, p->pitchDeltaAnchors()); });
}

void NotePitchLayer::drawVibrato(QPainter *painter, QColor colour)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    // The vibrato comes as an offset, so it is combined with getPitch over the same columns and
    // the curve follows edits of the pitch below it. The edges come from the vibrato functions
    // alone, without a fallback.
    drawPitch(
        painter, colour,
        [this, p](const QList<float> &t) {
            return SingPattern::pitchDelta2pitch(
                p->getPitch(t, originFor(p, t)), p->getVibratoPitchDelta(t));
        },
        [p](float t) { return p->findStartVibratoPitch(t); },
        [p](float t) { return p->findEndVibratoPitch(t); },
        [p](const QList<float> &t) { return p->getVUV(t, p->pitchDeltaAnchors()); });
}
