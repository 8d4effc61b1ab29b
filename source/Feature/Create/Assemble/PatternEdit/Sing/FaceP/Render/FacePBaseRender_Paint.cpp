#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"

#include <QCursor>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "Base/Utils/Math/MathUtils.h"
#include "Base/Utils/Paint/PaintUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePCurveCanvas.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

double deviceRatioOf(const QPainter *painter)
{
    return FacePCurveCanvas::ratioOf(painter);
}

// Global seconds of the sample positions. computeTimeX works on whole pixels, so the device
// columns of one logical pixel share one lookup; pixelTimes, when given, holds the times of
// the pixels from left on.
QList<float> timesAt(SingPatternEditState *state, const QList<double> &xs,
    const QList<float> *pixelTimes = nullptr, int left = 0)
{
    QList<float> times;
    times.reserve(xs.size());
    int lastPixel = 0;
    float lastTime = 0;
    bool have = false;
    for (double x : xs) {
        const int pixel = int(x);
        const qsizetype known = pixelTimes ? qsizetype(pixel) - left : -1;
        if (known >= 0 && known < pixelTimes->size()) {
            times.append(pixelTimes->at(known));
            continue;
        }
        if (!have || pixel != lastPixel) {
            lastPixel = pixel;
            lastTime = state->computeTimeX(float(x));
            have = true;
        }
        times.append(lastTime);
    }
    return times;
}

// source(times), asked once per run of equal times: the device samples of one logical
// pixel share its time, and a lookup costs more than repeating its answer.
template <typename Source>
auto sampledOnce(const Source &source, const QList<float> &times) -> decltype(source(times))
{
    QList<float> distinct;
    distinct.reserve(times.size());
    for (qsizetype i = 0; i < times.size(); ++i) {
        if (i == 0 || !(times.at(i) == times.at(i - 1)))
            distinct.append(times.at(i));
    }
    if (distinct.size() == times.size())
        return source(times);
    const auto answers = source(distinct);
    decltype(source(times)) values;
    values.reserve(times.size());
    qsizetype j = -1;
    for (qsizetype i = 0; i < times.size(); ++i) {
        if (i == 0 || !(times.at(i) == times.at(i - 1)))
            ++j;
        if (j >= answers.size())
            break;
        values.append(answers.at(j));
    }
    return values;
}

// source, answering from memory when asked again at the paint's pixel times: the final
// area and the direct line read the same direct values and voicing there.
template <typename Value>
std::function<QList<Value>(const QList<float> &)> rememberedAt(
    const QList<float> &pixelTimes, std::function<QList<Value>(const QList<float> &)> source)
{
    auto memory = std::make_shared<std::optional<QList<Value>>>();
    return [&pixelTimes, source = std::move(source), memory](const QList<float> &times) {
        if (times != pixelTimes)
            return source(times);
        if (!*memory)
            *memory = source(times);
        return **memory;
    };
}

// One sample per logical pixel: left .. right - 1.
QList<double> logicalSamples(const QRect &rect)
{
    QList<double> xs;
    xs.reserve(std::max(0, rect.right() - rect.left()));
    for (int x = rect.left(); x < rect.right(); ++x)
        xs.append(double(x));
    return xs;
}

// One sample per device pixel, stepping by 1 / dpr from left while before right.
QList<double> deviceSamples(const QRect &rect, double dpr)
{
    QList<double> xs;
    const double step = 1.0 / dpr;
    xs.reserve(std::max(0, int((rect.right() - rect.left()) * dpr) + 1));
    for (double x = rect.left(); x < rect.right(); x += step)
        xs.append(x);
    return xs;
}

QList<float> deviceRows(const QList<float> &values, const FacePBaseRender::ValueToY &toY, double dpr)
{
    QList<float> rows;
    rows.reserve(values.size());
    for (float v : values)
        rows.append(float(toY(v) * dpr));
    return rows;
}

bool antiAliasingAllowed()
{
    const TestConfigs *configs = TestManager::instance()->configs();
    return !configs || configs->antiAliasing();
}

// Width of the curve lines, logical pixels; dashes and gaps in widths.
constexpr float kCurveLineWidth = 1.5f;
constexpr float kDash = 2.0f;
constexpr float kGap = 2.0f;

