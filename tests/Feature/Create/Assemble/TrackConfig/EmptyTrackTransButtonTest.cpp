/*
 * Drives one EmptyTrackTransButton with synthetic mouse events and reads back its click signal,
 * its pressed state and its two icon pictures. A press switches the state, the "st" property of
 * the child widgets and the shown icon together, and the release reverts them and decides by its
 * position whether a click is reported. The last test renders the painted variant into an image
 * and probes single pixels of the ring.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include "Feature/Create/Assemble/TrackConfig/EmptyTrackTransButton.h"
#include "support/PointerEvents.h"

namespace trackconfig_test {
namespace {

class EmptyTrackTransButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The width sets the border for the outside release: x runs from 0 to 399, so a point at x
        // 400 is the first one past the right edge.
        m_button.resize(400, 60);
        m_button.setIconLabel(":/res/Feature/Create/Assemble/TrackConfig/empty_to_audio_white.svg",
            ":/res/Feature/Create/Assemble/TrackConfig/empty_to_audio_gray.svg");
    }

    void press(Qt::MouseButton button, QPointF at = QPointF(20, 20))
    {
        qovtest::sendMouse(&m_button, QEvent::MouseButtonPress, at, button, button);
    }
    void release(Qt::MouseButton button, QPointF at = QPointF(20, 20))
    {
        // Qt reports the buttons still held after the event, so a release passes NoButton where a
        // press passes the button itself.
        qovtest::sendMouse(&m_button, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    QString st(QWidget *widget) const { return widget->property("st").toString(); }

    EmptyTrackTransButton m_button;
};

TEST_F(EmptyTrackTransButtonTest, ALeftClickInsideClicksAndPressingShowsThePressedLook)
{
    QSignalSpy clicked(&m_button, &EmptyTrackTransButton::btnClicked);
    press(Qt::LeftButton);
    EXPECT_TRUE(m_button.isPressed());
    EXPECT_EQ(st(m_button.findChild<QWidget *>("ettbMainWid")), "pressed");
    EXPECT_EQ(st(m_button.findChild<QLabel *>("textLabel")), "pressed");
    // Equal cache keys mean the label shows that very pixmap, not merely one that looks alike.
    EXPECT_EQ(m_button.findChild<QLabel *>("iconLabel")->pixmap().cacheKey(),
        m_button.pressedPixmap().cacheKey());

    release(Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(m_button.isPressed());
    EXPECT_EQ(st(m_button.findChild<QWidget *>("ettbMainWid")), "");
    EXPECT_EQ(m_button.findChild<QLabel *>("iconLabel")->pixmap().cacheKey(),
        m_button.normalPixmap().cacheKey());
}

TEST_F(EmptyTrackTransButtonTest, AReleaseOutsideOrAnotherButtonClicksNothing)
{
    QSignalSpy clicked(&m_button, &EmptyTrackTransButton::btnClicked);
    press(Qt::LeftButton);
    release(Qt::LeftButton, QPointF(400, 20));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(m_button.isPressed());
    EXPECT_EQ(st(m_button.findChild<QLabel *>("textLabel")), "");

    press(Qt::RightButton);
    EXPECT_FALSE(m_button.isPressed());
    release(Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(EmptyTrackTransButtonTest, IconsAreRenderedAtThePixelRatio)
{
    // The icon is 32 logical pixels square, so at a ratio of 2 the pixmap has to be 64 x 64.
    EXPECT_EQ(m_button.normalPixmap().size(), QSize(32, 32) * m_button.devicePixelRatioF());
    EXPECT_DOUBLE_EQ(m_button.normalPixmap().devicePixelRatio(), m_button.devicePixelRatioF());
    // The white picture has opaque pixels; the pressed one is dimmer.
    const QImage normal = m_button.normalPixmap().toImage();
    const QImage pressed = m_button.pressedPixmap().toImage();
    int normalMax = 0;
    int pressedMax = 0;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            normalMax = std::max(normalMax, qAlpha(normal.pixel(x, y)));
            pressedMax = std::max(pressedMax, qAlpha(pressed.pixel(x, y)));
        }
    }
    EXPECT_GT(normalMax, 200);
    EXPECT_LT(pressedMax, normalMax);
}

TEST(EmptyTrackTransButtonPaint, ThePaintedIconIsADashedRing)
{
    EmptyTrackTransButton button;
    button.resize(400, 60);
    button.setUsePaint(true);
    button.show();
    QImage image(button.size(), QImage::Format_ARGB32);
    // On a black ground the red channel of a pixel tells how much light ink was painted there.
    image.fill(Qt::black);
    button.render(&image);
    const QPoint icon = button.findChild<QLabel *>("iconLabel")->mapTo(&button, QPoint(0, 0));
    // On the ring (top, radius 10 around (16, 16)) there is ink; at the centre there is none.
    EXPECT_GT(qRed(image.pixel(icon + QPoint(16, 6))), 128);
    // The ring's top lies at y = 16 - 10 = 6, while (16, 16) is its hollow middle.
    EXPECT_LT(qRed(image.pixel(icon + QPoint(16, 16))), 80);
}

} // namespace
} // namespace trackconfig_test
