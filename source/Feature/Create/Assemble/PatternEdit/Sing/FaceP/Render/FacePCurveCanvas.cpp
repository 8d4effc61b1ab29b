#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePCurveCanvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Logical rows per band when the canvas is drawn: a blend of about a hundred rows or more
// waits for the raster engine's thread pool.
constexpr int kBandLogicalRows = 32;
// Horizontal samples per device column of a line, powers of two; the vertical extent of
// each is exact. A column of a nearly flat stretch, away from the line's ends and dashes,
// needs fewer.
constexpr int kLineSamples = 4;
constexpr int kEdgeSamples = 8;
constexpr double kFlatSlope = 0.25;
constexpr double kGentleSlope = 1.0;
// The per-sample steps of a stroke, inlined whatever the build's optimisation: each runs
// several times per device column.
#if defined(__GNUC__) || defined(__clang__)
#define FACEP_ALWAYS_INLINE __attribute__((always_inline))
#else
#define FACEP_ALWAYS_INLINE
#endif

// The two sides of a line's centre, as the bevel joins are cut.
constexpr double kSides[2] = {1.0, -1.0};

bool whole(double v)
{
    return std::abs(v - std::round(v)) < 1e-6;
}

struct Interval
{
    double from;
    double to;
};

// One segment of a stroked run: a rectangle along it, half the width to either side.
struct Segment
{
    double x0, y0, x1;
    double slope; // dy / dx
    double half; // vertical half-thickness
    double sine; // of the segment's direction, y down
    double secant; // along-length per unit of x
    double along0; // along the line at x0
    double alongFrom, alongTo; // the stretch the segment paints
    double reachFrom, reachTo; // its columns
    // The bevel at x0 where the previous segment meets this one: the triangles between
    // the vertex and the two segments' corners on either side.
    bool joined;
    bool joinInGap; // x0 lies in a dash's gap: no bevel
    double normalX0, normalY0, normalX1, normalY1; // unit normals times the half width
    double joinFrom, joinTo;
    double sideFrom[2], sideTo[2]; // the columns of each triangle, sides +1 and -1
};

// What a stroke works in, kept from one to the next on its thread: a panel's line takes a
// few hundred kilobytes, which the allocator would hand back to the system and fault in
// again on every paint.
struct StrokeScratch
{
    std::vector<QPointF> run;
    std::vector<Segment> segments;
    std::vector<Interval> cuts;
};

StrokeScratch &strokeScratch()
{
    thread_local StrokeScratch scratch;
    return scratch;
}

// The coverage a run of a line left, kept for the paints after: most repaints (the value
// read-out following the pointer, a stroke on another curve, the undo stack moving) draw
// the same lines again, and a run's coverage depends only on what its key holds. Replayed,
// it blends the same pixels in the same order as the stroke did.
struct StrokeMemo
{
    struct Column
    {
        int column;
        int rowFrom, rowTo;
        size_t alphas; // where the rows' coverage starts
    };

    quint64 hash = 0;
    double width = 0, dash = 0, gap = 0, dpr = 0; // as strokeRun is given them
    int canvasWidth = 0, canvasHeight = 0;
    std::vector<QPointF> points;
    int touchedFrom = 0, touchedTo = 0;
    std::vector<Column> columns;
    std::vector<quint8> alphas; // 0..255 per row of each column
    quint64 lastUse = 0;

    bool matches(quint64 h, const QPointF *p, qsizetype count, const double (&shape)[4], int cw,
        int ch) const
    {
        return hash == h && width == shape[0] && dash == shape[1] && gap == shape[2]
            && dpr == shape[3] && canvasWidth == cw && canvasHeight == ch
            && qsizetype(points.size()) == count
            && std::memcmp(points.data(), p, size_t(count) * sizeof(QPointF)) == 0;
    }
};

// The runs of the last paints, least recently used first out, within a few megabytes.
struct StrokeMemos
{
    static constexpr size_t kMaxRuns = 256;
    static constexpr qsizetype kMaxPoints = 16384;
    static constexpr size_t kMaxBytes = size_t(8) << 20;
    std::vector<StrokeMemo> runs;
    quint64 clock = 0;

