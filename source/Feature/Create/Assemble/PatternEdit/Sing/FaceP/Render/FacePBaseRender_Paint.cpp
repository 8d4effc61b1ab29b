#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"

#include <QCursor>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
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
    // Written through a pointer: a call per append costs more than the lookups remembered.
    QList<float> times(xs.size());
    float *out = times.data();
    int lastPixel = 0;
    float lastTime = 0;
    bool have = false;
    for (double x : xs) {
        const int pixel = int(x);
        const qsizetype known = pixelTimes ? qsizetype(pixel) - left : -1;
        if (known >= 0 && known < pixelTimes->size()) {
            *out++ = pixelTimes->at(known);
            continue;
        }
        if (!have || pixel != lastPixel) {
            lastPixel = pixel;
            lastTime = state->computeTimeX(float(x));
            have = true;
        }
        *out++ = lastTime;
    }
    return times;
}

// source(times), asked once per run of equal times: the device samples of one logical
// pixel share its time, and a lookup costs more than repeating its answer.
template <typename Source>
auto sampledOnce(const Source &source, const QList<float> &times) -> decltype(source(times))
{
    const float *t = times.constData();
    QList<float> distinct(times.size());
    float *d = distinct.data();
    qsizetype count = 0;
    for (qsizetype i = 0; i < times.size(); ++i) {
        if (i == 0 || !(t[i] == t[i - 1]))
            d[count++] = t[i];
    }
    if (count == times.size())
        return source(times);
    distinct.resize(count);
    const auto answers = source(distinct);
    decltype(source(times)) values(times.size());
    qsizetype j = -1;
    qsizetype written = 0;
    for (qsizetype i = 0; i < times.size(); ++i) {
        if (i == 0 || !(t[i] == t[i - 1]))
            ++j;
        if (j >= answers.size())
            break;
        values[written++] = answers.at(j);
    }
    values.resize(written);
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
    QList<double> xs(std::max(0, rect.right() - rect.left()));
    double *out = xs.data();
    for (int x = rect.left(); x < rect.right(); ++x)
        *out++ = double(x);
    return xs;
}

// One sample per device pixel, stepping by 1 / dpr from left while before right.
QList<double> deviceSamples(const QRect &rect, double dpr)
{
    const double step = 1.0 / dpr;
    // The sum may round past the estimate by a sample or so.
    QList<double> xs(std::max(0, int((rect.right() - rect.left()) * dpr) + 4));
    qsizetype count = 0;
    double *out = xs.data();
    for (double x = rect.left(); x < rect.right(); x += step) {
        if (count == xs.size()) {
            xs.resize(count * 2 + 4);
            out = xs.data();
        }
        out[count++] = x;
    }
    xs.resize(count);
    return xs;
}

