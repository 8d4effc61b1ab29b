/*
 * Paints the face-parameter renders of a fixture panel into off-screen images and compares pixels,
 * scale functions and curve values with predicted numbers. A test sets values on the pattern,
 * places the mouse cursor if a label matters, then calls paintPanel, which selects category, mode
 * and tool before it paints, and reads the result back in logical coordinates. The pattern, the
 * cursor and the panel's opacity are shared state that painting reads, so they have to be set
 * before the image is made. The parameterised tests run at device pixel ratios 1 and 2, so
 * positions are given in logical pixels and scaled only when an image is read.
 */
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <limits>

#include "../FacePFixture.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePCurveRenders.h"
#include "support/ColourProbe.h"

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

// Renders of the fixture's panel painted into images of the panel's size. Predictions: air
// 0.4 (y 73.4 on the direct scale), energy 0.6 (y 50.6); an undrawn envelope of 1 lies at
// the middle, y 61; warning lines at 27.8 and 96.2.
class FacePRenderTest : public FacePFixture
{
protected:
    // The base set-up has to run first, because parking the cursor maps a point through the panel.
    void SetUp() override
    {
        FacePFixture::SetUp();
        parkCursor();
    }

    FacePBaseRender *render(FaceP::Category category) { return panel()->renderOf(category); }

    // Moves the real mouse cursor 400 pixels left of and above the panel's origin. Painting shows
    // a value label for a pen when the cursor is over the panel, so a test that wants one must
    // move the cursor back in with cursorAt.
    void parkCursor() { QCursor::setPos(panel()->mapToGlobal(QPoint(-400, -400))); }
    void cursorAt(QPoint pos) { QCursor::setPos(panel()->mapToGlobal(pos)); }

