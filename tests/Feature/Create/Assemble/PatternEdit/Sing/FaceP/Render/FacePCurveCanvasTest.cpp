#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePCurveCanvas.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kWidth = 60;
constexpr int kHeight = 40;

QImage blankImage(double dpr)
{
    QImage image(QSize(kWidth, kHeight) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

// The line as the canvas rasterises it, drawn into a transparent image.
QImage canvasLine(const QList<QPointF> &points, double dpr, const QColor &colour = Qt::white,
    double dash = 0, double gap = 0)
{
    QImage image = blankImage(dpr);
    QPainter painter(&image);
    FacePCurveCanvas canvas(&painter, QRect(0, 0, kWidth, kHeight));
    canvas.strokeGraph(points, colour, 1.5, dash, gap);
    canvas.draw(&painter);
    return image;
}

// The same polyline stroked by Qt, square caps and bevel joins, antialiased.
QImage qtLine(const QList<QPointF> &points, double dpr)
{
    QImage image = blankImage(dpr);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPolyline(points.constData(), int(points.size()));
    return image;
}

int alpha(const QImage &image, int column, int row)
{
    return qAlpha(image.pixel(column, row));
}

int columnWeight(const QImage &image, int column)
{
    int sum = 0;
    for (int row = 0; row < image.height(); ++row)
        sum += alpha(image, column, row);
    return sum;
}

// Alpha-weighted mean row of a column.
double columnCentre(const QImage &image, int column)
{
    double weighted = 0;
    double sum = 0;
    for (int row = 0; row < image.height(); ++row) {
        weighted += (row + 0.5) * alpha(image, column, row);
        sum += alpha(image, column, row);
    }
    return sum > 0 ? weighted / sum : kNaN;
}

QList<QPointF> graph(double from, double to, const std::function<double(double)> &f)
{
    QList<QPointF> points;
    for (double x = from; x <= to; x += 1)
        points.append(QPointF(x, f(x)));
    return points;
}

} // namespace

TEST(FacePCurveCanvas, FlatLineCoversItsWidthWithFullRowsInTheMiddle)
{
    const struct
    {
        double dpr;
        double y;
        QList<int> alphas; // rows from first
        int first;
    } cases[] = {
        {1, 10, {191, 191}, 9}, // 9.25 .. 10.75
        {2, 10, {128, 255, 255, 128}, 18}, // 18.5 .. 21.5
        {2, 10.25, {255, 255, 255}, 19}, // 19 .. 22
        {1.5, 10, {32, 255, 255, 32}, 13}, // 13.875 .. 16.125
    };
    for (const auto &c : cases) {
        const QImage image = canvasLine(graph(5, 50, [&](double) { return c.y; }), c.dpr);
        const int column = int(30 * c.dpr);
        for (int i = 0; i < c.alphas.size(); ++i)
            EXPECT_NEAR(alpha(image, column, c.first + i), c.alphas.at(i), 1)
                << c.dpr << " " << c.y << " row " << c.first + i;
        int outside = 0;
        for (int row = 0; row < image.height(); ++row) {
            if (row < c.first - 1 || row > c.first + int(c.alphas.size()))
                outside += alpha(image, column, row);
        }
        EXPECT_EQ(outside, 0) << c.dpr << " " << c.y;
        EXPECT_NEAR(columnWeight(image, column), 1.5 * c.dpr * 255, 2) << c.dpr << " " << c.y;
    }
}

// Every device column of a steep rise is covered, with the weight of a line of its width.
TEST(FacePCurveCanvas, SteepSegmentLeavesNoGapBetweenColumns)
{
    for (double dpr : {1.0, 2.0}) {
        const QImage image = canvasLine({QPointF(10, 35), QPointF(11, 5), QPointF(30, 5)}, dpr);
        for (int row = int(8 * dpr); row < int(33 * dpr); ++row) {
            int sum = 0;
            for (int column = 0; column < image.width(); ++column)
                sum += alpha(image, column, row);
            // Across the rise the line is as wide as 1.5 px over the cosine of its slope.
            const double across = 1.5 * dpr * std::hypot(1.0, 30.0) / 30.0;
            EXPECT_NEAR(sum, across * 255, 0.1 * across * 255) << dpr << " row " << row;
        }
    }
}

// Where the canvas and Qt's stroker draw the same curve, each column carries the same weight
// at the same height.
TEST(FacePCurveCanvas, LinesLieWhereQtStrokesThem)
{
    const struct
    {
        const char *name;
        std::function<double(double)> f;
    } cases[] = {
        {"flat", [](double) { return 20.3; }},
        {"wave", [](double x) { return 20 + 12 * std::sin(x * 0.3); }},
        {"steps", [](double x) { return int(x) % 10 < 5 ? 10.0 : 30.0; }},
    };
    for (double dpr : {1.0, 1.5, 2.0}) {
        for (const auto &c : cases) {
            const QList<QPointF> points = graph(5, 55, c.f);
            const QImage ours = canvasLine(points, dpr);
            const QImage theirs = qtLine(points, dpr);
            for (int column = int(3 * dpr); column < int(57 * dpr); ++column) {
                const int expected = columnWeight(theirs, column);
                EXPECT_NEAR(columnWeight(ours, column), expected, 0.08 * expected + 40)
                    << c.name << " dpr " << dpr << " column " << column;
                if (expected > 0) {
                    EXPECT_NEAR(columnCentre(ours, column), columnCentre(theirs, column), 0.35)
                        << c.name << " dpr " << dpr << " column " << column;
                }
            }
        }
    }
}

TEST(FacePCurveCanvas, MissingValueBreaksTheLine)
{
    QList<QPointF> points = graph(5, 50, [](double) { return 20.0; });
    points[20].setY(kNaN); // x 25 and 26
    points[21].setY(kNaN);
    const QImage image = canvasLine(points, 2);
    // Square caps reach 0.75 px past x 24 and before x 27: device 49.5 and 52.5.
    const int full = int(1.5 * 2 * 255);
    EXPECT_NEAR(columnWeight(image, 48), full, 2);
    EXPECT_NEAR(columnWeight(image, 49), full / 2, 2);
    EXPECT_EQ(columnWeight(image, 50), 0);
    EXPECT_EQ(columnWeight(image, 51), 0);
    EXPECT_NEAR(columnWeight(image, 52), full / 2, 2);
    EXPECT_NEAR(columnWeight(image, 53), full, 2);
}

// Dashes of 2 widths and gaps of 2 widths, along the line from its first point.
TEST(FacePCurveCanvas, DashesAlternateAlongTheLine)
{
    for (double dpr : {1.0, 2.0}) {
        const QImage image
            = canvasLine(graph(4, 52, [](double) { return 20.0; }), dpr, Qt::white, 2, 2);
        const int row = int(20 * dpr);
        QList<int> runs; // lengths of alternating on and off runs, device pixels
        bool on = true;
        int length = 0;
        for (int column = int(4 * dpr); column < int(52 * dpr); ++column) {
            const bool now = alpha(image, column, row) >= 128;
            if (now != on) {
                runs.append(length);
                length = 0;
                on = now;
            }
            ++length;
        }
        ASSERT_GE(runs.size(), 10) << dpr;
        for (int i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs.at(i), int(3 * dpr)) << dpr << " run " << i;
    }
}

// A translucent line that doubles back on itself blends once where its segments overlap.
TEST(FacePCurveCanvas, TranslucentLineBlendsOnceWhereItOverlapsItself)
{
    const QColor colour(255, 255, 255, 100);
    const QImage image = canvasLine(
        {QPointF(10, 30), QPointF(11, 5), QPointF(12, 30), QPointF(13, 6), QPointF(20, 6)}, 2,
        colour);
    int highest = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column)
            highest = std::max(highest, alpha(image, column, row));
    }
    EXPECT_NEAR(highest, 100, 1);
}

