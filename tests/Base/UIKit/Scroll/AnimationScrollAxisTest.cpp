#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

#include "Base/Core/Animation/FakeAnimationClock.h"
#include "Base/UIKit/Scroll/AnimationScrollAxis.h"

namespace {

// Content of 100 units in a 200-pixel view at 4 pixels a unit: 200 pixels to scroll.
class AnimationScrollAxisTest : public FakeAnimationClockTest
{
protected:
    void SetUp() override
    {
        FakeAnimationClockTest::SetUp();
        setUpAxis(m_axis);
    }

    static void setUpAxis(AnimationScrollAxis &axis)
    {
        axis._setSize(100);
        axis._setViewPixel(200);
        axis._scale(4);
        axis.reset();
    }

    // The quadratic ease-out path at progress p.
    static double eased(double p) { return 1 - (1 - p) * (1 - p); }

    AnimationScrollAxis m_axis;
};

} // namespace

TEST_F(AnimationScrollAxisTest, MoveEasesToItsTargetAndReportsTheEnd)
{
    QSignalSpy moved(&m_axis, &ScrollAxis::onMove);
    QSignalSpy ended(&m_axis, &AnimationScrollAxis::onMoveAnimationEnd);
    const double start = m_now;

    m_axis.move(100, 1.0);
    EXPECT_DOUBLE_EQ(m_axis.minHidePixel(), 0);
    EXPECT_DOUBLE_EQ(m_axis.finalMinHidePixel(), 100);
    EXPECT_DOUBLE_EQ(m_axis.finalCenterPixel(), -100);

    tickAt(start + 0.5);
    EXPECT_DOUBLE_EQ(m_axis.minHidePixel(), 100 * eased(0.5));
    EXPECT_EQ(moved.count(), 1);

    tickAt(start + 1.5);
    EXPECT_DOUBLE_EQ(m_axis.minHidePixel(), 100);
    EXPECT_EQ(ended.count(), 1);

    tickAt(start + 2.0);
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(AnimationScrollAxisTest, MovesAddUpAndStopAtTheContentsEnd)
{
    m_axis.move(150, 1.0);
    m_axis.move(150, 1.0); // 300 wanted, 200 possible
    EXPECT_DOUBLE_EQ(m_axis.finalMinHidePixel(), 200);
    tickAt(m_now + 2);
    EXPECT_DOUBLE_EQ(m_axis.minHidePixel(), 200);
}

TEST_F(AnimationScrollAxisTest, MovesThatChangeNothingStartNothing)
{
    QSignalSpy moved(&m_axis, &ScrollAxis::onMove);
    QSignalSpy ended(&m_axis, &AnimationScrollAxis::onMoveAnimationEnd);
    m_axis.move(0, 1.0);
    m_axis.move(-40, 1.0); // already at the start
    tickAt(m_now + 0.5);
    tickAt(m_now + 1.0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_DOUBLE_EQ(m_axis.finalCenterPixel(), 0);
}

TEST_F(AnimationScrollAxisTest, TargetedMovesSetTheFinalView)
{
    const struct
    {
        const char *name;
        void (*act)(AnimationScrollAxis &);
        double finalHiddenBefore;
    } cases[] = {
        {"anchor pixel", [](AnimationScrollAxis &a) { a.moveCenterTo(-30, 0.5); }, 30},
        {"hidden before", [](AnimationScrollAxis &a) { a.moveMinTo(120, 0.5); }, 120},
        {"hidden after", [](AnimationScrollAxis &a) { a.moveMaxTo(150, 0.5); }, 50},
        {"hidden before, clamped", [](AnimationScrollAxis &a) { a.moveMinTo(900, 0.5); }, 200},
    };
    for (const auto &c : cases) {
        AnimationScrollAxis axis;
        setUpAxis(axis);
        c.act(axis);
        EXPECT_DOUBLE_EQ(axis.finalMinHidePixel(), c.finalHiddenBefore) << c.name;
        EXPECT_DOUBLE_EQ(axis.finalMinHidePixel() + axis.viewPixel() + axis.finalMaxHidePixel(),
            axis.finalScalePixel())
            << c.name;
        tickAt(m_now + 1);
        EXPECT_DOUBLE_EQ(axis.minHidePixel(), c.finalHiddenBefore) << c.name;
    }
}

TEST_F(AnimationScrollAxisTest, ScaleRunsFromThePreviousTargetNotTheCurrentValue)
{
    QSignalSpy scaled(&m_axis, &ScrollAxis::onScale);
    const double start = m_now;
    m_axis.scale(2, 1.0);
    EXPECT_DOUBLE_EQ(m_axis.finalScaleFactor(), 2);
    EXPECT_DOUBLE_EQ(m_axis.finalScalePixel(), 200);
    EXPECT_DOUBLE_EQ(m_axis.finalHidePixel(), 0);

    tickAt(start + 0.5);
    EXPECT_DOUBLE_EQ(m_axis.scaleFactor(), 4 + (2 - 4) * eased(0.5));

    m_axis.scale(3, 1.0); // retargeted: from 2, where the last one was heading
    tickAt(start + 0.5);
    EXPECT_DOUBLE_EQ(m_axis.scaleFactor(), 2);
    tickAt(start + 2.0);
    EXPECT_DOUBLE_EQ(m_axis.scaleFactor(), 3);
    EXPECT_EQ(scaled.count(), 3);
}

TEST_F(AnimationScrollAxisTest, AnImmediateScaleEndsOnlyARunningAnimation)
{
    QSignalSpy ended(&m_axis, &AnimationScrollAxis::onScaleAnimationEnd);
    QSignalSpy scaled(&m_axis, &ScrollAxis::onScale);
    m_axis.scale(2, 0);
    EXPECT_DOUBLE_EQ(m_axis.scaleFactor(), 2);
    EXPECT_DOUBLE_EQ(m_axis.finalScaleFactor(), 2);
    EXPECT_EQ(scaled.count(), 1);
    EXPECT_EQ(ended.count(), 0);

    m_axis.scale(6, 1.0);
    tickAt(m_now + 0.25);
    m_axis.scale(5, 0);
    EXPECT_DOUBLE_EQ(m_axis.scaleFactor(), 5);
    EXPECT_DOUBLE_EQ(m_axis.finalScaleFactor(), 5);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(AnimationScrollAxisTest, ReanchoringDuringAMoveLeavesTheMotionOnScreenAlone)
{
    AnimationScrollAxis reanchored;
    setUpAxis(reanchored);
    const double start = m_now;
    m_axis.move(160, 1.0);
    reanchored.move(160, 1.0);

    tickAt(start + 0.3);
    reanchored.setCenter(30);
    EXPECT_DOUBLE_EQ(reanchored.centerPos(), 30);
    EXPECT_DOUBLE_EQ(reanchored.finalMinHidePixel(), m_axis.finalMinHidePixel());
    for (double t : {0.31, 0.6, 0.9, 1.2}) {
        tickAt(start + t);
        EXPECT_NEAR(reanchored.viewMinPos(), m_axis.viewMinPos(), 1e-9) << "at " << t;
    }
    EXPECT_DOUBLE_EQ(reanchored.minHidePixel(), 160);
}

TEST_F(AnimationScrollAxisTest, AnAxisDestroyedMidAnimationStaysQuiet)
{
    auto axis = std::make_unique<AnimationScrollAxis>();
    setUpAxis(*axis);
    QObject listener;
    int heard = 0;
    QObject::connect(
        axis.get(), &AnimationScrollAxis::onMoveAnimationEnd, &listener, [&heard] { ++heard; });
    axis->move(50, 1.0);
    tickAt(m_now + 0.1);
    axis.reset();
    tickAt(m_now + 1.0);
    EXPECT_EQ(heard, 0);
}
