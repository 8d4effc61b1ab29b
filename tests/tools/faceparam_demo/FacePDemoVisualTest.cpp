// The parameter panel's visual check: the demo's panel is grabbed on the air tab (envelope
// mode), the energy tab (direct mode) and the breath tab, saved for a human to look at
// (<build>/faceparam_demo/<platform>_<tab>.png) and probed where the value scales put the
// curves. Positions are logical pixels of the curve view (yTop 5, yBottom h - 5, the x of a
// tick from the editor state), read at the grab's device pixel ratio.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "FacePDemo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "support/ColourProbe.h"

namespace {

using Layout = FacePDemo::Layout;

const QColor kBackground(0x1A, 0x1B, 0x1F);
const QColor kAccent(0x90, 0x87, 0xF6);

struct Grab
{
    QImage image;
    Layout layout;
    bool followed = false;
    QString path;
    bool saved = false;
};

std::string name(const QColor &c)
{
    return c.name().toStdString();
}

int distance(const QColor &a, const QColor &b)
{
    return qovtest::channelDistance(a, b);
}

// Grey text and lines: bright and without a hue.
bool isNeutralBright(const QColor &c)
{
    const int hi = std::max({c.red(), c.green(), c.blue()});
    const int lo = std::min({c.red(), c.green(), c.blue()});
    return hi - lo <= 30 && qGray(c.rgb()) >= 90;
}

class FacePDemoVisualTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_demo = std::make_unique<FacePDemo>();
        s_demo->show();
        QString folder = qEnvironmentVariable("QOV_FACEPARAM_DEMO_DIR");
        if (folder.isEmpty())
            folder = QDir::current().filePath(QStringLiteral("faceparam_demo"));
        QDir().mkpath(folder);
        for (const FacePDemo::Shot shot :
            {FacePDemo::AirShot, FacePDemo::EnergyShot, FacePDemo::BreathShot}) {
            Grab &g = s_grabs[shot];
            g.followed = s_demo->showShot(shot);
            g.layout = s_demo->layout();
            const QPixmap pixmap = s_demo->grabPanel();
            s_ratio = pixmap.devicePixelRatio();
            g.image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
            g.path = QDir(folder).filePath(qovtest::grabFileStem(s_ratio) + QLatin1Char('_')
                + FacePDemo::shotName(shot) + QStringLiteral(".png"));
            g.saved = pixmap.save(g.path, "PNG");
        }
        s_viewHeight = s_demo->view()->height();
    }

    static void TearDownTestSuite()
    {
        s_demo.reset();
        for (Grab &g : s_grabs)
            g = Grab();
    }

    // The value scales on the view's rectangle.
    static double yTop() { return 5; }
    static double yBottom() { return s_viewHeight - 1 - 4; }
    static double yMid() { return double((s_viewHeight - 1) / 2); }
    static double directY(double v)
    {
        return yBottom() + (yTop() - yBottom()) * std::clamp(v, 0.0, 1.0);
    }
    static double envelopeY(double lo, double d, double hi, double v)
    {
        v = std::clamp(v, lo, hi);
        if (v == d)
            return yMid();
        if (v < d)
            return yBottom() + (yMid() - yBottom()) * (v - lo) / (d - lo);
        return yTop() + (yMid() - yTop()) * (v - hi) / (d - hi);
    }
    static double airY(double v) { return envelopeY(0.2, 1.0, 2.5, v); }

    static int dev(double logical) { return int(std::floor(logical * s_ratio)); }
    // A device pixel of a grab at a view position (logical).
    static QColor pixel(FacePDemo::Shot shot, int devX, int devY)
    {
        const Grab &g = s_grabs[shot];
        const int x = devX + dev(g.layout.viewRect.x());
        const int y = devY + dev(g.layout.viewRect.y());
        if (x < 0 || y < 0 || x >= g.image.width() || y >= g.image.height())
            return QColor(Qt::transparent);
        return g.image.pixelColor(x, y);
    }
    static QColor at(FacePDemo::Shot shot, double x, double y)
    {
        return pixel(shot, dev(x + 0.5 / s_ratio), dev(y + 0.5 / s_ratio));
    }
    // The device rows from y0 to y1 (logical, both included) in the device column of x.
    template <typename F>
    static void forRows(FacePDemo::Shot shot, double px, double y0, double y1, F visit)
    {
        const int column = dev(px + 0.5 / s_ratio);
        for (int row = dev(y0); row <= dev(y1) + int(s_ratio) - 1; ++row)
            visit(row, pixel(shot, column, row));
    }
    static double x(double tick) { return s_demo->xAtTick(tick); }

    // Neutral bright pixels in the 20 x 10 label box of a grid line at height y.
    static int labelPixels(FacePDemo::Shot shot, double left, double y)
    {
        const int top = int(y - 5);
        int count = 0;
        for (int row = dev(top); row < dev(top + 10); ++row)
            for (int column = dev(left); column < dev(left + 20); ++column)
                count += isNeutralBright(pixel(shot, column, row)) ? 1 : 0;
        return count;
    }

    static std::unique_ptr<FacePDemo> s_demo;
    static Grab s_grabs[3];
    static double s_ratio;
    static int s_viewHeight;
};