    // Paints one render at the panel's logical size and returns the image. The opacity is set on
    // each call, so a value used for one image does not carry over to the next. The cursor is left
    // where the test put it.
    QImage paintPanel(FaceP::Category front, FaceP::Category watched, FaceP::FacePEditMode mode,
        double dpr = 1, FaceP::FacePEditTool tool = FaceP::PT_Pen, double opacity = 1)
    {
        use(front, mode, tool);
        // The image holds width times dpr by height times dpr device pixels. With the ratio set
        // before the painter is opened, the painter still works in logical coordinates, so the
        // same panel rectangle fills the image at both ratios.
        QImage image(QSize(kViewWidth, kViewHeight) * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        // A new QImage has undefined contents, and the tests take alpha 0 to mean that nothing was
        // painted there.
        image.fill(Qt::transparent);
        panel()->setOpacity(opacity);
        QPainter painter(&image);
        render(front)->paint(&painter, panel()->rect(), watched, mode);
        return image;
    }

    // The pixel under a logical position.
    static QColor pixelAt(const QImage &image, double x, double y)
    {
        // Truncation picks the device pixel that contains the point: y 38.7 is row 38 at ratio 1
        // and row 77 (from 77.4) at ratio 2.
        const double dpr = image.devicePixelRatio();
        return image.pixelColor(int(x * dpr), int(y * dpr));
    }
    static int alphaAt(const QImage &image, double x, double y)
    {
        return pixelAt(image, x, y).alpha();
    }
    // Direct values over pattern ticks, as a direct stroke leaves them.
    void setDirectAir(int from, int to, float value)
    {
        // Two points of equal value make a level stretch. Ticks between them read as the given
        // value, while ticks outside keep the prediction.
        pattern()->setRealBreathiness(
            {QPointF(timeOf(from), value), QPointF(timeOf(to), value)});
    }
};

// ---- composition ------------------------------------------------------------------------------

TEST_F(FacePRenderTest, ScalesPlaceValuesBetweenTheMargins)
{
    FacePBaseRender *r = render(FaceP::PA_Air);
    const QRect rect(0, 0, 100, 100); // y 0..99: margins 5 and 95, middle 49
    // The direct scale is linear from 0 at the bottom margin to 1 at the top one, y = 95 - 90 *
    // value here, and is clamped to the margins, so 1.7 gives 5 and -0.3 gives 95.
    const auto direct = r->getDirect2Y(rect);
    const struct
    {
        // An envelope scale has two linear halves that meet at the neutral value on the
        // rectangle's integer centre, 49. Air is neutral at 1 and ends at 2.5, so 1.75 is halfway
        // up the upper half: 49 - 0.5 * 44 = 27. Energy 0.5 is halfway down the lower half: 49 +
        // 0.5 * 46 = 72.
        FaceP::Category category; // PA_None: the direct scale
        float value;
        float y;
    } cases[] = {
        {FaceP::PA_None, 0, 95},
        {FaceP::PA_None, 1, 5},
        {FaceP::PA_None, 0.5f, 50},
        {FaceP::PA_None, 1.7f, 5},
        {FaceP::PA_None, -0.3f, 95},
        {FaceP::PA_Energy, 1, 49},
        {FaceP::PA_Energy, 0, 95},
        {FaceP::PA_Energy, 2, 5},
        {FaceP::PA_Energy, 0.5f, 72},
        {FaceP::PA_Air, 1.75f, 27},
        {FaceP::PA_Air, 3.0f, 5},
        {FaceP::PA_Formant, 0, 49},
        {FaceP::PA_Formant, -1, 95},
        {FaceP::PA_Formant, 1, 5},
    };
    for (const auto &c : cases) {
        const auto toY
            = c.category == FaceP::PA_None ? direct : r->getEnvelop2Y(c.category, rect);
        ASSERT_TRUE(bool(toY)) << c.category;
        EXPECT_NEAR(toY(c.value), c.y, 1e-4) << c.category << " " << c.value;
    }
    // A missing value has to stay NaN through the scale; clamping it to a margin would turn a gap
    // into a point on the curve.
    EXPECT_TRUE(std::isnan(direct(kNaN)));
    EXPECT_TRUE(std::isnan(r->getEnvelop2Y(FaceP::PA_Energy, rect)(kNaN)));
    // A category without an envelope gives an empty function, so callers have to test the result
    // before they call it.
    EXPECT_FALSE(r->getEnvelop2Y(FaceP::PA_Breath, rect));
    EXPECT_FALSE(FacePBaseRender::getParamR2Envelope(FaceP::PA_None));

    const auto air = FacePBaseRender::getParamR2Envelope(FaceP::PA_Air);
    ASSERT_TRUE(bool(air));
    // The inverse direction has the same two halves: heights 0 to 0.5 cover 0.2 to 1, and 0.5 to 1
    // cover 1 to 2.5. At 0.75 that gives 1 + 0.5 * 1.5 = 1.75.
    const float expected[] = {0.2f, 0.6f, 1.0f, 1.75f, 2.5f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(air(0.25f * i), expected[i], 1e-6) << i;
}

TEST_F(FacePRenderTest, SourcesReadTheirCategoriesCurves)
{
    FacePBaseRender *r = render(FaceP::PA_Air);
    // The first two times lie inside the stretch drawn from 400 to 1100 and the third lies well
    // past it, so both drawn and undrawn parts of the envelope are compared.
    const QList<float> times = {timeOf(500), timeOf(1000), timeOf(3000)};
    pattern()->setBreathiness(QPointF(timeOf(400), 1.5), QPointF(timeOf(1100), 1.5));
    pattern()->setGender(QPointF(timeOf(400), -0.5), QPointF(timeOf(1100), -0.5));

    // The lists are compared exactly, so the source has to pass on the pattern's own values; a NaN
    // on either side would also fail, since NaN is not equal to itself.
    EXPECT_EQ(r->getEnvelope(FaceP::PA_Air)(times), pattern()->getBreathiness(times));
    EXPECT_EQ(r->getEnvelope(FaceP::PA_Formant)(times), pattern()->getGender(times));
    EXPECT_EQ(r->getDefaultParam(FaceP::PA_Air)(times), pattern()->getDefaultBreathiness(times));
    EXPECT_EQ(r->getDefaultParam(FaceP::PA_Energy)(times), pattern()->getDefaultEnergy(times));
    EXPECT_EQ(r->getUserParam(FaceP::PA_Tension)(times).size(), 3);

    // Formant has an envelope only; breath and no category have no curve at all.
    for (FaceP::Category c : {FaceP::PA_Formant, FaceP::PA_Breath, FaceP::PA_None}) {
        EXPECT_FALSE(r->getDefaultParam(c)) << c;
        EXPECT_FALSE(r->getUserParam(c)) << c;
        EXPECT_FALSE(r->getFinalParam(c)) << c;
    }
    EXPECT_FALSE(r->getEnvelope(FaceP::PA_Breath));
    // No times in means no values out, not an empty function.
    EXPECT_TRUE(r->getFinalParam(FaceP::PA_Air)({}).isEmpty());
}

TEST_F(FacePRenderTest, FinalValuesAreDirectWhereTheMaskIsOn)
{
    FacePBaseRender *r = render(FaceP::PA_Air);
    setDirectAir(1000, 1200, 0.7f);
    // Only 1100 lies between the direct points at 1000 and 1200; 700 and 1500 fall on either side
    // and have to show the predicted 0.4.
    const QList<float> times = {timeOf(700), timeOf(1100), timeOf(1500)};
    const QList<float> final = r->getFinalParam(FaceP::PA_Air)(times);
    ASSERT_EQ(final.size(), 3);
    EXPECT_NEAR(final.at(0), 0.4, 1e-6);
    EXPECT_NEAR(final.at(1), 0.7, 1e-6);
    EXPECT_NEAR(final.at(2), 0.4, 1e-6);

    // The overlay wins wherever it has a number, also over a missing prediction.
    const auto base = [](const QList<float> &) { return QList<float>({1, kNaN, 3}); };
    const auto overlay = [](const QList<float> &) { return QList<float>({kNaN, 5, 6}); };
    const QList<float> mixed = r->getFinalParam(base, overlay)({0, 1, 2});
    EXPECT_EQ(mixed.at(0), 1);
    EXPECT_EQ(mixed.at(1), 5);
    EXPECT_EQ(mixed.at(2), 6);
    // The combined function exists only if both of its sources do; with either one empty the
    // result is empty too.
    EXPECT_FALSE(r->getFinalParam(base, {}));
    EXPECT_FALSE(r->getFinalParam({}, overlay));
}

TEST_F(FacePRenderTest, CurrentValueFromHeightOrFromTheCurve)
{
    FacePBaseRender *r = render(FaceP::PA_Air);
    setDirectAir(1000, 1200, 0.45f);
    const int x = xAt(1100);
    const int y = 62; // the middle of the margins: r = 0.5

    // currentValue takes no mode, so the mode selected here decides the scale: the same point
    // reads 5.0 in direct mode and 1.0 in envelope mode.
    use(FaceP::PA_Air, FaceP::PM_Direct, FaceP::PT_Pen);
    // With the panel's margins at y 5 and 119, y 62 is (119 - 62) / 114 = 0.5 of the height, and
    // direct heights are reported tenfold. The curve's own value, read with false, is not
    // multiplied.
    EXPECT_NEAR(r->currentValue(QPoint(x, y), true), 5.0, 1e-5);
    EXPECT_NEAR(r->currentValue(QPoint(x, y), false), 0.45, 1e-6);
    // Unclamped beyond the margins.
    EXPECT_GT(r->currentValue(QPoint(x, 0), true), 10.0);

    use(FaceP::PA_Air, FaceP::PM_Envelop, FaceP::PT_Pen);
    EXPECT_NEAR(r->currentValue(QPoint(x, y), true), 1.0, 1e-5);
    EXPECT_NEAR(r->currentValue(QPoint(x, yAt(0)), true), 0.2, 1e-5);
    EXPECT_NEAR(r->currentValue(QPoint(x, y), false), 1.0, 1e-6); // undrawn envelope
}

// ---- painting -------------------------------------------------------------------------------

class FacePRenderPaintTest : public FacePRenderTest, public ::testing::WithParamInterface<double>
{ };

// Each TEST_P below runs once per ratio. Ratio 2 puts edges such as 73.4 at a different fraction
// of a device row, 146.8.
INSTANTIATE_TEST_SUITE_P(Dpr, FacePRenderPaintTest, ::testing::Values(1.0, 2.0));

TEST_P(FacePRenderPaintTest, EnvelopeModeAreaOnTheDirectScaleLineOnTheEnvelopeScale)
{
    const double dpr = GetParam();
    const QImage image = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Envelop, dpr);
    const QColor trackColour = track()->getColor();
    const double x = xAt(700);

    // The final area, 0.2 of the track colour, from its antialiased top at 73.4 down.
    const QColor area = pixelAt(image, x, 100);
    EXPECT_EQ(area.alpha(), int(trackColour.alpha() * 0.2f));
    EXPECT_LE(qovtest::channelDistance(area, trackColour), 2);
    const int column = int(x * dpr);
    int firstSolid = -1;
    // Two equal rows in a row are required so that a single row that happens to have the area's
    // alpha is not taken for its top. The area starts inside a row, so the first solid one is the
    // next: 74 at ratio 1, and 147 at ratio 2.
    for (int row = 0; row < image.height() && firstSolid < 0; ++row) {
        if (image.pixelColor(column, row).alpha() == area.alpha()
            && image.pixelColor(column, row + 1).alpha() == area.alpha())
            firstSolid = row;
    }
    EXPECT_EQ(firstSolid, int(std::ceil(73.4 * dpr)));
    EXPECT_EQ(alphaAt(image, x, 40), 0);

    // The envelope line at the envelope scale's middle, not at the direct scale's top.
    EXPECT_GT(std::max(alphaAt(image, x, 60.6), alphaAt(image, x, 61.2)), 150);
    EXPECT_EQ(alphaAt(image, x, 8), 0);
}

TEST_P(FacePRenderPaintTest, DirectModeGradientsAndDashedDirectLineWhereUnvoiced)
{
    const double dpr = GetParam();
    // 119 - 0.7 * 114 = 39.2, well above the predicted top at 73.4. The stretch covers voiced
    // ticks before 1500 as well as the whole unvoiced part, so one image shows both line styles.
    setDirectAir(1400, 1700, 0.7f); // y 39.2
    // The fixture's unvoiced stretch, 1500..1600.
    const QList<bool> voicing = pattern()->getVUV(
        {timeOf(1470), timeOf(1510), timeOf(1550), timeOf(1589)}, pattern()->pitchDeltaAnchors());
    // The pixel checks below depend on this voicing, so the test stops here if the fixture's
    // stretch has moved.
    ASSERT_EQ(voicing, QList<bool>({true, false, false, false}));
    const QImage image = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Direct, dpr);
    const QColor trackColour = track()->getColor();
    const QColor subColour = track()->getSubColor();

