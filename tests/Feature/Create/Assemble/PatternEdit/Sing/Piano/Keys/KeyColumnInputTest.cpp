/*
 * Drives the piano key column with hand-built pointer and wheel events and checks which keys
 * sound, which signals go out and how drags zoom or pan. Most tests use the fixture's stand-alone
 * column, whose signals are merely recorded; the sweep and the folded pan use the live roll's
 * column, where the view answers by selecting notes or scrolling. The press settles the kind of
 * gesture from its position and buttons, so the moves and the release have to follow it in order.
 * A drag in the strip leaves its zoom or pan mode behind for the next drag.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include <cmath>

#include "KeyColumnFixture.h"

namespace {

using KeyColumnInputTest = KeyColumnFixture;

// Records nine signals of one column from construction on, so it has to be built before the events
// under test are sent.
struct Spies
{
    explicit Spies(PianoRollWidget *keys)
        : wheel(keys, &PianoRollWidget::wheelEventHappened)
        , middleBegin(keys, &PianoRollWidget::middleDragTendToBegin)
        , middleMove(keys, &PianoRollWidget::middleDragMove)
        , middleEnd(keys, &PianoRollWidget::middleDragEnd)
        , selectBegin(keys, &PianoRollWidget::pressSelectBegin)
        , selectMove(keys, &PianoRollWidget::pressSelectMove)
        , selectEnd(keys, &PianoRollWidget::pressSelectEnd)
        , scale(keys, &PianoRollWidget::scaleChangeAsked)
        , align(keys, &PianoRollWidget::alignPitchToYAsked)
    { }
    // Every signal but the named ones stayed silent.
    int othersThan(std::initializer_list<const QSignalSpy *> named) const
    {
        // Adds up emissions, not spies: a signal sent three times counts as three.
        int count = 0;
        for (const QSignalSpy *spy : {&wheel, &middleBegin, &middleMove, &middleEnd, &selectBegin,
                 &selectMove, &selectEnd, &scale, &align}) {
            // Compares addresses, so the named spies must be members of this same object.
            if (std::find(named.begin(), named.end(), spy) == named.end())
                count += spy->count();
        }
        return count;
    }
    // Members are built in the order declared here, which the constructor's initializer list
    // follows.
    QSignalSpy wheel, middleBegin, middleMove, middleEnd, selectBegin, selectMove, selectEnd, scale,
        align;
};

} // namespace

// The key sounds through the editor's hint: a new key at once, the same key again only after
// the state forgot it or after a release.
TEST_F(KeyColumnInputTest, PressedAndSweptKeysSoundThroughTheEngine)
{
    PianoRollWidget *keys = m_keys.get();
    const struct
    {
        const char *step;
        QEvent::Type type; // QEvent::None: the hint timer fires
        double row;
        // Everything sounded since the start of the test, not just in this step; an unchanged list
        // means that the step was silent.
        QList<int> sounded;
    } steps[] = {
        {"press C4", QEvent::MouseButtonPress, 60.5, {60}},
        {"move within C4", QEvent::MouseMove, 60.2, {60}},
        {"move to D4", QEvent::MouseMove, 62.5, {60, 62}},
        {"move within D4", QEvent::MouseMove, 62.8, {60, 62}},
        {"state forgets", QEvent::None, 0, {60, 62}},
        {"move within D4 later", QEvent::MouseMove, 62.3, {60, 62, 62}},
        {"release", QEvent::MouseButtonRelease, 62.3, {60, 62, 62}},
        {"press D4 again", QEvent::MouseButtonPress, 62.5, {60, 62, 62, 62}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        // For the timer step the row is 0 and the position goes unused.
        const QPointF pos(60, keys->scaleCalc()->getPaintYForSemitone(s.row));
        switch (s.type) {
        case QEvent::None:
            // Fires the timer by hand, so the test need not wait a second for the state to forget
            // the key.
            hintTimerFires();
            break;
        case QEvent::MouseButtonPress:
            mouse(keys, s.type, pos, Qt::LeftButton, Qt::LeftButton);
            break;
        case QEvent::MouseMove:
            // A move names no changing button but carries the held one; the release below is the
            // reverse, with the left button named and nothing held.
            mouse(keys, s.type, pos, Qt::NoButton, Qt::LeftButton);
            break;
        default:
            mouse(keys, s.type, pos, Qt::LeftButton, Qt::NoButton);
            break;
        }
        EXPECT_EQ(sounded(), s.sounded);
    }
    // The last step left D4 pressed. This release ends it, after which the state remembers no key.
    mouse(keys, QEvent::MouseButtonRelease, QPointF(60, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_state->lastHintedPitch(), -1);
}

// The pointer's y is first snapped to the nearest pixel, then the row is truncated toward zero;
// rows below the column pass on unclamped.
TEST_F(KeyColumnInputTest, RowUnderPointerSnapsToPixelThenTruncates)
{
    // Rows count upward while y grows downward, so this is the lower edge of row 60, and a larger
    // y lies in row 59.
    const double y60 = m_calc->getPaintYForSemitone(60);
    const double y0 = m_calc->getPaintYForSemitone(0);
    // The cases need this edge on a whole pixel; otherwise adding 0.4 or 0.5 would not fall on
    // either side of the rounding.
    ASSERT_EQ(y60, std::round(y60));
    const struct
    {
        const char *name;
        double y;
        // With rows of 19 px, 0.4 rounds back to the edge and gives 60, while 0.5 rounds to one
        // pixel below, row 59.95, and gives 59. Five pixels under row 0 is about -0.26, cut to 0;
        // one and a half rows under it is about -1.5, cut to -1.
        int row;
    } cases[] = {
        {"0.4 px below row 60's edge", y60 + 0.4, 60},
        {"0.5 px below it", y60 + 0.5, 59},
        {"just below the column", y0 + 5, 0},
        {"a row below the column", y0 + 1.5 * m_calc->semitoneHeight(), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // New spies for each case, so that index 0 is this case's press.
        Spies spies(m_keys.get());
        mouse(m_keys.get(), QEvent::MouseButtonPress, QPointF(60, c.y), Qt::LeftButton,
            Qt::LeftButton);
        ASSERT_EQ(spies.selectBegin.count(), 1);
        EXPECT_EQ(spies.selectBegin.at(0).at(0).toInt(), c.row);
        EXPECT_EQ(m_keys->pressedPitch(), c.row);
        // Ends the press, so the next case starts with no key held.
        mouse(m_keys.get(), QEvent::MouseButtonRelease, QPointF(60, c.y), Qt::LeftButton,
            Qt::NoButton);
    }
}

// x = 28 is the first column of the keys for presses; the middle button, even with the left
// one, drags instead of selecting.
TEST_F(KeyColumnInputTest, PressDecidesBetweenStripKeysAndMiddleDrag)
{
    // Whether a press selects depends on the place and on the held buttons: in the last case the
    // left button is the one pressed, yet the held middle button turns it into a drag.
    const struct
    {
        const char *name;
        int x;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        bool selects;
        bool middle;
    } cases[] = {
        {"left at 28", 28, Qt::LeftButton, Qt::LeftButton, true, false},
        {"left at 27 (strip)", 27, Qt::LeftButton, Qt::LeftButton, false, false},
        {"right on keys", 70, Qt::RightButton, Qt::RightButton, true, false},
        {"middle on keys", 70, Qt::MiddleButton, Qt::MiddleButton, false, true},
        {"left with middle held", 70, Qt::LeftButton, Qt::LeftButton | Qt::MiddleButton, false,
            true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The engine's log is shared by the cases, so it is emptied before each one.
        FakeEngine::clearCalls();
        Spies spies(m_keys.get());
        const QPointF at = atRow(60, c.x);
        mouse(m_keys.get(), QEvent::MouseButtonPress, at, c.button, c.buttons);
        EXPECT_EQ(sounded(), c.selects ? QList<int>({60}) : QList<int>());
        EXPECT_EQ(spies.selectBegin.count(), c.selects ? 1 : 0);
        if (c.selects) {
            EXPECT_EQ(spies.selectBegin.at(0).at(0).toInt(), 60);
        }
        EXPECT_EQ(m_keys->pressedPitch(), c.selects ? 60 : -1);
        EXPECT_EQ(spies.middleBegin.count(), c.middle ? 1 : 0);
        // The release also makes the state forget key 60; without that the next case to press it
        // would stay silent.
        mouse(m_keys.get(), QEvent::MouseButtonRelease, at, c.button, Qt::NoButton);
        EXPECT_EQ(spies.selectEnd.count(), c.selects ? 1 : 0);
        // A middle click without motion is only the announcement.
        EXPECT_EQ(spies.othersThan({&spies.selectBegin, &spies.selectEnd, &spies.middleBegin}), 0);
        EXPECT_EQ(m_keys->pressedPitch(), -1);
    }
}

TEST_F(KeyColumnInputTest, MiddleDragReportsDistanceFromPressAndBlocksWheel)
{
    PianoRollWidget *keys = m_keys.get();
    Spies spies(keys);
    const QPointF at(60, 800);
    // Moves are measured on the screen, since in the live roll the column can shift under the
    // pointer.
    const QPointF global = keys->mapToGlobal(at);
    const int threshold = QApplication::startDragDistance();
    mouse(keys, QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
    // Exactly the start distance is not enough; the drag begins beyond it.
    moveGlobal(keys, global + QPointF(0, threshold), Qt::MiddleButton); // not beyond it
    EXPECT_EQ(spies.middleMove.count(), 0);
    moveGlobal(keys, global + QPointF(0, 30), Qt::MiddleButton);
    moveGlobal(keys, global + QPointF(3, -40), Qt::MiddleButton);
    ASSERT_EQ(spies.middleMove.count(), 2);
    // The full 30 px from the press, without taking off the start distance.
    EXPECT_EQ(spies.middleMove.at(0).at(0).toInt(), 30);
    // Also counted from the press: -40, not the -70 between the two moves. The 3 px sideways are
    // left out.
    EXPECT_EQ(spies.middleMove.at(1).at(0).toInt(), -40);
    EXPECT_EQ(keys->cursor().shape(), Qt::ClosedHandCursor);

    // One wheel notch while the middle button is still dragging.
    QWheelEvent turn(at, global, QPoint(), QPoint(0, 120), Qt::MiddleButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(keys, &turn);
    EXPECT_EQ(spies.wheel.count(), 0);
    // A new event starts out accepted, so false shows that the column turned it down itself.
    EXPECT_FALSE(turn.isAccepted());

    mouse(keys, QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(spies.middleEnd.count(), 1);
    EXPECT_EQ(keys->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(spies.othersThan({&spies.middleBegin, &spies.middleMove, &spies.middleEnd}), 0);
}

// Over the strip (x <= 28) a wheel turn becomes a Shift+Control turn, the view's time zoom;
// over the keys it passes unchanged.
TEST_F(KeyColumnInputTest, WheelOverStripBecomesShiftControl)
{
    const struct
    {
        // For the wheel, 28 still belongs to the strip, although a press at 28 already hits a key;
        // 28.5 is the first value tried over the keys.
        double x;
        Qt::KeyboardModifiers sent;
        // The strip replaces the modifiers instead of adding to them: Alt at x = 5 is gone from
        // the result.
        Qt::KeyboardModifiers expected;
    } cases[] = {
        {28, Qt::NoModifier, Qt::ShiftModifier | Qt::ControlModifier},
        {5, Qt::AltModifier, Qt::ShiftModifier | Qt::ControlModifier},
        {28.5, Qt::NoModifier, Qt::NoModifier},
        {60, Qt::AltModifier, Qt::AltModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        const QPointF at(c.x, 500);
        // The handler copies each value out, because the event it gets is valid only while the
        // signal is being delivered.
        QPointF position;
        Qt::KeyboardModifiers modifiers;
        QPoint angle, pixel;
        Qt::ScrollPhase phase = Qt::NoScrollPhase;
        bool inverted = false;
        int count = 0;
        // Kept so that it can be cut before the next round; the lambda refers to locals of this
        // round.
        const auto connection = QObject::connect(
            m_keys.get(), &PianoRollWidget::wheelEventHappened, [&](QWheelEvent *e) {
                ++count;
                position = e->position();
                modifiers = e->modifiers();
                angle = e->angleDelta();
                pixel = e->pixelDelta();
                phase = e->phase();
                inverted = e->inverted();
            });
        // Pixel delta, phase and inversion differ from the usual defaults, so a field lost on the
        // way to the signal would show.
        QWheelEvent turn(at, m_keys->mapToGlobal(at), QPoint(0, 7), QPoint(0, -120), Qt::NoButton,
            c.sent, Qt::ScrollUpdate, true);
        QCoreApplication::sendEvent(m_keys.get(), &turn);
        QObject::disconnect(connection);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(modifiers, c.expected);
        EXPECT_EQ(position, at);
        EXPECT_EQ(angle, QPoint(0, -120));
        EXPECT_EQ(pixel, QPoint(0, 7));
        EXPECT_EQ(phase, Qt::ScrollUpdate);
        EXPECT_TRUE(inverted);
    }
}

// A drag in the label strip: horizontal zooms by e per 60 px from where zooming began, vertical
// pans with the grabbed row following the pointer, a 45-degree move keeps the mode, and a
// middle-button drag only pans.
TEST_F(KeyColumnInputTest, StripDragZoomsOrPans)
{
    const double d = QApplication::startDragDistance();
    const struct
    {
        const char *name;
        Qt::MouseButton button;
        // The first move covers just the start distance and the second sets the direction. For "60
        // px right" zooming starts at d + 1, so d + 61 is 60 px further and asks for e, about
        // 2.72; the same way left asks for about 0.37.
        QList<QPointF> moves; // global offsets from the press
        // Measured from where zooming began, not from the previous move: in the 45-degree case d +
        // 41 is 40 px on, which gives exp(40 / 60), about 1.95.
        double scale; // last scaleChangeAsked; 0: none asked
        // The checks use its y alone. After a change from zooming to panning it is the place of
        // the change, 20 px down, not the press.
        QPointF anchor; // offset whose row is the anchor
        // A pan brings the anchor row to the pointer; a zoom holds it at the y where it was
        // grabbed.
        bool alignAtPointer; // the last alignment asks for the pointer's y (else the anchor's)
        bool zooming;
    } cases[] = {
        {"60 px right", Qt::LeftButton, {{d, 0}, {d + 1.0, 0}, {d + 61.0, 0}}, std::exp(1.0),
            {d + 1.0, 0}, false, true},
        {"60 px left", Qt::LeftButton, {{-d, 0}, {-d - 1.0, 0}, {-d - 61.0, 0}}, std::exp(-1.0),
            {-d - 1.0, 0}, false, true},
        {"vertical pans", Qt::LeftButton, {{0, d}, {0, d + 30.0}, {2, d + 70.0}}, 0, {0, d}, true,
            false},
        {"45 degrees keeps zooming", Qt::LeftButton,
            {{d, 0}, {d + 1.0, 0}, {d + 31.0, 0}, {d + 41.0, 10}}, std::exp(40.0 / 60.0),
            {d + 1.0, 0}, false, true},
        {"vertical after zoom re-anchors", Qt::LeftButton,
            {{d, 0}, {d + 1.0, 0}, {d + 61.0, 0}, {d + 61.0, 20}, {d + 61.0, 50}}, std::exp(1.0),
            {d + 61.0, 20}, true, false},
        {"middle button only pans", Qt::MiddleButton, {{d, 0}, {d + 60.0, 0}}, 0, {d, 0}, true,
            false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each drag starts from pan mode, as a fresh column does.
        PianoRollWidget keys(m_calc.get(), m_state.get());
        Spies spies(&keys);
        const QPointF press(10, 1000);
        // The moves are offsets on the screen. This column does not move while it is dragged, so
        // they hold as local offsets too.
        const QPointF origin = keys.mapToGlobal(press);
        mouse(&keys, QEvent::MouseButtonPress, press, c.button, c.button);
        if (c.button == Qt::MiddleButton) {
            EXPECT_EQ(keys.cursor().shape(), Qt::ClosedHandCursor);
        }
        QPointF last;
        for (const QPointF &offset : c.moves) {
            moveGlobal(&keys, origin + offset, c.button);
            last = offset;
        }
        // Zero can stand for "none asked", because exp() does not give 0 for these distances.
        if (c.scale == 0) {
            EXPECT_EQ(spies.scale.count(), 0);
        } else {
            ASSERT_GT(spies.scale.count(), 0);
            EXPECT_NEAR(spies.scale.last().at(0).toDouble(), c.scale, 1e-12);
        }
        // Zooming asks for an alignment as well, so this holds for all the cases.
        ASSERT_GT(spies.align.count(), 0);
        // No view acts on this column's signals, so the axis is still as it was at the press and
        // can turn y into a row afterwards.
        const double anchorRow = m_calc->getSemitoneForPaintY(press.y() + c.anchor.y());
        EXPECT_NEAR(spies.align.last().at(0).toDouble(), anchorRow, 1e-9);
        const double expectedY = press.y() + (c.alignAtPointer ? last.y() : c.anchor.y());
        EXPECT_NEAR(spies.align.last().at(1).toDouble(), expectedY, 1e-9);
        EXPECT_EQ(keys.isStripZooming(), c.zooming);

        // Counted before the release, which has to end the drag without asking for a further zoom
        // or alignment.
        const int scaleAsks = spies.scale.count();
        const int aligns = spies.align.count();
        mouse(&keys, QEvent::MouseButtonRelease, press + last, c.button, Qt::NoButton);
        EXPECT_EQ(spies.scale.count(), scaleAsks);
        EXPECT_EQ(spies.align.count(), aligns);
        EXPECT_EQ(keys.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(keys.isStripZooming(), c.zooming); // kept for the next drag
        EXPECT_EQ(spies.othersThan({&spies.scale, &spies.align}), 0);
        // The press lies in the strip, so no key may sound during the drag.
        EXPECT_TRUE(sounded().isEmpty());
    }
}

// A right press in the strip starts no drag.
TEST_F(KeyColumnInputTest, RightPressInStripDragsNothing)
{
    Spies spies(m_keys.get());
    const QPointF press(10, 1000);
    const QPointF origin = m_keys->mapToGlobal(press);
    mouse(m_keys.get(), QEvent::MouseButtonPress, press, Qt::RightButton, Qt::RightButton);
    // 80 px is well beyond the usual start distance. The first move would zoom and the second
    // would pan if a drag had begun.
    moveGlobal(m_keys.get(), origin + QPointF(80, 0), Qt::RightButton);
    moveGlobal(m_keys.get(), origin + QPointF(80, 80), Qt::RightButton);
    mouse(m_keys.get(), QEvent::MouseButtonRelease, press, Qt::RightButton, Qt::NoButton);
    // With no spy named, all nine signals are summed, so the press must not have selected anything
    // either.
    EXPECT_EQ(spies.othersThan({}), 0);
    EXPECT_TRUE(sounded().isEmpty());
}

// ---- the column in the live roll ---------------------------------------------------------

// Sweeping over the keys selects the notes whose rows lie between the pressed key and the
// pointer; moves within one row add no undo step.
TEST_F(KeyColumnInputTest, SweepSelectsTheRowsBetween)
{
    // This is the column inside the view, so its signals reach the scene and change the real
    // selection.
    PianoRollWidget *keys = m_view->pianoRollWidget();
    const auto selectedPitches = [this]() {
        QList<int> pitches;
        for (const auto &note : m_state->selectedNotes())
            pitches.append(note->pitch());
        // Sorted, so the comparison does not depend on the order in which the state keeps its
        // notes.
        std::sort(pitches.begin(), pitches.end());
        return pitches;
    };
    // The range runs from the pressed key to the pointer and is not added up. Going from 64 down
    // to 57 drops 62 and 64 and leaves 57 and 60, while the note at 67 stays out throughout.
    const struct
    {
        const char *step;
        QEvent::Type type;
        double row;
        QList<int> selected;
        // The stack's total after the step: it grows when the selection changes and stays at 2 for
        // the move within row 64.
        int undoSteps;
    } steps[] = {
        {"press 60", QEvent::MouseButtonPress, 60.5, {60}, 1},
        {"move to 64", QEvent::MouseMove, 64.5, {60, 62, 64}, 2},
        {"within 64", QEvent::MouseMove, 64.9, {60, 62, 64}, 2},
        {"down to 57", QEvent::MouseMove, 57.1, {57, 60}, 3},
        {"release", QEvent::MouseButtonRelease, 57.1, {57, 60}, 3},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        // rowMiddle() adds half a row, so taking half off puts the pointer exactly at s.row.
        const QPointF pos(60, rowMiddle(keys, s.row - 0.5));
        const Qt::MouseButton button = s.type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held
            = s.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        mouse(keys, s.type, pos, button, held);
        EXPECT_EQ(selectedPitches(), s.selected);
        EXPECT_EQ(RIRUndoStack::instance()->count(), s.undoSteps);
    }
    // The release clears both ends of the range in the scene, while the selection itself stays.
    EXPECT_EQ(pianoScene()->pressSelectBeginPitch(), -1);
    EXPECT_EQ(pianoScene()->pressSelectEndPitch(), -1);
    // 62 was selected but did not sound, because the pointer jumped from 60 to 64 without an event
    // over it.
    EXPECT_EQ(sounded(), QList<int>({60, 64, 57}));
}

// The roll shown, so that its scroll bar has its range.
class KeyColumnShownTest : public KeyColumnFixture
{
protected:
    bool shown() const override { return true; }
    bool editActive() const override { return true; }
};

// Folded, the strip's pan keeps the grabbed row under the pointer: the column hands the view
// a pitch, which the view maps back to its folded row.
TEST_F(KeyColumnShownTest, FoldedStripPanKeepsGrabbedRowUnderPointer)
{
    PianoRollWidget *keys = m_view->pianoRollWidget();
    RIRPianoScaleYAxisCalculator *calc = m_view->scaleCalcY();
    // The order counts: the scale comes on first, the notes' pitches are gathered, and then the
    // fold can keep rows for them. The column and the scene are refreshed last, from the finished
    // axis.
    calc->setMusicalScaleOn(true);
    m_view->prepareCurrNotePitchSet();
    calc->setMusicalScaleFoldOn(true);
    keys->setMusicalScale();
    pianoScene()->rebuild();
    // Fewer than 128 rows proves that the fold took effect; otherwise folded rows and pitches
    // would be the same and the mapping would go untested.
    ASSERT_LT(calc->toneCount(), 128);
    // The folded middle row in the middle of the viewport, so the pan has room both ways.
    const double middleRow = calc->toneCount() / 2.0;
    // The view expects a pitch here, so the folded row is first turned back into one.
    m_view->alignSemitoneToY(
        calc->getNormalToneForMSFoldOnToneF(middleRow), m_view->viewport()->height() / 2.0);

    // Looked up anew at each call, because panning changes which row lies under a fixed point of
    // the screen.
    const auto rowAtGlobal = [keys, calc](QPointF global) {
        return calc->getSemitoneForPaintY(keys->mapFromGlobal(global).y());
    };
    // The viewport's middle is mapped through the view, since mapTo() and mapFrom() need an
    // ancestor of the widget. The y found this way is in the column's own coordinates.
    const QPointF press = keys->mapFrom(m_view.get(),
        m_view->viewport()->mapTo(m_view.get(), QPoint(0, m_view->viewport()->height() / 2)));
    const QPointF origin = keys->mapToGlobal(QPointF(10, press.y()));
    const int d = QApplication::startDragDistance();
    mouse(keys, QEvent::MouseButtonPress, QPointF(10, press.y()), Qt::LeftButton, Qt::LeftButton);
    moveGlobal(keys, origin + QPointF(0, d), Qt::LeftButton);
    // The row is grabbed where the drag begins, d px below the press, not at the press itself.
    const double grabbed = rowAtGlobal(origin + QPointF(0, d));
    const int scrollBefore = m_view->verticalScrollBar()->value();
    // Each distance counts from the start of the drag, so the last one goes from 90 px below it to
    // 60 px above.
    for (double dy : {40.0, 90.0, -60.0}) {
        SCOPED_TRACE(dy);
        const QPointF at = origin + QPointF(0, d + dy);
        moveGlobal(keys, at, Qt::LeftButton);
        // The scroll bar moves in whole pixels, so the row may be off by up to one pixel, written
        // here as a fraction of a row.
        EXPECT_NEAR(rowAtGlobal(at), grabbed, 1.0 / calc->semitoneHeight());
    }
    // Shows that the row was kept in place by scrolling the view.
    EXPECT_NE(m_view->verticalScrollBar()->value(), scrollBefore);
    mouse(keys, QEvent::MouseButtonRelease, QPointF(10, press.y()), Qt::LeftButton, Qt::NoButton);
}