// Blending matches the raster engine's source-over, so composed layers equal drawn ones.
TEST(FacePCurveCanvas, FillBlendsAsThePainterDoes)
{
    const QColor under(20, 200, 90, 180);
    const QColor top(250, 30, 60, 77);
    QImage painted = blankImage(1);
    {
        QPainter painter(&painted);
        painter.fillRect(QRect(2, 3, 10, 5), under);
        painter.fillRect(QRect(6, 4, 10, 5), top);
    }
    QImage composed = blankImage(1);
    {
        QPainter painter(&composed);
        FacePCurveCanvas canvas(&painter, QRect(0, 0, kWidth, kHeight));
        canvas.fillRect(2, 3, 12, 8, under);
        canvas.fillRect(6, 4, 16, 9, top);
        canvas.draw(&painter);
    }
    int worst = 0;
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            const QRgb a = painted.pixel(column, row);
            const QRgb b = composed.pixel(column, row);
            worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, 1);
}

// Column spans, row by row, blend as a rectangle each; those past the edges are clipped.
TEST(FacePCurveCanvas, ColumnsBlendAsTheirRectangles)
{
    const QColor under(20, 200, 90, 180);
    const QColor line(250, 30, 60, 77);
    const std::vector<std::pair<int, int>> spans = {{-3, 2}, {5, 7}, {9, 10}, {58, 70}};
    const auto compose = [&](bool asColumns) {
        QImage image = blankImage(1);
        QPainter painter(&image);
        FacePCurveCanvas canvas(&painter, QRect(0, 0, kWidth, kHeight));
        canvas.fillRect(0, 4, 30, 9, under);
        if (asColumns) {
            canvas.fillColumns(spans, -2, 7, line);
        } else {
            for (const auto &[from, to] : spans)
                canvas.fillRect(from, -2, to, 7, line);
        }
        canvas.draw(&painter);
        return image;
    };
    const QImage columns = compose(true);
    EXPECT_EQ(columns, compose(false));
    EXPECT_GT(qAlpha(columns.pixel(59, 6)), 0);
    EXPECT_EQ(qAlpha(columns.pixel(3, 2)), 0);
    EXPECT_EQ(qAlpha(columns.pixel(6, 7)), 180);
}

