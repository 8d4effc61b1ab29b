#pragma once

#include <QColor>
#include <QtGlobal>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <utility>
#include <vector>

class QPainter;

// The device pixels of a panel rectangle, premultiplied ARGB, that the curve layers of a
// paint are blended into; the painter then blends them into its device once. Drawn layer by
// layer, every area costs a full-panel blend, and Qt's strokes of long antialiased lines
// wait on the raster engine's thread pool. GUI thread; one paint.
class FacePCurveCanvas
{
public:
    // rect: logical, on the painter; the canvas has ratioOf(painter).
    FacePCurveCanvas(const QPainter *painter, const QRect &rect);
    ~FacePCurveCanvas();
    FacePCurveCanvas(const FacePCurveCanvas &) = delete;
    FacePCurveCanvas &operator=(const FacePCurveCanvas &) = delete;

    // Whether the canvas's pixels fall on the painter's device pixels: an axis-aligned,
    // even scale with a whole-pixel offset, blending source-over.
    static bool suits(const QPainter *painter);
    // Device pixels per logical pixel: the painter's scale where it suits, else the
    // device's ratio.
    static double ratioOf(const QPainter *painter);

    bool isNull() const { return m_width <= 0 || m_height <= 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double dpr() const { return m_dpr; }
    // The painter's device pixel of the canvas's first one.
    QPoint deviceOrigin() const { return m_origin; }
    // The curve band's device rows.
    int bandTop() const { return m_bandTop; }
    int bandHeight() const { return m_bandHeight; }
    int bandBottom() const { return m_bandTop + m_bandHeight; }
    // Row-major, width() per row. Whoever writes rows directly marks them with touchRows.
    quint32 *pixels() { return reinterpret_cast<quint32 *>(m_image.bits()); }
    void touchRows(int from, int to);

    // Blends colour over the device pixels [c0, c1) x [r0, r1).
    void fillRect(int c0, int r0, int c1, int r1, const QColor &colour);
    // The same for columns [from, to) of each span, over rows [r0, r1); the spans ascend and
    // do not overlap. Row by row: thin columns one after another would each walk the buffer
    // a row's length apart.
    void fillColumns(
        const std::vector<std::pair<int, int>> &spans, int r0, int r1, const QColor &colour);
    // The graph of a function through logical points of increasing x, as an antialiased
    // line of the logical width: solid with square caps, or, with dash and gap (in widths,
    // along the line from its first point, as a QPen's pattern), dashed with flat ends.
    // Overlaps within one line blend once; a point without a finite value breaks the line.
    void strokeGraph(const QList<QPointF> &points, const QColor &colour, double width,
        double dash = 0, double gap = 0);
    // Blends the written rows over rect on the painter; they are cleared then.
    void draw(QPainter *painter);
    // Whether strokeGraph keeps what it rasterises for later canvases and takes it from
    // there when asked for the same line again (on by default): off where the lines change
    // on every paint, as under a pen stroke, where keeping them would only cost.
    void setKeepLines(bool keep) { m_keepLines = keep; }

    // Every channel times coverage / 255, rounded as the raster engine rounds.
    static Q_ALWAYS_INLINE quint32 scaled(quint32 premultiplied, quint32 coverage)
    {
        quint32 t = (premultiplied & 0xff00ffu) * coverage;
        t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
        t &= 0xff00ffu;
        quint32 x = ((premultiplied >> 8) & 0xff00ffu) * coverage;
        x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u);
        x &= 0xff00ff00u;
        return x | t;
    }
    // Premultiplied source-over.
    static Q_ALWAYS_INLINE quint32 over(quint32 source, quint32 destination)
    {
        const quint32 alpha = source >> 24;
        if (alpha == 255u || destination == 0u)
            return source;
        if (alpha == 0u)
            return destination;
        return source + scaled(destination, 255u - alpha);
    }
    // over(source, p) for each of the count pixels from line; the same bits, four at a time
    // where the processor allows.
    static void blendSpan(quint32 *line, int count, quint32 source);
    // The same where row >= solidFrom[i] for pixel i.
    static void blendSpanFrom(quint32 *line, const int *solidFrom, int count, int row,
        quint32 source);

private:
    void strokeRun(const QPointF *points, qsizetype count, quint32 colour, double width,
        double dash, double gap);

    QRect m_rect;
    double m_dpr = 1;
    QPoint m_origin;
    int m_width = 0;
    int m_height = 0;
    int m_bandTop = 0;
    int m_bandHeight = 0;
    QImage m_image;
    bool m_kept = false; // m_image is the buffer kept between paints
    bool m_keepLines = true;
    int m_rowFrom = 0;
    int m_rowTo = 0; // exclusive; empty while m_rowTo <= m_rowFrom
    std::vector<float> m_coverage; // one column's rows while a line is stroked
};
