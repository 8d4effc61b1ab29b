// The pan slider and the value indicator: position to pan, the bar it paints, and the
// gestures with their undo steps, on the fake engine front.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>

#include "Feature/Create/Assemble/Track/Mixer/MixerPanSlider.h"
#include "Feature/Create/Assemble/Track/Mixer/SliderValueIndicator.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/PointerEvents.h"

namespace arrangement_test {
namespace {

// Plays mouse gestures on a pan slider bound to track a and checks where the value lands: in the
// slider, the track, the label and the undo stack. An x handed to send becomes a pan that is
// previewed on the track at once, and a finished gesture leaves one undo step. The slider is built
// on the base fixture's state and track, so it is made after them and destroyed before them. The
// last test does without the fixture and places a label on its own.
class MixerPanSliderTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        m_slider = std::make_unique<MixerPanSlider>(state.get(), a);
    }
    void TearDown() override
    {
        m_slider.reset();
        ArrangementFixture::TearDown();
    }

public:
    // The gesture tables call these.
    void send(QEvent::Type type, double x, Qt::MouseButton button = Qt::LeftButton)
    {
        // Qt reports the buttons as they are after the event: a release no longer holds its
        // button, while a move names no button but still holds one. A move sent from here looks
        // like a drag even when no press came before it.
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        qovtest::sendMouse(m_slider.get(), type, QPointF(x, 10),
            type == QEvent::MouseMove ? Qt::NoButton : button, held);
    }
    SliderValueIndicator *indicator() const
    {
        return m_slider->findChild<SliderValueIndicator *>();
    }

protected:
    std::unique_ptr<MixerPanSlider> m_slider;
};