std::unique_ptr<FacePDemo> FacePDemoVisualTest::s_demo;
Grab FacePDemoVisualTest::s_grabs[3];
double FacePDemoVisualTest::s_ratio = 1;
int FacePDemoVisualTest::s_viewHeight = 0;

TEST_F(FacePDemoVisualTest, GrabsAreSavedAndTheControlsSetTheState)
{
    const struct
    {
        FacePDemo::Shot shot;
        FaceP::Category front;
        FaceP::FacePEditMode mode;
    } rows[] = {{FacePDemo::AirShot, FaceP::PA_Air, FaceP::PM_Envelop},
        {FacePDemo::EnergyShot, FaceP::PA_Energy, FaceP::PM_Direct},
        {FacePDemo::BreathShot, FaceP::PA_Breath, FaceP::PM_None}};
    for (const auto &row : rows) {
        const Grab &g = s_grabs[row.shot];
        SCOPED_TRACE(FacePDemo::shotName(row.shot).toStdString());
        EXPECT_TRUE(g.saved) << "could not write " << g.path.toStdString();
        EXPECT_TRUE(g.followed) << "the tab row or the tool area did not set the state";
        EXPECT_EQ(g.layout.front, row.front);
        if (row.mode != FaceP::PM_None) {
            EXPECT_EQ(g.layout.mode, row.mode);
        }
        EXPECT_FALSE(g.image.isNull());
        EXPECT_GT(g.layout.viewRect.height(), 60);
    }
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
        EXPECT_DOUBLE_EQ(s_ratio, 2.0);
    }
}

// The air envelope is a line in the track colour at its value's height on the envelope scale:
// where it is neutral (mid-height) and on its raised plateau; a few pixels off it is not.
TEST_F(FacePDemoVisualTest, AirEnvelopeLineSitsAtItsValue)
{
    const QColor track = s_grabs[FacePDemo::AirShot].layout.trackColour;
    const struct
    {
        double tick;
        double envelope;
    } rows[]
        = {{2000, 1.0}, {4100, FacePDemo::kPlateauEnvelope}, {4300, FacePDemo::kPlateauEnvelope}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tick);
        const double px = x(row.tick);
        const double y = airY(row.envelope);
        int best = 255;
        forRows(FacePDemo::AirShot, px, y - 1, y + 1,
            [&](int, const QColor &c) { best = std::min(best, distance(c, track)); });
        EXPECT_LE(best, 60) << "no track colour near y " << y;
        for (const double off : {y - 5, y + 5}) {
            const QColor c = at(FacePDemo::AirShot, px, off);
            EXPECT_GT(distance(c, track), 110) << "y " << off << " " << name(c);
        }
    }
}

