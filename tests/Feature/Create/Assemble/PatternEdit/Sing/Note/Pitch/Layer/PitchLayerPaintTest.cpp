// The pitch layer's curves, painted alone into a QImage over black in the viewport's pixels.
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <functional>

#include "Base/Utils/Paint/PaintUtils.h"

#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "LayerFixture.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

class PitchLayerPaintTest : public LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        m_state->setPitchModeTool(PianoTools::PIT_Pen);
        // Whole pixels: a line is either drawn in a pixel or not.
        TestManager::instance()->configs()->setAntiAliasing(false);
        // Curves a few rows apart must not reach into each other's probe window.
        ASSERT_GE(m_view->scaleCalcY()->semitoneHeight(), 6.0);
    }

    void TearDown() override
    {
        TestManager::instance()->configs()->setAntiAliasing(true);
        LayerFixture::TearDown();
    }

    // The layer's drawing in viewport pixels; the painter's antialiasing hint as the layer
    // left it goes to antialiased.
    QImage paintLayer(const std::function<void(QPainter *)> &draw, bool *antialiased = nullptr)
    {
        QImage image(viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setTransform(m_view->viewportTransform());
        draw(&painter);
        if (antialiased)
            *antialiased = painter.testRenderHint(QPainter::Antialiasing);
        return image;
    }
    QImage paintAll(bool *antialiased = nullptr)
    {
        return paintLayer([this](QPainter *p) { layer()->paint(p, QRectF()); }, antialiased);
    }

    // The brightest grey in a column between the rows of two pitch values.
    static int peak(const QImage &image, int x, int yFrom, int yTo)
    {
        int best = 0;
        for (int y = std::min(yFrom, yTo); y <= std::max(yFrom, yTo); ++y) {
            if (image.rect().contains(x, y))
                best = std::max(best, qGray(image.pixel(x, y)));
        }
        return best;
    }
    // Around the row where value is drawn, two pixels either way.
    int peakAt(const QImage &image, int x, double value)
    {
        const int y = at(0, value).y();
        return peak(image, x, y - 2, y + 2);
    }
    static int brightest(const QImage &image)
    {
        int best = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                best = std::max(best, qGray(image.pixel(x, y)));
        }
        return best;
    }
    // Writes one user record: offsets per tick from first, all set.
    void setUser(int first, const QList<float> &offsets)
    {
        pattern()->setUserPitchDelta(
            MetaRealParamInfo(DataParamInfo(first, offsets), QList<bool>(offsets.size(), true)));
    }
    int columnOf(int tick) { return at(tick, 0).x(); }
};

// Opacity scales every curve's alpha; below full opacity nothing is antialiased. At 0 no
// curve is drawn (the anchor dots are the anchor tool's, so the probe keeps left of them).
TEST_F(PitchLayerPaintTest, OpacityScalesAlphaAndSwitchesAntialiasing)
{
    const int x = columnOf(720);
    const int anchorsX = columnOf(1450);
    const struct
    {
        double opacity;
        int low;
        int high;
    } rows[] = {{1.0, 250, 255}, {0.5, 120, 135}, {0.0, 0, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.opacity);
        layer()->setOpacity(row.opacity);
        bool antialiased = true;
        const QImage image = paintAll(&antialiased);
        EXPECT_FALSE(antialiased);
        const int user = peakAt(image, x, 61.5);
        EXPECT_GE(user, row.low);
        EXPECT_LE(user, row.high);
        if (row.opacity == 0.0) {
            EXPECT_EQ(brightest(image.copy(0, 0, anchorsX, image.height())), 0);
        }
    }
    // The debug switch allows antialiasing, at full opacity only.
    TestManager::instance()->configs()->setAntiAliasing(true);
    for (const double opacity : {1.0, 0.5}) {
        layer()->setOpacity(opacity);
        bool antialiased = false;
        paintAll(&antialiased);
        EXPECT_EQ(antialiased, opacity == 1.0) << opacity;
    }
}