    // Voiced columns take the track colour, unvoiced ones the secondary colour, paler.
    const QColor voiced = pixelAt(image, xAt(1470), 80);
    const QColor unvoiced = pixelAt(image, xAt(1550), 80);
    // The images are premultiplied, so a pale pixel loses some colour precision when it is read
    // back; the distance leaves room for that.
    EXPECT_LE(qovtest::channelDistance(voiced, trackColour), 5);
    EXPECT_LE(qovtest::channelDistance(unvoiced, subColour), 5);
    EXPECT_GT(voiced.alpha(), unvoiced.alpha());
    EXPECT_GT(unvoiced.alpha(), 0);

    // The area follows the direct values where they are set, the prediction elsewhere.
    EXPECT_GT(alphaAt(image, xAt(1470), 45), 0);
    EXPECT_EQ(alphaAt(image, xAt(700), 45), 0);

    // The direct line: solid where voiced, dashed where unvoiced.
    const double lineRow = 38.7;
    int voicedGaps = 0;
    // The range stops short of tick 1500, so no column reaches into the unvoiced stretch, where
    // gaps are expected.
    for (int x = xAt(1455); x < xAt(1495); ++x)
        voicedGaps += alphaAt(image, x, lineRow) < 60 ? 1 : 0;
    EXPECT_EQ(voicedGaps, 0);
    int dashes = 0;
    int gaps = 0;
    // This height is just above the area's top, so a gap in the line is almost transparent. Pixels
    // with an alpha from 10 to 60 are antialiased dash edges and count as neither dash nor gap.
    for (int x = xAt(1510); x < xAt(1590); ++x) {
        const QColor c = pixelAt(image, x, lineRow);
        dashes += c.alpha() > 60 && qovtest::channelDistance(c, Qt::white) < 30 ? 1 : 0;
        gaps += c.alpha() < 10 ? 1 : 0;
    }
    EXPECT_GE(dashes, 3);
    EXPECT_GE(gaps, 3);
}

