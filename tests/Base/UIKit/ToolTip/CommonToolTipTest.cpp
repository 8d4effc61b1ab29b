/*
 * Drives a tip window directly, without the tipper that normally reacts to the pointer, and checks
 * its labels, opacity, placement, fade, timeout and painting. The fade animation and the hide
 * timer are reached as child objects, so the tests can set their time or interval instead of
 * waiting in real time. doShow() and doHide() start and end each showing, while changePos() only
 * places the tip and works on a hidden one too.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "Base/UIKit/ToolTip/CommonToolTip.h"
#include "support/QtWaiters.h"

namespace {

QList<QLabel *> labelsOf(CommonToolTip &tip)
{
    // The tests rely on the order of this list: the main text comes first, the sub text second.
    return tip.findChildren<QLabel *>();
}

} // namespace

TEST(CommonToolTipTest, IsAHiddenFramelessTipWindow)
{
    CommonToolTip tip(CommonToolTip::Instant, QStringLiteral("Mute"), QString());
    EXPECT_TRUE(tip.isHidden());
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_EQ(tip.windowType(), Qt::ToolTip);
    EXPECT_TRUE(tip.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(tip.type(), CommonToolTip::Instant);
    EXPECT_DOUBLE_EQ(tip.opacity(), 1.0);
}

TEST(CommonToolTipTest, SubTextShowsOnlyWhenThereIsOne)
{
    CommonToolTip tip(CommonToolTip::Instant, QStringLiteral("Split"), QString());
    // A child widget reports isVisible() only while its window is shown, so the tip must be up
    // before the labels are checked.
    tip.doShow();
    const auto labels = labelsOf(tip);
    // Both labels exist even when the sub text is empty; the second is hidden, not left out.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels[0]->isVisible());
    EXPECT_FALSE(labels[1]->isVisible());
    const int narrow = tip.width();

    // Set while the tip is showing: the label must appear and the tip must grow at once, without
    // another doShow().
    tip.setSubText(QStringLiteral("Ctrl+B"));
    EXPECT_EQ(tip.subText(), QStringLiteral("Ctrl+B"));
    EXPECT_TRUE(labels[1]->isVisible());
    EXPECT_GT(tip.width(), narrow);
    EXPECT_EQ(
        labels[1]->styleSheet(), QStringLiteral("QLabel { color: #808080; font-weight: 700; }"));
    EXPECT_EQ(
        labels[0]->styleSheet(), QStringLiteral("QLabel { color: white; font-weight: 700; }"));

    tip.setSubText(QString());
    EXPECT_FALSE(labels[1]->isVisible());
    tip.setMainText(QStringLiteral("Unmute"));
    EXPECT_EQ(tip.mainText(), QStringLiteral("Unmute"));
}

TEST(CommonToolTipTest, OpacitySignalsOnlyRealChanges)
{
    CommonToolTip tip(CommonToolTip::Instant, QStringLiteral("Mute"), QString());
    QSignalSpy spy(&tip, &CommonToolTip::opacityChanged);
    tip.setOpacity(1.0);
    // This differs from 1.0 as a double, so an exact comparison would signal a change; the setter
    // has to compare with a tolerance.
    tip.setOpacity(1.0 + 1e-14);
    EXPECT_EQ(spy.count(), 0);
    tip.setOpacity(0.5);
    tip.setOpacity(0.5);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 0.5);
}

TEST(CommonToolTipTest, PlacementAgainstTheAnchorStaysOnScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect g = screen->availableGeometry();
    CommonToolTip tip(CommonToolTip::Instant, QStringLiteral("Pattern tools"), QString());
    // The size is read once, as the text stays the same for all cases. The expected points use w -
    // 1 and h - 1 because a QRect's right and bottom are its last pixels: left + width - 1 and top
    // + height - 1.
    const int w = tip.width();
    const int h = tip.height();
    const int cx = g.center().x();

    // The 41 wide anchor runs from cx - 20 to cx + 20, so its centre is cx, and a tip 101 wide
    // starts at cx - 50. The 30 high anchor at top + 200 ends at top + 229, so a tip below it
    // starts 4 further, at top + 233. A tip 21 high above it starts at top + 200 - 20 - 4 = top +
    // 176. At the side edges the tip is kept 4 pixels inside the screen.
    const struct
    {
        const char *name;
        CommonToolTip::PosMode mode;
        QRect anchor;
        bool withScreen;
        QPoint expected;
    } cases[] = {
        {"above", CommonToolTip::Above, QRect(cx - 20, g.top() + 200, 41, 30), true,
            QPoint(cx - (w - 1) / 2, g.top() + 200 - (h - 1) - 4)},
        {"above at the top falls below", CommonToolTip::Above, QRect(cx - 20, g.top(), 41, 30),
            true, QPoint(cx - (w - 1) / 2, g.top() + 29 + 4)},
        {"below", CommonToolTip::Below, QRect(cx - 20, g.top() + 200, 41, 30), true,
            QPoint(cx - (w - 1) / 2, g.top() + 229 + 4)},
        {"below at the bottom goes above", CommonToolTip::Below,
            QRect(cx - 20, g.bottom() - 29, 41, 30), true,
            QPoint(cx - (w - 1) / 2, g.bottom() - 29 - (h - 1) - 4)},
        {"centre", CommonToolTip::Center, QRect(cx - 20, g.top() + 200, 41, 30), true,
            QPoint(cx - (w - 1) / 2, (g.top() + 200 + g.top() + 229) / 2 - (h - 1) / 2)},
        {"left edge", CommonToolTip::Below, QRect(g.left(), g.top() + 200, 10, 30), true,
            QPoint(g.left() + 4, g.top() + 229 + 4)},
        {"right edge", CommonToolTip::Below, QRect(g.right() - 9, g.top() + 200, 10, 30), true,
            QPoint(g.right() - 4 - (w - 1), g.top() + 229 + 4)},
        {"no screen: above the origin falls below", CommonToolTip::Above, QRect(-5, 0, 10, 10),
            false, QPoint(0 - (w - 1) / 2, 9 + 4)},
        {"no screen: no clamping", CommonToolTip::Below, QRect(-5, 5000, 10, 10), false,
            QPoint(0 - (w - 1) / 2, 5009 + 4)},
    };
    for (const auto &c : cases) {
        // Without a screen the position is not clamped, so x may be negative and y may lie far
        // down. A tip that would start above y = 0 still goes below its anchor: the anchor ending
        // at 9 gives y = 13.
        tip.changePos(c.mode, c.anchor, c.withScreen ? screen : nullptr);
        EXPECT_EQ(tip.pos(), c.expected) << c.name;
    }
}

TEST(CommonToolTipTest, DelayedTipFadesInAfterAPauseEachTimeItShows)
{
    CommonToolTip tip(CommonToolTip::Delayed, QStringLiteral("Vibrato"), QStringLiteral("V"));
    auto *fade = tip.findChild<QPropertyAnimation *>();
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->duration(), 1800);

    // The second round shows that hiding resets the fade, so that it can run again from the start.
    for (int round = 0; round < 2; ++round) {
        tip.doShow();
        EXPECT_TRUE(tip.isVisible());
        EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
        EXPECT_DOUBLE_EQ(tip.opacity(), 0.0);
        // Pausing stops real time from advancing the fade, so that setCurrentTime() alone decides
        // the moment that is checked.
        fade->pause();
        const struct
        {
            int ms;
            double low;
            // The tip stays fully transparent up to at least 1060 ms, has just begun to appear at
            // 1100 ms and is opaque at 1800 ms. The middle samples are ranges, so the exact easing
            // curve is not fixed here.
            double high;
        } samples[]
            = {{500, 0, 0}, {1060, 0, 0}, {1100, 0.01, 0.2}, {1500, 0.3, 0.9}, {1800, 1, 1}};
        for (const auto &s : samples) {
            fade->setCurrentTime(s.ms);
            EXPECT_GE(tip.opacity(), s.low) << s.ms;
            EXPECT_LE(tip.opacity(), s.high) << s.ms;
        }
        // Hidden midway or not, the next show starts again from transparent.
        tip.doHide();
        EXPECT_FALSE(tip.isVisible());
        // Hiding puts the opacity back to 1.0; it is the next doShow() of a delayed tip that sets
        // it to 0.
        EXPECT_DOUBLE_EQ(tip.opacity(), 1.0);
        EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
    }
}

TEST(CommonToolTipTest, InstantTipShowsOpaqueAtOnce)
{
    CommonToolTip tip(CommonToolTip::Instant, QStringLiteral("Mute"), QString());
    tip.doShow();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_DOUBLE_EQ(tip.opacity(), 1.0);
    // An instant tip has the animation object too, but never starts it on showing.
    EXPECT_EQ(tip.findChild<QPropertyAnimation *>()->state(), QAbstractAnimation::Stopped);
}

TEST(CommonToolTipTest, HidesByItselfAfterTenSecondsAndOnAClick)
{
    CommonToolTip tip(CommonToolTip::Instant, QStringLiteral("Mute"), QString());
    auto *timer = tip.findChild<QTimer *>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_TRUE(timer->isSingleShot());

    tip.doShow();
    EXPECT_TRUE(timer->isActive());
    // The short interval stays in force only because doShow() starts the timer with the interval
    // it holds; with a fixed ten seconds the wait below would time out.
    timer->setInterval(30); // not ten real seconds in a test
    tip.doShow(); // restarts the timer of a visible tip
    EXPECT_TRUE(qovtest::waitUntil([&] { return !tip.isVisible(); }, 2000));

    tip.doShow();
    QTest::mouseClick(&tip, Qt::LeftButton);
    EXPECT_FALSE(tip.isVisible());
}

TEST(CommonToolTipTest, PaintsADarkRoundedBoxWithAGreyBorder)
{
    CommonToolTip tip(CommonToolTip::Instant, QStringLiteral(" "), QString());
    tip.resize(60, 30);
    QImage image(tip.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without the DrawChildren flag the labels are not rendered, so the pixels show the box alone.
    tip.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // In the 60 by 30 image, (30, 15) is the middle of the box and (30, 0) lies on the top border,
    // well away from the rounded corners.
    EXPECT_EQ(image.pixelColor(30, 15), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(30, 0), QColor(0x34, 0x37, 0x40));
}