// A run's first point moves to the value where its stretch starts (when the run does not
// begin at the left edge) and its last point to the value where the stretch ends.
TEST_F(PitchLayerPaintTest, RunEndsTakeTheStretchEdgeValues)
{
    // Ticks 598..842 over note 62: the first tick at 67 and the last at 57, 61.5 between;
    // the columns sample every third tick from 600 to 840.
    QList<float> offsets(842 - 598 + 1, -0.5f);
    offsets.first() = 5.0f;
    offsets.last() = -5.0f;
    setUser(598, offsets);
    const QImage image = paintLayer([this](QPainter *p) { layer()->drawUser(p); });
    const int firstX = columnOf(600);
    const int lastX = columnOf(840);
    ASSERT_NEAR(tickAtX(firstX), 600, 1.0);
    EXPECT_GE(peak(image, firstX, at(0, 66).y(), at(0, 63).y()), 200) << "rises from 67";
    EXPECT_GE(peak(image, lastX, at(0, 60).y(), at(0, 58).y()), 200) << "falls to 57";
    const int mid = columnOf(720);
    EXPECT_EQ(peak(image, mid, at(0, 66).y(), at(0, 63).y()), 0);
    EXPECT_GE(peakAt(image, mid, 61.5), 250);
}

// Runs of one column are not drawn; two columns are.
TEST_F(PitchLayerPaintTest, OneColumnRunsAreSkipped)
{
    const struct
    {
        int first;
        int ticks;
        double value;
        int columns;
    } rows[] = {{1199, 3, 62, 1}, {1799, 6, 64, 2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.columns);
        setUser(row.first, QList<float>(row.ticks, 0.0f));
        const QImage image = paintLayer([this](QPainter *p) { layer()->drawUser(p); });
        const int x = columnOf(row.first + 1);
        int lit = 0;
        for (int dx = -2; dx <= 3; ++dx)
            lit = std::max(lit, peakAt(image, x + dx, row.value));
        if (row.columns == 1)
            EXPECT_EQ(lit, 0);
        else
            EXPECT_GE(lit, 250);
    }
}

// Unvoiced parts are dashed: gaps along the row, none where voiced.
TEST_F(PitchLayerPaintTest, UnvoicedPartsAreDashed)
{
    pattern()->setVUV(tickTime(660), tickTime(780), false);
    const QImage image = paintLayer([this](QPainter *p) { layer()->drawUser(p); });
    const auto darkColumns = [&](int fromTick, int toTick) {
        int dark = 0;
        for (int x = columnOf(fromTick); x <= columnOf(toTick); ++x) {
            if (peakAt(image, x, 61.5) < 128)
                ++dark;
        }
        return dark;
    };
    EXPECT_EQ(darkColumns(606, 650), 0);
    EXPECT_GE(darkColumns(680, 760), 6);
    EXPECT_EQ(darkColumns(790, 834), 0);
}

// The mouse tools show the final pitch alone, white at alpha 76; the pen shows the user
// pitch in full white.
TEST_F(PitchLayerPaintTest, MouseModeDrawsTheFinalPitchOnly)
{
    layer()->setOpacity(1.0);
    EXPECT_GE(brightest(paintAll()), 250);
    m_state->setToolMode(PianoTools::PTM_Mouse);
    const QImage image = paintAll();
    EXPECT_LE(brightest(image), 77);
    EXPECT_GE(peakAt(image, columnOf(720), 61.5), 75) << "the user pitch is part of it";
    EXPECT_EQ(peakAt(image, columnOf(720), 62.5), 0) << "the AI pitch under it is not drawn";
}

TEST_F(PitchLayerPaintTest, NoPatternDrawsNothing)
{
    layer()->setOpacity(1.0);
    m_state->setCurrPattern(track(), nullptr);
    EXPECT_EQ(brightest(paintAll()), 0);
}

