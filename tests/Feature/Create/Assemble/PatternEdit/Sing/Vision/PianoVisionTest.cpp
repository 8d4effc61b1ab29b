/*
 * Drives the piano view with synthetic wheel, pinch, scroll-bar and state signals, then checks
 * what it shows and what it stores. Input changes the zoom factors and the scroll position.
 * Results are read back as the pitch or tick at an edge or under a pointer, and as the vision
 * record held by the state. Many expected values are computed from the current viewport size.
 * Positions are compared within about a pixel or a row tolerance, since scroll bars hold whole
 * numbers, while factors are compared almost exactly. Wheel and scroll-bar zooms need advance() to
 * finish before the factor is read, but pinches do not.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

#include <cmath>

#include "../View/PianoViewFixture.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditVision.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenu.h"

#include <QPushButton>

namespace {

using SVSTestSupport::NoteSpec;

class PianoVisionTest : public PianoViewFixture
{
protected:
    // An Option pinch over the viewport point; the modifier comes from a held key, as the
    // view asks the system, not the event.
    bool optionPinch(double value, QPointF pos)
    {
        // The key has to be down before the handler runs and is released only after its result is
        // stored, so no held key leaks into the next step of a test.
        QTest::keyPress(m_view.get(), Qt::Key_Alt, Qt::AltModifier);
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(),
            2, pos, pos, viewport()->mapToGlobal(pos), value, QPointF());
        // Calling the handler directly, not through the event loop, gives the caller the view's
        // own answer on whether it used the gesture.
        const bool handled = m_view->nativeGestureEvent(&event);
        QTest::keyRelease(m_view.get(), Qt::Key_Alt);
        return handled;
    }

    // The view asks the platform which keys are held; an X server knows nothing of a key
    // synthesized in the process.
    bool platformSeesSynthesizedAlt()
    {
        // Presses the key exactly as optionPinch() does, so a false result here means that an
        // Option pinch would be taken for a plain one.
        QTest::keyPress(m_view.get(), Qt::Key_Alt, Qt::AltModifier);
        const bool seen = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
        QTest::keyRelease(m_view.get(), Qt::Key_Alt);
        return seen;
    }

    double pitchAt(QPointF pos) const { return m_view->getSemitoneForViewPoint(pos); }

    // The musical scale on (C major) and folded, as the controls do it.
    void foldToCMajor()
    {
        // The scale goes on before the fold button is clicked, and each step is asserted. A failed
        // ASSERT leaves only this helper, so the calling test still runs on.
        m_view->foldControl()->ui().scaleSwitchBtn->click();
        ASSERT_TRUE(calcY()->isMusicalScaleOn());
        m_view->moreMenu()->foldButton()->click();
        ASSERT_TRUE(calcY()->isMusicalScaleFoldOn());
    }
};

// Notes 60 and 72, unfolded: rows 58 to 74 fill the height, 66 at the middle, the clip
// across the width.
TEST_F(PianoVisionTest, DefaultVisionFitsNotes)
{
    const int h = viewportHeight();
    // For a viewport 760 high this expects 760 / 19 / 16 = 2.5.
    EXPECT_NEAR(factorY(), h / 19.0 / 16.0, 1e-9);
    EXPECT_NEAR(pitchAt(QPointF(0, h / 2.0)), 66, rowTolerance());
    EXPECT_NEAR(m_view->getSemitoneForViewTop(), 74, rowTolerance());
    EXPECT_NEAR(m_view->getSemitoneForViewBottom(), 58, 2 * rowTolerance());
    // Ticks per pixel when 9600 ticks span the width: at 960 pixels it is 10, so each edge may be
    // one pixel off.
    const double tickPerPx = 9600.0 / m_view->viewport()->width();
    EXPECT_NEAR(m_view->getTickForViewBegin(), pattern()->clipPos(), tickPerPx);
    EXPECT_NEAR(
        m_view->getTickForViewEnd(), pattern()->clipPos() + pattern()->clipDur(), tickPerPx);
    // And it was stored.
    const SingPatternEditVision v = m_state->vision();
    EXPECT_TRUE(v.isValid());
    EXPECT_NEAR(v.verScaleFactor, factorY(), 1e-12);
    EXPECT_NEAR(v.horScaleFactor, factorX(), 1e-12);
}

// Swaps the fixture's data through its virtual hooks, leaving no notes to fit and a much longer
// pattern.
class EmptyPianoVisionTest : public PianoVisionTest
{
protected:
    QList<NoteSpec> notes() const override { return {}; }
    // Long enough that factor 1 is not below the smallest zoom.
    int patternDur() const override { return 115200; }
};

TEST_F(EmptyPianoVisionTest, EmptyPatternShowsMiddleRowAtFactorOne)
{
    // With no notes there is no pitch range to fit, so both factors stay at 1 and the view centres
    // on 63.5, halfway between 0 and 127.
    EXPECT_DOUBLE_EQ(factorX(), 1.0);
    EXPECT_NEAR(m_view->getTickForViewBegin(), 0, 1);
    EXPECT_DOUBLE_EQ(factorY(), 1.0);
    EXPECT_NEAR(pitchAt(QPointF(0, viewportHeight() / 2.0)), 63.5, rowTolerance());
}

// Needs no view or fixture, as the record judges its own three numbers. The horizontal part
// depends on its factor alone, while the vertical part needs both a usable factor and a usable top
// pitch.
TEST(PianoVisionRecord, ValidityTable)
{
    struct Case
    {
        double hor, ver, top;
        bool horValid, verValid;
    };
    // The upper bound for the top pitch is inclusive: 128 passes and 128.5 fails. A zero or NaN
    // factor spoils only the part it belongs to, as the row with hor 0 shows.
    const Case cases[] = {
        {-1, -1, -1, false, false}, // the default record
        {1, 1, 60, true, true},
        {1, 1, 0, true, false}, // a top pitch of exactly 0 counts as unset
        {1, 1, -3, true, true}, // a negative top pitch passes
        {1, 1, 128, true, true},
        {1, 1, 128.5, true, false},
        {0, 1, 60, false, true},
        {NAN, NAN, 60, false, false},
    };
    for (const Case &c : cases) {
        SingPatternEditVision v;
        v.horScaleFactor = c.hor;
        v.verScaleFactor = c.ver;
        v.topSemitone = c.top;
        // The streamed values name the failing row, which the line number alone cannot do inside a
        // loop.
        EXPECT_EQ(v.horValid(), c.horValid) << c.hor << " " << c.ver << " " << c.top;
        EXPECT_EQ(v.verValid(), c.verValid) << c.hor << " " << c.ver << " " << c.top;
        EXPECT_EQ(v.isValid(), c.horValid && c.verValid);
    }
}

TEST_F(PianoVisionTest, StateConstructorReadsTheViewNow)
{
    // Built from the state, the record takes its values from the live view and not from the stored
    // vision, hence the exact comparison with the view's getters.
    const SingPatternEditVision v(m_state.get());
    EXPECT_DOUBLE_EQ(v.horScaleFactor, factorX());
    EXPECT_DOUBLE_EQ(v.verScaleFactor, factorY());
    EXPECT_DOUBLE_EQ(v.topSemitone, m_view->getSemitoneForViewTop());
}

TEST_F(PianoVisionTest, ZeroTopPitchIsReplacedByDefault)
{
    // Moves the view off its default zoom first, so that a return to the default can be told from
    // no change at all.
    m_view->setScaleY(2);
    SingPatternEditVision v = m_state->vision();
    // Zero makes only the vertical part invalid. Loading then fits the notes again instead of
    // restoring factor 2, and leaves a valid record in the state.
    v.topSemitone = 0;
    m_state->setVision(v);
    m_view->loadVision(false, 0, 0, false);
    EXPECT_NEAR(factorY(), viewportHeight() / 19.0 / 16.0, 1e-9);
    EXPECT_TRUE(m_state->vision().isValid());
}

TEST_F(PianoVisionTest, OptionWheelStepsAccumulateAndKeepPitch)
{
    const double start = factorY();
    const QPointF pointer(300, 217);
    const double pitch = pitchAt(pointer);
    // Each step multiplies the pending target by 1.4, not the factor shown at that moment, so
    // three steps give 2.744 times the start. The last two arrive with no time between them and
    // would fall short if they built on the displayed value.
    wheel(120, Qt::AltModifier, pointer);
    advance(0.05);
    wheel(120, Qt::AltModifier, pointer);
    wheel(120, Qt::AltModifier, pointer);
    EXPECT_NEAR(m_view->yScaler()->targetFactor(), start * 1.4 * 1.4 * 1.4, 1e-9);
    advance(0.2);
    EXPECT_FALSE(m_view->yScaler()->isAnimating());
    EXPECT_NEAR(factorY(), start * 1.4 * 1.4 * 1.4, 1e-9);
    EXPECT_NEAR(pitchAt(pointer), pitch, rowTolerance() / factorY() * 1.01 + 1e-9);
}

TEST_F(PianoVisionTest, WheelAtUpperLimitStartsNothing)
{
    // At the limit a step up has no room, so no animation may start. The later step down shows
    // that the limit blocks one direction only.
    m_view->setScaleY(calcY()->maxScaleFactor());
    wheel(120, Qt::AltModifier, QPointF(300, 200));
    EXPECT_FALSE(m_view->yScaler()->isAnimating());
    EXPECT_DOUBLE_EQ(factorY(), calcY()->maxScaleFactor());
    // A step back down does animate.
    wheel(-120, Qt::AltModifier, QPointF(300, 200));
    EXPECT_TRUE(m_view->yScaler()->isAnimating());
}

TEST_F(PianoVisionTest, ZoomStaysWithinRowLimits)
{
    // Out-of-range factors are clamped, not refused: 100 ends at a row height of 128 and 0.01 at
    // 13.
    m_view->setScaleY(100);
    EXPECT_NEAR(calcY()->semitoneHeight(), 128, 1e-9);
    m_view->setScaleY(0.01);
    EXPECT_NEAR(calcY()->semitoneHeight(), 13, 1e-9);
    // Repeated steps at the lower limit must not push the pending target below it, or the rows
    // would shrink under 13 once the animation ran.
    for (int i = 0; i < 20; ++i)
        wheel(-120, Qt::AltModifier, QPointF(300, 200));
    advance(1);
    EXPECT_NEAR(calcY()->semitoneHeight(), 13, 1e-9);
}

TEST_F(PianoVisionTest, OptionPinchScalesRowsAtOnce)
{
    if (!platformSeesSynthesizedAlt())
        GTEST_SKIP() << "the platform does not report a synthesized Option key";
    const double start = factorY();
    const QPointF pointer(400, 300);
    const double pitch = pitchAt(pointer);
    EXPECT_TRUE(optionPinch(0.1, pointer));
    // No advance() is needed: a pinch value of 0.1 multiplies the factor by 1.1 immediately.
    EXPECT_NEAR(factorY(), start * 1.1, 1e-12);
    EXPECT_NEAR(pitchAt(pointer), pitch, rowTolerance());
}

TEST_F(PianoVisionTest, PinchBeyondLimitsDoesNothing)
{
    if (!platformSeesSynthesizedAlt())
        GTEST_SKIP() << "the platform does not report a synthesized Option key";
    // Leaves room for a factor of 1.05 only. A pinch of 1.1 would overshoot the limit by about 4.8
    // percent, and it is refused as a whole: the handler returns false, and neither the zoom nor
    // the scroll position moves.
    m_view->setScaleY(calcY()->maxScaleFactor() / 1.05);
    const double before = factorY();
    const int scroll = m_view->verticalScrollBar()->value();
    EXPECT_FALSE(optionPinch(0.1, QPointF(400, 300)));
    EXPECT_DOUBLE_EQ(factorY(), before);
    EXPECT_EQ(m_view->verticalScrollBar()->value(), scroll);
}

TEST_F(PianoVisionTest, PinchWithoutOptionZoomsTime)
{
    const double y = factorY();
    const double x = factorX();
    // The same gesture with no key held goes to the time axis, so this test needs no check for a
    // synthesized key.
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
        QPointF(300, 300), QPointF(300, 300), viewport()->mapToGlobal(QPoint(300, 300)), 0.1,
        QPointF());
    EXPECT_TRUE(m_view->nativeGestureEvent(&event));
    EXPECT_DOUBLE_EQ(factorY(), y);
    EXPECT_NEAR(factorX(), x * 1.1, 1e-12);
}

// Folded rows: every zoom keeps the pitch under its anchor.
TEST_F(PianoVisionTest, FoldedZoomsKeepAnchorPitch)
{
    foldToCMajor();
    const QPointF pointer(300, 250);

    double pitch = pitchAt(pointer);
    wheel(120, Qt::AltModifier, pointer);
    advance(1);
    EXPECT_NEAR(pitchAt(pointer), pitch, rowTolerance());

    // Only this part depends on the platform, so it is skipped alone and the wheel and scroll-bar
    // checks still run.
    if (platformSeesSynthesizedAlt()) {
        // The pitch is read afresh before each zoom, so the small error left by one does not count
        // against the next.
        pitch = pitchAt(pointer);
        EXPECT_TRUE(optionPinch(-0.1, pointer));
        EXPECT_NEAR(pitchAt(pointer), pitch, rowTolerance());
    }

    // The scroll-bar handle's top end: the bottom edge stays.
    const QPointF bottom(viewport()->width() - 1, viewportHeight() - 1);
    pitch = pitchAt(bottom);
    // The begin signal names the edge to hold and must come before the scale signal that uses it.
    emit m_view->verticalOverlayBar()->userAskChangeScaleBegin(RIRGraphicsViewScrollBar::AnchorEnd);
    emit m_view->verticalOverlayBar()->userAskChangeScale(0.8);
    advance(1);
    EXPECT_NEAR(pitchAt(bottom), pitch, rowTolerance());
}

TEST_F(PianoVisionTest, ScrollBarHandleZoomKeepsTopEdge)
{
    const double top = m_view->getSemitoneForViewTop();
    const double start = factorY();
    emit m_view->verticalOverlayBar()->userAskChangeScaleBegin(
        RIRGraphicsViewScrollBar::AnchorBegin);
    emit m_view->verticalOverlayBar()->userAskChangeScale(1.25);
    advance(1);
    // The signal carries the change in handle length, and a longer handle means more rows in view.
    // The factor is therefore divided: 2 would become 1.6.
    EXPECT_NEAR(factorY(), start / 1.25, 1e-9);
    EXPECT_NEAR(m_view->getSemitoneForViewTop(), top, rowTolerance());
}

// With a valid stored vision: an empty range centres its tick and keeps both zooms; a range
// fills the width and keeps the vertical part.
TEST_F(PianoVisionTest, VisionRequests)
{
    m_view->setScaleX(10);
    m_view->setScaleY(2);
    // Pitch 80 goes to the top edge after both zooms are set, so that a later scale change does
    // not move it.
    m_view->alignSemitoneToY(80, 0);
    const double x = factorX();
    const double top = m_view->getSemitoneForViewTop();

    emit m_state->visionChangeAsked({3000, 3000});
    EXPECT_DOUBLE_EQ(factorX(), x);
    EXPECT_DOUBLE_EQ(factorY(), 2);
    // At a horizontal factor of 10 the allowance is 1 / (10 / 30) = 3 ticks.
    EXPECT_NEAR(m_view->getTickForPaintX(m_view->viewport()->width() * 0.5), 3000, 1 / (x / 30));

    emit m_state->visionChangeAsked({960, 4800});
    // The range 960 to 4800 spans 3840 ticks, which now fill the width.
    const double tickPerPx = 3840.0 / m_view->viewport()->width();
    EXPECT_NEAR(m_view->getTickForViewBegin(), 960, tickPerPx);
    EXPECT_NEAR(m_view->getTickForViewEnd(), 4800, tickPerPx);
    EXPECT_DOUBLE_EQ(factorY(), 2);
    EXPECT_NEAR(m_view->getSemitoneForViewTop(), top, rowTolerance());
    EXPECT_NEAR(m_state->vision().horScaleFactor, factorX(), 1e-12);
}

TEST_F(PianoVisionTest, ViewAllRequestAppliesDefault)
{
    // A valid stored zoom does not survive this request, unlike visionChangeAsked, which keeps the
    // vertical part.
    m_view->setScaleY(3);
    emit m_state->visionViewAllAsked();
    EXPECT_NEAR(factorY(), viewportHeight() / 19.0 / 16.0, 1e-9);
}

TEST_F(PianoVisionTest, ScrollsSaveVisionUnlessFoldedAway)
{
    // Scrolling alone updates the stored record here, with no call to saveVision().
    m_view->alignSemitoneToY(90, 0);
    EXPECT_NEAR(m_state->vision().topSemitone, 90, rowTolerance());

    // From here the view still scrolls and zooms, but the record must keep pitch 90 and its old
    // factor, as they are what unfolding restores.
    emit m_state->viewFoldVisibleChanged(false);
    m_view->alignSemitoneToY(50, 0);
    m_view->setScaleY(3);
    EXPECT_NEAR(m_state->vision().topSemitone, 90, rowTolerance());
    EXPECT_NE(m_state->vision().verScaleFactor, 3);

    // Unfolding brings the stored zoom and top pitch back.
    const double storedFactor = m_state->vision().verScaleFactor;
    emit m_state->viewFoldVisibleChanged(true);
    // Lets any work queued by unfolding run before the view is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_view->shouldSaveVisionOnScroll());
    EXPECT_DOUBLE_EQ(factorY(), storedFactor);
    EXPECT_NEAR(m_view->getSemitoneForViewTop(), 90, rowTolerance());
}

TEST_F(PianoVisionTest, UnfoldWithoutHorizontalPartCentresCaret)
{
    // A clip shorter than the pattern, so that the default zoom leaves room to centre.
    pattern()->setClipPos(2400);
    // The clip covers 2400 to 4800, with its middle at 3600. A caret at 4000 therefore tells
    // centring on the caret from merely fitting the clip.
    pattern()->setClipDur(2400);
    m_state->askCaretChange(m_state->currTrackIndex(), 4000, false);
    // Folding first stops scrolls from saving, so the record edited below is not overwritten
    // before it is read.
    emit m_state->viewFoldVisibleChanged(false);
    SingPatternEditVision v = m_state->vision();
    // A factor of -1 makes the horizontal part invalid and leaves the vertical part as it was.
    v.horScaleFactor = -1;
    m_state->setVision(v);
    emit m_state->viewFoldVisibleChanged(true);
    QCoreApplication::processEvents();
    EXPECT_NEAR(
        m_view->getTickForPaintX(m_view->viewport()->width() * 0.5), 4000, 2 / (factorX() / 30));
}

TEST_F(PianoVisionTest, HiddenViewKeepsStoredVerticalPart)
{
    const SingPatternEditVision before = m_state->vision();
    m_view->hide();
    m_view->setScaleY(4);
    // Even an explicit save keeps the stored vertical values while the view is hidden, so factor 4
    // does not reach the record.
    m_view->saveVision();
    EXPECT_DOUBLE_EQ(m_state->vision().verScaleFactor, before.verScaleFactor);
    EXPECT_DOUBLE_EQ(m_state->vision().topSemitone, before.topSemitone);

    // Loading on a hidden view logs a message and leaves the zoom alone: the factor stays 4
    // although the record holds another value.
    m_view->loadVision(false, 0, 0, false);
    EXPECT_TRUE(
        m_log.contains(QStringLiteral("loadVision: Called when viewport may not be visible.")));
    EXPECT_DOUBLE_EQ(factorY(), 4);
}

TEST_F(PianoVisionTest, ApplyHorVisionFitsRangeWithoutSaving)
{
    const SingPatternEditVision before = m_state->vision();
    // Fits the range like a vision request but leaves the stored factor untouched. The save switch
    // must be on again afterwards, or later scrolls would go unsaved.
    m_view->applyHorVision(2400, 7200);
    const double tickPerPx = 4800.0 / m_view->viewport()->width();
    EXPECT_NEAR(m_view->getTickForViewBegin(), 2400, tickPerPx);
    EXPECT_NEAR(m_view->getTickForViewEnd(), 7200, tickPerPx);
    EXPECT_DOUBLE_EQ(m_state->vision().horScaleFactor, before.horScaleFactor);
    EXPECT_TRUE(m_view->shouldSaveVisionOnScroll());
}

TEST_F(PianoVisionTest, VisionRanges)
{
    const auto hor = m_view->getVisionHorRange();
    EXPECT_DOUBLE_EQ(hor.first, m_view->getTickForViewBegin());
    EXPECT_DOUBLE_EQ(hor.second, m_view->getTickForViewEnd());
    // The pair runs from low to high, so the bottom edge comes first: pitch grows upwards.
    const auto ver = m_view->getVisionVerRange();
    EXPECT_DOUBLE_EQ(ver.first, m_view->getSemitoneForViewBottom());
    EXPECT_DOUBLE_EQ(ver.second, m_view->getSemitoneForViewTop());
    // Without a pattern both ranges are a pair of zeros.
    m_state->setCurrPattern(nullptr, nullptr);
    EXPECT_EQ(m_view->getVisionHorRange(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(m_view->getVisionVerRange(), std::make_pair(0.0, 0.0));
}

// The guard forms: each restores its own view's switch; once the view is gone nothing is read
// or written.
TEST_F(PianoVisionTest, GuardFormsRestoreTheirSwitch)
{
    {
        // The inner scope ends the guard's life, and its destructor puts the switch back to true.
        auto guard = TimelineUtils::ShouldSaveVisionOnScrollStateSaver::fromTlView(m_view.get());
        guard.setValue(false);
        EXPECT_FALSE(m_view->shouldSaveVisionOnScroll());
        EXPECT_FALSE(guard.getValue());
    }
    EXPECT_TRUE(m_view->shouldSaveVisionOnScroll());

    // Declared before the view that points to it, so the state is destroyed after the view.
    AudioPatternEditState audioState;
    auto audio = std::make_unique<AudioPatternEditView>(&audioState);
    {
        auto guard = TimelineUtils::ShouldSaveVisionOnScrollStateSaver::fromTlView(audio.get());
        guard.setValue(false);
        EXPECT_FALSE(audio->shouldSaveVisionOnScroll());
    }
    EXPECT_TRUE(audio->shouldSaveVisionOnScroll());

    // Built straight from the view pointer, and in the outer scope so that it outlives the view
    // destroyed below.
    auto guard = TimelineUtils::ShouldSaveVisionOnScrollStateSaver(audio.get());
    guard.setValue(false);
    audio.reset();
    // The view is gone: the guard answers its saved value and its end writes nothing.
    EXPECT_TRUE(guard.getValue());
    // Both calls, and the destructor at the end of the test, run with the view already destroyed
    // and must not touch it.
    guard.setValue(false);
    guard.restore(true);
}

} // namespace