// Where a layer's lines go: the shared canvas; else, antialiased where the painter suits a
// canvas, one of the layer's own, drawn when the layer is done; else Qt's stroker.
class CurveLines
{
public:
    CurveLines(QPainter *painter, const QRect &rect, FacePCurveCanvas *shared)
        : m_painter(painter)
        , m_canvas(shared)
    {
        if (!shared && painter->testRenderHint(QPainter::Antialiasing)
            && FacePCurveCanvas::suits(painter))
            m_canvas = &m_own.emplace(painter, rect);
    }
    ~CurveLines()
    {
        if (m_own)
            m_own->draw(m_painter);
    }
    CurveLines(const CurveLines &) = delete;
    CurveLines &operator=(const CurveLines &) = delete;

    void stroke(const QList<QPointF> &points, const QColor &color, bool dashed);

private:
    QPainter *m_painter;
    FacePCurveCanvas *m_canvas;
    std::optional<FacePCurveCanvas> m_own;
};

void CurveLines::stroke(const QList<QPointF> &points, const QColor &color, bool dashed)
{
    if (points.size() < 2)
        return;
    QPainter *painter = m_painter;
    if (m_canvas) {
        m_canvas->strokeGraph(points, color, kCurveLineWidth, dashed ? kDash : 0.0f,
            dashed ? kGap : 0.0f);
        return;
    }
    if (dashed)
        PaintUtils::drawDashLine(painter, points, color, kCurveLineWidth, kDash, kGap);
    else
        PaintUtils::drawSolidLine(painter, points, color, kCurveLineWidth);
}

// The points as polylines, broken where a point has no value.
QList<QList<QPointF>> definedRuns(const QList<QPointF> &points)
{
    QList<QList<QPointF>> runs;
    QList<QPointF> run;
    for (const QPointF &p : points) {
        if (std::isnan(p.y())) {
            if (run.size() > 1)
                runs.append(run);
            run.clear();
            continue;
        }
        run.append(p);
    }
    if (run.size() > 1)
        runs.append(run);
    return runs;
}

// The device pixels [first, end) an aliased fill of [from, to) covers: those whose centre
// lies in (from, to].
std::pair<int, int> aliasedSpan(double from, double to)
{
    return {int(std::floor(from - 0.5)) + 1, int(std::floor(to - 0.5)) + 1};
}

// Vertical lines of a one-pixel square-capped pen, without antialiasing, at xs from top to
// bottom, as the device columns they cover: known exactly, and merged where lines overlap so
// that they blend once, as a single stroke of all of them does. With a shared canvas the
// columns are blended into it.
void fillVerticalLines(QPainter *painter, const QList<double> &xs, double top, double bottom,
    const QColor &line, FacePCurveCanvas *shared)
{
    if (xs.isEmpty())
        return;
    PaintUtils::setPenForDrawLine(painter, line, Qt::transparent, 1.0);
    const QTransform toDevice = painter->deviceTransform();
    if (toDevice.type() > QTransform::TxScale) {
        QList<QLineF> lines;
        for (double x : xs)
            lines.append(QLineF(x, top, x, bottom));
        painter->drawLines(lines);
        return;
    }
    const QPen pen = painter->pen();
    painter->setPen(Qt::NoPen);
    const double half = pen.widthF() * 0.5;
    const auto [row0, row1] = aliasedSpan(
        toDevice.map(QPointF(0, top - half)).y(), toDevice.map(QPointF(0, bottom + half)).y());
    if (row1 <= row0)
        return;
    QList<std::pair<int, int>> columns;
    columns.reserve(xs.size());
    for (double x : xs) {
        const auto span = aliasedSpan(
            toDevice.map(QPointF(x - half, 0)).x(), toDevice.map(QPointF(x + half, 0)).x());
        if (span.second > span.first)
            columns.append(span);
    }
    std::sort(columns.begin(), columns.end());
    const QBrush brush = pen.brush();
    const QTransform toUser = toDevice.inverted();
    // The raster engine hands a blend of about a hundred rows or more to its thread pool and
    // waits for it, which costs more than blending a thin column: fill in shorter bands.
    constexpr int kBandRows = 64;
    const auto fill = [&, row0 = row0, row1 = row1](int c0, int c1) {
        if (shared) {
            const QPoint o = shared->deviceOrigin();
            shared->fillRect(c0 - o.x(), row0 - o.y(), c1 - o.x(), row1 - o.y(), brush.color());
            return;
        }
        for (int r = row0; r < row1; r += kBandRows) {
            const int rows = std::min(kBandRows, row1 - r);
            painter->fillRect(toUser.mapRect(QRectF(c0, r, c1 - c0, rows)), brush);
        }
    };
    int c0 = columns.isEmpty() ? 0 : columns.first().first;
    int c1 = c0;
    for (const auto &[from, to] : std::as_const(columns)) {
        if (from > c1) {
            if (c1 > c0)
                fill(c0, c1);
            c0 = from;
        }
        c1 = std::max(c1, to);
    }
    if (c1 > c0)
        fill(c0, c1);
}

