/*
 * Sends synthetic mouse, enter, leave and focus events to a control and checks when the attached
 * tipper shows, places or hides its tip. The tipper is a child of the control and sees the
 * control's events before the control does, while the tip is a separate window without a parent.
 * Deletion therefore takes two steps: the tipper dies with the control, and the tip follows when
 * deferred deletions are run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "support/QtWaiters.h"

namespace {

// Counts the events that reach the control's own handlers. An event filter that consumed an event
// would leave the count unchanged.
class CountingWidget : public QWidget
{
public:
    using QWidget::QWidget;
    int moves = 0;
    int presses = 0;

protected:
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

class CommonToolTipperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(100, 200, 300, 200);
        m_control = new CountingWidget(m_window.get());
        m_control->setGeometry(50, 50, 100, 40);
        // Created before any tipper, so it is among the children a tipper finds when it is
        // constructed.
        m_child = new QWidget(m_control);
        m_child->setGeometry(10, 10, 20, 20);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    CommonToolTipper *makeTipper(
        CommonToolTip::Type type, CommonToolTip::PosMode mode = CommonToolTip::Below)
    {
        // The control owns the tipper, so the tests need not delete it.
        auto *tipper = new CommonToolTipper(
            m_control, type, mode, QStringLiteral("Mute"), QStringLiteral("M"));
        m_tip = tipOf();
        return tipper;
    }

    static CommonToolTip *tipOf()
    {
        // Returns the first tip found, so only one may be alive at a time; one left over from an
        // earlier tipper could be picked up instead of the new one.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *tip = qobject_cast<CommonToolTip *>(w))
                return tip;
        }
        return nullptr;
    }

    void move(const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(m_control->mapToGlobal(pos)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers at once and passes through event filters, so the effect can be
        // checked on the next line without waiting, and the real pointer plays no part.
        QCoreApplication::sendEvent(m_control, &event);
    }

    void press(const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(pos),
            QPointF(m_control->mapToGlobal(pos)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_control, &event);
    }

    void send(QEvent::Type type)
    {
        QEvent event(type);
        QCoreApplication::sendEvent(m_control, &event);
    }

    void TearDown() override
    {
        m_window.reset();
        // The tip is deleted later than the tipper, through a posted event. Running these
        // deletions here keeps an old tip from being found by the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<QWidget> m_window;
    CountingWidget *m_control = nullptr;
    QWidget *m_child = nullptr;
    QPointer<CommonToolTip> m_tip;
};

} // namespace

TEST_F(CommonToolTipperTest, TracksTheControlAndItsPresentChildren)
{
    // Tracking is turned off first so that the checks below can only pass if the tipper turned it
    // on. Without tracking, a widget gets mouse moves only while a button is held.
    m_control->setMouseTracking(false);
    m_child->setMouseTracking(false);
    CommonToolTipper *tipper = makeTipper(CommonToolTip::Instant);
    // Added after the tipper was built and left untracked: the children are gone through once, at
    // construction, so a later child must turn on tracking itself.
    auto *later = new QWidget(m_control);
    EXPECT_TRUE(m_control->hasMouseTracking());
    EXPECT_TRUE(m_child->hasMouseTracking());
    EXPECT_FALSE(later->hasMouseTracking());
    EXPECT_EQ(tipper->parentWidget(), m_control);
    ASSERT_TRUE(m_tip);
    EXPECT_EQ(m_tip->parent(), nullptr);
    EXPECT_EQ(tipper->mainText(), QStringLiteral("Mute"));
    EXPECT_EQ(tipper->subText(), QStringLiteral("M"));
}

TEST_F(CommonToolTipperTest, AMoveInsideShowsThePlacedTipOnceAndNeverConsumesTheEvent)
{
    makeTipper(CommonToolTip::Instant, CommonToolTip::Below);
    move(QPoint(5, 5));
    ASSERT_TRUE(m_tip->isVisible());
    // The control's last row is its local y 39. With the window's content at global y 200, that
    // row is at 200 + 50 + 39 = 289 and the tip starts at 293.
    const QPoint controlBottom = m_control->mapToGlobal(QPoint(0, m_control->height() - 1));
    EXPECT_EQ(m_tip->y(), controlBottom.y() + 4);
    const QPoint placed = m_tip->pos();

    // Later moves neither move the tip nor restart its timer.
    m_window->move(m_window->pos() + QPoint(30, 30));
    move(QPoint(60, 20));
    EXPECT_EQ(m_tip->pos(), placed);
    EXPECT_EQ(m_control->moves, 2);
}

TEST_F(CommonToolTipperTest, FalseTriggerLeaveAndFocusLossHide)
{
    CommonToolTipper *tipper = makeTipper(CommonToolTip::Instant);
    // The position is in the control's coordinates. The move to x = 70 is still inside the 100
    // wide control, so the tip is hidden by the predicate alone.
    tipper->setTriggerPred([](QWidget *, const QPoint &pos) { return pos.x() < 50; });
    move(QPoint(10, 10));
    EXPECT_TRUE(m_tip->isVisible());
    move(QPoint(70, 10));
    EXPECT_FALSE(m_tip->isVisible());

    for (QEvent::Type type : {QEvent::Leave, QEvent::FocusOut}) {
        // Each round has to show the tip again, because the previous event hid it.
        move(QPoint(10, 10));
        ASSERT_TRUE(m_tip->isVisible());
        send(type);
        EXPECT_FALSE(m_tip->isVisible()) << type;
    }
}

TEST_F(CommonToolTipperTest, CustomAnchorPlacesTheTip)
{
    CommonToolTipper *tipper = makeTipper(CommonToolTip::Instant, CommonToolTip::Center);
    // The anchor is in global coordinates and replaces the control's own rectangle. It covers 300
    // to 320 and 300 to 310, so its centre is (310, 305); a tip 101 wide starts at 310 - 50 = 260.
    const QRect anchor(300, 300, 21, 11);
    tipper->setWidgetRectPred([anchor](QWidget *) { return anchor; });
    move(QPoint(5, 5));
    ASSERT_TRUE(m_tip->isVisible());
    EXPECT_EQ(m_tip->x(), 310 - (m_tip->width() - 1) / 2);
    EXPECT_EQ(m_tip->y(), 305 - (m_tip->height() - 1) / 2);
}

TEST_F(CommonToolTipperTest, APressHidesADelayedTipUntilThePointerLeaves)
{
    makeTipper(CommonToolTip::Delayed);
    move(QPoint(5, 5));
    ASSERT_TRUE(m_tip->isVisible());
    press(QPoint(5, 5));
    EXPECT_FALSE(m_tip->isVisible());
    EXPECT_EQ(m_control->presses, 1);
    // The pointer is still inside, so this move must not bring the tip back. Only the Leave below
    // lifts the block.
    move(QPoint(6, 6));
    EXPECT_FALSE(m_tip->isVisible());

    send(QEvent::Leave);
    move(QPoint(6, 6));
    EXPECT_TRUE(m_tip->isVisible());
}

TEST_F(CommonToolTipperTest, APressLeavesAnInstantTipShowing)
{
    makeTipper(CommonToolTip::Instant);
    move(QPoint(5, 5));
    press(QPoint(5, 5));
    // Only a delayed tip is dismissed by a press; with the instant type the same press changes
    // nothing.
    EXPECT_TRUE(m_tip->isVisible());
}

TEST_F(CommonToolTipperTest, DisablingHidesAtOnceAndShowsNothingUntilEnabled)
{
    CommonToolTipper *tipper = makeTipper(CommonToolTip::Instant);
    move(QPoint(5, 5));
    tipper->setEnabled(false);
    EXPECT_FALSE(tipper->isEnabled());
    EXPECT_FALSE(m_tip->isVisible());
    move(QPoint(6, 6));
    EXPECT_FALSE(m_tip->isVisible());
    tipper->setEnabled(true);
    // Showing is driven by events, so a new move is sent after enabling before the tip is
    // expected.
    move(QPoint(7, 7));
    EXPECT_TRUE(m_tip->isVisible());
}

TEST_F(CommonToolTipperTest, EnterCountsAsAMoveOnlyWhenTracked)
{
    CommonToolTipper *tipper = makeTipper(CommonToolTip::Instant);
    const QPoint pos(5, 5);
    // The untracked case must come first: a tip shown by the tracked case would still be visible
    // and spoil the check for false.
    for (bool track : {false, true}) {
        tipper->setTrackEnter(track);
        EXPECT_EQ(tipper->shouldTrackEnter(), track);
        QEnterEvent enter {QPointF(pos), QPointF(pos), QPointF(m_control->mapToGlobal(pos))};
        QCoreApplication::sendEvent(m_control, &enter);
        EXPECT_EQ(m_tip->isVisible(), track);
    }
}

TEST_F(CommonToolTipperTest, ATimedOutTipShowsAgainAtTheNextMove)
{
    makeTipper(CommonToolTip::Instant);
    auto *timer = m_tip->findChild<QTimer *>();
    ASSERT_TRUE(timer);
    timer->setInterval(30); // stands in for the ten seconds
    move(QPoint(5, 5));
    // The tip hides by its own timer here, without any event at the control, and the tipper must
    // still notice that it is gone when the next move comes.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_tip->isVisible(); }, 2000));
    move(QPoint(6, 6));
    EXPECT_TRUE(m_tip->isVisible());
}

TEST_F(CommonToolTipperTest, DiesWithTheControlAndTakesTheTipAlong)
{
    QPointer<CommonToolTipper> tipper = makeTipper(CommonToolTip::Instant);
    move(QPoint(5, 5));
    delete tipper.data();
    move(QPoint(6, 6)); // no filter left to call
    // Deleting the tipper only schedules the tip's deletion, so the posted deletions have to run
    // before the pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_tip.isNull());

    // The same control can take a new tipper. The old tip is already gone, so the lookup finds the
    // new one.
    tipper = makeTipper(CommonToolTip::Instant);
    // The window deletes the control, and with it the tipper, at once; the tip again needs the
    // deferred deletion below.
    m_window.reset();
    EXPECT_TRUE(tipper.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_tip.isNull());
}