TEST(FacePCurveCanvas, SuitsOnlyAnEvenAxisAlignedScale)
{
    QImage image = blankImage(2);
    QPainter painter(&image);
    EXPECT_TRUE(FacePCurveCanvas::suits(&painter));
    painter.translate(3, 0);
    EXPECT_TRUE(FacePCurveCanvas::suits(&painter));
    painter.translate(0.25, 0);
    EXPECT_FALSE(FacePCurveCanvas::suits(&painter));
    painter.resetTransform();
    painter.scale(2, 2); // a widget rendered at another ratio
    EXPECT_TRUE(FacePCurveCanvas::suits(&painter));
    EXPECT_EQ(FacePCurveCanvas::ratioOf(&painter), 4);
    painter.resetTransform();
    painter.scale(2, 3);
    EXPECT_FALSE(FacePCurveCanvas::suits(&painter));
    painter.resetTransform();
    painter.rotate(10);
    EXPECT_FALSE(FacePCurveCanvas::suits(&painter));
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    EXPECT_FALSE(FacePCurveCanvas::suits(&painter));
}

// Canvases hand their buffer on: each must start transparent, whatever the last one left in
// it and whether or not it was drawn, and two alive at once must not share pixels.
TEST(FacePCurveCanvas, EveryCanvasStartsTransparent)
{
    const auto transparent = [](FacePCurveCanvas &canvas) {
        const quint32 *pixels = canvas.pixels();
        return std::all_of(pixels, pixels + qsizetype(canvas.width()) * canvas.height(),
            [](quint32 pixel) { return pixel == 0u; });
    };
    const QColor colour(250, 30, 60, 200);
    const auto paintOver = [&](FacePCurveCanvas &canvas) {
        canvas.fillRect(0, 0, canvas.width(), canvas.height(), colour);
        canvas.strokeGraph({QPointF(0, 5), QPointF(kWidth, 30)}, Qt::white, 1.5);
    };
    QImage image = blankImage(2);
    QPainter painter(&image);
    const QRect rect(0, 0, kWidth, kHeight);
    for (const bool drawn : {false, true}) {
        {
            FacePCurveCanvas canvas(&painter, rect);
            paintOver(canvas);
            if (drawn)
                canvas.draw(&painter);
        }
        FacePCurveCanvas next(&painter, rect);
        EXPECT_TRUE(transparent(next)) << "after a canvas drawn: " << drawn;
    }

    {
        FacePCurveCanvas first(&painter, rect);
        paintOver(first);
        {
            FacePCurveCanvas second(&painter, rect);
            EXPECT_TRUE(transparent(second));
            second.fillRect(0, 0, second.width(), second.height(), Qt::white);
        }
        EXPECT_EQ(first.pixels()[qsizetype(first.width()) * first.height() - 1],
            qPremultiply(colour.rgba()));
    }

    QImage other = blankImage(1);
    QPainter otherPainter(&other);
    FacePCurveCanvas resized(&otherPainter, QRect(0, 0, kWidth, kHeight / 2));
    EXPECT_EQ(resized.height(), kHeight / 2);
    EXPECT_TRUE(transparent(resized));
}

// A line drawn again is taken from what the canvas kept of it: it must come out as a line
// drawn for the first time (on a new thread, which keeps nothing yet), over other pixels and
// in another colour too, and a line that differs in anything that shapes it must not be
// taken for the kept one.
TEST(FacePCurveCanvas, LineDrawnAgainMatchesAFreshOne)
{
    struct Line
    {
        const char *name;
        QList<QPointF> points;
        double dpr = 2;
        int height = kHeight;
        double dash = 0;
        QColor colour = QColor(250, 30, 60, 200);
        bool keep = true;
    };
    const QList<QPointF> kept = graph(2, 55, [](double x) { return 20 + 12 * std::sin(x * 0.2); });
    QList<QPointF> moved = kept;
    moved[20].ry() += 0.25;
    const std::vector<Line> lines = {
        {"the same line", kept},
        {"another colour", kept, 2, kHeight, 0, QColor(20, 200, 90, 120)},
        {"one point moved", moved},
        {"another ratio", kept, 1},
        {"a shorter canvas", kept, 2, kHeight / 2},
        {"dashed", kept, 2, kHeight, 2},
        {"not kept", kept, 2, kHeight, 0, QColor(250, 30, 60, 200), false},
    };
    const auto draw = [](const Line &line) {
        QImage image(QSize(kWidth, line.height) * line.dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(line.dpr);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        FacePCurveCanvas canvas(&painter, QRect(0, 0, kWidth, line.height));
        canvas.setKeepLines(line.keep);
        // Pixels under the line: a kept line blends over what lies there now.
        canvas.fillRect(0, 10, canvas.width(), 30, QColor(40, 90, 200, 150));
        canvas.strokeGraph(line.points, line.colour, 1.5, line.dash, line.dash);
        canvas.draw(&painter);
        return image;
    };
    draw({"first", kept, 2, kHeight, 0, Qt::white});
    for (const Line &line : lines) {
        QImage fresh;
        std::thread([&] { fresh = draw(line); }).join();
        EXPECT_EQ(draw(line), fresh) << line.name;
        EXPECT_EQ(draw(line), fresh) << line.name << ", drawn a third time";
    }
}