TEST_P(FacePRenderPaintTest, WithoutAModeOnlyTheWarningLinesShow)
{
    const double dpr = GetParam();
    const QImage image = paintPanel(FaceP::PA_Energy, FaceP::PA_Air, FaceP::PM_None, dpr);
    int warningPixels = 0;
    for (int row = 0; row < image.height(); ++row) {
        const double y = row / dpr;
        // The lines stand for 0.8 and 0.2 on the direct scale: 119 - 0.8 * 114 = 27.8 and 119 -
        // 0.2 * 114 = 96.2. The 1.5 pixel band allows for line width and antialiasing.
        const bool nearWarning = std::abs(y - 27.8) < 1.5 || std::abs(y - 96.2) < 1.5;
        for (int column = 0; column < image.width(); ++column) {
            const int alpha = image.pixelColor(column, row).alpha();
            if (nearWarning)
                warningPixels += alpha > 0 ? 1 : 0;
            else
                ASSERT_EQ(alpha, 0) << column << "," << row;
        }
    }
    EXPECT_GT(warningPixels, 0);

    // Formant has no warning range.
    const QImage formant = paintPanel(FaceP::PA_Formant, FaceP::PA_Air, FaceP::PM_None, dpr);
    QImage empty(formant.size(), formant.format());
    empty.setDevicePixelRatio(dpr);
    empty.fill(Qt::transparent);
    EXPECT_EQ(formant, empty);
}