// The colour of each row an area fills from the top (ARGB): the colour depends on the row
// alone, so it is asked once per row, and once for all the runs of a layer.
std::vector<unsigned int> rowColours(int rows, const std::function<unsigned int(int)> &colorOfRow)
{
    std::vector<unsigned int> colours(size_t(std::max(rows, 0)));
    for (int row = 0; row < rows; ++row)
        colours[size_t(row)] = colorOfRow(row);
    return colours;
}

// The coverage below a curve, as fillBelowCurve documents, in the colours of rowColours down
// to the bottom row; Blend: premultiplied source-over onto what the pixels hold, else the
// pixels are set (non-premultiplied).
template <bool Blend>
void fillBelow(unsigned int *pixels, int width, int height, int firstColumn, int bottomRow,
    const QList<float> &ys, const std::vector<unsigned int> &colours)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    const qsizetype n = std::min<qsizetype>(qsizetype(width) - firstColumn, ys.size());
    if (n < 2)
        return;
    const int limit = std::min({bottomRow, height, int(colours.size())});
    if (limit <= 0)
        return;
    const float limitF = float(limit);
    const auto set = [pixels, width, &colours](int column, int row, float coverage) {
        unsigned int &pixel = pixels[qsizetype(row) * width + column];
        const unsigned int argb = MathUtils::Alpha(colours[size_t(row)], coverage);
        if constexpr (Blend)
            pixel = FacePCurveCanvas::over(qPremultiply(argb), pixel);
        else
            pixel = argb;
    };

    // The edge rows column by column; the solid rows below them afterwards, row by row, so
    // the bulk of the writes runs along the buffer. kNoFill: the column is left alone.
    constexpr int kNoFill = std::numeric_limits<int>::max();
    const int first = std::max(firstColumn, 0);
    const int last = firstColumn + int(n) - 1; // exclusive
    std::vector<int> solidFrom(size_t(std::max(0, last - first)), kNoFill);
    std::vector<char> transparent(solidFrom.size(), 0);
    for (int c = first; c < last; ++c) {
        const qsizetype k = c - firstColumn;
        float a = ys.at(k);
        float b = ys.at(k + 1);
        // No value on the left: nothing to fill. No value on the right: hold the left height.
        if (std::isnan(a)) {
            solidFrom[size_t(c - first)] = 0;
            transparent[size_t(c - first)] = 1;
            continue;
        }
        if (std::isnan(b))
            b = a;
        const float top = std::min(a, b);
        const float bottom = std::max(a, b);
        const float span = bottom - top;
        if (top >= limitF)
            continue;

        int row = 0;
        // Truncation toward zero; anything at or above -1 row starts at the top edge.
        const int t = top > -1.0f ? int(top) : -1;
        if (t >= 0) {
            if (bottom < float(t + 1))
                set(c, t, 1.0f - ((top - t) + (bottom - t)) * 0.5f);
            else
                set(c, t, (t + 1 - top) * (t + 1 - top) * 0.5f / span);
            row = t + 1;
        }
        const float slopedEnd = std::min(bottom - 1.0f, limitF);
        for (; float(row) < slopedEnd; ++row)
            set(c, row, (row + 0.5f - top) / span);
        const float partialEnd = std::min(bottom, limitF);
        for (; float(row) < partialEnd; ++row) {
            const float rest = bottom - row;
            set(c, row, 1.0f - rest * rest * 0.5f / span);
        }
        solidFrom[size_t(c - first)] = row;
    }
    if constexpr (Blend) {
        // Over a column without a value nothing is blended.
        for (size_t i = 0; i < solidFrom.size(); ++i) {
            if (transparent[i])
                solidFrom[i] = kNoFill;
        }
        // Most blocks of columns lie wholly below or wholly above the curve at a row: those
        // skip the test per column.
        constexpr size_t kBlock = 32;
        const size_t blocks = (solidFrom.size() + kBlock - 1) / kBlock;
        std::vector<int> blockFrom(blocks, kNoFill); // the block's first solid row
        std::vector<int> blockSolid(blocks, 0); // the row from which all of it is solid
        for (size_t i = 0; i < solidFrom.size(); ++i) {
            blockFrom[i / kBlock] = std::min(blockFrom[i / kBlock], solidFrom[i]);
            blockSolid[i / kBlock] = std::max(blockSolid[i / kBlock], solidFrom[i]);
        }
        for (int row = 0; row < limit; ++row) {
            unsigned int *line = pixels + qsizetype(row) * width + first;
            // Runs of one colour below blend to one colour: blend once per run.
            const unsigned int source = qPremultiply(colours[size_t(row)]);
            unsigned int below = 0;
            unsigned int blended = source;
            for (size_t b = 0; b < blocks; ++b) {
                if (row < blockFrom[b])
                    continue;
                const size_t end = std::min(b * kBlock + kBlock, solidFrom.size());
                if (row >= blockSolid[b]) {
                    for (size_t c = b * kBlock; c < end; ++c) {
                        const unsigned int pixel = line[c];
                        if (pixel != below) {
                            below = pixel;
                            blended = FacePCurveCanvas::over(source, pixel);
                        }
                        line[c] = blended;
                    }
                    continue;
                }
                for (size_t c = b * kBlock; c < end; ++c) {
                    if (row < solidFrom[c])
                        continue;
                    const unsigned int pixel = line[c];
                    if (pixel != below) {
                        below = pixel;
                        blended = FacePCurveCanvas::over(source, pixel);
                    }
                    line[c] = blended;
                }
            }
        }
    } else {
        for (int row = 0; row < limit; ++row) {
            unsigned int *line = pixels + qsizetype(row) * width;
            const unsigned int solid = colours[size_t(row)];
            const unsigned int clear = MathUtils::Alpha(solid, 0.0f);
            for (int c = first; c < last; ++c) {
                if (row >= solidFrom[size_t(c - first)])
                    line[c] = transparent[size_t(c - first)] ? clear : solid;
            }
        }
    }
}