    static size_t bytesOf(const StrokeMemo &memo)
    {
        return memo.points.capacity() * sizeof(QPointF)
            + memo.columns.capacity() * sizeof(StrokeMemo::Column) + memo.alphas.capacity();
    }
    // Forgets the runs used longest ago, but keep, while they hold more than kMaxBytes.
    void trim(const StrokeMemo *keep)
    {
        size_t bytes = 0;
        for (const StrokeMemo &memo : runs)
            bytes += bytesOf(memo);
        while (bytes > kMaxBytes) {
            StrokeMemo *oldest = nullptr;
            for (StrokeMemo &memo : runs) {
                if (&memo != keep && !memo.points.empty()
                    && (!oldest || memo.lastUse < oldest->lastUse))
                    oldest = &memo;
            }
            if (!oldest)
                return;
            bytes -= bytesOf(*oldest);
            *oldest = StrokeMemo(); // matches nothing: a run has two points at least
        }
    }
};

StrokeMemos &strokeMemos()
{
    thread_local StrokeMemos memos;
    return memos;
}

quint64 strokeHash(const QPointF *points, qsizetype count, const double (&shape)[4])
{
    // FNV-1a over the bits, eight bytes at a time.
    quint64 h = 0xcbf29ce484222325ull;
    const auto mix = [&h](double v) {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
    };
    for (double v : shape)
        mix(v);
    for (qsizetype i = 0; i < count; ++i) {
        mix(points[i].x());
        mix(points[i].y());
    }
    return h;
}

// The last canvas's buffer, kept for the next: allocating and clearing a whole panel's
// buffer on every paint costs more than clearing the rows written. Paints run one after
// another on the GUI thread; a canvas made while the buffer is lent out takes its own.
struct KeptBuffer
{
    QImage image;
    int rowFrom = 0; // the rows written and not yet cleared
    int rowTo = 0;
    bool lent = false;
};

KeptBuffer &keptBuffer()
{
    static KeptBuffer kept;
    return kept;
}

} // namespace

FacePCurveCanvas::FacePCurveCanvas(const QPainter *painter, const QRect &rect)
    : m_rect(rect)
    , m_dpr(ratioOf(painter))
{
    m_width = std::max(0, int((rect.right() - rect.left() + 1) * m_dpr));
    m_height = std::max(0, int((rect.bottom() - rect.top() + 1) * m_dpr));
    m_bandTop = int((rect.top() + 5) * m_dpr);
    m_bandHeight = int((rect.bottom() - rect.top() - 9) * m_dpr);
    if (painter) {
        const QPointF origin = painter->deviceTransform().map(QPointF(rect.topLeft()));
        m_origin = QPoint(int(std::lround(origin.x())), int(std::lround(origin.y())));
    }
    if (isNull())
        return;
    KeptBuffer &kept = keptBuffer();
    if (!kept.lent) {
        kept.lent = true;
        m_kept = true;
        m_image = std::move(kept.image);
        if (m_image.width() == m_width && m_image.height() == m_height) {
            const int from = std::min(kept.rowFrom, m_height);
            if (kept.rowTo > from)
                std::memset(pixels() + qsizetype(from) * m_width, 0,
                    size_t(std::min(kept.rowTo, m_height) - from) * size_t(m_width)
                        * sizeof(quint32));
            return;
        }
    }
    m_image = QImage(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull()) {
        m_width = m_height = 0;
        return;
    }
    m_image.fill(0u);
}

FacePCurveCanvas::~FacePCurveCanvas()
{
    if (!m_kept)
        return;
    KeptBuffer &kept = keptBuffer();
    kept.image = std::move(m_image);
    kept.rowFrom = m_rowFrom;
    kept.rowTo = m_rowTo;
    kept.lent = false;
}

bool FacePCurveCanvas::suits(const QPainter *painter)
{
    if (!painter || !painter->device()
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform t = painter->deviceTransform();
    return t.type() <= QTransform::TxScale && t.m11() > 0 && std::abs(t.m11() - t.m22()) < 1e-9
        && whole(t.dx()) && whole(t.dy());
}

double FacePCurveCanvas::ratioOf(const QPainter *painter)
{
    // A widget rendered into an image at another ratio scales its painter instead of
    // reporting the image's ratio.
    if (suits(painter))
        return painter->deviceTransform().m11();
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    const double dpr = device ? device->devicePixelRatioF() : 1.0;
    return dpr > 0 ? dpr : 1.0;
}

void FacePCurveCanvas::touchRows(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, m_height);
    if (to <= from)
        return;
    if (m_rowTo <= m_rowFrom) {
        m_rowFrom = from;
        m_rowTo = to;
        return;
    }
    m_rowFrom = std::min(m_rowFrom, from);
    m_rowTo = std::max(m_rowTo, to);
}