TEST_P(FacePRenderPaintTest, WatchedAreaOnlyForAnotherCategoryWithFinalValues)
{
    const double dpr = GetParam();
    const struct
    {
        FaceP::FacePEditMode mode;
        FaceP::Category watched;
        // y 55 is inside the watched energy area, whose top is at 50.6, and above the front air
        // area, whose top is at 73.4, so the front paint adds nothing. The front category itself
        // and categories without final values give 0.
        int alpha; // of the watched area at y 55, above the front area
    } cases[] = {
        {FaceP::PM_Envelop, FaceP::PA_Energy, 25},
        {FaceP::PM_Direct, FaceP::PA_Energy, 127},
        {FaceP::PM_Envelop, FaceP::PA_Air, 0},
        {FaceP::PM_Envelop, FaceP::PA_Formant, 0},
        {FaceP::PM_Direct, FaceP::PA_Breath, 0},
        {FaceP::PM_Direct, FaceP::PA_None, 0},
    };
    for (const auto &c : cases) {
        const QImage image = paintPanel(FaceP::PA_Air, c.watched, c.mode, dpr);
        EXPECT_EQ(alphaAt(image, xAt(700), 55), c.alpha) << c.mode << " " << c.watched;
    }
}

TEST_P(FacePRenderPaintTest, ValueLabelBoxes)
{
    const double dpr = GetParam();
    // The label is what a pen adds to an eraser's paint; it must lie in its box.
    const auto labelPixels = [&](FaceP::FacePEditMode mode, FaceP::FacePEditTool tool) {
        const QImage plain = paintPanel(FaceP::PA_Air, FaceP::PA_None, mode, dpr, FaceP::PT_Eraser);
        const QImage labelled = paintPanel(FaceP::PA_Air, FaceP::PA_None, mode, dpr, tool);
        QRect changed;
        for (int row = 0; row < plain.height(); ++row) {
            for (int column = 0; column < plain.width(); ++column) {
                if (plain.pixel(column, row) != labelled.pixel(column, row))
                    changed |= QRect(int(column / dpr), int(row / dpr), 1, 1);
            }
        }
        return changed;
    };
    const int x = xAt(700);
    QFont labelFont;
    labelFont.setPixelSize(11);
    const int labelHeight = QFontMetrics(labelFont).height();
    const struct
    {
        int mouseY;
        // The comparison is inclusive: a mouse at y 36 would still have its label above, while y
        // 35 already puts it below, at 35 + 6 = 41.
        int boxTop; // 35 above the mouse, or 6 below it when the mouse is within 35 of the top
    } cases[] = {{62, 27}, {100, 65}, {35, 41}, {20, 26}};
    for (const auto &c : cases) {
        cursorAt(QPoint(x, c.mouseY));
        const QRect changed = labelPixels(FaceP::PM_Direct, FaceP::PT_Pen);
        ASSERT_FALSE(changed.isEmpty()) << c.mouseY;
        // Glyphs centred in the 26 x 13 box may reach past it by what the font's height adds.
        const QRect box(x, c.boxTop, 26, 13);
        // Starts from the box's centre row and allows half the font height each way plus one pixel
        // for rounding, so the check holds for whichever font the platform supplies.
        const QRect allowed = box | QRect(x, box.center().y() - labelHeight / 2 - 1, 26, labelHeight + 2);
        EXPECT_TRUE(allowed.contains(changed)) << c.mouseY << " " << changed.x() << ","
                                               << changed.y() << " " << changed.width() << "x"
                                               << changed.height();
        EXPECT_TRUE(box.intersects(changed)) << c.mouseY;
    }

    // Outside the panel with no button held: no label.
    cursorAt(QPoint(x, kViewHeight + 30));
    EXPECT_TRUE(labelPixels(FaceP::PM_Direct, FaceP::PT_Pen).isEmpty());
}