// The rows an area on the canvas fills.
int fillRows(const FacePCurveCanvas &canvas)
{
    return std::min(canvas.bandBottom(), canvas.height());
}

// Blends the area below the device rows of ys into the canvas, from its column firstColumn,
// in the colours of rowColours(fillRows(canvas), ...).
void fillBelowOnto(FacePCurveCanvas &canvas, int firstColumn, const QList<float> &ys,
    const std::vector<unsigned int> &colours)
{
    if (canvas.isNull())
        return;
    fillBelow<true>(canvas.pixels(), canvas.width(), canvas.height(), firstColumn,
        canvas.bandBottom(), ys, colours);
    canvas.touchRows(0, canvas.bandBottom());
}

} // namespace

// ---- colours -------------------------------------------------------------------------------

void FacePBaseRender::correctColor()
{
    const std::shared_ptr<SingTrack> track = state() ? state()->currTrack() : nullptr;
    if (!track)
        return;
    const QColor main = track->getColor();
    const QColor sub = track->getSubColor();
    m_envelopeDimColor = MathUtils::Alpha(main, 0.3f);
    m_envelopeColor = main;
    m_finalAreaColor = MathUtils::Alpha(main, 0.2f);
    m_voicedTopColor = MathUtils::Alpha(main, 1.0f);
    m_voicedBottomColor = MathUtils::Alpha(main, 0.1f);
    m_unvoicedTopColor = MathUtils::Alpha(sub, 0.5f);
    m_unvoicedBottomColor = MathUtils::Alpha(sub, 0.1f);
    m_onsetLineColor = MathUtils::Alpha(main, 0.5f);
    m_noteStartLineColor = MathUtils::Alpha(main, 0.1f);
}

// ---- the whole paint -----------------------------------------------------------------------

