#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <vector>

class QColor;
class QPainter;

// An antialiased polyline of one width and a set of discs, painted as their union, once, in
// narrow column strips. Each device column is sampled by vertical lines (more where edges are
// steep), each crossing the line in exact spans; a disc is stamped from coverage computed once
// per position within a pixel (in eighths) and meets the line at the larger coverage. For a
// polyline of many short segments (a curve sampled every pixel) this costs a fraction of Qt's
// stroker and rasteriser, and a disc a fraction of a Bezier ellipse. Joins come out round
// instead of bevelled; the difference lies inside a pixel at the widths it is used for. The
// ends are square caps. Coordinates are device pixels.
// Any thread; one object is not shared between threads.
class StrokeMask
{
public:
    // A solid line through points, width wide (square caps, round joins). Repeated points
    // and points that are not finite are dropped.
    void addPolyline(const QList<QPointF> &points, double width);
    void addDisc(const QPointF &centre, double radius);
    bool isEmpty() const { return m_shapes.empty() && m_discs.empty(); }

    // The coverage (0..255) of every pixel of rect, row-major.
    std::vector<unsigned char> coverage(const QRect &rect) const;

    // Paints the union in color over painter's device. The shapes are given in the device
    // pixels of painter's device transform. Only for Qt's raster engine under a device
    // transform that does not rotate or shear (canPaint); elsewhere it draws nothing.
    void paint(QPainter *painter, const QColor &color) const;
    static bool canPaint(QPainter *painter);

private:
    enum class End {
        Open, // the segment just stops: a neighbour joins there
        Round, // a disc of the half width
        Flat, // a square cap
    };
    // A segment a..b of half width r, or a disc of radius r when a == b.
    struct Shape
    {
        QPointF a;
        QPointF b;
        double r = 0.0;
        double length = 0.0;
        double ux = 1.0; // direction
        double uy = 0.0;
        double sFrom = 0.0; // the core rectangle along the segment
        double sTo = 0.0;
        bool roundA = false;
        bool roundB = false;
        double left = 0.0; // bounds
        double right = 0.0;
        double top = 0.0;
        double bottom = 0.0;
        int subColumns = 1; // sampling lines a column it crosses needs
    };
    struct Disc
    {
        QPointF centre;
        double radius = 0.0;
    };
    // A disc's coverage at one position within a pixel, rect at the origin.
    struct Stamp
    {
        double radius = 0.0;
        int phaseX = 0;
        int phaseY = 0;
        QRect rect;
        std::vector<unsigned char> cells;
    };
    static Shape makeShape(const QPointF &a, const QPointF &b, double r, End endA, End endB);
    // Where the vertical line at x crosses the shape.
    static bool spanAt(const Shape &shape, double x, double &top, double &bottom);
    // Adds the shapes' coverage into out, rect's pixels with stride bytes a row.
    static void rasterise(const std::vector<const Shape *> &shapes, const QRect &rect,
        unsigned char *out, int stride);
    static QPoint stampOrigin(const Disc &disc);
    static const Stamp &stampFor(std::vector<Stamp> &stamps, const Disc &disc);
    static void stampDiscs(const std::vector<const Disc *> &discs, std::vector<Stamp> &stamps,
        const QRect &rect, unsigned char *out, int stride);

    std::vector<Shape> m_shapes;
    std::vector<Disc> m_discs;
};