TEST_P(FacePRenderPaintTest, BrushLabelShowsTheCurveValueTenfoldAboveItsDot)
{
    const double dpr = GetParam();
    setDirectAir(600, 800, 0.45f); // y 67.7
    const int x = xAt(700);
    // The cursor is far above the curve at 67.7, so a label placed by the mouse height instead of
    // the curve would miss the expected box.
    cursorAt(QPoint(x, 20));
    const QImage plain
        = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Direct, dpr, FaceP::PT_Eraser);
    const QImage brush
        = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Direct, dpr, FaceP::PT_Carbon);
    // The curve's y is truncated to 67 and the box starts 19 above it, at 48.
    const QRect box(x, 67 - 19, 26, 13);
    // Draws the expected text over the eraser's paint, so the background under the glyphs is the
    // same and the box can be compared pixel by pixel.
    const auto withText = [&](const QString &text) {
        QImage expected = plain.copy();
        QPainter painter(&expected);
        QFont font;
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(Qt::gray);
        painter.drawText(box, Qt::AlignCenter, text);
        return expected;
    };
    const auto boxOf = [&](const QImage &image) {
        // QImage::copy takes device pixels, so the logical box is scaled by the ratio first.
        return image.copy(QRect(box.topLeft() * dpr, box.size() * dpr));
    };
    EXPECT_EQ(boxOf(brush), boxOf(withText(QStringLiteral("4.50"))));
    EXPECT_NE(boxOf(brush), boxOf(withText(QStringLiteral("0.45"))));
    // The dot sits on the curve, under the pointer's x.
    EXPECT_EQ(pixelAt(brush, x, 67), QColor(Qt::white));
}

TEST_P(FacePRenderPaintTest, NoteAndDirectLinesFadeWithTheViewsOpacity)
{
    const double dpr = GetParam();
    const auto note = pattern()->getNoteAt(3);
    const float xc = m_state->computeRawX(
        float(Project::instance()->pos2Time(double(pattern()->pos()) + note->cPos())));
    // Looks at three neighbouring columns because the line's position is fractional. y 15 is above
    // the envelope line and the area, so only a note line can be found there.
    const auto lineAlpha = [&](const QImage &image) {
        int best = 0;
        for (int dx = -1; dx <= 1; ++dx)
            best = std::max(best, alphaAt(image, std::floor(xc) + dx, 15));
        return best;
    };
    const int full
        = lineAlpha(paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Envelop, dpr, FaceP::PT_Pen, 1));
    const int half = lineAlpha(
        paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Envelop, dpr, FaceP::PT_Pen, 0.5));
    const int none
        = lineAlpha(paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Envelop, dpr, FaceP::PT_Pen, 0));
    EXPECT_GT(full, 100);
    EXPECT_NEAR(half, full / 2.0, 2);
    EXPECT_EQ(none, 0);

    // Tick 1470 is voiced, where the direct line is solid, so a transparent pixel here comes from
    // the opacity and not from a dash gap.
    setDirectAir(1400, 1500, 0.7f); // y 39.2, above the area's top
    const QImage hidden
        = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Direct, dpr, FaceP::PT_Pen, 0);
    EXPECT_EQ(alphaAt(hidden, xAt(1470), 38.7), 0);
}

