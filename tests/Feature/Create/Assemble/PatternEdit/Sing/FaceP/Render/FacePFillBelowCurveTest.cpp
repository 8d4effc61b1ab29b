#include <gtest/gtest.h>

#include <QColor>
#include <QList>
#include <QPointF>

#include <cmath>
#include <limits>
#include <vector>

#include "Base/Utils/Math/MathUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Pixels the fill must not touch keep this value.
constexpr unsigned int kUntouched = 0x12345678u;

// A small buffer filled with the sentinel; every row's colour is opaque and names its row, so
// a write to the wrong row shows.
struct Buffer
{
    int width;
    int height;
    std::vector<unsigned int> pixels;

    Buffer(int w, int h) : width(w), height(h), pixels(size_t(w * h), kUntouched) { }
    unsigned int at(int column, int row) const { return pixels.at(size_t(row * width + column)); }
    int alpha(int column, int row) const { return int(at(column, row) >> 24); }

    void fill(int firstColumn, int bottomRow, const QList<float> &ys)
    {
        FacePBaseRender::fillBelowCurve(pixels.data(), width, height, firstColumn, bottomRow, ys,
            [](int row) { return 0xFF000000u | unsigned(row + 1); });
    }
};

unsigned int rowColour(int row) { return 0xFF000000u | unsigned(row + 1); }

} // namespace

TEST(FacePFillBelowCurve, FlatCurveFillsFromItsRowToTheBottomRowOnly)
{
    Buffer b(3, 10);
    b.fill(0, 8, {3.0f, 3.0f, 3.0f});
    for (int c = 0; c < 2; ++c) {
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(b.at(c, row), kUntouched) << c << "," << row;
        for (int row = 3; row < 8; ++row)
            EXPECT_EQ(b.at(c, row), rowColour(row)) << c << "," << row;
        for (int row = 8; row < 10; ++row)
            EXPECT_EQ(b.at(c, row), kUntouched) << c << "," << row;
    }
    // n - 1 columns for n samples.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(b.at(2, row), kUntouched);
}

TEST(FacePFillBelowCurve, SegmentWithinOneRowCoversOneMinusItsMeanFraction)
{
    Buffer b(2, 10);
    b.fill(0, 8, {3.2f, 3.6f});
    EXPECT_NEAR(b.alpha(0, 3), 255 * (1 - 0.4), 1);
    EXPECT_EQ(b.at(0, 3) & 0xFFFFFFu, 4u); // the row's colour bytes stay
    for (int row = 4; row < 8; ++row)
        EXPECT_EQ(b.at(0, row), rowColour(row));
    EXPECT_EQ(b.at(0, 2), kUntouched);
}

TEST(FacePFillBelowCurve, SlopedSegmentRampsCoverageDownItsRows)
{
    // From row 2 to row 6 (span 4): top partial row, two sloped rows, the last partial row,
    // then solid rows down to the bottom row.
    Buffer b(2, 10);
    b.fill(0, 8, {2.0f, 6.0f});
    const struct
    {
        int row;
        double coverage;
    } rows[] = {{2, 0.125}, {3, 0.375}, {4, 0.625}, {5, 0.875}, {6, 1}, {7, 1}};
    for (const auto &r : rows)
        EXPECT_NEAR(b.alpha(0, r.row), 255 * r.coverage, 1) << r.row;
    EXPECT_EQ(b.at(0, 1), kUntouched);
    EXPECT_EQ(b.at(0, 8), kUntouched);

    // The direction of the slope does not matter.
    Buffer up(2, 10);
    up.fill(0, 8, {6.0f, 2.0f});
    EXPECT_EQ(up.pixels, b.pixels);
}

TEST(FacePFillBelowCurve, NaNSamples)
{
    // Left NaN: a transparent column. Right NaN alone: flat at the left height.
    Buffer b(3, 10);
    b.fill(0, 8, {kNaN, 3.0f, kNaN});
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(b.alpha(0, row), 0) << row;
    EXPECT_EQ(b.at(1, 2), kUntouched);
    for (int row = 3; row < 8; ++row)
        EXPECT_EQ(b.at(1, row), rowColour(row)) << row;

    Buffer both(2, 10);
    both.fill(0, 8, {kNaN, kNaN});
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(both.alpha(0, row), 0) << row;
}