QList<float> deviceRows(const QList<float> &values, const FacePBaseRender::ValueToY &toY, double dpr)
{
    QList<float> rows(values.size());
    float *out = rows.data();
    for (float v : values)
        *out++ = float(toY(v) * dpr);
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
    // On a shared canvas the merged columns are blended in one pass, row by row.
    std::vector<std::pair<int, int>> spans;
    const QPoint origin = shared ? shared->deviceOrigin() : QPoint();
    const auto fill = [&, row0 = row0, row1 = row1](int c0, int c1) {
        if (shared) {
            spans.emplace_back(c0 - origin.x(), c1 - origin.x());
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
    if (shared)
        shared->fillColumns(spans, row0 - origin.y(), row1 - origin.y(), brush.color());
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

// MathUtils::Alpha's scaling of the alpha channel, inline: it runs once per edge pixel.
Q_ALWAYS_INLINE unsigned int withAlphaScaled(unsigned int argb, float factor)
{
    const float scaled = float(argb >> 24) * factor;
    const unsigned alpha = scaled >= 255.0f ? 255u : (scaled > 0.0f ? unsigned(scaled) : 0u);
    return (argb & 0x00FFFFFFu) | (alpha << 24);
}

// The colours an area fills with: per row, from one of two tables chosen per column.
struct AreaColours
{
    const std::vector<unsigned int> *tables[2];
    // Per point of the curve, the table of the column it starts; empty: the first for all.
    const std::vector<unsigned char> *tableOf;

    explicit AreaColours(const std::vector<unsigned int> &colours,
        const std::vector<unsigned int> *other = nullptr,
        const std::vector<unsigned char> *tableOfPoint = nullptr)
        : tables{&colours, other ? other : &colours}
        , tableOf(other ? tableOfPoint : nullptr)
    {
    }
    int rows() const { return int(std::min(tables[0]->size(), tables[1]->size())); }
    unsigned char tableAt(qsizetype point) const
    {
        return tableOf && point < qsizetype(tableOf->size()) ? (*tableOf)[size_t(point)] : 0;
    }
};

// The edge rows of the area below a curve, column by column, as fillBelowCurve documents:
// set(column, row, coverage) for each; returns per column, from first, the row its solid
// fill starts (kNoFill: none), and marks the columns without a value in transparent.
constexpr int kNoFill = std::numeric_limits<int>::max();

template <typename Set>
std::vector<int> areaEdges(int first, int last, int firstColumn, int limit, const QList<float> &ys,
    std::vector<char> &transparent, const Set &set)
{
    const float limitF = float(limit);
    std::vector<int> solidFrom(size_t(std::max(0, last - first)), kNoFill);
    transparent.assign(solidFrom.size(), 0);
    const float *y = ys.constData();
    for (int c = first; c < last; ++c) {
        const qsizetype k = c - firstColumn;
        float a = y[k];
        float b = y[k + 1];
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
    return solidFrom;
}

// The columns [first, last) an area below ys from firstColumn covers, and the rows down to
// limit; false: none.
bool areaExtent(int width, int height, int firstColumn, int bottomRow, const QList<float> &ys,
    const AreaColours &colours, int &first, int &last, int &limit)
{
    if (width <= 0 || height <= 0)
        return false;
    const qsizetype n = std::min<qsizetype>(qsizetype(width) - firstColumn, ys.size());
    if (n < 2)
        return false;
    limit = std::min({bottomRow, height, colours.rows()});
    first = std::max(firstColumn, 0);
    last = firstColumn + int(n) - 1; // exclusive
    return limit > 0;
}

// The coverage below a curve, as fillBelowCurve documents, in the colours of rowColours down
// to the bottom row; the pixels are set (non-premultiplied).
void fillBelow(unsigned int *pixels, int width, int height, int firstColumn, int bottomRow,
    const QList<float> &ys, const AreaColours &colours)
{
    int first = 0, last = 0, limit = 0;
    if (!pixels
        || !areaExtent(width, height, firstColumn, bottomRow, ys, colours, first, last, limit))
        return;
    std::vector<unsigned char> tableOf(size_t(std::max(0, last - first)));
    for (int c = first; c < last; ++c)
        tableOf[size_t(c - first)] = colours.tableAt(c - firstColumn);
    std::vector<char> transparent;
    const std::vector<int> solidFrom = areaEdges(first, last, firstColumn, limit, ys,
        transparent, [&](int c, int row, float coverage) {
            pixels[qsizetype(row) * width + c] = withAlphaScaled(
                (*colours.tables[tableOf[size_t(c - first)]])[size_t(row)], coverage);
        });
    const unsigned int *tables[2] = {colours.tables[0]->data(), colours.tables[1]->data()};
    for (int row = 0; row < limit; ++row) {
        unsigned int *line = pixels + qsizetype(row) * width;
        for (int c = first; c < last; ++c) {
            const size_t i = size_t(c - first);
            if (row < solidFrom[i])
                continue;
            const unsigned int solid = tables[tableOf[i]][row];
            line[c] = transparent[i] ? MathUtils::Alpha(solid, 0.0f) : solid;
        }
    }
}

using KeptEdges = std::vector<std::pair<unsigned int *, unsigned int>>;

// The kept edges' storage between paints: a panel's edges take a few hundred kilobytes,
// which the allocator would hand back to the system and fault in again on every paint.
KeptEdges &recycledEdges()
{
    thread_local KeptEdges edges;
    return edges;
}

// An area below a curve blended (premultiplied source-over) into a canvas: its edge rows
// column by column, then its solid rows below them row by row, so that the bulk of the
// writes runs along the buffer.
class AreaBlend
{
public:
    AreaBlend(FacePCurveCanvas &canvas, int firstColumn, const QList<float> &ys,
        const AreaColours &colours)
        : m_pixels(canvas.pixels())
        , m_width(canvas.width())
        , m_colours(colours)
    {
        m_valid = !canvas.isNull()
            && areaExtent(canvas.width(), canvas.height(), firstColumn, canvas.bandBottom(), ys,
                colours, m_first, m_last, m_limit);
        if (!m_valid)
            return;
        m_firstColumn = firstColumn;
        m_ys = ys;
        m_tableOf.resize(size_t(m_last - m_first));
        for (int c = m_first; c < m_last; ++c)
            m_tableOf[size_t(c - m_first)] = colours.tableAt(c - firstColumn);
    }

    ~AreaBlend()
    {
        KeptEdges &recycled = recycledEdges();
        if (m_kept.capacity() > recycled.capacity())
            recycled.swap(m_kept);
    }
    AreaBlend(const AreaBlend &) = delete;
    AreaBlend &operator=(const AreaBlend &) = delete;

    // The rows solidRow fills; 0: none.
    int rows() const { return m_valid ? m_limit : 0; }

    // Blends the edge rows now, or, later, keeps them for blendKeptEdges: an area blended
    // over another in one walk of the rows takes its edges after the other's solid rows.
    void edges(bool now)
    {
        if (!m_valid)
            return;
        if (!now && m_kept.capacity() == 0) {
            m_kept.swap(recycledEdges());
            m_kept.clear();
        }
        std::vector<char> transparent;
        const auto set = [&](int c, int row, float coverage) {
            unsigned int *pixel = m_pixels + qsizetype(row) * m_width + c;
            const unsigned int argb = withAlphaScaled(
                (*m_colours.tables[m_tableOf[size_t(c - m_first)]])[size_t(row)], coverage);
            if (now)
                *pixel = FacePCurveCanvas::over(qPremultiply(argb), *pixel);
            else
                m_kept.emplace_back(pixel, qPremultiply(argb));
        };
        m_solidFrom = areaEdges(m_first, m_last, m_firstColumn, m_limit, m_ys, transparent, set);
        // Over a column without a value nothing is blended.
        for (size_t i = 0; i < m_solidFrom.size(); ++i) {
            if (transparent[i])
                m_solidFrom[i] = kNoFill;
        }
        // Most blocks of columns lie wholly below or wholly above the curve at a row: those
        // skip the test per column. A block keeps to one table.
        constexpr size_t kBlock = 32;
        m_blocks.reserve(m_solidFrom.size() / kBlock + 8);
        for (size_t i = 0; i < m_solidFrom.size(); ++i) {
            if (m_blocks.empty() || size_t(m_blocks.back().to - m_blocks.back().from) == kBlock
                || m_blocks.back().table != m_tableOf[i])
                m_blocks.push_back({int(i), int(i), kNoFill, 0, m_tableOf[i]});
            Block &b = m_blocks.back();
            b.to = int(i) + 1;
            b.solidFrom = std::min(b.solidFrom, m_solidFrom[i]);
            b.solidAll = std::max(b.solidAll, m_solidFrom[i]);
        }
    }

    void blendKeptEdges()
    {
        for (const auto &[pixel, source] : m_kept)
            *pixel = FacePCurveCanvas::over(source, *pixel);
        m_kept.clear();
    }

    // The solid pixels of a row below rows(); after edges.
    void solidRow(int row) const
    {
        unsigned int *line = m_pixels + qsizetype(row) * m_width + m_first;
        const unsigned int sources[2] = {qPremultiply((*m_colours.tables[0])[size_t(row)]),
            qPremultiply((*m_colours.tables[1])[size_t(row)])};
        // Neighbouring blocks wholly solid in one colour blend as one span.
        int spanFrom = 0;
        int spanTo = 0; // exclusive; empty while spanTo <= spanFrom
        unsigned int spanSource = 0;
        const auto flush = [&] {
            if (spanTo > spanFrom)
                FacePCurveCanvas::blendSpan(line + spanFrom, spanTo - spanFrom, spanSource);
            spanFrom = spanTo = 0;
        };
        for (const Block &b : m_blocks) {
            if (row < b.solidFrom)
                continue;
            const unsigned int source = sources[b.table];
            if (row >= b.solidAll) {
                if (spanTo > spanFrom && (spanTo != b.from || spanSource != source))
                    flush();
                if (spanTo <= spanFrom) {
                    spanFrom = b.from;
                    spanSource = source;
                }
                spanTo = b.to;
                continue;
            }
            flush();
            FacePCurveCanvas::blendSpanFrom(
                line + b.from, m_solidFrom.data() + b.from, b.to - b.from, row, source);
        }
        flush();
    }

private:
    struct Block
    {
        int from, to; // columns, from m_first
        int solidFrom; // the first row any of it is solid
        int solidAll; // the row from which all of it is solid
        unsigned char table;
    };

    unsigned int *m_pixels;
    int m_width;
    const AreaColours &m_colours;
    bool m_valid = false;
    int m_first = 0, m_last = 0, m_limit = 0, m_firstColumn = 0;
    QList<float> m_ys;
    std::vector<unsigned char> m_tableOf;
    std::vector<int> m_solidFrom;
    std::vector<Block> m_blocks;
    KeptEdges m_kept;
};

// The rows an area on the canvas fills.
int fillRows(const FacePCurveCanvas &canvas)
{
    return std::min(canvas.bandBottom(), canvas.height());
}

// Blends the area below the device rows of ys into the canvas, from its column firstColumn,
// in the colours of rowColours(fillRows(canvas), ...).
void fillBelowOnto(FacePCurveCanvas &canvas, int firstColumn, const QList<float> &ys,
    const AreaColours &colours)
{
    if (canvas.isNull())
        return;
    AreaBlend area(canvas, firstColumn, ys, colours);
    area.edges(true);
    for (int row = 0; row < area.rows(); ++row)
        area.solidRow(row);
    canvas.touchRows(0, canvas.bandBottom());
}

} // namespace

// An area a layer made for the paint's canvas, to be blended with the next.
struct FacePAreaFill
{
    bool set = false;
    int firstColumn = 0;
    QList<float> ys;
    std::vector<unsigned int> colours;
    std::vector<unsigned int> otherColours;
    std::vector<unsigned char> tableOf; // empty: colours alone
};

namespace {

void keepArea(FacePAreaFill &area, int firstColumn, const QList<float> &ys,
    std::vector<unsigned int> colours, std::vector<unsigned int> otherColours = {},
    std::vector<unsigned char> tableOf = {})
{
    area.set = true;
    area.firstColumn = firstColumn;
    area.ys = ys;
    area.colours = std::move(colours);
    area.otherColours = std::move(otherColours);
    area.tableOf = std::move(tableOf);
}

AreaColours coloursOf(const FacePAreaFill &area)
{
    if (area.tableOf.empty())
        return AreaColours(area.colours);
    return AreaColours(area.colours, &area.otherColours, &area.tableOf);
}

// Blends upper over lower into the canvas, as one layer after the other, in one walk of
// the rows: each row holds lower's solid pixels before upper's, and upper's edges, which
// lie above its solid rows, go last.
void fillAreasOnto(FacePCurveCanvas &canvas, const FacePAreaFill &lower, const FacePAreaFill &upper)
{
    if (canvas.isNull() || !(lower.set || upper.set))
        return;
    const AreaColours lowerColours = coloursOf(lower);
    const AreaColours upperColours = coloursOf(upper);
    std::optional<AreaBlend> first;
    std::optional<AreaBlend> second;
    if (lower.set)
        first.emplace(canvas, lower.firstColumn, lower.ys, lowerColours);
    if (upper.set)
        second.emplace(canvas, upper.firstColumn, upper.ys, upperColours);
    if (first)
        first->edges(true);
    if (second)
        second->edges(!first);
    const int rows = std::max(first ? first->rows() : 0, second ? second->rows() : 0);
    for (int row = 0; row < rows; ++row) {
        if (first && row < first->rows())
            first->solidRow(row);
        if (second && row < second->rows())
            second->solidRow(row);
    }
    if (second)
        second->blendKeptEdges();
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
        // The two areas blend into the canvas in one walk of it.
        FacePAreaFill lower;
        FacePAreaFill upper;
        if (watchedFinal)
            drawArea(painter, rect, watchedFinal, direct2Y, m_watchedEnvelopeColor, shared,
                &lower);
        if (final)
            drawArea(painter, rect, final, direct2Y, m_finalAreaColor, shared, &upper);
        if (shared)
            fillAreasOnto(*shared, lower, upper);
        drawNoteLine(painter, rect, pattern, shared);
        if (envelope && envelope2Y) {
            // The line under the pen changes on every move: keeping it would only cost.
            if (shared)
                shared->setKeepLines(!m_pressed);
            drawEnvelope(painter, rect, envelope, envelope2Y, m_envelopeColor, shared);
            if (shared)
                shared->setKeepLines(true);
        }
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
        // The watched and the final areas blend into the canvas in one walk of it.
        FacePAreaFill lower;
        FacePAreaFill upper;
        if (watchedFinal)
            drawArea(painter, rect, watchedFinal, direct2Y, m_watchedDirectColor, shared,
                &lower);
        if (final)
            drawReal(painter, rect, final, direct, direct2Y, shared, &upper);
        if (shared)
            fillAreasOnto(*shared, lower, upper);
        drawNoteLine(painter, rect, pattern, shared);
        if (direct) {
            if (shared)
                shared->setKeepLines(!m_pressed);
            drawUser(painter, rect, direct, direct2Y, shared);
            if (shared)
                shared->setKeepLines(true);
        }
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
    ValueToY toY, QColor color, FacePCurveCanvas *shared, FacePAreaFill *kept)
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
    std::vector<unsigned int> colours
        = rowColours(fillRows(canvas), [argb](int) { return argb; });
    if (shared && kept) {
        if (!canvas.isNull())
            keepArea(*kept, 0, rows, std::move(colours));
        return;
    }
    fillBelowOnto(canvas, 0, rows, AreaColours(colours));
    if (own)
        own->draw(painter);
}

void FacePBaseRender::drawReal(
    QPainter *painter, const QRect &rect, CurveSource final, CurveSource direct, ValueToY toY)
{
    drawReal(painter, rect, std::move(final), std::move(direct), std::move(toY), nullptr);
}

void FacePBaseRender::drawReal(QPainter *painter, const QRect &rect, CurveSource final,
    CurveSource direct, ValueToY toY, FacePCurveCanvas *shared, FacePAreaFill *kept)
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

    // Voiced and unvoiced stretches differ only in colour: one pass fills them all.
    std::vector<unsigned char> tableOf(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        tableOf[size_t(i)] = voiced.value(i, true) ? 0 : 1;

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
    std::vector<unsigned int> voicedColours = coloursOf(voicedGradient);
    std::vector<unsigned int> unvoicedColours = coloursOf(unvoicedGradient);
    if (rows.isEmpty())
        return;
    if (shared && kept) {
        keepArea(*kept, int(rect.left() * dpr), rows, std::move(voicedColours),
            std::move(unvoicedColours), std::move(tableOf));
        return;
    }
    fillBelowOnto(canvas, int(rect.left() * dpr), rows,
        AreaColours(voicedColours, &unvoicedColours, &tableOf));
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
    const std::vector<unsigned int> colours = rowColours(std::min(bottomRow, height), colorOfRow);
    fillBelow(pixels, width, height, firstColumn, bottomRow, ys, AreaColours(colours));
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