// A curve across a wide view is stroked in pieces (one stroke that wide is slow in Qt); the
// pieces must look like the one stroke: no dots where they meet, even when translucent, no
// break in the dashes, square ends kept.
TEST(PitchCurveStrokeTest, WideCurveLooksLikeOneStroke)
{
    const struct
    {
        const char *name;
        std::function<double(int)> y;
    } curves[] = {
        {"gentle waves, a 45 degree step, a long straight stretch",
            [](int x) {
                return x < 500 ? 40 + 3 * std::sin(x / 25.0) : x < 520 ? 40 + (x - 500) : 60;
            }},
        // Every column turns, and the jumps are taller than a piece's budget.
        {"fast wiggles and near-vertical jumps",
            [](int x) {
                return x < 600 ? 50 + 12 * std::sin(x / 3.0)
                    : x < 603  ? 20 + 20 * (x - 600)
                    : x < 900  ? 80
                               : 15;
            }},
    };
    const struct
    {
        const char *name;
        QColor colour;
        bool dashed;
        bool clip = false;
        QPointF shift;
    } rows[] = {
        {"translucent", QColor(255, 255, 255, 76), false, false, {}},
        {"opaque", QColor(255, 255, 255), false, false, {}},
        {"dashed", QColor(255, 255, 255, 76), true, false, {}},
        // A clip of the caller's own, and a view scrolled by part of a pixel.
        {"clipped and shifted", QColor(255, 255, 255, 76), false, true, QPointF(0.5, 0.25)},
        {"dashed, clipped and shifted", QColor(255, 255, 255, 76), true, true, QPointF(-0.3, 0.6)},
    };
    for (const auto &shape : curves) {
        SCOPED_TRACE(shape.name);
        QList<QPointF> curve;
        for (int x = 0; x < 1200; ++x)
            curve.append(QPointF(x + 10, shape.y(x)));
        curve.append(QPointF(1209.5, curve.last().y()));
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            QPen pen(QBrush(row.colour), 1.5, row.dashed ? Qt::DashLine : Qt::SolidLine,
                row.dashed ? Qt::FlatCap : Qt::SquareCap, Qt::BevelJoin);
            if (row.dashed)
                pen.setDashPattern({2.0, 2.0});
            const auto paint = [&](bool whole) {
                QImage image(1230, 100, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::black);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                if (row.clip)
                    painter.setClipRect(QRect(100, 10, 700, 80));
                painter.translate(row.shift);
                if (whole) {
                    painter.setPen(pen);
                    painter.drawPolyline(curve.constData(), int(curve.size()));
                } else if (row.dashed) {
                    PaintUtils::drawDashLine(&painter, curve, row.colour, 1.5f, 2.0f, 2.0f);
                } else {
                    PaintUtils::drawSolidLine(&painter, curve, row.colour, 1.5f);
                }
                return image;
            };
            const QImage expected = paint(true);
            const QImage actual = paint(false);
            int worst = 0;
            qint64 inkExpected = 0;
            qint64 inkActual = 0;
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    const int a = qRed(actual.pixel(x, y));
                    const int e = qRed(expected.pixel(x, y));
                    worst = std::max(worst, std::abs(a - e));
                    inkExpected += e;
                    inkActual += a;
                }
            }
            EXPECT_LE(worst, row.colour.alpha() / 16);
            EXPECT_NEAR(double(inkActual), double(inkExpected), 0.005 * double(inkExpected));
        }
    }
}

} // namespace

// The paint samples every column's time in one pass: each must be what the single-column
// mapping gives, also across a tempo change inside the view.
TEST_F(PitchLayerPaintTest, ColumnTimesMatchTheSingleColumnMapping)
{
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(kPatternPos + 960, 75.0, false)});
    const int width = viewport()->width();
    const QList<float> times = m_state->computeTimesX(0, width);
    ASSERT_EQ(times.size(), width);
    for (int x = 0; x < width; ++x)
        ASSERT_EQ(times.at(x), m_state->computeTimeX(float(x))) << "column " << x;
    const QList<float> tail = m_state->computeTimesX(width / 2, 3);
    ASSERT_EQ(tail.size(), 3);
    EXPECT_EQ(tail.at(0), times.at(width / 2));
    EXPECT_TRUE(m_state->computeTimesX(0, 0).isEmpty());
}