TEST(FacePFillBelowCurve, LimitsAndColumns)
{
    // Curve at or below the bottom row: the column is left alone.
    Buffer low(2, 10);
    low.fill(0, 8, {8.0f, 9.5f});
    EXPECT_EQ(low.at(0, 7), kUntouched);
    EXPECT_EQ(low.at(0, 9), kUntouched);

    // A bottom row past the buffer stops at the buffer's last row.
    Buffer deep(2, 10);
    deep.fill(0, 50, {7.0f, 7.0f});
    EXPECT_EQ(deep.at(0, 9), rowColour(9));

    // A curve above the buffer fills from row 0.
    Buffer high(2, 10);
    high.fill(0, 8, {-3.0f, -3.0f});
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(high.at(0, row), rowColour(row)) << row;

    // Columns start at the first column and stop at the buffer's width.
    Buffer offset(4, 10);
    offset.fill(2, 8, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(offset.at(1, 5), kUntouched);
    EXPECT_EQ(offset.at(2, 5), rowColour(5));
    EXPECT_EQ(offset.at(3, 5), kUntouched); // min(width - first, |ys|) = 2 samples, one column

    // Fewer than two samples: nothing.
    Buffer one(2, 10);
    one.fill(0, 8, {1.0f});
    for (unsigned int p : one.pixels)
        EXPECT_EQ(p, kUntouched);
}

TEST(FacePSplitPointRuns, AlternatingRunsStartWithTheHoldingOne)
{
    const QList<QPointF> points = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    const struct
    {
        const char *name;
        QList<bool> holds;
        QList<int> runSizes;
    } cases[] = {
        {"all hold", {true, true, true, true, true}, {5}},
        {"first fails", {false, false, true, true, false}, {0, 2, 2, 1}},
        {"alternation", {true, false, true, false, true}, {1, 1, 1, 1, 1}},
        {"none holds", {false, false, false, false, false}, {0, 5}},
    };
    for (const auto &c : cases) {
        const QList<QList<QPointF>> runs = FacePBaseRender::splitPointRuns(
            points, [&c](int i) { return c.holds.at(i); });
        QList<int> sizes;
        QList<QPointF> joined;
        for (const QList<QPointF> &run : runs) {
            sizes << int(run.size());
            joined << run;
        }
        EXPECT_EQ(sizes, c.runSizes) << c.name;
        EXPECT_EQ(joined, points) << c.name;
    }
    EXPECT_TRUE(FacePBaseRender::splitPointRuns({}, [](int) { return true; }).isEmpty());
}

TEST(FacePGenerateGradient, EndsAtTheColourBeforeTheTarget)
{
    EXPECT_TRUE(FacePBaseRender::generateGradient(0, Qt::black, Qt::white).isEmpty());
    EXPECT_TRUE(FacePBaseRender::generateGradient(-3, Qt::black, Qt::white).isEmpty());

    const QColor from(200, 100, 0, 255);
    const QColor to(0, 100, 200, 25);
    const QList<unsigned int> g = FacePBaseRender::generateGradient(4, from, to);
    ASSERT_EQ(g.size(), 4);
    EXPECT_EQ(g.first(), from.rgba());
    EXPECT_EQ(g.last(), MathUtils::LineLerp(from, to, 0.75f).rgba());
    EXPECT_NE(g.last(), to.rgba());
}

TEST(FacePApplyUser, DefinedDirectValuesReplaceTheBase)
{
    QList<float> values = {1, kNaN, 3, 4};
    FacePBaseRender::applyUser(values, {kNaN, 5, 6, kNaN});
    EXPECT_EQ(values.at(0), 1);
    EXPECT_EQ(values.at(1), 5);
    EXPECT_EQ(values.at(2), 6);
    EXPECT_EQ(values.at(3), 4);

    // A short direct list touches only the common indices.
    QList<float> longer = {1, 2, 3};
    FacePBaseRender::applyUser(longer, {9});
    EXPECT_EQ(longer, QList<float>({9, 2, 3}));
}
