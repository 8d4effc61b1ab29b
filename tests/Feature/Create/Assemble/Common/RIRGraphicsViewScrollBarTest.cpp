/*
 * Drives the scroll bar with hand-made mouse, leave and wheel events and checks its slider
 * geometry, hover areas, scrolling, zooming and wheel direction. The mouse helpers all go through
 * one function that delivers the event directly, so its effects can be read on the next line. The
 * fixture's numbers, 200 px for values 0 to 1000 with a page of 250, are the basis of most
 * expected values. Its parent widget counts the presses that the bar does not take.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"

namespace {

using Bar = RIRGraphicsViewScrollBar;

// Records presses that the bar leaves to the widgets underneath.
class Underneath : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // Accepting ends the event's way up through the parents, so one press is counted once.
        event->accept();
    }
};

// Sends a mouse event the way the window delivers it (moves without buttons included,
// which QTest turns into cursor moves).
bool sendMouse(QWidget *widget, QEvent::Type type, QPointF position,
    Qt::MouseButton button = Qt::LeftButton)
{
    // The held buttons are those after the event: none on a release, the given one on a press or
    // drag. A move without a button stays a plain hover.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
        : type == QEvent::MouseMove && button == Qt::NoButton          ? Qt::NoButton
                                                                        : Qt::MouseButtons(button);
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons,
        Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its accepted flag is final on return.
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

void hover(QWidget *widget, QPointF position)
{
    sendMouse(widget, QEvent::MouseMove, position, Qt::NoButton);
}

bool press(QWidget *widget, QPointF position)
{
    return sendMouse(widget, QEvent::MouseButtonPress, position);
}

// Differs from hover in that the left button counts as held.
void dragTo(QWidget *widget, QPointF position)
{
    sendMouse(widget, QEvent::MouseMove, position);
}

void release(QWidget *widget, QPointF position)
{
    sendMouse(widget, QEvent::MouseButtonRelease, position);
}

// A horizontal bar 200 px long and 8 px thick over a range of 0..1000 with a page of 250.
class ScrollBarTest : public ::testing::Test
{
protected:
    // The slider takes 250 / (1000 + 250), a fifth of the track, which makes 40 px without
    // handles. The parent owns the bar and deletes it.
    void SetUp() override
    {
        m_parent.resize(300, 100);
        m_bar = new Bar(&m_parent, Qt::Horizontal);
        m_bar->setGeometry(0, 0, 200, 8);
        m_bar->setRange(0, 1000);
        m_bar->setPageStep(250);
    }

    Underneath m_parent;
    Bar *m_bar = nullptr;
};

} // namespace

TEST(RIRGraphicsViewScrollBar, SetsUpAThinTranslucentBar)
{
    Bar horizontal(nullptr, Qt::Horizontal);
    Bar vertical(nullptr, Qt::Vertical);
    EXPECT_EQ(horizontal.sizeHint(), QSize(10, 8));
    EXPECT_EQ(vertical.sizeHint(), QSize(8, 50));
    EXPECT_EQ(horizontal.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(horizontal.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(vertical.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(vertical.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_TRUE(horizontal.testAttribute(Qt::WA_TranslucentBackground));
    // Without mouse tracking Qt sends no moves while no button is held, and hovering could not be
    // noticed.
    EXPECT_TRUE(horizontal.hasMouseTracking());
    EXPECT_FALSE(horizontal.autoFillBackground());
    // The zoom handles are off until setUserCanChangeScale(true), so tests that skip this call
    // work on the full 200 px.
    EXPECT_FALSE(horizontal.userCanChangeScale());
}

// Handles take 12 px at each end, leaving 200 - 24 = 176 px, of which a fifth is 35.2. The slider
// begins at 12 + (176 - 35.2) * value / 1000, so value 500 gives 82.4. The rectangle cuts this to
// 82 and 35, and the area adds 12 px on both sides: from 70, 59 wide. Without handles both
// rectangles are the same.
TEST_F(ScrollBarTest, SliderGeometryFollowsValueAndHandles)
{
    struct Case
    {
        bool handles;
        int value;
        double available;
        double length;
        double begin;
        QRect slider;
        QRect area;
    };
    const Case cases[] = {
        {true, 0, 176, 35.2, 12, QRect(12, 0, 35, 8), QRect(0, 0, 59, 8)},
        {true, 1000, 176, 35.2, 152.8, QRect(152, 0, 35, 8), QRect(140, 0, 59, 8)},
        {true, 500, 176, 35.2, 82.4, QRect(82, 0, 35, 8), QRect(70, 0, 59, 8)},
        {false, 0, 200, 40, 0, QRect(0, 0, 40, 8), QRect(0, 0, 40, 8)},
        {false, 1000, 200, 40, 160, QRect(160, 0, 40, 8), QRect(160, 0, 40, 8)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "handles " << c.handles << " value " << c.value);
        m_bar->setUserCanChangeScale(c.handles);
        m_bar->setValue(c.value);
        EXPECT_DOUBLE_EQ(m_bar->availableSpace(), c.available);
        EXPECT_NEAR(m_bar->sliderLength(), c.length, 1e-9);
        EXPECT_NEAR(m_bar->sliderBegin(), c.begin, 1e-9);
        EXPECT_EQ(m_bar->sliderRect(), c.slider);
        EXPECT_EQ(m_bar->areaRect(), c.area);
    }
}

TEST_F(ScrollBarTest, VerticalBarMeasuresAlongItsHeight)
{
    Bar vertical(&m_parent, Qt::Vertical);
    vertical.setGeometry(0, 0, 8, 200);
    vertical.setRange(0, 1000);
    vertical.setPageStep(250);
    vertical.setValue(1000);
    // Without handles the slider is 40 px of the 200 px height, so at the maximum it begins at
    // 160.
    EXPECT_EQ(vertical.sliderRect(), QRect(0, 160, 8, 40));
}

TEST_F(ScrollBarTest, SliderNeverShrinksBelowItsThicknessNorDividesByAnEmptyRange)
{
    m_bar->setPageStep(1);
    // A page of 1 would give 200 / 1001, about 0.2 px, so the thickness of 8 px takes over as the
    // minimum.
    EXPECT_DOUBLE_EQ(m_bar->sliderLength(), 8);

    // Nothing to scroll: the slider fills the bar and sits at its start.
    m_bar->setRange(0, 0);
    // Range and page are both 0 here, so the plain ratio for the length would be 0 / 0.
    m_bar->setPageStep(0);
    EXPECT_DOUBLE_EQ(m_bar->sliderLength(), 200);
    EXPECT_DOUBLE_EQ(m_bar->sliderBegin(), 0);
    m_bar->setUserCanChangeScale(true);
    // An empty range away from zero: the value is 50, yet the slider still has to begin right
    // after the 12 px for the handle.
    m_bar->setRange(50, 50);
    m_bar->setPageStep(250);
    EXPECT_DOUBLE_EQ(m_bar->sliderLength(), 176);
    EXPECT_DOUBLE_EQ(m_bar->sliderBegin(), 12);
}

TEST_F(ScrollBarTest, HoverFindsHandlesAndAnnouncesTheAnchorToKeep)
{
    m_bar->setUserCanChangeScale(true);
    // Area rectangle x 0..58; handle zones of 10 px at both ends.
    QSignalSpy begins(m_bar, &Bar::userAskChangeScaleBegin);
    struct Case
    {
        int x;
        int area;
    };
    // The cases stand on both sides of each border: 0 to 9 is the start handle, 10 to 48 the
    // slider, 49 to 58 the end handle, and from 59 on nothing.
    const Case cases[] = {{0, 2}, {9, 2}, {10, 1}, {48, 1}, {49, 3}, {58, 3}, {59, 0}, {150, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(m_bar->determineMouseOverArea(QPoint(c.x, 4)), c.area);
    }

    hover(m_bar, QPointF(3, 4));
    EXPECT_EQ(m_bar->hoverArea(), Bar::HoverStartHandle);
    hover(m_bar, QPointF(4, 4)); // every move over a handle announces again
    hover(m_bar, QPointF(55, 4));
    EXPECT_EQ(m_bar->hoverArea(), Bar::HoverEndHandle);
    hover(m_bar, QPointF(30, 4));
    EXPECT_EQ(m_bar->hoverArea(), Bar::HoverSlider);
    // Two moves over the start handle and one over the end handle; the move over the slider
    // announces nothing.
    ASSERT_EQ(begins.count(), 3);
    // The anchor is the end that stays in place, so it is the one opposite to the handle under the
    // pointer.
    EXPECT_EQ(begins.at(0).at(0).value<Bar::UserScaleChangeAnchor>(), Bar::AnchorEnd);
    EXPECT_EQ(begins.at(1).at(0).value<Bar::UserScaleChangeAnchor>(), Bar::AnchorEnd);
    EXPECT_EQ(begins.at(2).at(0).value<Bar::UserScaleChangeAnchor>(), Bar::AnchorBegin);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_bar, &leave);
    EXPECT_EQ(m_bar->hoverArea(), Bar::HoverNone);
}

TEST_F(ScrollBarTest, DraggingTheSliderMovesTheValueByTheTrackRatio)
{
    m_bar->setUserCanChangeScale(true);
    QSignalSpy byUser(m_bar, &Bar::valueChangedByUser);
    QSignalSpy changed(m_bar, &Bar::valueChanged);
    QSignalSpy ends(m_bar, &Bar::userAskChangeScaleEnd);

    hover(m_bar, QPointF(30, 4));
    EXPECT_TRUE(press(m_bar, QPointF(30, 4)));
    EXPECT_TRUE(m_bar->isPressed());
    // 140.8 px of track for 1000 values: 20 px is 142.04 values.
    dragTo(m_bar, QPointF(50, 4));
    EXPECT_EQ(m_bar->value(), 142);
    EXPECT_EQ(byUser.count(), 1);
    // Off the end of the widget the position is clamped to the bar, the value to the range.
    dragTo(m_bar, QPointF(900, 50));
    // At 140.8 px for the whole range, a move to the end of the bar asks for more than 1000, and
    // the range limits it.
    EXPECT_EQ(m_bar->value(), 1000);
    dragTo(m_bar, QPointF(-500, 4));
    EXPECT_EQ(m_bar->value(), 0);
    release(m_bar, QPointF(-500, 4));
    EXPECT_FALSE(m_bar->isPressed());
    // Dragging the body is not a zoom, so releasing it must not report the end of one.
    EXPECT_EQ(ends.count(), 0);
    // The three changes are 142, 1000 and 0; the release adds none.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ScrollBarTest, DraggingAHandleAsksForTheLengthRatio)
{
    m_bar->setUserCanChangeScale(true);
    QSignalSpy scales(m_bar, &Bar::userAskChangeScale);
    QSignalSpy ends(m_bar, &Bar::userAskChangeScaleEnd);

    // End handle, 20 px to the right.
    hover(m_bar, QPointF(55, 4));
    press(m_bar, QPointF(55, 4));
    dragTo(m_bar, QPointF(75, 4));
    ASSERT_EQ(scales.count(), 1);
    // The slider is 35.2 px long at the press, and 20 px more makes 55.2. The signal carries the
    // new length divided by the old one.
    EXPECT_NEAR(scales.at(0).at(0).toDouble(), 55.2 / 35.2, 1e-12);
    // The drag stays a zoom drag off the handle and even off the widget.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_bar, &leave);
    dragTo(m_bar, QPointF(95, 20));
    ASSERT_EQ(scales.count(), 2);
    // Measured from the press again, not from the last move: 35.2 + 40 = 75.2. Nothing in this
    // test answers the signal by changing the page step, so the slider itself keeps its length.
    EXPECT_NEAR(scales.at(1).at(0).toDouble(), 75.2 / 35.2, 1e-12);
    EXPECT_EQ(m_bar->value(), 0);
    release(m_bar, QPointF(95, 20));
    EXPECT_EQ(ends.count(), 1);

    // Start handle to the right: the slider shrinks, down to just above its thickness.
    scales.clear();
    hover(m_bar, QPointF(3, 4));
    press(m_bar, QPointF(3, 4));
    dragTo(m_bar, QPointF(23, 4)); // 15.2 px
    dragTo(m_bar, QPointF(30, 4)); // 8.2 px
    // 28 px from the press leave 7.2, less than the thickness of 8, so no ratio is sent; the move
    // before it left 8.2 and still counted.
    dragTo(m_bar, QPointF(31, 4)); // 7.2 px: nothing
    dragTo(m_bar, QPointF(60, 4)); // nothing
    ASSERT_EQ(scales.count(), 2);
    EXPECT_NEAR(scales.at(0).at(0).toDouble(), 15.2 / 35.2, 1e-12);
    EXPECT_NEAR(scales.at(1).at(0).toDouble(), 8.2 / 35.2, 1e-12);
    release(m_bar, QPointF(60, 4));
    // The end is reported even though the last moves of this drag asked for nothing.
    EXPECT_EQ(ends.count(), 2);
}

TEST_F(ScrollBarTest, PressBesideTheSliderIsLeftToTheWidgetsUnderneath)
{
    m_bar->setValue(0);
    QSignalSpy changed(m_bar, &Bar::valueChanged);
    hover(m_bar, QPointF(150, 4));
    EXPECT_EQ(m_bar->hoverArea(), Bar::HoverNone);
    // The handles are off, so the slider covers x 0 to 39 and 150 lies beside it. The bar leaves
    // the press unaccepted, and Qt passes it on to the parent.
    sendMouse(m_bar, QEvent::MouseButtonPress, QPointF(150, 4));
    EXPECT_FALSE(m_bar->isPressed());
    EXPECT_EQ(m_parent.presses, 1);
    release(m_bar, QPointF(150, 4));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_bar->value(), 0);
}

TEST_F(ScrollBarTest, PressUsesWhereTheSliderIsNowNotWhereItWasAtTheLastMove)
{
    hover(m_bar, QPointF(20, 4)); // over the slider at value 0
    m_bar->setValue(1000);        // the view scrolled under a resting pointer
    // At value 1000 the slider begins at 160, so x 20 is no longer on it. Relying on the area
    // stored by the last hover would start a drag here.
    sendMouse(m_bar, QEvent::MouseButtonPress, QPointF(20, 4));
    EXPECT_FALSE(m_bar->isPressed());
    EXPECT_EQ(m_parent.presses, 1);
    // The press was not taken, so a move with the button held must not scroll.
    dragTo(m_bar, QPointF(80, 4));
    EXPECT_EQ(m_bar->value(), 1000);
}

TEST_F(ScrollBarTest, BodyDragDoesNothingWithoutARange)
{
    m_bar->setRange(0, 0);
    QSignalSpy byUser(m_bar, &Bar::valueChangedByUser);
    hover(m_bar, QPointF(20, 4));
    // With nothing to scroll the slider fills the bar, so the press does land on it; otherwise the
    // rest of the test would show nothing about a body drag.
    ASSERT_EQ(m_bar->hoverArea(), Bar::HoverSlider);
    press(m_bar, QPointF(20, 4));
    dragTo(m_bar, QPointF(120, 4));
    release(m_bar, QPointF(120, 4));
    EXPECT_EQ(byUser.count(), 0);
    EXPECT_EQ(m_bar->value(), 0);
}

TEST_F(ScrollBarTest, WheelIsReversedAndAVerticalWheelOverTheHorizontalBarIsDropped)
{
    // A plain slider as the reference for the reversal.
    QAbstractSlider plain(&m_parent);
    plain.setOrientation(Qt::Horizontal);
    plain.setRange(0, 1000);
    plain.setPageStep(250);
    plain.setSingleStep(10);
    m_bar->setSingleStep(10);

    // On the horizontal bar the cases with both parts set are dropped when the vertical part is at
    // least as large as the horizontal one, as in (60, 120) and (60, -60). A purely vertical wheel
    // such as (0, 120) still scrolls.
    struct Case
    {
        QPoint angle;
        bool dropped;
    };
    // The dropped ones last: the reference alone receives them.
    const Case cases[] = {
        {QPoint(0, 120), false},
        {QPoint(-120, 0), false},
        {QPoint(120, 60), false},
        {QPoint(60, 120), true},
        {QPoint(60, -60), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle.x() << "," << c.angle.y());
        // Both start in the middle of the range, so a step in either direction shows and is not
        // cut off at a limit.
        plain.setValue(500);
        m_bar->setValue(500);
        const auto wheel = [](QWidget *widget, QPoint angle) {
            QWheelEvent event(QPointF(5, 4), widget->mapToGlobal(QPointF(5, 4)), QPoint(), angle,
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &event);
        };
        wheel(m_bar, c.angle);
        // The plain slider gets the opposite angle, so equal values mean that the bar reversed its
        // own.
        wheel(&plain, -c.angle);
        if (c.dropped) {
            EXPECT_EQ(m_bar->value(), 500);
        } else {
            // Rules out that the two values agree simply because neither slider moved.
            EXPECT_NE(m_bar->value(), 500);
            EXPECT_EQ(m_bar->value(), plain.value());
        }
    }

    // The vertical bar passes every wheel on, reversed.
    Bar vertical(&m_parent, Qt::Vertical);
    vertical.setGeometry(0, 0, 8, 200);
    vertical.setRange(0, 1000);
    vertical.setPageStep(250);
    vertical.setSingleStep(10);
    vertical.setValue(500);
    QAbstractSlider plainVertical(&m_parent); // no wheel remainder carried over
    plainVertical.setRange(0, 1000);
    plainVertical.setPageStep(250);
    plainVertical.setSingleStep(10);
    plainVertical.setValue(500);
    // The same angle of (60, 120) that the horizontal bar drops; here it has to scroll.
    QWheelEvent down(QPointF(4, 5), QPointF(4, 5), QPoint(), QPoint(60, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QWheelEvent up(QPointF(4, 5), QPointF(4, 5), QPoint(), QPoint(-60, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&vertical, &down);
    QApplication::sendEvent(&plainVertical, &up);
    EXPECT_NE(vertical.value(), 500);
    EXPECT_EQ(vertical.value(), plainVertical.value());
}
