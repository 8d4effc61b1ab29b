/*
 * Runs a scrolling label on a fake clock and checks its position, its geometry and its rendered
 * pictures. The position is the velocity times the seconds spent scrolling; stopScroll() freezes
 * it, reset() returns it to 0, and a later startScroll() goes on from what is left. setTime() sets
 * the clock before a start and tickAt() moves it on and updates the label, so the results do not
 * depend on real time. Pictures are searched for red pixels, which is why the fixture paints its
 * text red.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>

#include <climits>

#include "Base/Core/Animation/FakeAnimationClock.h"
#include "Base/Core/Animation/PermanentAnimationValue.h"
#include "Base/UIKit/ScrollingLabel/HoverScrollLabel.h"
#include "Base/UIKit/ScrollingLabel/MarqueeLabel.h"

namespace {

// Must stay wider than both the 100-pixel label of the fixture and the 200-pixel hover label in
// the 14-pixel font.
const QString kLongText = QStringLiteral("A singer name far too long for its card");

// A size in pixels, not points, keeps the text measures independent of the screen's resolution
// setting.
QFont testFont(int pixelSize = 14)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// Logical columns and rows that hold red text pixels, as [first, last]; empty when none.
struct Extent
{
    // The bounds start crossed over, so the first red pixel sets all four and an untouched extent
    // counts as empty.
    int left = INT_MAX;
    int right = INT_MIN;
    int top = INT_MAX;
    int bottom = INT_MIN;
    bool empty() const { return left > right; }
};

Extent redExtent(const QImage &shot)
{
    const double ratio = shot.devicePixelRatio();
    Extent extent;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Red minus green is 0 for white, grey, black and blue, so only the text counts. The
            // margin of 60 still lets in its paler, smoothed edges.
            if (c.alpha() > 0 && c.red() - c.green() > 60) {
                // Device pixels are brought back to logical ones: column 41 at ratio 2 is logical
                // column 20.
                extent.left = std::min(extent.left, int(x / ratio));
                extent.right = std::max(extent.right, int(x / ratio));
                extent.top = std::min(extent.top, int(y / ratio));
                extent.bottom = std::max(extent.bottom, int(y / ratio));
            }
        }
    }
    return extent;
}

class MarqueeLabelTest : public FakeAnimationClockTest
{
protected:
    void SetUp() override
    {
        FakeAnimationClockTest::SetUp();
        m_label.setFont(testFont());
        m_label.setColor(Qt::red);
        m_label.resize(100, 30);
    }

    PermanentAnimationValue *position() const
    {
        // Finds the animation by type among the label's child objects, since its own signal is
        // watched in a test; null if there is none.
        return m_label.findChild<PermanentAnimationValue *>();
    }
    QImage shot() { return m_label.grab().toImage(); }
    int textWidth() const
    {
        return QFontMetrics(testFont()).size(Qt::TextSingleLine, m_label.text()).width();
    }

    MarqueeLabel m_label;
};

TEST_F(MarqueeLabelTest, Defaults)
{
    // A fresh label, as SetUp() has already changed the font, colour and size of m_label.
    MarqueeLabel label;
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_EQ(label.margin(), QMargins());
    EXPECT_EQ(label.color(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(label.velocity(), 30);
    EXPECT_DOUBLE_EQ(label.gap(), 30);
    EXPECT_FALSE(label.isScrolling());
    EXPECT_DOUBLE_EQ(label.scrollPosition(), 0);
}

TEST_F(MarqueeLabelTest, GeometryHelpers)
{
    m_label.setText(kLongText);
    m_label.setMargin(QMargins(10, 2, 6, 4));
    EXPECT_EQ(m_label.getTextSize(), QFontMetrics(testFont()).size(Qt::TextSingleLine, kLongText));
    // The two points are inclusive corners: (10, 2) to (93, 25) is 84 x 24, which is the 100 x 30
    // label less its margins.
    EXPECT_EQ(m_label.viewRect(), QRect(QPoint(10, 2), QPoint(100 - 1 - 6, 30 - 1 - 4)));

    struct Case
    {
        int labelWidth;
        bool need;
    };
    const int w = textWidth();
    // Scrolling is needed only when the text is wider than the space between the margins.
    for (const Case c : {Case {w + 16, false}, Case {w + 15, true}, Case {w + 100, false}}) {
        m_label.resize(c.labelWidth, 30);
        EXPECT_EQ(m_label.needScroll(), c.need) << c.labelWidth;
    }
}

TEST_F(MarqueeLabelTest, PositionFollowsTheClockWhileScrolling)
{
    m_label.setText(kLongText);
    setTime(100.0);
    m_label.startScroll();
    EXPECT_TRUE(m_label.isScrolling());
    tickAt(102.0);
    // 2 seconds at 30 pixels a second. The 8 seconds spent stopped afterwards add nothing, and one
    // more second of scrolling makes 90.
    EXPECT_DOUBLE_EQ(m_label.scrollPosition(), 60);

    // Stopping keeps the distance; starting again goes on from it.
    m_label.stopScroll();
    tickAt(110.0);
    EXPECT_DOUBLE_EQ(m_label.scrollPosition(), 60);
    m_label.startScroll();
    tickAt(111.0);
    EXPECT_DOUBLE_EQ(m_label.scrollPosition(), 90);
}

TEST_F(MarqueeLabelTest, RaisingTheVelocityKeepsThePlace)
{
    m_label.setText(kLongText);
    setTime(200.0);
    m_label.startScroll();
    tickAt(201.0);
    EXPECT_DOUBLE_EQ(m_label.scrollPosition(), 30);
    m_label.setVelocity(90);
    EXPECT_TRUE(m_label.isScrolling());
    // The clock has not moved, so a jump would come from the new speed alone: one second read at
    // 90 would give 90 instead of 30.
    tickAt(201.0);
    EXPECT_DOUBLE_EQ(m_label.scrollPosition(), 30);
    tickAt(202.0);
    EXPECT_DOUBLE_EQ(m_label.scrollPosition(), 120);

    // Changing the speed of a still label only replaces the mapping.
    m_label.stopScroll();
    m_label.setVelocity(10);
    EXPECT_FALSE(m_label.isScrolling());
    m_label.startScroll();
    tickAt(203.0);
    // 120 kept from before plus one second at 10.
    EXPECT_DOUBLE_EQ(m_label.scrollPosition(), 130);
}

TEST_F(MarqueeLabelTest, ResetEmitsOnlyWhenItMoves)
{
    QSignalSpy changed(position(), &PermanentAnimationValue::valueChanged);
    m_label.reset();
    EXPECT_EQ(changed.count(), 0);

    setTime(300.0);
    // The label has no text here and moves all the same: startScroll() does not ask whether
    // scrolling is needed.
    m_label.startScroll();
    tickAt(300.5);
    m_label.stopScroll();
    // Drops the signals of the ticks, so that the one counted next belongs to reset().
    changed.clear();
    m_label.reset();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 0);
    EXPECT_DOUBLE_EQ(m_label.scrollPosition(), 0);
}

TEST(HoverScrollLabelTest, ScrollsOnHoverOnlyWhenTheTextDoesNotFit)
{
    // This test does not use the fixture, so it sets the time source itself.
    AnimationManager::setTimeSource([] { return 50.0; });
    HoverScrollLabel label;
    label.setFont(testFont());
    label.setText("Ann");
    label.resize(200, 30);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);

    QApplication::sendEvent(&label, &enter);
    EXPECT_FALSE(label.isScrolling());
    QApplication::sendEvent(&label, &leave);

    label.setText(kLongText);
    double now = 50.0;
    AnimationManager::setTimeSource([&now] { return now; });
    QApplication::sendEvent(&label, &enter);
    EXPECT_TRUE(label.isScrolling());
    now = 52.0;
    AnimationManager::Tick();
    EXPECT_DOUBLE_EQ(label.scrollPosition(), 60);

    QApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.isScrolling());
    // Leaving also returns the text to its start, where stopScroll() alone would keep the 60.
    EXPECT_DOUBLE_EQ(label.scrollPosition(), 0);
    // The source refers to the local now, so it must be replaced before the test returns.
    AnimationManager::setTimeSource({});
}

// Adds nothing to the fixture; it gives the picture tests a suite name of their own.
class MarqueeLabelDprTest : public MarqueeLabelTest
{
};

// After (text width + gap) / velocity seconds the picture is the one at the start.
TEST_F(MarqueeLabelDprTest, LoopIsSeamless)
{
    m_label.setText(kLongText);
    const int w = textWidth();
    // A period that is a whole number of seconds at 30 px/s, so the clock hits it exactly.
    const int period = 30 * (w / 30 + 2);
    // With w = 250 the period is 30 * (8 + 2) = 300, a gap of 50 and a loop of 10 seconds. The gap
    // always comes out between 31 and 60.
    m_label.setGap(period - w);
    setTime(400.0);
    m_label.startScroll();
    tickAt(400.0);
    const QImage start = shot();
    tickAt(400.0 + period / 60.0);
    // Half a loop in, the picture must differ, or a label that never moved would pass. The
    // position itself does not wrap: after the loop it is the period, not 0.
    EXPECT_NE(shot(), start);
    tickAt(400.0 + period / 30.0);
    EXPECT_DOUBLE_EQ(m_label.scrollPosition(), period);
    EXPECT_EQ(shot(), start);
}

TEST_F(MarqueeLabelDprTest, StoppedLabelShowsTheTextAtItsStart)
{
    m_label.setText(kLongText);
    const QImage still = shot();
    EXPECT_FALSE(redExtent(still).empty());
    EXPECT_LE(redExtent(still).left, 2);

    setTime(500.0);
    m_label.startScroll();
    tickAt(501.0);
    const QImage moved = shot();
    EXPECT_NE(moved, still);
    m_label.stopScroll();
    // The distance of 30 is kept but not painted while the label is stopped.
    EXPECT_EQ(shot(), still);
}

// With margins (10, 0, 10, 0) on a 100-pixel label the text shows only from x = 10 to 90.
TEST_F(MarqueeLabelDprTest, MarginsClipTheScrollingText)
{
    m_label.setText(kLongText);
    m_label.setMargin(QMargins(10, 0, 10, 0));
    for (const double t : {0.0, 0.4, 1.3, 2.7}) {
        setTime(600.0);
        // stopScroll() keeps the distance, so without this reset each round would start where the
        // last one ended.
        m_label.reset();
        m_label.startScroll();
        tickAt(600.0 + t);
        const Extent extent = redExtent(shot());
        ASSERT_FALSE(extent.empty()) << t;
        EXPECT_GE(extent.left, 10) << t;
        EXPECT_LE(extent.right, 89) << t;
        m_label.stopScroll();
    }
}

TEST_F(MarqueeLabelDprTest, TallTextIsCutToTheViewAndCentred)
{
    m_label.setText("Hg");
    const int textHeight = QFontMetrics(testFont()).size(Qt::TextSingleLine, "Hg").height();
    // Leaves 20 spare rows, 10 above the text and 10 below when it is centred.
    m_label.resize(100, textHeight + 20);
    Extent extent = redExtent(shot());
    ASSERT_FALSE(extent.empty());
    EXPECT_GE(extent.top, 10);
    EXPECT_LE(extent.bottom, 10 + textHeight - 1);

    // Taller than the space between the margins: cut to it.
    m_label.setMargin(QMargins(0, 8, 0, 8));
    m_label.resize(100, 8 + textHeight / 2 + 8);
    extent = redExtent(shot());
    ASSERT_FALSE(extent.empty());
    EXPECT_GE(extent.top, 8);
    EXPECT_LE(extent.bottom, 8 + textHeight / 2 - 1);
}

TEST_F(MarqueeLabelDprTest, ChangesRepaintWithTheNewLook)
{
    m_label.setText("Ann");
    const QImage before = shot();
    m_label.setText("Bob");
    const QImage renamed = shot();
    EXPECT_NE(renamed, before);
    m_label.setColor(Qt::blue);
    // Blue has no more red than green, so the search finds nothing once the new colour is used.
    EXPECT_TRUE(redExtent(shot()).empty());
    m_label.setColor(Qt::red);
    EXPECT_EQ(shot(), renamed);
    m_label.setFont(testFont(20));
    EXPECT_NE(shot(), renamed);
}

} // namespace