void FacePBaseRender::drawParam(QPainter *painter, const QRect &rect, FaceP::Category front,
    FaceP::Category watched, FaceP::FacePEditMode mode)
{
    SingPatternEditState *s = state();
    const std::shared_ptr<SingPattern> pattern = s ? s->currPattern() : nullptr;
    if (!painter || !pattern)
        return;
    correctColor();

    const ValueToY direct2Y = getDirect2Y(rect);
    const ValueToY envelope2Y = getEnvelop2Y(front, rect);
    const CurveSource watchedFinal = watched == front ? CurveSource() : getFinalParam(watched);
    ValueToY labelMap;

    // The curve layers blend into one canvas that the painter draws once. Faded or aliased
    // lines, or a painter the canvas does not suit, take the layers one by one.
    const double opacity = m_view ? m_view->opacity() : 1.0;
    std::optional<FacePCurveCanvas> canvas;
    if (opacity == 1.0 && antiAliasingAllowed() && painter->opacity() == 1.0
        && FacePCurveCanvas::suits(painter))
        canvas.emplace(painter, rect);
    FacePCurveCanvas *shared = canvas ? &*canvas : nullptr;

    // Every layer samples the same pixels: look their times up once per paint.
    QList<float> pixelTimes = s->computeTimesX(rect.left(), rect.right() - rect.left());
    struct PixelTimesScope
    {
        FacePBaseRender *render;
        ~PixelTimesScope()
        {
            render->m_pixelTimes = nullptr;
            render->m_pixelVoicing = nullptr;
        }
    } pixelTimesScope{this};
    m_pixelTimes = &pixelTimes;
    m_pixelTimesLeft = rect.left();
    m_pixelVoicing = rememberedAt<bool>(pixelTimes, [pattern](const QList<float> &times) {
        return pattern->getVUV(times, pattern->pitchDeltaAnchors());
    });

    if (mode == FaceP::PM_Envelop) {
        const CurveSource envelope = getEnvelope(front);
        const CurveSource final = getFinalParam(front);
        if (watchedFinal)
            drawArea(painter, rect, watchedFinal, direct2Y, m_watchedEnvelopeColor, shared);
        if (final)
            drawArea(painter, rect, final, direct2Y, m_finalAreaColor, shared);
        drawNoteLine(painter, rect, pattern, shared);
        if (envelope && envelope2Y)
            drawEnvelope(painter, rect, envelope, envelope2Y, m_envelopeColor, shared);
        if (canvas)
            canvas->draw(painter);
        drawEnvelopeGrid(painter, rect, front);
        labelMap = envelope2Y;
    } else if (mode == FaceP::PM_Direct) {
        const CurveSource envelope = getEnvelope(front);
        const CurveSource userParam = getUserParam(front);
        const CurveSource direct
            = userParam ? rememberedAt<float>(pixelTimes, userParam) : CurveSource();
        const CurveSource final = getFinalParam(getDefaultParam(front), direct);
        if (envelope && envelope2Y)
            drawEnvelope(painter, rect, envelope, envelope2Y, m_envelopeDimColor, shared);
        if (watchedFinal)
            drawArea(painter, rect, watchedFinal, direct2Y, m_watchedDirectColor, shared);
        if (final)
            drawReal(painter, rect, final, direct, direct2Y, shared);
        drawNoteLine(painter, rect, pattern, shared);
        if (direct)
            drawUser(painter, rect, direct, direct2Y, shared);
        if (canvas)
            canvas->draw(painter);
        drawRealGrid(painter, rect);
        labelMap = direct2Y;
    }

    drawWarning(painter, rect, front);

    FacePView *view = s->paramsView();
    if (!labelMap || !view)
        return;
    const QPoint p = view->mapFromGlobal(QCursor::pos());
    const FaceP::FacePEditTool tool = s->paramsEditTool();
    const bool toolShowsValue
        = tool == FaceP::PT_Line || tool == FaceP::PT_Pen || tool == FaceP::PT_Carbon;
    if (!toolShowsValue || !(m_pressed || rect.contains(p)))
        return;
    const bool carbon = tool == FaceP::PT_Carbon;
    const float value = currentValue(p, !carbon);
    if (std::isnan(value))
        return;
    // The brush reads the curve's own value; in direct mode users see values tenfold.
    const float shown = carbon && mode == FaceP::PM_Direct ? value * 10.0f : value;
    const float y = carbon ? labelMap(value) : float(p.y());
    if (std::isnan(y))
        return;
    const int gap = carbon ? 19 : 35;
    const int yi = int(y);
    const QPoint corner(p.x(), yi > gap ? yi - gap : yi + 6);
    const QRect box(corner, QPoint(corner.x() + 25, corner.y() + 12));
    QFont font;
    font.setPixelSize(11);
    painter->setFont(font);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(m_pressed ? Qt::white : Qt::gray);
    painter->drawText(box, Qt::AlignCenter, QString::number(shown, 'f', 2));
    if (carbon) {
        painter->setBrush(Qt::white);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(QRectF(p.x() - 2.5, yi - 2.5, 5, 5));
    }
}