TEST_P(FacePRenderPaintTest, NoteLinesFollowTheBreathAndConsonantRules)
{
    const double dpr = GetParam();
    const auto first = pattern()->getNoteAt(0);  // breath longer than its consonant: all three
    const auto second = pattern()->getNoteAt(1); // breath shorter than its consonant
    const auto third = pattern()->getNoteAt(2);  // breath only
    first->setBrLen(120);
    first->setHeadConsonants({60});
    second->setBrLen(30);
    second->setHeadConsonants({60});
    third->setBrLen(120);
    third->setHeadConsonants({});
    const QImage image = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Envelop, dpr);
    const int trackAlpha = track()->getColor().alpha();
    // The expected alphas are truncated shares of the track colour's own alpha: half for breath
    // and consonant lines, a tenth for the note start.
    const int onset = int(trackAlpha * 0.5f);
    const int noteStart = int(trackAlpha * 0.1f);
    const auto lineAlpha = [&](int tick) {
        const float x = m_state->computeRawX(
            float(Project::instance()->pos2Time(double(pattern()->pos()) + tick)));
        int best = 0;
        for (int dx = -1; dx <= 1; ++dx)
            best = std::max(best, alphaAt(image, std::floor(x) + dx, 15));
        return best;
    };
    const struct
    {
        int tick;
        int alpha;
    } cases[] = {
        {first->brPos(), onset},
        {first->cPos(), onset},
        {first->pos(), noteStart},
        {second->pos() - 30, 0}, // no breath line
        {second->cPos(), onset},
        {second->pos(), noteStart},
        {third->brPos(), onset},
        {third->pos(), onset}, // the consonant line; no note-start line without consonants
    };
    for (const auto &c : cases)
        EXPECT_NEAR(lineAlpha(c.tick), c.alpha, 1) << c.tick;
}

TEST_P(FacePRenderPaintTest, HeldButtonShowsAWhiteLabelAlsoOutsideThePanel)
{
    const double dpr = GetParam();
    FacePBaseRender *r = render(FaceP::PA_Air);
    const int x = xAt(700);
    // A press without a mode starts no stroke, so only the held state changes.
    use(FaceP::PA_Air, FaceP::PM_None, FaceP::PT_Pen);
    // The event goes straight to the render and leaves the real cursor alone; the label's position
    // still comes from cursorAt.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 62), QPointF(panel()->mapToGlobal(QPoint(x, 62))),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    r->mousePressEvent(&press);
    ASSERT_TRUE(r->isPressed());

    const struct
    {
        int mouseY;
        int boxTop;
        QString text;
    } cases[] = {{62, 27, QStringLiteral("5.00")}, {kViewHeight + 10, kViewHeight + 10 - 35, {}}};
    // The second mouse position is 10 below the panel, but its label starts 35 higher and so is
    // still inside the image. Its text comes from currentValue, which goes below 0 there because
    // heights are not clamped.
    for (const auto &c : cases) {
        cursorAt(QPoint(x, c.mouseY));
        const QString text = c.text.isEmpty()
            ? QString::number(r->currentValue(QPoint(x, c.mouseY), true), 'f', 2)
            : c.text;
        const QImage plain
            = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Direct, dpr, FaceP::PT_Eraser);
        const QImage labelled
            = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Direct, dpr, FaceP::PT_Pen);
        const QRect box(x, c.boxTop, 26, 13);
        const auto withText = [&](const QColor &pen) {
            QImage expected = plain.copy();
            QPainter painter(&expected);
            QFont font;
            font.setPixelSize(11);
            painter.setFont(font);
            painter.setPen(pen);
            painter.drawText(box, Qt::AlignCenter, text);
            painter.end();
            return expected.copy(QRect(box.topLeft() * dpr, box.size() * dpr));
        };
        const QImage shown = labelled.copy(QRect(box.topLeft() * dpr, box.size() * dpr));
        EXPECT_EQ(shown, withText(Qt::white)) << c.mouseY << " " << text.toStdString();
        EXPECT_NE(shown, withText(Qt::gray)) << c.mouseY;
    }

    // The mode is switched off again before the release, so no direct edit is finished and the
    // undo stack stays empty.
    use(FaceP::PA_Air, FaceP::PM_None, FaceP::PT_Pen);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, 62),
        QPointF(panel()->mapToGlobal(QPoint(x, 62))), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    r->mouseReleaseEvent(&release);
    EXPECT_FALSE(r->isPressed());
    EXPECT_EQ(undo()->count(), 0);
}

