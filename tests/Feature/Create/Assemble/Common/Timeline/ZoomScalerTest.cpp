/*
 * Drives the horizontal zoom through the wheel, pinch gestures, scroll bar handles, the ruler and
 * direct calls, and compares factor, target and scroll position. Wheel steps and handle drags are
 * animated, so their tests move the clock with advance(), while a pinch and setScaleX() act at
 * once. The scaler keeps a target apart from the current factor: wheel steps build on it, and
 * setScaleX(), a resize and the handles move it too.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <memory>

#include "Base/Core/Animation/AnimationManager.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "ViewFixture.h"

namespace {

// At factor 1 a tick is 1/30 px, so the smallest factor of the viewport is width * 30 / ticks.
class ZoomScalerTest : public ViewFixture
{
protected:
    static constexpr double kMaxFactor = ViewTestView::kMaxFactor;

    // 801 px * 30 / 192000 is about 0.125. The width is read on each call, so the result follows a
    // resize.
    double minFactor() const { return m_view->viewport()->width() * 30.0 / kSceneTicks; }

    // The value is a relative step: 0.5 at factor 1 gives 1.5. Returns whether the view handled
    // the event.
    bool pinch(double value, QPointF pos)
    {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(),
            2, pos, pos, m_view->viewport()->mapToGlobal(pos), value, QPointF());
        return m_view->nativeGestureEvent(&event);
    }
};

TEST_F(ZoomScalerTest, SmallestFactorShowsWholeScene)
{
    EXPECT_NEAR(m_view->scaleCalcX()->minScaleFactor(), minFactor(), 1e-12);
    EXPECT_DOUBLE_EQ(m_view->scaleCalcX()->maxScaleFactor(), kMaxFactor);
}

// With no ticks there is no length to fit into the viewport, so one wheel notch down divides 1 by
// 1.4, to about 0.714, with nothing to clamp it.
TEST_F(ZoomScalerTest, EmptySceneHasNoLowerBound)
{
    m_scene->setTickDur(0);
    EXPECT_LE(m_view->scaleCalcX()->minScaleFactor(), 0);
    // A zoom-out still works and the target stays a number.
    wheel({0, -120}, Qt::ControlModifier);
    advance(1);
    EXPECT_NEAR(factor(), 1 / 1.4, 1e-9);
    EXPECT_TRUE(std::isfinite(m_view->xScaler()->targetFactor()));
}

// Three notches give 1.4 cubed, 2.744, because each multiplies the target. Steps taken from the
// half-animated factor would end lower.
TEST_F(ZoomScalerTest, QuickWheelStepsAccumulateOnTarget)
{
    wheel({0, 120}, Qt::ControlModifier);
    advance(0.05); // the first animation is still running
    EXPECT_GT(factor(), 1.0);
    EXPECT_LT(factor(), 1.4);
    wheel({0, 120}, Qt::ControlModifier);
    wheel({0, 120}, Qt::ControlModifier);
    EXPECT_NEAR(m_view->xScaler()->targetFactor(), 1.4 * 1.4 * 1.4, 1e-9);
    advance(0.15);
    EXPECT_NEAR(factor(), 1.4 * 1.4 * 1.4, 1e-9);
    EXPECT_FALSE(m_view->xScaler()->isAnimating());
}

TEST_F(ZoomScalerTest, WheelStepKeepsTickUnderPointer)
{
    // Mid-scene, so the scroll bar doesn't hit an end, which would keep the view from holding the
    // tick under the pointer.
    m_view->alignTickToX(48000, 0);
    for (int delta : {120, -120}) {
        const double before = factor();
        const QPointF pointer(300, 120);
        const double tick = m_view->getTickForPaintX(pointer.x());
        wheel({0, delta}, Qt::ControlModifier, pointer);
        for (int i = 0; i < 5; ++i) {
            advance(0.03);
            // Every frame keeps the tick within a pixel of the pointer.
            EXPECT_NEAR(m_view->getPaintXForTick(tick), pointer.x(), 1.0) << delta;
        }
        advance(1);
        EXPECT_NEAR(factor(), before * std::pow(1.4, delta / 120.0), 1e-9) << delta;
        EXPECT_NEAR(m_view->getPaintXForTick(tick), pointer.x(), 0.5 + 1e-9) << delta;
    }
}

TEST_F(ZoomScalerTest, StepAtUpperBoundStartsNothing)
{
    m_view->setScaleX(kMaxFactor);
    wheel({0, 120}, Qt::ControlModifier);
    EXPECT_FALSE(m_view->xScaler()->isAnimating());
    EXPECT_DOUBLE_EQ(m_view->xScaler()->targetFactor(), kMaxFactor);
    EXPECT_DOUBLE_EQ(factor(), kMaxFactor);
}

// The last step gives 2.8 since it starts from the target of 2.0. Had it started from 1.4, where
// the running animation was heading, the result would be 1.96.
TEST_F(ZoomScalerTest, SetScaleXDuringAnimationMovesTargetSilently)
{
    wheel({0, 120}, Qt::ControlModifier);
    advance(0.05);
    EXPECT_TRUE(m_view->setScaleX(2.0));
    EXPECT_DOUBLE_EQ(m_view->xScaler()->targetFactor(), 2.0);
    advance(1); // the running animation ends where it was heading
    wheel({0, 120}, Qt::ControlModifier);
    advance(1);
    EXPECT_NEAR(factor(), 2.0 * 1.4, 1e-9);
}

// False doesn't mean that nothing changed: 100 and 0.001 are clamped to 8 and about 0.125 and
// still reported as out of range, whereas NaN and the negative factor are dropped.
TEST_F(ZoomScalerTest, SetScaleXReportsWhetherFactorWasInRange)
{
    EXPECT_TRUE(m_view->setScaleX(2.0));
    EXPECT_FALSE(m_view->setScaleX(100));
    EXPECT_DOUBLE_EQ(factor(), kMaxFactor);
    EXPECT_FALSE(m_view->setScaleX(0.001));
    EXPECT_NEAR(factor(), minFactor(), 1e-12);
    // Refused factors leave both the factor and the target alone.
    EXPECT_FALSE(m_view->setScaleX(std::nan("")));
    EXPECT_FALSE(m_view->setScaleX(-3));
    EXPECT_NEAR(factor(), minFactor(), 1e-12);
    EXPECT_NEAR(m_view->xScaler()->targetFactor(), minFactor(), 1e-12);
}

// Doubling the width roughly doubles the minimum, from 0.125 to 0.25. The target must rise too, or
// the next wheel step would build on a factor below the range.
TEST_F(ZoomScalerTest, ResizeRaisesFactorToNewMinimum)
{
    m_view->setScaleX(0.001);
    const double oldMin = factor();
    m_view->resize(1600, 400);
    QCoreApplication::processEvents();
    EXPECT_GT(minFactor(), oldMin);
    EXPECT_NEAR(factor(), minFactor(), 1e-12);
    EXPECT_NEAR(m_view->xScaler()->targetFactor(), minFactor(), 1e-12);
}

TEST_F(ZoomScalerTest, PinchZoomsAtOnceKeepingTick)
{
    m_view->alignTickToX(48000, 0);
    const QPointF p(200, 50);
    const double tick = m_view->getTickForPaintX(p.x());
    EXPECT_TRUE(pinch(0.5, p));
    EXPECT_DOUBLE_EQ(factor(), 1.5);
    EXPECT_NEAR(m_view->getPaintXForTick(tick), p.x(), 0.5 + 1e-9);
}

// A pinch that can't change the factor is reported as not handled, and at the upper bound the
// scroll position is checked to stay as well.
TEST_F(ZoomScalerTest, PinchAtBoundsDoesNothing)
{
    m_view->setScaleX(kMaxFactor);
    const int scroll = m_view->horizontalScrollBar()->value();
    EXPECT_FALSE(pinch(0.1, {200, 50}));
    EXPECT_DOUBLE_EQ(factor(), kMaxFactor);
    EXPECT_EQ(m_view->horizontalScrollBar()->value(), scroll);

    m_view->setScaleX(0.001);
    EXPECT_FALSE(pinch(-0.1, {200, 50}));
    EXPECT_NEAR(factor(), minFactor(), 1e-12);
}

TEST_F(ZoomScalerTest, OtherGesturesAreNotHandled)
{
    QNativeGestureEvent event(Qt::RotateNativeGesture, QPointingDevice::primaryPointingDevice(),
        2, QPointF(10, 10), QPointF(10, 10), QPointF(10, 10), 0.5, QPointF());
    EXPECT_FALSE(m_view->nativeGestureEvent(&event));
    EXPECT_DOUBLE_EQ(factor(), 1.0);
}

TEST_F(ZoomScalerTest, ScrollBarHandleZoomKeepsOppositeEnd)
{
    m_view->alignTickToX(48000, 0);
    RIRGraphicsViewScrollBar *bar = m_view->horizontalOverlayBar();
    ASSERT_TRUE(bar->userCanChangeScale());

    // The end handle moves: the beginning of the view stays.
    const double beginTick = m_view->getTickForPaintX(0);
    Q_EMIT bar->userAskChangeScaleBegin(RIRGraphicsViewScrollBar::AnchorBegin);
    Q_EMIT bar->userAskChangeScale(0.5);
    advance(0.05);
    Q_EMIT bar->userAskChangeScale(2.0); // steps divide the factor at the press
    advance(0.1);
    EXPECT_NEAR(factor(), 0.5, 1e-9);
    EXPECT_NEAR(m_view->getPaintXForTick(beginTick), 0, 0.5 + 1e-9);

    // The start handle moves: the last pixel stays.
    const int last = m_view->viewport()->width() - 1;
    const double endTick = m_view->getTickForPaintX(last);
    Q_EMIT bar->userAskChangeScaleBegin(RIRGraphicsViewScrollBar::AnchorEnd);
    Q_EMIT bar->userAskChangeScale(0.5);
    advance(0.1);
    EXPECT_NEAR(factor(), 1.0, 1e-9);
    EXPECT_NEAR(m_view->getPaintXForTick(endTick), last, 0.5 + 1e-9);
    // The zoom target follows what the handles set.
    EXPECT_NEAR(m_view->xScaler()->targetFactor(), 1.0, 1e-9);
}

// The ratio is a divisor, so zero yields no usable factor; the factor stays at 1 even after a full
// second.
TEST_F(ZoomScalerTest, ScrollBarRatioOfZeroIsIgnored)
{
    RIRGraphicsViewScrollBar *bar = m_view->horizontalOverlayBar();
    Q_EMIT bar->userAskChangeScaleBegin(RIRGraphicsViewScrollBar::AnchorBegin);
    Q_EMIT bar->userAskChangeScale(0.0);
    advance(1);
    EXPECT_DOUBLE_EQ(factor(), 1.0);
}

TEST_F(ZoomScalerTest, RulerRequestsZoom)
{
    TimelineRulerWidget *ruler = m_view->tlWidget();
    Q_EMIT ruler->scaleChangeAsked(2.0);
    EXPECT_DOUBLE_EQ(factor(), 2.0);

    m_view->tlSetContentMargin(50);
    QCoreApplication::processEvents();
    m_view->alignTickToX(48000, 0);
    // The ruler's x counts from the view's left edge, the viewport's from the margin.
    const double tick = m_view->getTickForPaintX(100);
    // The 1.4 multiplies the current 2.0 to 2.8, and x 150 less the margin of 50 is viewport x
    // 100.
    Q_EMIT ruler->scaleAndAlignAsked(1.4, tick, 150);
    advance(1);
    EXPECT_NEAR(factor(), 2.8, 1e-9);
    EXPECT_NEAR(m_view->getPaintXForTick(tick), 100, 0.5 + 1e-9);
}

TEST_F(ZoomScalerTest, VerticalZoomGoesToSubclassScaler)
{
    m_view->setScaleY(3.0);
    EXPECT_DOUBLE_EQ(m_view->yScaler.last, 3.0);
    // Without a Y calculator nothing can be in range.
    EXPECT_FALSE(m_view->setScaleY(1.0));
}

} // namespace