// Two red dashed lines (#EB5757 at alpha 76) at 0.2 and 0.8 of the direct scale, in both
// modes, and no red anywhere else in a stretch near the left end. Redness is measured as the
// lift of red over green against the rows 3 px above and below, so the areas beneath do not
// count.
TEST_F(FacePDemoVisualTest, WarningLinesAtTwoAndEightTenths)
{
    const int step = dev(3);
    const auto redness = [](const QColor &c) { return c.red() - c.green(); };
    for (const FacePDemo::Shot shot : {FacePDemo::AirShot, FacePDemo::EnergyShot}) {
        SCOPED_TRACE(FacePDemo::shotName(shot).toStdString());
        const double lowY = directY(0.2);
        const double highY = directY(0.8);
        int lowPeak = -255;
        int highPeak = -255;
        for (int row = dev(yTop() - 3); row <= dev(yBottom() + 3); ++row) {
            int lift = -255;
            for (int column = dev(40); column < dev(80); ++column) {
                const int around = std::max(redness(pixel(shot, column, row - step)),
                    redness(pixel(shot, column, row + step)));
                lift = std::max(lift, redness(pixel(shot, column, row)) - around);
            }
            const double logical = (row + 0.5) / s_ratio;
            if (std::abs(logical - lowY) <= 1.5)
                lowPeak = std::max(lowPeak, lift);
            else if (std::abs(logical - highY) <= 1.5)
                highPeak = std::max(highPeak, lift);
            else
                EXPECT_LT(lift, 10) << "red at y " << logical;
        }
        // Alpha 76 of red lifts red over green by about 30 at 70 % coverage.
        EXPECT_GE(lowPeak, 18) << "no warning line at y " << lowY;
        EXPECT_GE(highPeak, 18) << "no warning line at y " << highY;
    }
}

// Every grid line carries its label: grey text in the 20 x 10 box at its left end, where a
// box of the same size further right shows none.
TEST_F(FacePDemoVisualTest, GridLinesAreLabelled)
{
    const struct
    {
        FacePDemo::Shot shot;
        QList<double> heights;
    } rows[] = {{FacePDemo::AirShot, {airY(0.2), airY(1.0), airY(2.5)}},
        {FacePDemo::EnergyShot,
            {directY(0), directY(0.2), directY(0.4), directY(0.6), directY(0.8), directY(1)}}};
    for (const auto &row : rows) {
        for (const double y : row.heights) {
            SCOPED_TRACE(FacePDemo::shotName(row.shot).toStdString() + " y " + std::to_string(y));
            EXPECT_GE(labelPixels(row.shot, 4, y), 3);
            EXPECT_EQ(labelPixels(row.shot, 44, y), 0);
        }
    }
}

// The breath is an accent-coloured block from its start (brPos) to the consonants (cPos);
// just outside it the slot's faint background or the plain background shows.
TEST_F(FacePDemoVisualTest, BreathBlockSpansFromBreathStartToConsonants)
{
    const Layout &l = s_grabs[FacePDemo::BreathShot].layout;
    ASSERT_GT(l.consonantX - l.breathStartX, 31) << "the demo's breath should be labelled";
    for (const double y : {8.0, s_viewHeight - 10.0}) {
        int worst = 0;
        double worstX = 0;
        for (double px = std::trunc(l.breathStartX) + 3; px <= l.consonantX - 3; px += 1) {
            const int d = distance(at(FacePDemo::BreathShot, px, y), kAccent);
            if (d > worst) {
                worst = d;
                worstX = px;
            }
        }
        EXPECT_LE(worst, 6) << "y " << y << " x " << worstX << " "
                            << name(at(FacePDemo::BreathShot, worstX, y));
        for (const double outside : {l.breathStartX - 3, l.consonantX + 3}) {
            const QColor c = at(FacePDemo::BreathShot, outside, y);
            EXPECT_GT(distance(c, kAccent), 60) << "x " << outside << " " << name(c);
        }
    }
    // The label "呼吸" is written in white inside the block.
    int white = 0;
    const double mid = s_viewHeight / 2.0;
    for (double px = l.breathStartX + 4; px < l.consonantX - 1; px += 1)
        forRows(FacePDemo::BreathShot, px, mid - 6, mid + 6,
            [&](int, const QColor &c) { white += qGray(c.rgb()) >= 200 ? 1 : 0; });
    EXPECT_GE(white, 4);
}