void FacePCurveCanvas::fillRect(int c0, int r0, int c1, int r1, const QColor &colour)
{
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, m_width);
    r1 = std::min(r1, m_height);
    const quint32 source = qPremultiply(colour.rgba());
    if (isNull() || c1 <= c0 || r1 <= r0 || source >> 24 == 0u)
        return;
    touchRows(r0, r1);
    quint32 *base = pixels();
    for (int r = r0; r < r1; ++r)
        blendSpan(base + qsizetype(r) * m_width + c0, c1 - c0, source);
}

void FacePCurveCanvas::fillColumns(
    const std::vector<std::pair<int, int>> &spans, int r0, int r1, const QColor &colour)
{
    r0 = std::max(r0, 0);
    r1 = std::min(r1, m_height);
    const quint32 source = qPremultiply(colour.rgba());
    if (isNull() || spans.empty() || r1 <= r0 || source >> 24 == 0u)
        return;
    std::vector<std::pair<int, int>> clipped;
    clipped.reserve(spans.size());
    for (const auto &[from, to] : spans) {
        const int c0 = std::max(from, 0);
        const int c1 = std::min(to, m_width);
        if (c1 > c0)
            clipped.emplace_back(c0, c1);
    }
    if (clipped.empty())
        return;
    touchRows(r0, r1);
    quint32 *base = pixels();
    for (int r = r0; r < r1; ++r) {
        quint32 *line = base + qsizetype(r) * m_width;
        for (const auto &[c0, c1] : clipped) {
            // Note lines are a few columns wide: a call per span costs more than its blend.
            if (c1 - c0 >= 8) {
                blendSpan(line + c0, c1 - c0, source);
                continue;
            }
            for (int c = c0; c < c1; ++c)
                line[c] = over(source, line[c]);
        }
    }
}

#if defined(__SSE2__)
namespace {

// over() on four premultiplied pixels: source + destination * (255 - alpha) / 255 per
// channel, rounded as scaled() rounds (exact in 16-bit lanes: 255 * 255 + 254 + 128 fits).
Q_ALWAYS_INLINE __m128i overFour(__m128i destination, __m128i source, __m128i coverage)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero), coverage);
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero), coverage);
    lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), half), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), half), 8);
    // Valid premultiplied pixels cannot carry out of a channel.
    return _mm_add_epi8(source, _mm_packus_epi16(lo, hi));
}

} // namespace
#endif

void FacePCurveCanvas::blendSpan(quint32 *line, int count, quint32 source)
{
    const quint32 alpha = source >> 24;
    if (source == 0u || count <= 0)
        return;
    if (alpha == 255u) {
        std::fill(line, line + count, source);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(int(source));
    const __m128i coverage = _mm_set1_epi16(short(255u - alpha));
    for (; alpha > 0u && i + 4 <= count; i += 4) {
        __m128i *p = reinterpret_cast<__m128i *>(line + i);
        _mm_storeu_si128(p, overFour(_mm_loadu_si128(p), s, coverage));
    }
#endif
    for (; i < count; ++i)
        line[i] = over(source, line[i]);
}

void FacePCurveCanvas::blendSpanFrom(
    quint32 *line, const int *solidFrom, int count, int row, quint32 source)
{
    const quint32 alpha = source >> 24;
    if (source == 0u || count <= 0)
        return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(int(source));
    const __m128i coverage = _mm_set1_epi16(short(255u - alpha));
    const __m128i next = _mm_set1_epi32(row + 1);
    for (; alpha > 0u && i + 4 <= count; i += 4) {
        __m128i *p = reinterpret_cast<__m128i *>(line + i);
        // row >= solidFrom, as solidFrom < row + 1 (solidFrom may be INT_MAX: signed compare).
        const __m128i mask = _mm_cmplt_epi32(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(solidFrom + i)), next);
        const int bits = _mm_movemask_epi8(mask);
        if (bits == 0)
            continue;
        const __m128i d = _mm_loadu_si128(p);
        const __m128i blended = alpha == 255u ? s : overFour(d, s, coverage);
        _mm_storeu_si128(
            p, _mm_or_si128(_mm_and_si128(mask, blended), _mm_andnot_si128(mask, d)));
    }
#endif
    for (; i < count; ++i) {
        if (row >= solidFrom[i])
            line[i] = over(source, line[i]);
    }
}