// ---- layers --------------------------------------------------------------------------------

void FacePBaseRender::drawEnvelope(
    QPainter *painter, const QRect &rect, CurveSource source, ValueToY toY, QColor color)
{
    drawEnvelope(painter, rect, std::move(source), std::move(toY), color, nullptr);
}

void FacePBaseRender::drawEnvelope(QPainter *painter, const QRect &rect, CurveSource source,
    ValueToY toY, QColor color, FacePCurveCanvas *shared)
{
    if (!painter || !source || !toY || !state())
        return;
    painter->setRenderHint(
        QPainter::Antialiasing, m_view && m_view->opacity() == 1.0 && antiAliasingAllowed());
    const QList<double> xs = logicalSamples(rect);
    const QList<float> values = source(timesAt(state(), xs, m_pixelTimes, m_pixelTimesLeft));
    QList<QPointF> points;
    points.reserve(xs.size());
    for (qsizetype i = 0; i < xs.size() && i < values.size(); ++i)
        points.append(QPointF(xs.at(i), toY(values.at(i))));
    CurveLines lines(painter, rect, shared);
    for (const QList<QPointF> &run : definedRuns(points))
        lines.stroke(run, color, false);
}

void FacePBaseRender::drawArea(
    QPainter *painter, const QRect &rect, CurveSource source, ValueToY toY, QColor color)
{
    drawArea(painter, rect, std::move(source), std::move(toY), color, nullptr);
}

void FacePBaseRender::drawArea(QPainter *painter, const QRect &rect, CurveSource source,
    ValueToY toY, QColor color, FacePCurveCanvas *shared)
{
    if (!painter || !source || !toY || !state())
        return;
    const double dpr = deviceRatioOf(painter);
    const QList<float> values = sampledOnce(
        source, timesAt(state(), deviceSamples(rect, dpr), m_pixelTimes, m_pixelTimesLeft));
    const QList<float> rows = deviceRows(values, toY, dpr);
    std::optional<FacePCurveCanvas> own;
    FacePCurveCanvas &canvas = shared ? *shared : own.emplace(painter, rect);
    const unsigned int argb = color.rgba();
    fillBelowOnto(canvas, 0, rows, rowColours(fillRows(canvas), [argb](int) { return argb; }));
    if (own)
        own->draw(painter);
}

void FacePBaseRender::drawReal(
    QPainter *painter, const QRect &rect, CurveSource final, CurveSource direct, ValueToY toY)
{
    drawReal(painter, rect, std::move(final), std::move(direct), std::move(toY), nullptr);
}

void FacePBaseRender::drawReal(QPainter *painter, const QRect &rect, CurveSource final,
    CurveSource direct, ValueToY toY, FacePCurveCanvas *shared)
{
    SingPatternEditState *s = state();
    const std::shared_ptr<SingPattern> pattern = s ? s->currPattern() : nullptr;
    if (!painter || !final || !toY || !pattern)
        return;
    const double dpr = deviceRatioOf(painter);
    const QList<float> times = timesAt(s, deviceSamples(rect, dpr), m_pixelTimes, m_pixelTimesLeft);
    QList<float> values = sampledOnce(final, times);
    if (direct)
        applyUser(values, sampledOnce(direct, times));
    const QList<float> rows = deviceRows(values, toY, dpr);
    const QList<bool> voiced
        = sampledOnce([&](const QList<float> &at) { return voicingAt(*pattern, at); }, times);

    QList<QList<float>> runs
        = splitIntoRuns(rows, [&voiced](int i) { return voiced.value(i, true); });
    QList<int> firstColumns;
    int column = int(rect.left() * dpr);
    for (const QList<float> &run : std::as_const(runs)) {
        firstColumns.append(column);
        column += int(run.size());
    }
    for (qsizetype i = 0; i + 1 < runs.size(); ++i) {
        if (!runs.at(i + 1).isEmpty())
            runs[i].append(runs.at(i + 1).first());
    }

    std::optional<FacePCurveCanvas> own;
    FacePCurveCanvas &canvas = shared ? *shared : own.emplace(painter, rect);
    if (canvas.isNull())
        return;
    const int h = canvas.bandHeight();
    const int t0 = canvas.bandTop();
    if (h <= 0)
        return;
    const QList<unsigned int> voicedGradient
        = generateGradient(h, m_voicedTopColor, m_voicedBottomColor);
    const QList<unsigned int> unvoicedGradient
        = generateGradient(h, m_unvoicedTopColor, m_unvoicedBottomColor);
    const auto coloursOf = [&](const QList<unsigned int> &gradient) {
        return rowColours(fillRows(canvas), [&gradient, t0, h](int row) {
            return gradient.at(std::min(std::max(row - t0, 0), h - 1));
        });
    };
    const std::vector<unsigned int> voicedColours = coloursOf(voicedGradient);
    const std::vector<unsigned int> unvoicedColours = coloursOf(unvoicedGradient);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        fillBelowOnto(canvas, firstColumns.at(i), runs.at(i),
            i % 2 == 0 ? voicedColours : unvoicedColours);
    }
    if (own)
        own->draw(painter);
}

