/*
 * Checks an overlay that paints a fading strip along chosen sides of its rectangle. Directions,
 * distance, opacity and a style preset are stored by setters and take effect at the next paint,
 * which grab() forces in the picture tests. Those tests raise the opacity to 1 where they compare
 * alpha values along a strip, because at the default of 0.2 the steps would be small. The strips
 * are 12 logical pixels deep by default.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "Base/UIKit/Shadow/CommonShadowWidget.h"
#include "support/QtWaiters.h"

namespace {

const QColor kLightEdge = QColor::fromRgbF(0.102f, 0.118f, 0.090f, 1.0f);

// The colour at the centre of the logical pixel (x, y) of a grabbed picture.
QColor colorAt(const QImage &image, int x, int y)
{
    // Aiming at the middle of the logical pixel keeps the sample off its border: at ratio 2, x = 0
    // reads device column 1 and x = 11 column 23.
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
}

// Looks at device pixels directly, so no ratio is needed.
bool allTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

TEST(CommonShadowWidgetTest, Defaults)
{
    CommonShadowWidget shadow;
    EXPECT_EQ(shadow.directions(), CommonShadowWidget::Directions(CommonShadowWidget::None));
    EXPECT_DOUBLE_EQ(shadow.distance(), 12.0);
    EXPECT_FLOAT_EQ(shadow.opacity(), 0.2f);
    EXPECT_EQ(shadow.shadowStyle(), CommonShadowWidget::Light);
    EXPECT_EQ(shadow.edgeColor(), kLightEdge);
    EXPECT_EQ(shadow.innerColor(), QColor(Qt::transparent));
    EXPECT_TRUE(shadow.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(shadow.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(CommonShadowWidgetTest, StylePresetsRoundTrip)
{
    CommonShadowWidget shadow;
    // A preset replaces both colours. The inner one has alpha 0 in either style, so both fade to
    // nothing and differ only in the colour they fade from and towards.
    shadow.setShadowStyle(CommonShadowWidget::Dark);
    EXPECT_EQ(shadow.shadowStyle(), CommonShadowWidget::Dark);
    EXPECT_EQ(shadow.edgeColor(), QColor(Qt::black));
    EXPECT_EQ(shadow.innerColor(), QColor::fromRgbF(0.125f, 0.133f, 0.149f, 0.0f));
    shadow.setShadowStyle(CommonShadowWidget::Light);
    EXPECT_EQ(shadow.edgeColor(), kLightEdge);
    EXPECT_EQ(shadow.innerColor(), QColor(Qt::transparent));
}

TEST(CommonShadowWidgetDeathTest, UnknownStyleStopsTheProgram)
{
    // In this style the child process starts the test program anew instead of going on from a
    // fork, which matters as Qt may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CommonShadowWidget shadow;
            shadow.setShadowStyle(static_cast<CommonShadowWidget::ShadowStyle>(7));
        },
        "A_UNREACHABLE was reached on file .*CommonShadowWidget.cpp");
}

// The overlay lies on top of a button yet the button is what the pointer finds.
TEST(CommonShadowWidgetTest, MouseGoesThroughToTheWidgetsBelow)
{
    QWidget parent;
    parent.resize(100, 60);
    auto *button = new QPushButton(&parent);
    button->setGeometry(0, 0, 100, 60);
    auto *shadow = new CommonShadowWidget(&parent);
    shadow->setGeometry(0, 0, 100, 60);
    // Puts (5, 5) inside the painted strips, while (50, 30) lies in the clear middle; neither may
    // catch the pointer.
    shadow->setDirections(CommonShadowWidget::Left | CommonShadowWidget::Top);
    shadow->raise();
    EXPECT_EQ(parent.childAt(5, 5), button);
    EXPECT_EQ(parent.childAt(50, 30), button);
}

TEST(CommonShadowWidgetDprTest, NoDirectionsPaintNothing)
{
    CommonShadowWidget shadow;
    shadow.resize(40, 30);
    // Full opacity, so an empty picture can only come from the missing directions.
    shadow.setOpacity(1);
    EXPECT_TRUE(allTransparent(shadow.grab().toImage()));
}

// Left: 12 columns from the edge colour at x = 0 to nothing at x = 12. Bottom: 13 rows from
// h - 12 whose last row lies outside the widget, the edge colour at the bottom.
TEST(CommonShadowWidgetDprTest, LeftAndBottomStrips)
{
    CommonShadowWidget shadow;
    shadow.setDirections(CommonShadowWidget::Left | CommonShadowWidget::Bottom);
    shadow.setOpacity(1);
    shadow.resize(100, 60);
    const QImage shot = shadow.grab().toImage();
    const int h = 60;

    const QColor edge = colorAt(shot, 0, 20);
    EXPECT_GE(edge.alpha(), 230);
    EXPECT_NEAR(edge.redF() / edge.alphaF() * 255, kLightEdge.red(), 3);
    EXPECT_NEAR(edge.greenF() / edge.alphaF() * 255, kLightEdge.green(), 3);
    EXPECT_LE(colorAt(shot, 11, 20).alpha(), 30);
    EXPECT_EQ(colorAt(shot, 12, 20).alpha(), 0);
    EXPECT_EQ(colorAt(shot, 50, 20).alpha(), 0);
    // Each column must be fainter than the one before, which a flat or stepped strip would fail
    // even with the right ends.
    for (int x = 1; x < 12; ++x)
        EXPECT_LT(colorAt(shot, x, 20).alpha(), colorAt(shot, x - 1, 20).alpha()) << x;

    EXPECT_GE(colorAt(shot, 50, h - 1).alpha(), 215);
    EXPECT_LE(colorAt(shot, 50, h - 12).alpha(), 30);
    // The strip starts at row 60 - 12 = 48, so row 47 is still clear.
    EXPECT_EQ(colorAt(shot, 50, h - 13).alpha(), 0);
    for (int y = h - 11; y < h; ++y)
        EXPECT_GT(colorAt(shot, 50, y).alpha(), colorAt(shot, 50, y - 1).alpha()) << y;
    // The bottom strip is one row deeper, so its last row inside falls short of the edge.
    EXPECT_LT(colorAt(shot, 50, h - 1).alpha(), edge.alpha());

    // Where the strips meet the corner is painted twice.
    EXPECT_GT(colorAt(shot, 2, h - 2).alpha(), colorAt(shot, 50, h - 2).alpha());
    EXPECT_EQ(colorAt(shot, 99, 20).alpha(), 0);
}

TEST(CommonShadowWidgetDprTest, RightAndTopStripsMirrorTheOthers)
{
    CommonShadowWidget shadow;
    shadow.setShadowStyle(CommonShadowWidget::Dark);
    shadow.setDirections(CommonShadowWidget::Right | CommonShadowWidget::Top);
    shadow.setOpacity(1);
    shadow.resize(100, 60);
    const QImage shot = shadow.grab().toImage();
    // Right behaves like Bottom: it starts at column 100 - 12 = 88, so 87 is clear, and its last
    // column falls short of the full edge colour, hence 215. Top behaves like Left: full at row 0,
    // hence 230, and clear from row 12.
    EXPECT_GE(colorAt(shot, 99, 30).alpha(), 215);
    EXPECT_EQ(colorAt(shot, 87, 30).alpha(), 0);
    EXPECT_GE(colorAt(shot, 50, 0).alpha(), 230);
    EXPECT_EQ(colorAt(shot, 50, 12).alpha(), 0);
    EXPECT_EQ(colorAt(shot, 50, 30).alpha(), 0);
    EXPECT_EQ(colorAt(shot, 0, 30).alpha(), 0);
}

TEST(CommonShadowWidgetDprTest, OpacityScalesEveryStrip)
{
    CommonShadowWidget shadow;
    shadow.setDirections(CommonShadowWidget::Left);
    shadow.resize(40, 30);
    // The default 0.2 gives 51 of 255; the tolerance leaves room for the fade that already begins
    // within the first column.
    EXPECT_NEAR(colorAt(shadow.grab().toImage(), 0, 10).alpha(), 0.2 * 255, 6);
}

// Setters store only; a visible shadow shows the change at its next paint.
TEST(CommonShadowWidgetTest, SettersDoNotRepaint)
{
    QWidget parent;
    parent.resize(60, 40);
    auto *shadow = new CommonShadowWidget(&parent);
    shadow->setGeometry(0, 0, 60, 40);
    shadow->setDirections(CommonShadowWidget::Left);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // Lets the paints caused by showing the window finish before the counter is installed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // False lets the event go on to the widget, so counting does not stop the painting.
            return false;
        }
    } counter;
    shadow->installEventFilter(&counter);
    shadow->setDistance(20);
    shadow->setOpacity(0.5f);
    shadow->setShadowStyle(CommonShadowWidget::Dark);
    shadow->setDirections(CommonShadowWidget::Top);
    // A repaint requested by a setter would only be queued, so the queue is emptied before the
    // count is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    // Shows that the counter does see paints, so the 0 above is not just a filter that never
    // fires.
    shadow->update();
    EXPECT_TRUE(qovtest::waitUntil([&] { return counter.paints >= 1; }));
}

} // namespace