void FacePCurveCanvas::strokeGraph(
    const QList<QPointF> &points, const QColor &colour, double width, double dash, double gap)
{
    const quint32 source = qPremultiply(colour.rgba());
    if (isNull() || points.size() < 2 || !(width > 0) || source >> 24 == 0u)
        return;
    if (!(dash > 0 && gap > 0))
        dash = gap = 0;
    // Device coordinates; a point without a value, or one that does not move right, ends a run.
    std::vector<QPointF> &run = strokeScratch().run;
    run.clear();
    const auto flush = [&] {
        if (run.size() > 1)
            strokeRun(run.data(), qsizetype(run.size()), source, width, dash, gap);
        run.clear();
    };
    for (const QPointF &p : points) {
        const QPointF d((p.x() - m_rect.left()) * m_dpr, (p.y() - m_rect.top()) * m_dpr);
        if (!std::isfinite(d.x()) || !std::isfinite(d.y())) {
            flush();
            continue;
        }
        if (!run.empty() && d.x() <= run.back().x()) {
            flush();
        }
        run.push_back(d);
    }
    flush();
}

void FacePCurveCanvas::strokeRun(const QPointF *points, qsizetype count, quint32 colour,
    double width, double dash, double gap)
{
    // Each segment is a rectangle along it, half the width to either side; the caps lengthen
    // the first and the last. Within a device column each horizontal sample cuts the
    // segments that reach it in vertical intervals, whose union covers the rows exactly;
    // the samples average into the column's coverage.
    const double shape[4] = {width, dash, gap, m_dpr};
    StrokeMemos &memos = strokeMemos();
    const quint64 hash = strokeHash(points, count, shape);
    ++memos.clock;
    for (StrokeMemo &memo : memos.runs) {
        if (!m_keepLines || !memo.matches(hash, points, count, shape, m_width, m_height))
            continue;
        memo.lastUse = memos.clock;
        quint32 *base = pixels();
        for (const StrokeMemo::Column &c : memo.columns) {
            const quint8 *alphas = memo.alphas.data() + c.alphas;
            for (int r = c.rowFrom; r < c.rowTo; ++r) {
                const quint32 alpha = *alphas++;
                if (alpha == 0u)
                    continue;
                quint32 &pixel = base[qsizetype(r) * m_width + c.column];
                pixel = over(alpha >= 255u ? colour : scaled(colour, alpha), pixel);
            }
        }
        touchRows(memo.touchedFrom, memo.touchedTo);
        return;
    }
    // The run stroked now is kept in place of the one used longest ago.
    StrokeMemo *record = nullptr;
    if (m_keepLines && count <= StrokeMemos::kMaxPoints) {
        if (memos.runs.size() < StrokeMemos::kMaxRuns) {
            record = &memos.runs.emplace_back();
        } else {
            record = &*std::min_element(memos.runs.begin(), memos.runs.end(),
                [](const StrokeMemo &a, const StrokeMemo &b) { return a.lastUse < b.lastUse; });
        }
        record->hash = hash;
        record->width = width;
        record->dash = dash;
        record->gap = gap;
        record->dpr = m_dpr;
        record->canvasWidth = m_width;
        record->canvasHeight = m_height;
        record->points.assign(points, points + count);
        record->touchedFrom = m_height;
        record->touchedTo = 0;
        record->columns.clear();
        record->alphas.clear();
        record->lastUse = memos.clock;
    }

    const double half = width * m_dpr * 0.5;
    const bool dashed = dash > 0;
    const double cap = dashed ? 0.0 : half;
    const double on = dash * width * m_dpr;
    const double period = (dash + gap) * width * m_dpr;

    StrokeScratch &scratch = strokeScratch();
    std::vector<Segment> &segments = scratch.segments;
    segments.clear();
    double along = 0;
    for (qsizetype i = 0; i + 1 < count; ++i) {
        const QPointF a = points[i];
        const QPointF b = points[i + 1];
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        const double length = std::hypot(dx, dy);
        Segment s;
        s.x0 = a.x();
        s.y0 = a.y();
        s.x1 = b.x();
        s.slope = dy / dx;
        s.half = half * length / dx;
        s.sine = dy / length;
        s.secant = length / dx;
        s.along0 = along;
        s.alongFrom = i == 0 ? along - cap : along;
        along += length;
        s.alongTo = i + 2 == count ? along + cap : along;
        const double spread = half * std::abs(s.sine);
        const double cosine = dx / length;
        s.reachFrom = a.x() - spread - (i == 0 ? cap * cosine : 0.0);
        s.reachTo = b.x() + spread + (i + 2 == count ? cap * cosine : 0.0);
        s.joined = i > 0;
        s.joinInGap = dashed && std::fmod(s.along0, period) >= on;
        s.normalX1 = -dy / length * half;
        s.normalY1 = dx / length * half;
        s.normalX0 = i > 0 ? segments.back().normalX1 : s.normalX1;
        s.normalY0 = i > 0 ? segments.back().normalY1 : s.normalY1;
        const double joinSpread = std::max(std::abs(s.normalX0), std::abs(s.normalX1));
        s.joinFrom = a.x() - joinSpread;
        s.joinTo = a.x() + joinSpread;
        for (int i = 0; i < 2; ++i) {
            const double side = kSides[i];
            const double c0 = s.x0 + side * s.normalX0;
            const double c1 = s.x0 + side * s.normalX1;
            s.sideFrom[i] = std::min({s.x0, c0, c1});
            s.sideTo[i] = std::max({s.x0, c0, c1});
        }
        segments.push_back(s);
    }
    const double maxReach = half + cap;
    const int firstColumn = std::max(0, int(std::floor(segments.front().reachFrom)));
    const int lastColumn = std::min(m_width, int(std::ceil(segments.back().reachTo)));
    if (lastColumn <= firstColumn)
        return; // the record stays empty: nothing is drawn
    if (int(m_coverage.size()) < m_height + 1)
        m_coverage.assign(size_t(m_height + 1), 0.0f);

    const double top = 0;
    const double bottom = m_height;
    // The cuts of one sample; a steep dashed segment may give many.
    std::vector<Interval> &cutStore = scratch.cuts;
    if (cutStore.size() < 16)
        cutStore.resize(16);
    size_t cutCount = 0;
    const auto push = [&](double from, double to) FACEP_ALWAYS_INLINE {
        if (cutCount == cutStore.size())
            cutStore.resize(cutStore.size() * 2);
        cutStore[cutCount++] = {from, to};
    };
    const auto cutJoin = [&](const Segment &s, double x) FACEP_ALWAYS_INLINE {
        if (!s.joined || s.joinInGap || x < s.joinFrom || x > s.joinTo)
            return;
        for (int i = 0; i < 2; ++i) {
            // Along a gentle curve each triangle lies on one side of the vertex only.
            if (x < s.sideFrom[i] || x > s.sideTo[i])
                continue;
            const double side = kSides[i];
            const QPointF corners[3] = {QPointF(s.x0, s.y0),
                QPointF(s.x0 + side * s.normalX0, s.y0 + side * s.normalY0),
                QPointF(s.x0 + side * s.normalX1, s.y0 + side * s.normalY1)};
            double lo = std::numeric_limits<double>::infinity();
            double hi = -lo;
            for (int e = 0; e < 3; ++e) {
                const QPointF u = corners[e];
                const QPointF v = corners[(e + 1) % 3];
                if (u.x() == v.x() || x < std::min(u.x(), v.x()) || x > std::max(u.x(), v.x()))
                    continue;
                const double y = u.y() + (x - u.x()) / (v.x() - u.x()) * (v.y() - u.y());
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
            lo = std::max(lo, top);
            hi = std::min(hi, bottom);
            if (lo < hi)
                push(lo, hi);
        }
    };
    const auto cutSegment = [&](const Segment &s, double x) FACEP_ALWAYS_INLINE {
        cutJoin(s, x);
        if (x < s.reachFrom || x > s.reachTo)
            return;
        const double t = x - s.x0;
        const double yc = s.y0 + s.slope * t;
        const double ya = std::max(yc - s.half, top);
        const double yb = std::min(yc + s.half, bottom);
        if (!(ya < yb))
            return;
        const double sc = s.along0 + t * s.secant;
        // Along the line, the points of the cut lie at sc + (y - yc) * sine.
        if (std::abs(s.sine) < 1e-9) {
            if (sc < s.alongFrom || sc > s.alongTo)
                return;
            if (dashed && std::fmod(sc, period) >= on)
                return;
            push(ya, yb);
            return;
        }
        const double sa = sc + (ya - yc) * s.sine;
        const double sb = sc + (yb - yc) * s.sine;
        const double lo = std::max(std::min(sa, sb), s.alongFrom);
        const double hi = std::min(std::max(sa, sb), s.alongTo);
        if (!(lo < hi))
            return;
        const auto keep = [&](double from, double to) FACEP_ALWAYS_INLINE {
            double y0 = yc + (from - sc) / s.sine;
            double y1 = yc + (to - sc) / s.sine;
            if (y1 < y0)
                std::swap(y0, y1);
            y0 = std::max(y0, ya);
            y1 = std::min(y1, yb);
            if (y0 < y1)
                push(y0, y1);
        };
        if (!dashed) {
            keep(lo, hi);
            return;
        }
        for (double k = std::floor(lo / period); k * period < hi; k += 1) {
            const double from = std::max(lo, k * period);
            const double to = std::min(hi, k * period + on);
            if (from < to)
                keep(from, to);
        }
    };

    quint32 *base = pixels();
    float *coverage = m_coverage.data();
    const double runFrom = segments.front().x0;
    const double runTo = segments.back().x1;
    size_t k = 0;
    int touchedFrom = m_height;
    int touchedTo = 0;
    for (int column = firstColumn; column < lastColumn; ++column) {
        int rowFrom = m_height;
        int rowTo = 0;
        int samples = kEdgeSamples;
        if (!dashed && column - maxReach > runFrom && column + 1 + maxReach < runTo) {
            while (k + 1 < segments.size() && segments[k].x1 <= column)
                ++k;
            double steepest = 0;
            for (size_t m = k > 0 ? k - 1 : 0;
                 m < segments.size() && segments[m].x0 < column + 1 + maxReach; ++m)
                steepest = std::max(steepest, std::abs(segments[m].slope));
            samples = steepest <= kFlatSlope ? 1 : steepest <= kGentleSlope ? 2 : kLineSamples;
        }
        const float weight = 1.0f / float(samples);
        // samples is a power of two: the product is the quotient exactly.
        const double spacing = 1.0 / samples;
        for (int j = 0; j < samples; ++j) {
            const double x = column + (j + 0.5) * spacing;
            while (k + 1 < segments.size() && segments[k].x1 <= x)
                ++k;
            cutCount = 0;
            cutSegment(segments[k], x);
            // Segments and joins reach past their ends by half the width at most; the caps
            // reach further only to the left of the first and to the right of the last.
            for (size_t m = k; m-- > 0 && segments[m].x1 + half >= x;)
                cutSegment(segments[m], x);
            for (size_t m = k + 1; m < segments.size() && segments[m].x0 - half <= x; ++m)
                cutSegment(segments[m], x);
            if (cutCount == 0)
                continue;
            Interval *cuts = cutStore.data();
            // Few cuts, mostly in order: insertion sort.
            for (size_t i = 1; i < cutCount; ++i) {
                const Interval v = cuts[i];
                size_t j = i;
                for (; j > 0 && cuts[j - 1].from > v.from; --j)
                    cuts[j] = cuts[j - 1];
                cuts[j] = v;
            }
            // The union: where segments overlap the line is painted once.
            Interval merged = cuts[0];
            const auto add = [&](const Interval &v) FACEP_ALWAYS_INLINE {
                // Cuts lie within the rows, so truncation rounds down.
                const int r0 = int(v.from);
                const int r1 = std::min(m_height, int(v.to) + (v.to > int(v.to) ? 1 : 0));
                if (r1 <= r0)
                    return;
                const auto partly = [&](int r) FACEP_ALWAYS_INLINE {
                    const double covered
                        = std::min(v.to, double(r + 1)) - std::max(v.from, double(r));
                    coverage[r] += float(covered) * weight;
                };
                // Rows between the first and the last are covered whole.
                partly(r0);
                for (int r = r0 + 1; r < r1 - 1; ++r)
                    coverage[r] += weight;
                if (r1 - 1 > r0)
                    partly(r1 - 1);
                rowFrom = std::min(rowFrom, r0);
                rowTo = std::max(rowTo, r1);
            };
            for (size_t i = 1; i < cutCount; ++i) {
                if (cuts[i].from <= merged.to) {
                    merged.to = std::max(merged.to, cuts[i].to);
                } else {
                    add(merged);
                    merged = cuts[i];
                }
            }
            add(merged);
        }
        if (record && rowTo > rowFrom)
            record->columns.push_back({column, rowFrom, rowTo, record->alphas.size()});
        for (int r = rowFrom; r < rowTo; ++r) {
            const float covered = std::min(coverage[r], 1.0f);
            coverage[r] = 0.0f;
            const quint32 alpha = quint32(covered * 255.0f + 0.5f);
            if (record)
                record->alphas.push_back(quint8(alpha));
            if (alpha == 0u)
                continue;
            quint32 &pixel = base[qsizetype(r) * m_width + column];
            pixel = over(alpha >= 255u ? colour : scaled(colour, alpha), pixel);
        }
        touchedFrom = std::min(touchedFrom, rowFrom);
        touchedTo = std::max(touchedTo, rowTo);
    }
    touchRows(touchedFrom, touchedTo);
    if (record) {
        record->touchedFrom = touchedFrom;
        record->touchedTo = touchedTo;
        memos.trim(record);
    }
}

void FacePCurveCanvas::draw(QPainter *painter)
{
    if (!painter || isNull() || m_rowTo <= m_rowFrom)
        return;
    const QRect target(m_rect.left(), m_rect.top(), m_rect.right() - m_rect.left() + 1,
        m_rect.bottom() - m_rect.top() + 1);
    // Rows drawn are cleared for the next paint while the cache still holds them.
    const auto clear = [this](int from, int to) {
        from = std::max(from, m_rowFrom);
        to = std::min(to, m_rowTo);
        if (to > from)
            std::memset(pixels() + qsizetype(from) * m_width, 0,
                size_t(to - from) * size_t(m_width) * sizeof(quint32));
    };
    // Bands of whole logical rows keep the scale exact; a ratio that is no whole number
    // draws the canvas at once.
    const int scale = target.height() > 0 ? m_height / target.height() : 0;
    if (scale <= 0 || scale * target.height() != m_height) {
        painter->drawImage(target, m_image);
        clear(m_rowFrom, m_rowTo);
    } else {
        // Where the canvas's pixels fall on the device's one for one, they are drawn in
        // device coordinates: the raster engine blits them instead of scaling them pixel by
        // pixel, with the same blend. The device's own ratio sits below the world transform,
        // so that is undone too.
        const bool blit = suits(painter) && painter->deviceTransform().m11() == double(scale)
            && m_width == target.width() * scale;
        const QTransform world = painter->worldTransform();
        if (blit) {
            const QTransform below = world.inverted() * painter->deviceTransform();
            painter->setWorldTransform(
                QTransform::fromTranslate(m_origin.x(), m_origin.y()) * below.inverted());
        }
        const int first = m_rowFrom / scale;
        const int end = (m_rowTo + scale - 1) / scale;
        for (int y = first; y < end; y += kBandLogicalRows) {
            const int rows = std::min(kBandLogicalRows, end - y);
            const QRect source(0, y * scale, m_width, rows * scale);
            if (blit)
                painter->drawImage(source.topLeft(), m_image, source);
            else
                painter->drawImage(QRect(target.left(), target.top() + y, target.width(), rows),
                    m_image, source);
            clear(y * scale, (y + rows) * scale);
        }
        if (blit)
            painter->setWorldTransform(world);
    }
    m_rowFrom = m_rowTo = 0;
}