// The pan is (x - 31) / 32 * 10, held between -10 and 10. x = 47 gives 16 / 32 * 10 = 5; x = 0
// gives -9.6875, which the label rounds to -9.7. The full -10 needs a pointer left of the widget,
// as at x = -40.
TEST_F(MixerPanSliderTest, ThePointerMapsToAPanAroundTheCentreColumn)
{
    ASSERT_EQ(m_slider->size(), QSize(64, 20));
    // Centre column (64 - 1) / 2 = 31; 32 px reach an end.
    const struct
    {
        double x;
        double pan;
        const char *text;
    } cases[] = {
        {31.0, 0.0, "0.0"},
        {47.0, 5.0, "5.0"},
        {63.0, 10.0, "10.0"},
        {200.0, 10.0, "10.0"},
        {0.0, -9.6875, "-9.7"},
        {-40.0, -10.0, "-10.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        send(QEvent::MouseButtonPress, c.x);
        EXPECT_DOUBLE_EQ(m_slider->viewPan(), c.pan);
        EXPECT_FLOAT_EQ(a->pan(), float(c.pan));
        EXPECT_EQ(indicator()->text(), QString(c.text));
        EXPECT_TRUE(indicator()->isVisible());
        send(QEvent::MouseButtonRelease, c.x);
        EXPECT_FALSE(indicator()->isVisible());
    }
}

TEST_F(MixerPanSliderTest, GesturesPreviewLiveAndMakeOneUndoStep)
{
    const struct
    {
        const char *name;
        // Receives the fixture as a base pointer. A test body belongs to a class derived from the
        // fixture, and C++ gives it no access to protected members through such a pointer, so send
        // has to be public.
        std::function<void(MixerPanSliderTest *)> gesture;
        float pan;
    } cases[] = {
        {"click",
            [](MixerPanSliderTest *t) {
                t->send(QEvent::MouseButtonPress, 47.0);
                t->send(QEvent::MouseButtonRelease, 47.0);
            },
            5.0f},
        {"drag past the left end",
            [](MixerPanSliderTest *t) {
                t->send(QEvent::MouseButtonPress, 47.0);
                t->send(QEvent::MouseMove, 20.0);
                // x = 20 previews -3.4375 on the way; this one would be about -40.9 and stops at
                // -10.
                t->send(QEvent::MouseMove, -100.0);
                t->send(QEvent::MouseButtonRelease, -100.0);
            },
            -10.0f},
        {"double click",
            [](MixerPanSliderTest *t) {
                t->send(QEvent::MouseButtonPress, 47.0);
                t->send(QEvent::MouseButtonRelease, 47.0);
                // The double click resets to 0 although 47 maps to 5. The click before it must not
                // stay behind as a step of its own: one undo has to lead back to -3, not to 5.
                t->send(QEvent::MouseButtonDblClick, 47.0);
                t->send(QEvent::MouseButtonRelease, 47.0);
            },
            0.0f},
        // As the window system delivers it: the second press comes before the double click.
        {"double click after its second press",
            [](MixerPanSliderTest *t) {
                t->send(QEvent::MouseButtonPress, 47.0);
                t->send(QEvent::MouseButtonRelease, 47.0);
                t->send(QEvent::MouseButtonPress, 47.0);
                t->send(QEvent::MouseButtonDblClick, 47.0);
                t->send(QEvent::MouseButtonRelease, 47.0);
            },
            0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RIRUndoStack::instance()->clear();
        a->setPan(-3.0f);
        // Taken after setPan, so the undo below must bring back the whole record with the pan at
        // -3.
        const QByteArray before = record();
        QSignalSpy pans(state.get(), &TrackViewState::trackPanChanged);
        c.gesture(this);
        EXPECT_FLOAT_EQ(a->pan(), c.pan);
        EXPECT_FALSE(m_slider->isPreview());
        // A drag may signal several previews, so only a minimum is asked for, and last() needs at
        // least one entry.
        ASSERT_GE(pans.size(), 1);
        EXPECT_EQ(pans.last().at(0).value<std::shared_ptr<BaseTrack>>(), a);
        ASSERT_EQ(RIRUndoStack::instance()->count(), 1);
        RIRUndoStack::instance()->undo();
        EXPECT_FLOAT_EQ(a->pan(), -3.0f);
        EXPECT_EQ(record(), before);
    }
}

TEST_F(MixerPanSliderTest, OnlyTheLeftButtonAndOnlyWithATrack)
{
    send(QEvent::MouseButtonPress, 47.0, Qt::RightButton);
    send(QEvent::MouseButtonRelease, 47.0, Qt::RightButton);
    EXPECT_FLOAT_EQ(a->pan(), 0.0f);

    m_slider->setTrack(nullptr);
    send(QEvent::MouseButtonPress, 47.0);
    send(QEvent::MouseMove, 60.0);
    send(QEvent::MouseButtonRelease, 60.0);
    send(QEvent::MouseButtonDblClick, 60.0);
    send(QEvent::MouseButtonRelease, 60.0);
    EXPECT_FALSE(m_slider->isPreview());
    EXPECT_DOUBLE_EQ(m_slider->viewPan(), 0.0);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(MixerPanSliderTest, SwitchingTheTrackDuringADragRestoresTheOldTrack)
{
    a->setPan(-3.0f);
    s->setPan(2.0f);
    send(QEvent::MouseButtonPress, 47.0);
    EXPECT_FLOAT_EQ(a->pan(), 5.0f);
    // The press has previewed 5 on a. The switch must put a back to -3 without an undo step, and
    // the release that follows must not write the dragged value into s.
    m_slider->setTrack(s);
    EXPECT_FLOAT_EQ(a->pan(), -3.0f);
    EXPECT_FLOAT_EQ(s->pan(), 2.0f);
    send(QEvent::MouseButtonRelease, 47.0);
    EXPECT_FLOAT_EQ(s->pan(), 2.0f);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_FALSE(indicator()->isVisible());

    // Losing the track mid-drag: the release still ends the drag and takes the label away.
    send(QEvent::MouseButtonPress, 47.0);
    ASSERT_TRUE(indicator()->isVisible());
    m_slider->setTrack(nullptr);
    EXPECT_FLOAT_EQ(s->pan(), 2.0f);
    send(QEvent::MouseButtonRelease, 47.0);
    EXPECT_FALSE(indicator()->isVisible());
    m_slider->setTrack(s);
    // The button counts as held, but the drag ended with the release. If it were still alive, s
    // would jump to 29 / 32 * 10 = 9.0625.
    send(QEvent::MouseMove, 60.0);
    EXPECT_FLOAT_EQ(s->pan(), 2.0f);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

// Pan 5 paints 5 / 10 * 32 + 1 = 17 columns, 31 to 47, so column 46 has the track colour and 49
// the background. A negative pan grows to the left instead.
TEST_F(MixerPanSliderTest, TheBarGrowsFromTheCentreInTheTrackColour)
{
    const QColor colour = a->color();
    const QColor background(0x1A, 0x1B, 0x1F);
    const struct
    {
        float pan;
        int inside;
        int outside;
    } cases[] = {
        // Width pan / 10 * 32 + 1 from column 31.
        {5.0f, 46, 49}, {-5.0f, 17, 13}, {10.0f, 62, 64}, // up to the frame
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pan);
        a->setPan(c.pan);
        const QImage image = m_slider->grab().toImage();
        EXPECT_EQ(image.pixelColor(c.inside, 10), colour);
        // The widget's last column is 63, so at full pan there is no pixel outside the bar to look
        // at.
        if (c.outside < 63) {
            EXPECT_EQ(image.pixelColor(c.outside, 10), background);
        }
    }
}

TEST(SliderValueIndicatorTest, StaysAboveTheControlAndWithinItsSpan)
{
    QWidget owner;
    // Declared after its owner so that it is destroyed first; a parent that went first would
    // delete a child living on the stack.
    SliderValueIndicator indicator(&owner);
    indicator.setText(QStringLiteral("-12.0"));
    EXPECT_FALSE(indicator.isVisible());
    const QRect control(100, 300, 188, 20);
    // Both offsets depend on the label's size, so they are read after the text is set. The label's
    // bottom row ends up 8 px above the control's top at 300, whatever the pointer's y is.
    const int halfLeft = (indicator.width() - 1) / 2;
    const int top = 300 - (indicator.height() - 1) - 8;
    const struct
    {
        double x;
        int left;
    } cases[] = {
        {150.4, 150 - halfLeft}, {20.0, 100 - halfLeft}, // clamped to the control's left edge
        {900.0, 287 - halfLeft}, // and to its right edge
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        indicator.changePos(QPointF(c.x, 250), control);
        EXPECT_EQ(indicator.pos(), QPoint(c.left, top));
    }
}

} // namespace
} // namespace arrangement_test
