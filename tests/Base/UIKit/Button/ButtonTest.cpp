/*
 * Drives a real Button with synthetic mouse and hover events and checks its state and signals. A
 * press and a release are always reported, while a click also depends on where the release lands.
 * The fixture shows one 40 by 20 button for most tests; the deletion test makes its own on the
 * heap.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "Base/UIKit/Button/Button.h"

namespace {

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_button.resize(40, 20);
        m_button.show();
        // A failed ASSERT in SetUp makes gtest skip the test body, so no events go to a window
        // that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_button));
    }

    Button m_button;
};

TEST_F(ButtonTest, PressAndReleaseTrackStateAndSignal)
{
    QSignalSpy press(&m_button, &Button::mousePress);
    QSignalSpy release(&m_button, &Button::mouseRelease);
    QSignalSpy clicked(&m_button, &Button::clicked);

    QTest::mousePress(&m_button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(m_button.isPressed());
    EXPECT_EQ(press.count(), 1);
    EXPECT_EQ(clicked.count(), 0);

    QTest::mouseRelease(&m_button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(m_button.isPressed());
    EXPECT_EQ(release.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ButtonTest, AnyMouseButtonCounts)
{
    QSignalSpy clicked(&m_button, &Button::clicked);
    QTest::mouseClick(&m_button, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(&m_button, Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 2);
}

// Letting go outside the button backs out of the click; the release itself is reported.
TEST_F(ButtonTest, ClickedOnlyWhenReleasedInside)
{
    struct Case
    {
        QPoint release;
        int clicks;
    };
    // The button covers x 0 to 39 and y 0 to 19. That makes (39, 19) a click, while x 40 or y -1
    // already misses.
    const Case cases[] = {
        {QPoint(39, 19), 1}, // last pixel inside
        {QPoint(0, 0), 1},
        {QPoint(40, 10), 0}, // one past the right edge
        {QPoint(10, -1), 0},
        {QPoint(100, 100), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.release.x() << "," << c.release.y());
        // New spies for each case start their counts at zero.
        QSignalSpy release(&m_button, &Button::mouseRelease);
        QSignalSpy clicked(&m_button, &Button::clicked);
        QTest::mousePress(&m_button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&m_button, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(release.count(), 1);
        EXPECT_EQ(clicked.count(), c.clicks);
        EXPECT_FALSE(m_button.isPressed());
    }
}

// The slot runs in the middle of the release handling, so the button must not touch its own
// members after emitting mouseRelease.
TEST_F(ButtonTest, ReleaseSlotMayDeleteTheButton)
{
    auto *button = new Button;
    button->resize(20, 20);
    button->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button));
    QObject::connect(button, &Button::mouseRelease, button, [button]() { delete button; });
    // QPointer clears itself when the object is destroyed, which proves that the slot ran and
    // deleted the button.
    QPointer<Button> guard(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ButtonTest, EnterAndLeaveTrackHover)
{
    QSignalSpy enter(&m_button, &Button::mouseEnter);
    QSignalSpy exit(&m_button, &Button::mouseExit);

    // The event is sent directly, so the result does not depend on where the real cursor is.
    QEnterEvent enterEvent(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&m_button, &enterEvent);
    EXPECT_TRUE(m_button.isHover());
    EXPECT_EQ(enter.count(), 1);

    QEvent leaveEvent(QEvent::Leave);
    QApplication::sendEvent(&m_button, &leaveEvent);
    EXPECT_FALSE(m_button.isHover());
    EXPECT_EQ(exit.count(), 1);
}

} // namespace