TEST_P(FacePRenderPaintTest, BrushLabelNearTheTopGoesBelowTheCurvePoint)
{
    const double dpr = GetParam();
    // 119 - 0.95 * 114 = 10.7, truncated to 10. Nineteen pixels above that would be outside the
    // panel, so the box starts 6 below, at 16.
    setDirectAir(600, 800, 0.95f); // y 10.7: not below the 19 px gap
    const int x = xAt(700);
    cursorAt(QPoint(x, 60));
    const QImage plain
        = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Direct, dpr, FaceP::PT_Eraser);
    const QImage brush
        = paintPanel(FaceP::PA_Air, FaceP::PA_None, FaceP::PM_Direct, dpr, FaceP::PT_Carbon);
    const QRect box(x, 10 + 6, 26, 13);
    QImage expected = plain.copy();
    {
        QPainter painter(&expected);
        QFont font;
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(Qt::gray);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("9.50"));
    }
    const QRect device(box.topLeft() * dpr, box.size() * dpr);
    EXPECT_EQ(brush.copy(device), expected.copy(device));
    EXPECT_EQ(pixelAt(brush, x, 10), QColor(Qt::white));
}

// Painting the grids equals painting their lines one by one with the expected labels.
TEST_P(FacePRenderPaintTest, GridLabels)
{
    const double dpr = GetParam();
    FacePBaseRender *r = render(FaceP::PA_Air);
    ASSERT_TRUE(pattern());
    r->correctColor();
    const QRect rect = panel()->rect();
    const auto blank = [&] {
        QImage image(QSize(kViewWidth, kViewHeight) * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        return image;
    };
    // The multiplication sign is built from its code point, so the labels do not depend on the
    // source file's encoding.
    const QString x = QString(QChar(0x00D7));
    const struct
    {
        FaceP::Category category;
        // The lowest, neutral and highest value of each envelope, which the scale puts at the
        // bottom margin, the centre and the top margin.
        QList<float> values;
        QStringList labels;
    } cases[] = {
        {FaceP::PA_Air, {0.2f, 1, 2.5f}, {"0.2" + x, "1" + x, "2.5" + x}},
        {FaceP::PA_Falsetto, {0.3f, 1, 3}, {"0.3" + x, "1" + x, "3" + x}},
        {FaceP::PA_Tension, {0.3f, 1, 2.5f}, {"0.3" + x, "1" + x, "2.5" + x}},
        {FaceP::PA_Energy, {0, 1, 2}, {"0" + x, "1" + x, "2" + x}},
        {FaceP::PA_Formant, {-1, 0, 1}, {"-1" + x, "0" + x, "1" + x}},
    };
    for (const auto &c : cases) {
        QImage grid = blank();
        QImage expected = blank();
        {
            QPainter painter(&grid);
            r->drawEnvelopeGrid(&painter, rect, c.category);
        }
        {
            QPainter painter(&expected);
            const auto toY = r->getEnvelop2Y(c.category, rect);
            for (int i = 0; i < 3; ++i)
                r->drawGridLine(&painter, rect, toY(c.values.at(i)), c.labels.at(i));
        }
        EXPECT_EQ(grid, expected) << c.category;
    }

    QImage real = blank();
    QImage expected = blank();
    {
        QPainter painter(&real);
        r->drawRealGrid(&painter, rect);
    }
    {
        QPainter painter(&expected);
        const auto toY = r->getDirect2Y(rect);
        // Six lines at steps of 0.2, labelled tenfold like the value label: 0, 2, 4, 6, 8 and 10.
        for (int i = 0; i <= 5; ++i)
            r->drawGridLine(&painter, rect, toY(0.2f * i), QString::number(2 * i));
    }
    EXPECT_EQ(real, expected);
}

TEST_F(FacePRenderTest, WithoutAPatternNothingIsPainted)
{
    // Holds the pattern while the state has none, so that it can be put back at the end. The
    // checks in between are EXPECTs, so a failed one still lets the last line restore it.
    const std::shared_ptr<SingPattern> held = pattern();
    m_state->setCurrPattern(track(), nullptr);
    parkCursor();
    cursorAt(QPoint(100, 62)); // a pen over the panel would show its label
    const QImage image = paintPanel(FaceP::PA_Air, FaceP::PA_Energy, FaceP::PM_Direct);
    QImage empty(image.size(), image.format());
    empty.fill(Qt::transparent);
    EXPECT_EQ(image, empty);
    EXPECT_TRUE(std::isnan(render(FaceP::PA_Air)->currentValue(QPoint(100, 62), false)));
    m_state->setCurrPattern(track(), held);
}