void FacePBaseRender::drawNoteLine(
    QPainter *painter, const QRect &rect, const std::shared_ptr<SingPattern> &pattern)
{
    drawNoteLine(painter, rect, pattern, nullptr);
}

void FacePBaseRender::drawNoteLine(QPainter *painter, const QRect &rect,
    const std::shared_ptr<SingPattern> &pattern, FacePCurveCanvas *shared)
{
    SingPatternEditState *s = state();
    const double opacity = m_view ? m_view->opacity() : 1.0;
    if (!painter || !pattern || !s || opacity == 0.0)
        return;
    m_onsetLineColor.setAlphaF(float(m_onsetLineColor.alphaF() * opacity));
    m_noteStartLineColor.setAlphaF(float(m_noteStartLineColor.alphaF() * opacity));
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);

    const Project *project = Project::instance();
    if (!project)
        return;
    const double tStart = s->computeTimeX(float(rect.left()));
    const double tEnd = s->computeTimeX(float(rect.right()));
    const double origin = double(pattern->pos());
    const double lineBottom = rect.bottom() - rect.top() + 1;
    const auto lineAt = [s, project, origin](int tick) {
        return double(s->computeRawX(float(project->pos2Time(origin + tick))));
    };

    QList<double> onsetLines;
    QList<double> noteStartLines;
    for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
        if (!note)
            continue;
        if (project->pos2Time(origin + note->endPos()) < tStart)
            continue;
        if (project->pos2Time(origin + note->startPos()) > tEnd)
            break;
        if (note->brLen() > note->headCLen())
            onsetLines.append(lineAt(note->brPos()));
        if (note->headCLen() > 0)
            noteStartLines.append(lineAt(note->pos()));
        onsetLines.append(lineAt(note->cPos()));
    }
    fillVerticalLines(painter, onsetLines, 0, lineBottom, m_onsetLineColor, shared);
    fillVerticalLines(painter, noteStartLines, 0, lineBottom, m_noteStartLineColor, shared);
}

void FacePBaseRender::drawUser(QPainter *painter, const QRect &rect, CurveSource direct, ValueToY toY)
{
    drawUser(painter, rect, std::move(direct), std::move(toY), nullptr);
}

void FacePBaseRender::drawUser(QPainter *painter, const QRect &rect, CurveSource direct,
    ValueToY toY, FacePCurveCanvas *shared)
{
    SingPatternEditState *s = state();
    const std::shared_ptr<SingPattern> pattern = s ? s->currPattern() : nullptr;
    const double opacity = m_view ? m_view->opacity() : 1.0;
    if (!painter || !direct || !toY || !pattern || opacity == 0.0)
        return;
    painter->setRenderHint(QPainter::Antialiasing, opacity == 1.0 && antiAliasingAllowed());
    QColor color = m_userColor;
    color.setAlphaF(float(color.alphaF() * opacity));

    const QList<double> xs = logicalSamples(rect);
    const QList<float> times = timesAt(s, xs, m_pixelTimes, m_pixelTimesLeft);
    const QList<float> u = direct(times);
    const QList<bool> voiced = voicingAt(*pattern, times);
    const QList<QList<float>> runs
        = splitIntoRuns(u, [&u](int i) { return !std::isnan(u.at(i)); });

    CurveLines lines(painter, rect, shared);
    qsizetype o = 0;
    for (qsizetype r = 0; r < runs.size(); o += runs.at(r).size(), ++r) {
        if (r % 2 != 0)
            continue;
        const QList<float> &run = runs.at(r);
        QList<QPointF> points;
        points.reserve(run.size());
        for (qsizetype k = 0; k < run.size() && o + k < xs.size(); ++k)
            points.append(QPointF(xs.at(o + k), toY(run.at(k))));
        QList<QList<QPointF>> pieces = splitPointRuns(
            points, [&voiced, o](int i) { return voiced.value(o + i, true); });
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            if (!pieces.at(i + 1).isEmpty())
                pieces[i].append(pieces.at(i + 1).first());
        }
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (pieces.at(i).size() < 2)
                continue;
            lines.stroke(pieces.at(i), color, i % 2 != 0);
        }
    }
}

