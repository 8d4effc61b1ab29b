/*
 * Sends hand-made mouse and wheel events to a vertical bar and compares the values it asks for
 * through valueChanged with the value and handle it then shows. The bar only asks: value() stays
 * as it was until syncValue() brings a value back, while a drag moves the handle by itself. Tests
 * that need a closed loop call feedBack() first; the others leave the requests unanswered and so
 * can see the raw, unclamped numbers.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

#include "Base/UIKit/Scroll/ScrollAreaVScrollBar.h"
#include "support/QtWaiters.h"

namespace {

// A 10 x 200 bar at the top left of a shown window, range 0..100, page 20, single step 10:
// the document is 120 long and the handle 200 * 20 / 120 pixels high.
class ScrollAreaVScrollBarTest : public ::testing::Test
{
protected:
    // The range, page and step named above are not set here, so the expected numbers rest on the
    // bar's own defaults. If the window is not exposed, the fatal assertion ends SetUp() and
    // GoogleTest skips the test body.
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(60, 240);
        m_bar = new ScrollAreaVScrollBar(m_window.get());
        m_bar->setGeometry(0, 0, 10, 200);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_bar->syncValue(0);
    }

    // Plays the owner: the wanted value goes to a real bar, which clamps it and feeds back.
    void feedBack()
    {
        // Sender and receiver share a thread, so the slot runs directly: the clamped value is back
        // in the bar before the event that asked for it has been handled.
        QObject::connect(m_bar, &ScrollAreaVScrollBar::valueChanged, m_bar,
            [this](int value) { m_bar->syncValue(std::clamp(value, 0, m_bar->maximum())); });
    }

    // sendEvent() hands the event straight to the bar without looking up the widget under the
    // point, so positions outside the bar, such as y = -50, arrive as well. button is the cause of
    // the event and buttons what is held after it: a move has no cause but the left button held, a
    // release the reverse.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(
            type, QPointF(pos), m_bar->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(m_bar, &event);
    }
    void press(QPoint pos) { mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
    void dragTo(QPoint pos) { mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint pos)
    {
        mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }

    // angleY is in eighths of a degree, 120 for one notch of a common wheel. The pixel delta stays
    // null, so only the angle can steer the bar.
    void wheel(int angleY)
    {
        QWheelEvent event(QPointF(5, 5), m_bar->mapToGlobal(QPointF(5, 5)), QPoint(),
            QPoint(0, angleY), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_bar, &event);
    }

    static QList<int> values(const QSignalSpy &spy)
    {
        QList<int> list;
        for (const QList<QVariant> &args : spy)
            list.append(args.at(0).toInt());
        return list;
    }

    // Owns the bar as its parent, so m_bar is a borrowed pointer that must not be deleted.
    std::unique_ptr<QWidget> m_window;
    ScrollAreaVScrollBar *m_bar = nullptr;
};

using ScrollAreaVScrollBarDprTest = ScrollAreaVScrollBarTest;

// grab() renders at the widget's device pixel ratio, so the logical point is scaled first: at
// ratio 2, (5, 116) is read at (10, 232).
QColor pixelAt(QWidget *widget, QPointF logical)
{
    const QImage image = widget->grab().toImage();
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(
        static_cast<int>(logical.x() * ratio), static_cast<int>(logical.y() * ratio));
}

} // namespace

TEST_F(ScrollAreaVScrollBarTest, SettersStoreAndOnlySyncMovesTheHandle)
{
    QSignalSpy changed(m_bar, &ScrollAreaVScrollBar::valueChanged);
    // No owner is connected, so the request is announced but never answered and value() stays 0.
    m_bar->setValue(40);
    EXPECT_EQ(values(changed), QList<int> {40});
    EXPECT_EQ(m_bar->value(), 0);

    m_bar->syncValue(40);
    EXPECT_EQ(m_bar->value(), 40);
    // 40 of a document 120 long puts the top at 66.7 of 200 pixels, and the page of 20 makes the
    // handle 33.3 high.
    EXPECT_DOUBLE_EQ(m_bar->sliderRect().top(), 40.0 / 120 * 200);
    EXPECT_DOUBLE_EQ(m_bar->sliderRect().height(), 20.0 / 120 * 200);
    EXPECT_DOUBLE_EQ(m_bar->sliderRect().width(), 10);
    EXPECT_DOUBLE_EQ(m_bar->documentLength(), 120);
    EXPECT_DOUBLE_EQ(m_bar->scrollingRange(), 100);

    // The handle is laid out for the bar's height.
    m_bar->resize(10, 400);
    EXPECT_DOUBLE_EQ(m_bar->sliderRect().top(), 40.0 / 120 * 400);
}

TEST_F(ScrollAreaVScrollBarTest, SyncedValuesAreClampedFromZeroToTheMaximum)
{
    const struct
    {
        int fed, stored;
    } cases[] = {{-5, 0}, {150, 100}, {100, 100}, {37, 37}};
    for (const auto &c : cases) {
        m_bar->syncValue(c.fed);
        EXPECT_EQ(m_bar->value(), c.stored) << c.fed;
    }
    // 0, not the minimum, is the lower bound.
    m_bar->setMinimum(10);
    m_bar->syncValue(5);
    EXPECT_EQ(m_bar->value(), 5);
}

TEST_F(ScrollAreaVScrollBarTest, SyncingFromARealBarCopiesRangeAndSteps)
{
    QScrollBar real(Qt::Vertical);
    real.setRange(0, 500);
    real.setPageStep(50);
    real.setSingleStep(5);
    real.setValue(250);
    m_bar->syncFromQScrollBar(&real);
    EXPECT_EQ(m_bar->maximum(), 500);
    EXPECT_EQ(m_bar->pageStep(), 50);
    EXPECT_EQ(m_bar->singleStep(), 5);
    // 250 lies beyond the default maximum of 100, so it comes through only if the new range is in
    // place before the value is clamped.
    EXPECT_EQ(m_bar->value(), 250);

    m_bar->syncFromQScrollBar(nullptr);
    EXPECT_EQ(m_bar->value(), 250);
}

TEST_F(ScrollAreaVScrollBarTest, WheelStepsBySingleStepsUnclamped)
{
    // Nothing is synced back, so each event starts from 0 instead of adding up: 0 - 10, 0 + 10, 0
    // + 10.
    QSignalSpy changed(m_bar, &ScrollAreaVScrollBar::valueChanged);
    wheel(120); // away from the user: up
    wheel(-120); // down
    wheel(0); // a purely horizontal swipe counts as down
    EXPECT_EQ(values(changed), (QList<int> {-10, 10, 10}));
}

TEST_F(ScrollAreaVScrollBarTest, NothingToScrollMeansNoHandleNoPagingNoWheel)
{
    m_bar->setMaximum(0);
    m_bar->syncValue(0);
    // The spy starts after the range is emptied, so it counts only what the press and the wheel
    // cause.
    QSignalSpy changed(m_bar, &ScrollAreaVScrollBar::valueChanged);
    press(QPoint(5, 150));
    release(QPoint(5, 150));
    wheel(-120);
    EXPECT_FALSE(m_bar->needSlider());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ScrollAreaVScrollBarTest, PressesBesideTheHandlePageOnce)
{
    feedBack();
    m_bar->syncValue(60); // handle from 100 to 133
    QSignalSpy changed(m_bar, &ScrollAreaVScrollBar::valueChanged);
    // Above the handle: 60 - 20 = 40, which moves the handle to 66.7..100. The press at 190 is
    // then below it and pages back to 60. Releasing at once leaves no time for a held press to
    // repeat.
    press(QPoint(5, 20));
    release(QPoint(5, 20));
    press(QPoint(5, 190));
    release(QPoint(5, 190));
    EXPECT_EQ(values(changed), (QList<int> {40, 60}));
}

TEST_F(ScrollAreaVScrollBarTest, HoldingBelowTheHandlePagesTowardsThePointerAfterADelay)
{
    feedBack();
    QList<qint64> times;
    QElapsedTimer clock;
    QSignalSpy changed(m_bar, &ScrollAreaVScrollBar::valueChanged);
    QObject::connect(
        m_bar, &ScrollAreaVScrollBar::valueChanged, m_bar, [&] { times.append(clock.elapsed()); });

    const QPoint held(5, 150);
    // Sending a mouse event does not move the real cursor, so it is put at the same spot for the
    // time the button is held.
    QCursor::setPos(m_bar->mapToGlobal(held));
    clock.start();
    press(held);
    EXPECT_EQ(values(changed), QList<int> {20});

    // Pages until the handle (33 high) lies under the pointer, then stops.
    ASSERT_TRUE(qovtest::waitUntil([&] { return changed.count() >= 4; }, 3000));
    // The extra wait gives an unwanted fifth page time to show. At 60 the handle spans 100..133
    // and misses the pointer at 150; at 80 it spans 133..167 and covers it.
    QTest::qWait(150);
    release(held);
    EXPECT_EQ(values(changed), (QList<int> {20, 40, 60, 80}));
    EXPECT_GE(times.at(1) - times.at(0), 280);
    EXPECT_TRUE(m_bar->sliderRect().contains(QPointF(held)));
}

TEST_F(ScrollAreaVScrollBarTest, DraggingFollowsThePointerAndIgnoresTheOwnersEcho)
{
    feedBack();
    QSignalSpy changed(m_bar, &ScrollAreaVScrollBar::valueChanged);
    press(QPoint(5, 10)); // grabbed 10 pixels below the handle's top
    dragTo(QPoint(5, 70));
    EXPECT_EQ(values(changed), QList<int> {36}); // 120 * 60 / 200
    // 90 would put the top at 150; while the drag lasts the handle stays at 60, under the pointer.
    // After the release the same call is obeyed.
    m_bar->syncValue(90);
    EXPECT_DOUBLE_EQ(m_bar->sliderRect().top(), 60);
    release(QPoint(5, 70));
    m_bar->syncValue(90);
    EXPECT_EQ(m_bar->value(), 90);
}

TEST_F(ScrollAreaVScrollBarTest, ADragPastTheTopPinsTheHandleUntilThePointerComesBack)
{
    // feedBack() is not used, so value() stays 0 and the spy shows the raw requests: 120 * 30 /
    // 200 = 18 and 120 * -60 / 200 = -36.
    QSignalSpy changed(m_bar, &ScrollAreaVScrollBar::valueChanged);
    press(QPoint(5, 10));
    dragTo(QPoint(5, 40)); // top 30
    dragTo(QPoint(5, -50)); // top -60: asked for, the owner clamps
    dragTo(QPoint(5, -60)); // pinned at 0
    EXPECT_EQ(values(changed), (QList<int> {18, -36}));
    EXPECT_DOUBLE_EQ(m_bar->sliderRect().top(), 0);
    EXPECT_EQ(m_bar->value(), 0);

    dragTo(QPoint(5, -20)); // still above the grab point
    dragTo(QPoint(5, 5));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_DOUBLE_EQ(m_bar->sliderRect().top(), 0);

    dragTo(QPoint(5, 15)); // past it: follows again
    EXPECT_EQ(changed.count(), 3);
    // The top is the distance since the last pointer position, 15 - 5 = 10, added to the pinned 0;
    // counted from the grab point it would be 5.
    EXPECT_DOUBLE_EQ(m_bar->sliderRect().top(), 10);
}

TEST_F(ScrollAreaVScrollBarTest, ADragPastTheBottomPinsTheHandleInsideTheBar)
{
    // Placed lower in its window: the pin must not depend on where the bar sits.
    m_bar->move(0, 30);
    m_bar->syncValue(100); // handle from 166.7 to 200
    QSignalSpy changed(m_bar, &ScrollAreaVScrollBar::valueChanged);
    press(QPoint(5, 180));
    // 15 pixels down would put the bottom at 215. The handle is already at its end, so neither
    // move asks for a value.
    dragTo(QPoint(5, 195));
    dragTo(QPoint(5, 230));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_LE(m_bar->sliderRect().bottom(), 200);
    EXPECT_GT(m_bar->sliderRect().top(), 160);
    release(QPoint(5, 230));
}

// The alias gives this test a suite name of its own on the same fixture.
TEST_F(ScrollAreaVScrollBarDprTest, PaintsTheHandleInBorderAndFillColours)
{
    m_bar->syncValue(60); // handle from 100 to 133
    const QColor border(0x41, 0x42, 0x45);
    const QColor fill(0x12, 0x13, 0x16);
    EXPECT_EQ(pixelAt(m_bar, QPointF(5, 116)), fill);
    // 0.25 falls in the leftmost pixel column at any ratio below 4, where the border is drawn.
    EXPECT_EQ(pixelAt(m_bar, QPointF(0.25, 116)), border);
    EXPECT_NE(pixelAt(m_bar, QPointF(5, 50)), fill);

    m_bar->setScrollBarColor(Qt::red, Qt::blue);
    EXPECT_EQ(pixelAt(m_bar, QPointF(5, 116)), QColor(Qt::blue));

    m_bar->setMaximum(0);
    EXPECT_NE(pixelAt(m_bar, QPointF(5, 116)), QColor(Qt::blue));
}