// In direct mode the final area is a gradient below the curve: the track colour (alpha 255
// down to 25) where the voice is voiced, the secondary colour (alpha 127 down to 25) over
// the unvoiced stretch. Row r of the band takes the colour at (r - T0) / H.
TEST_F(FacePDemoVisualTest, UnvoicedStretchIsFilledFromTheSecondaryGradient)
{
    const Layout &l = s_grabs[FacePDemo::EnergyShot].layout;
    const int t0 = int((yTop()) * s_ratio);
    const int h = int((s_viewHeight - 1 - 9) * s_ratio);
    const auto expected = [&](const QColor &colour, int topAlpha, int row) {
        const double f = double(std::clamp(row - t0, 0, h - 1)) / h;
        const double alpha = (topAlpha + (25 - topAlpha) * f) / 255.0;
        return qovtest::over(colour, alpha, kBackground);
    };
    const double curveY = directY(FacePDemo::kDirectValue);
    const struct
    {
        double tick;
        QColor colour;
        int topAlpha;
    } rows[] = {{(FacePDemo::kUnvoicedFrom + FacePDemo::kDirectTo) / 2.0, l.subColour, 127},
        {3200, l.trackColour, 255}};
    for (const auto &row : rows) {
        for (const double below : {8.0, 20.0}) {
            SCOPED_TRACE(std::to_string(row.tick) + " +" + std::to_string(below));
            const int column = dev(x(row.tick) + 0.5 / s_ratio);
            const int devRow = dev(curveY + below);
            const QColor got = pixel(FacePDemo::EnergyShot, column, devRow);
            const QColor want = expected(row.colour, row.topAlpha, devRow);
            EXPECT_LE(distance(got, want), 10) << name(got) << " vs " << name(want);
        }
    }
    // The two are told apart: the unvoiced fill is far from what the voiced one would be.
    const int devRow = dev(curveY + 8);
    const QColor unvoiced = pixel(FacePDemo::EnergyShot,
        dev(x((FacePDemo::kUnvoicedFrom + FacePDemo::kDirectTo) / 2.0)), devRow);
    EXPECT_GT(distance(unvoiced, expected(l.trackColour, 255, devRow)), 40) << name(unvoiced);
}

// The direct values are a white line at their height: solid where voiced, dashed over the
// unvoiced stretch.
TEST_F(FacePDemoVisualTest, DirectLineIsDashedOverTheUnvoicedStretch)
{
    const double y = directY(FacePDemo::kDirectValue);
    // Per logical column, how white the line's rows are (the darkest channel, at its best).
    const auto whiteness = [&](double px) {
        int best = 0;
        forRows(FacePDemo::EnergyShot, px, y - 1, y + 1, [&](int, const QColor &c) {
            best = std::max(best, std::min({c.red(), c.green(), c.blue()}));
        });
        return best;
    };
    for (double px = x(FacePDemo::kDirectFrom + 40); px < x(FacePDemo::kUnvoicedFrom - 40); px += 1)
        EXPECT_GE(whiteness(px), 150) << "gap in the solid line at x " << px;

    int on = 0;
    int off = 0;
    int changes = 0;
    bool previous = true;
    for (double px = x(FacePDemo::kUnvoicedFrom + 16); px < x(FacePDemo::kDirectTo - 16); px += 1) {
        const int w = whiteness(px);
        const bool lit = w >= 150;
        on += lit ? 1 : 0;
        off += w < 120 ? 1 : 0;
        if (px > x(FacePDemo::kUnvoicedFrom + 16) && lit != previous)
            ++changes;
        previous = lit;
    }
    EXPECT_GE(on, 3);
    EXPECT_GE(off, 3);
    EXPECT_GE(changes, 4) << "the line is not dashed";
}

} // namespace