QList<bool> FacePBaseRender::voicingAt(const SingPattern &pattern, const QList<float> &times) const
{
    if (m_pixelVoicing)
        return m_pixelVoicing(times);
    return pattern.getVUV(times, pattern.pitchDeltaAnchors());
}

// ---- grids and warnings ---------------------------------------------------------------------

void FacePBaseRender::drawRealGrid(QPainter *painter, const QRect &rect)
{
    if (!painter)
        return;
    const ValueToY toY = getDirect2Y(rect);
    for (int step = 0; step <= 5; ++step)
        drawGridLine(painter, rect, toY(float(step) * 0.2f), QString::number(step * 2));
}

void FacePBaseRender::drawEnvelopeGrid(QPainter *painter, const QRect &rect, FaceP::Category category)
{
    const ValueToY toY = getEnvelop2Y(category, rect);
    if (!painter || !toY)
        return;
    const auto [lo, hi] = FaceP::envelopeRange(category);
    for (float value : {lo, FaceP::defaultEnvelope(category), hi}) {
        if (std::isnan(value))
            continue;
        drawGridLine(painter, rect, toY(value),
            QString::number(value, 'g', 6) + QChar(0x00D7));
    }
}

void FacePBaseRender::drawGridLine(QPainter *painter, const QRect &rect, float y, const QString &text)
{
    if (!painter || std::isnan(y))
        return;
    QFont font;
    font.setPixelSize(9);
    painter->setFont(font);
    painter->setPen(m_gridTextColor);
    const int top = int(y - 5);
    painter->drawText(QRect(QPoint(rect.left() + 4, top), QPoint(rect.left() + 23, top + 9)),
        Qt::AlignLeft | Qt::AlignVCenter, text);
    PaintUtils::drawSolidLine(
        painter, QPointF(rect.left(), y), QPointF(rect.right(), y), m_gridLineColor, 1.0f);
}

void FacePBaseRender::drawWarning(QPainter *painter, const QRect &rect, FaceP::Category category)
{
    if (!painter)
        return;
    const ValueToY toY = getDirect2Y(rect);
    const auto [low, high] = FaceP::warningRange(category);
    for (float bound : {low, high}) {
        if (!std::isnan(bound))
            drawWarningLine(painter, rect, toY(bound));
    }
}

void FacePBaseRender::drawWarningLine(QPainter *painter, const QRect &rect, float y)
{
    if (!painter || std::isnan(y))
        return;
    PaintUtils::drawDashLine(
        painter, QPointF(rect.left(), y), QPointF(rect.right(), y), m_warningColor, 1.0f, 2.0f, 2.0f);
}

// ---- rasterising -----------------------------------------------------------------------------

QList<unsigned int> FacePBaseRender::generateGradient(int count, QColor from, QColor to)
{
    QList<unsigned int> gradient;
    if (count <= 0)
        return gradient;
    gradient.reserve(count);
    for (int i = 0; i < count; ++i)
        gradient.append(MathUtils::LineLerp(from, to, float(i) / float(count)).rgba());
    return gradient;
}

void FacePBaseRender::fillBelowCurve(unsigned int *pixels, int width, int height, int firstColumn,
    int bottomRow, const QList<float> &ys, const std::function<unsigned int(int)> &colorOfRow)
{
    if (!pixels || width <= 0 || height <= 0 || !colorOfRow)
        return;
    fillBelow<false>(pixels, width, height, firstColumn, bottomRow, ys,
        rowColours(std::min(bottomRow, height), colorOfRow));
}

QList<QList<QPointF>> FacePBaseRender::splitPointRuns(
    const QList<QPointF> &points, const std::function<bool(int)> &predicate)
{
    QList<QList<QPointF>> runs;
    if (points.isEmpty() || !predicate)
        return runs;
    runs.emplaceBack();
    bool holds = true;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const bool now = predicate(int(i));
        if (now != holds) {
            runs.emplaceBack();
            holds = now;
        }
        runs.last().append(points.at(i));
    }
    return runs;
}
