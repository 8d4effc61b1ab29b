// Note items driven with the mouse on the shown piano roll: drags that move, clip, copy and
// reshape consonants become one undo step each and undo to exactly the starting pattern;
// clicks select, double clicks open the lyric editor, hovering shows the stretch cursors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "../../PianoRollRecords.h"
#include "../../Routing/RoutingFixture.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"

namespace {

using Action = SingNoteGraphicsObject::NoteDragAction;
using PianoRollRecords::PatternRecord;

// Scene ticks, grid 120: 0 "la" [0, 480) p60; 1 "la" [960, 1440) p62; 2 "ka" [1920, 2400)
// p64 with head consonants 40, 30; 3 "la" [2880, 3360) p65; 4 "la" [4800, 4860) p67.
class NoteItemMouseTest : public Grid120RoutingFixture
{
protected:
    // The list order fixes the index that item(i), selected() and record().notes[i] use in the
    // tests. The gaps leave room to move or stretch a note without touching its neighbour, and
    // each note has its own pitch, so a tick and a row name one note.
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec a = SVSTestSupport::span(0, 480);
        a.pitch = 60;
        SVSTestSupport::NoteSpec b = SVSTestSupport::span(960, 480);
        b.pitch = 62;
        SVSTestSupport::NoteSpec c = SVSTestSupport::span(1920, 480);
        c.pitch = 64;
        c.lyric = QStringLiteral("ka");
        // In ticks, laid out before the note's start: the second begins at 1920 - 30 = 1890, the
        // first at 1890 - 40 = 1850. The consonant and hover tests press at these positions.
        c.headConsonants = {40, 30};
        SVSTestSupport::NoteSpec d = SVSTestSupport::span(2880, 480);
        d.pitch = 65;
        // Only 60 ticks long, so that zooming out soon makes it narrower than 10 px for the narrow
        // note test.
        SVSTestSupport::NoteSpec e = SVSTestSupport::span(4800, 60);
        e.pitch = 67;
        return {a, b, c, d, e};
    }

    void SetUp() override
    {
        Grid120RoutingFixture::SetUp();
        // A leftover anchor would turn the first Shift click into a range selection.
        m_state->setLastSingleSelectTriggeredNote(nullptr);
        // Taken last, once the fixture has built the pattern; undo checks compare against this
        // snapshot.
        m_start = record();
    }

    PatternRecord record() { return PianoRollRecords::recordOf(*pattern()); }

    // Delivers one mouse event to the viewport. `button` is the button that changed and `buttons`
    // those held after the event, so a press passes its button in both and a release passes no
    // held button.
    void send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, QPointF(point), QPointF(viewport()->mapToGlobal(point)), button,
            buttons, modifiers);
        // sendEvent handles the event before it returns, so a test can check the drag state on the
        // next line, and the event may live on the stack.
        QApplication::sendEvent(viewport(), &event);
    }
    void press(QPoint point, Qt::KeyboardModifiers modifiers = {},
        Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, point, button, button, modifiers);
    }
    void moveTo(QPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        // A move changes no button but reports the left one as held, which makes it part of a
        // drag. Hovering has to call send() with no buttons instead.
        send(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void release(QPoint point, Qt::KeyboardModifiers modifiers = {},
        Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, point, button, Qt::NoButton, modifiers);
    }
    // A drag in steps, as a hand moves: the gesture starts on the first step.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        press(from, modifiers);
        // The halfway point must already lie past the distance that starts a gesture if the drag
        // is to begin here. The modifiers go with each event, since the ones at the release count
        // too.
        moveTo(from + (to - from) / 2, modifiers);
        moveTo(to, modifiers);
        release(to, modifiers);
    }
    // The viewport x of a scene tick on the row of a pitch, offset by pixels.
    QPoint atPx(int sceneTick, int pitch, int dx)
    {
        // Positive dx is to the right. Edge presses use +1 or +4 at a left edge and -1 or -4 at a
        // right edge, which keeps the point inside the note.
        return at(sceneTick, pitch) + QPoint(dx, 0);
    }

    // One step was pushed; undo gives exactly the start, redo the edited pattern again.
    void expectOneStepUndoRedo(int indexBefore, const PatternRecord &after)
    {
        // Expects the pattern to have equalled m_start before the gesture. The step is left redone
        // at the end, so a caller that goes on to another case must undo it first.
        EXPECT_EQ(undo()->index(), indexBefore + 1);
        EXPECT_EQ(record(), after);
        undo()->undo();
        EXPECT_EQ(record(), m_start) << "undo restores the start";
        undo()->redo();
        EXPECT_EQ(record(), after) << "redo";
    }

    // Not reassigned by the tests, so a case in a loop has to bring the pattern back to it before
    // the next one starts.
    PatternRecord m_start;
};

TEST_F(NoteItemMouseTest, DragMoveIsOneStepAndUndoesExactly)
{
    const int before = undo()->index();
    // The press is at the middle of the note, away from both edges, so the drag moves it. The
    // travel is 1440 - 1200 = 240 ticks and two rows: the start goes from 960 to 1200, the pitch
    // from 62 to 64.
    drag(at(1200, 62), at(1440, 64));
    PatternRecord expected = m_start;
    expected.notes[1].pos = 1200;
    expected.notes[1].pitch = 64;
    EXPECT_EQ(selected(), QList<int>({1}));
    expectOneStepUndoRedo(before, expected);
    // The release must leave no drag state behind, neither in the scene nor in the item, or the
    // next gesture would start from it.
    EXPECT_EQ(m_scene->currNoteDragAction(), 0);
    EXPECT_FALSE(m_scene->isNoteDragging());
    EXPECT_TRUE(m_scene->dragCopyPreviewItems().isEmpty());
    EXPECT_EQ(item(1)->dragAction(), Action::None);
}

TEST_F(NoteItemMouseTest, EdgeDragsClipStartOrEnd)
{
    struct Case
    {
        const char *name;
        int pressTick;
        int pressDx;
        int toTick;
        int pos;
        int dur;
    };
    // A clip holds the opposite edge still. On the left the end stays at 1440, so a start of 840
    // gives 600 ticks and 1080 gives 360. On the right the start stays at 960, so an end of 1680
    // gives 720 and 1200 gives 240.
    const Case cases[] = {
        {"left edge, earlier", 960, 1, 840, 840, 600},
        {"left edge, 4 px in, later", 960, 4, 1080, 1080, 360},
        {"right edge, later", 1440, -1, 1680, 960, 720},
        {"right edge, 4 px in, earlier", 1440, -4, 1200, 960, 240},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = undo()->index();
        drag(atPx(c.pressTick, 62, c.pressDx), at(c.toTick, 62));
        PatternRecord expected = m_start;
        expected.notes[1].pos = c.pos;
        expected.notes[1].dur = c.dur;
        expectOneStepUndoRedo(before, expected);
        // The helper ended with a redo; without this undo the next case would drag an already
        // clipped note.
        undo()->undo();
        ASSERT_EQ(record(), m_start);
    }
}

TEST_F(NoteItemMouseTest, GestureStartsPastFivePixelsOfTravel)
{
    struct Case
    {
        QPoint travel;
        Action during;
    };
    // Travel is the sum of both axes, not the straight distance: (3,-2) adds up to 5 and stays a
    // press, while (3,3) adds up to 6 and starts a move although it is only about 4.2 px long.
    const Case cases[] = {
        {{5, 0}, Action::Pressed},
        {{3, -2}, Action::Pressed},
        {{3, 3}, Action::Move},
        {{6, 0}, Action::Move},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.travel.x() << "," << c.travel.y());
        // Two notes are selected so that a press, which keeps both, can be told from a click,
        // which leaves only the clicked one.
        select({0, 1});
        undo()->clear();
        const QPoint from = at(1200, 62);
        press(from);
        EXPECT_EQ(selected(), QList<int>({0, 1})) << "a press on a selected note keeps all";
        moveTo(from + c.travel);
        EXPECT_EQ(item(1)->dragAction(), c.during);
        release(from + c.travel);
        if (c.during == Action::Pressed) {
            EXPECT_EQ(record(), m_start) << "no note changes";
            EXPECT_EQ(selected(), QList<int>({1})) << "the release is a click";
        }
        EXPECT_EQ(item(1)->dragAction(), Action::None);
        // The stack was cleared before the press, so index 0 is the start of this case. The loop
        // copes with a release that pushed no step as well as with one that pushed several.
        while (undo()->index() > 0)
            undo()->undo();
        EXPECT_EQ(record(), m_start);
    }
}

TEST_F(NoteItemMouseTest, NarrowNoteTakesTheNearerEdgeAndTheRightOnATie)
{
    // Zoomed out until the note is narrower than both edge reaches together.
    SingNoteGraphicsObject *note = item(4);
    // The scale halves until the note is under 10 px wide; the lower bound on the scale ends the
    // loop if the width never gets there. Events are processed after each change so that the next
    // width is read from an updated layout.
    for (double scale = 1.0; note->noteRect().width() >= 10.0 && scale > 1e-4; scale /= 2) {
        m_view->setScaleX(scale);
        QCoreApplication::processEvents();
    }
    const double width = note->noteRect().width();
    ASSERT_LT(width, 10.0);
    // Below this width, whole-pixel presses could no longer be told apart as left or right.
    ASSERT_GT(width, 2.0);
    struct Case
    {
        double fraction;
        Action action;
    };
    // Press points are whole pixels: the x inside the note decides.
    for (const Case &c : {Case{0.15, Action::LeftClip}, Case{0.85, Action::RightClip}}) {
        m_scene->clearSelection();
        const QPointF scenePoint = note->mapToScene(QPointF(width * c.fraction, 2));
        const QPoint point = m_view->mapFromScene(scenePoint);
        // Mapping the rounded pixel back gives the x the item really receives, which may differ
        // from width * fraction.
        const double x = note->mapFromScene(m_view->mapToScene(point)).x();
        // The strict comparison gives equal distances to the right edge. In a note 6 px wide, x =
        // 1 is 1 px from the left and 5 px from the right, so it clips left; x = 3 would clip
        // right.
        const Action expected = std::abs(x) < std::abs(x - width) ? Action::LeftClip
                                                                   : Action::RightClip;
        ASSERT_EQ(expected, c.action) << "press x " << x;
        press(point);
        // Straight down: 30 px is enough to start the gesture, and with no sideways travel the
        // press point alone decides the edge.
        moveTo(point + QPoint(0, 30));
        EXPECT_EQ(note->dragAction(), c.action);
        release(point + QPoint(0, 30));
        undo()->clear();
    }
}

TEST_F(NoteItemMouseTest, ShiftDragKeepsToTheFartherAxis)
{
    struct Case
    {
        const char *name;
        QPoint travel;
        bool timeMoves;
        bool pitchMoves;
    };
    // Each travel alone moves the note by at least two cells or two rows.
    const double row = m_view->scaleCalcY()->semitoneHeight();
    const double cell = m_scene->getPaintXForTick(120) - m_scene->getPaintXForTick(0);
    // Twice the larger of row height and cell width, rounded up, so even the shorter travel would
    // show in the record. An axis that stays put was therefore held by Shift and not lost to
    // snapping. With a row of 20 px and a cell of 30 px, small is 60 and big is 90.
    const int small = int(std::ceil(std::max(row, cell) * 2));
    const int big = small * 3 / 2;
    const Case cases[] = {
        {"farther in time", {big, small}, true, false},
        {"farther in pitch", {small, big}, false, true},
        {"equal travel", {big, big}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint from = at(1200, 62);
        // Screen y grows downwards, so the sign is turned to make a positive travel raise the
        // pitch.
        drag(from, from + QPoint(c.travel.x(), -c.travel.y()), Qt::ShiftModifier);
        const PatternRecord now = record();
        EXPECT_EQ(now.notes[1].pos != 960, c.timeMoves) << now;
        EXPECT_EQ(now.notes[1].pitch != 62, c.pitchMoves) << now;
        if (undo()->index() > 0)
            undo()->undo();
        ASSERT_EQ(record(), m_start);
        undo()->clear();
    }
}

// Class names of the commands under a step, depth first.
void collectClasses(const QUndoCommand *command, QStringList *names)
{
    for (int i = 0; i < command->childCount(); ++i) {
        const QUndoCommand *child = command->child(i);
        // typeid on the dereferenced pointer gives the dynamic class. Its name() differs between
        // compilers, so it is only good for comparing with another typeid name. The command passed
        // in is not listed itself, only what lies under it.
        names->append(QString::fromLatin1(typeid(*child).name()));
        collectClasses(child, names);
    }
}

TEST_F(NoteItemMouseTest, AltDragCopiesAsOneMacroAndLeavesTheOriginals)
{
    const int before = undo()->index();
    const QPoint from = at(1200, 62);
    const QPoint to = at(1680, 64);
    press(from, Qt::AltModifier);
    moveTo(from + (to - from) / 2, Qt::AltModifier);
    moveTo(to, Qt::AltModifier);
    EXPECT_FALSE(m_scene->dragCopyPreviewItems().isEmpty()) << "copies follow the pointer";
    EXPECT_EQ(record(), m_start) << "nothing changes while dragging";
    release(to, Qt::AltModifier);

    EXPECT_EQ(undo()->index(), before + 1) << "one macro";
    EXPECT_TRUE(m_scene->dragCopyPreviewItems().isEmpty());
    const PatternRecord after = record();
    ASSERT_EQ(after.notes.size(), 6) << after;
    EXPECT_EQ(after.notes[1], m_start.notes[1]) << "the original stays";
    // 960 + (1680 - 1200) = 1440, right where the original ends. The copy ends at 1920 and sorts
    // in as index 2, moving the later notes up by one.
    EXPECT_EQ(after.notes[2].pos, 1440);
    EXPECT_EQ(after.notes[2].dur, 480);
    EXPECT_EQ(after.notes[2].pitch, 64) << "the pitch the copy showed";
    QStringList classes;
    // command(i) is the step that takes the index from i to i + 1, so the index before the drag
    // finds the new macro.
    collectClasses(undo()->command(before), &classes);
    EXPECT_TRUE(classes.contains(QString::fromLatin1(typeid(NoteCommandGroup).name())))
        << classes.join(QLatin1Char(' ')).toStdString();
    undo()->undo();
    EXPECT_EQ(record(), m_start);
    undo()->redo();
    EXPECT_EQ(record(), after);
}

TEST_F(NoteItemMouseTest, ReleaseWithoutAltMovesInsteadOfCopying)
{
    const int before = undo()->index();
    const QPoint from = at(1200, 62);
    const QPoint to = at(1680, 62);
    press(from, Qt::AltModifier);
    moveTo(to, Qt::AltModifier);
    // Same point, but without Alt, as when the key is let go before the button. The modifiers at
    // the end decide, so the note moves by 480 ticks to 1440 and no copy is made.
    moveTo(to);
    release(to);
    PatternRecord expected = m_start;
    expected.notes[1].pos = 1440;
    expectOneStepUndoRedo(before, expected);
}

TEST_F(NoteItemMouseTest, ConsonantBoundaryDragReshapesTheHeadConsonants)
{
    SingNoteGraphicsObject *note = item(2);
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state.get(), note, true);
    const QList<int> positions = group.effectiveViewHeadConsonantsPos();
    // Checks the layout the drags below rely on: if 1890 were no boundary, they would test
    // something else.
    ASSERT_EQ(positions, QList<int>({1850, 1890}));

    const int before = undo()->index();
    // The boundary between the two consonants, dragged 40 ticks earlier.
    drag(at(1890, 64), at(1850, 64));
    const PatternRecord after = record();
    ASSERT_EQ(after.notes[2].head.size(), 2) << after;
    EXPECT_EQ(after.notes[2].head.at(0), 40) << "the first consonant keeps its length";
    // The note's start at 1920 bounds this consonant, so moving its own start from 1890 to 1850
    // lengthens it towards 1920 - 1850 = 70. Only growth is checked, as whole-pixel presses do not
    // hit ticks exactly.
    EXPECT_GT(after.notes[2].head.at(1), 30) << after;
    EXPECT_EQ(after.notes[2].pos, 1920) << "the note stays";
    EXPECT_EQ(undo()->index(), before + 1);
    undo()->undo();
    EXPECT_EQ(record(), m_start);

    // Past the next boundary a consonant keeps at least a tick (rounding may give more).
    drag(at(1890, 64), at(1960, 64));
    const PatternRecord squeezed = record();
    ASSERT_EQ(squeezed.notes[2].head.size(), 2) << squeezed;
    // The pointer ends at 1960, past the note's start at 1920. Taken literally the length would be
    // 1920 - 1960 = -40, so it has to be held at a positive value.
    EXPECT_GE(squeezed.notes[2].head.at(1), 1);
    EXPECT_LT(squeezed.notes[2].head.at(1), 30) << squeezed;
    undo()->undo();
    EXPECT_EQ(record(), m_start);
}

TEST_F(NoteItemMouseTest, DragInsideTheHeadAreaOffBoundariesDoesNothing)
{
    const int before = undo()->index();
    // Between 1850 and 1890, more than 5 px from both boundaries when zoomed in.
    const double gap = m_scene->getPaintXForTick(1890) - m_scene->getPaintXForTick(1850);
    // With more than 12 px between the boundaries, the middle at 1870 is over 6 px from each,
    // outside their 5 px reach.
    ASSERT_GT(gap, 12.0);
    press(at(1870, 64));
    moveTo(at(1870, 64) + QPoint(20, 0));
    // 20 px would start a gesture elsewhere, so staying Pressed shows that this area offers
    // nothing to drag.
    EXPECT_EQ(item(2)->dragAction(), Action::Pressed);
    release(at(1870, 64) + QPoint(20, 0));
    EXPECT_EQ(record(), m_start);
    EXPECT_LE(undo()->index(), before + 1) << "at most the selection step";
}

TEST_F(NoteItemMouseTest, ClicksSelectByModifiers)
{
    struct Case
    {
        const char *name;
        QList<int> selectedBefore;
        int anchor; // last single-click note, -1 none
        Qt::KeyboardModifiers modifiers;
        int clicked;
        QList<int> expected;
    };
    const Case cases[] = {
        {"plain click in a selection", {0, 1, 2}, -1, {}, 1, {1}},
        {"control toggles off", {0, 1}, -1, Qt::ControlModifier, 1, {0}},
        {"control toggles on", {0}, -1, Qt::ControlModifier, 2, {0, 2}},
        {"shift range", {}, 0, Qt::ShiftModifier, 2, {0, 1, 2}},
        {"control shift adds range", {3}, 1, Qt::ShiftModifier | Qt::ControlModifier, 2, {1, 2, 3}},
        {"shift without anchor is a click", {0}, -1, Qt::ShiftModifier, 3, {3}},
    };
    // Pitch and start of notes 0 to 3 as given in notes(); adding 240 below hits the middle of a
    // 480-tick note, clear of its edges.
    const int pitches[] = {60, 62, 64, 65};
    const int starts[] = {0, 960, 1920, 2880};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selectedBefore);
        // Set for each case, with null for -1, since the clicks of the case before may have left
        // an anchor.
        m_state->setLastSingleSelectTriggeredNote(c.anchor >= 0 ? item(c.anchor) : nullptr);
        const QPoint point = at(starts[c.clicked] + 240, pitches[c.clicked]);
        press(point, c.modifiers);
        release(point, c.modifiers);
        EXPECT_EQ(selected(), c.expected);
        EXPECT_EQ(record(), m_start);
    }
    // A shift click without anchor makes the note the anchor of the next one.
    EXPECT_EQ(m_state->lastSingleSelectTriggeredNote(), item(3));
}

TEST_F(NoteItemMouseTest, RightClickSelectsOnPressAndOpensTheMenuOnRelease)
{
    select({0});
    const QPoint point = at(1200, 62);
    press(point, {}, Qt::RightButton);
    EXPECT_EQ(selected(), QList<int>({1}));
    release(point, {}, Qt::RightButton);
    EXPECT_NE(popup(), nullptr);
    closePopup();
    EXPECT_EQ(record(), m_start);
}

TEST_F(NoteItemMouseTest, PressOnAnUnselectedNoteHintsItsPitchUntilTheRelease)
{
    m_state->setEditingPianoHintEnabled(true);
    // Gives a known start of -1, so that the 62 read after the press can only come from that
    // press.
    m_state->resetLastHintedPitch();
    const QPoint point = at(1200, 62);
    press(point);
    EXPECT_EQ(m_state->lastHintedPitch(), 62) << "held while the button is down";
    release(point);
    EXPECT_EQ(m_state->lastHintedPitch(), -1);

    // A press on a note already selected sounds nothing.
    press(point);
    EXPECT_EQ(m_state->lastHintedPitch(), -1);
    release(point);
}

TEST_F(NoteItemMouseTest, DoubleClickOpensTheLyricEditorButNotInPitchMode)
{
    // Pitch mode comes first, while no editor is open, so the check that none is active cannot be
    // upset by an earlier double click.
    m_state->setToolMode(PianoTools::PTM_Pitch);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at(1200, 62));
    EXPECT_FALSE(item(1)->hasActiveLRCEditItem());
    m_state->setToolMode(PianoTools::PTM_Mouse);

    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at(1200, 62));
    ASSERT_TRUE(item(1)->hasActiveLRCEditItem());
    // The cast brings the editor to the base pointer type, so the comparison is whether both are
    // the same object.
    EXPECT_EQ(item(1)->activeLRCEditItem(),
        static_cast<NoteLRCEditBaseProxyItem *>(item(1)->graphemeEdit()));
    EXPECT_EQ(m_scene->lyricEditingNote(), item(1));
    EXPECT_EQ(record(), m_start);

    // While an editor is open a single click may move it; otherwise only a double click
    // opens one, and never in pitch mode.
    EXPECT_TRUE(item(0)->canSingleClickEnterLRCEdit());
    m_scene->finishLRCEditingNoteEdit();
    EXPECT_EQ(record(), m_start) << "an unchanged lyric commits nothing";
    EXPECT_FALSE(item(0)->canSingleClickEnterLRCEdit());
    EXPECT_TRUE(item(0)->canDoubleClickEnterLRCEdit());
    m_state->setToolMode(PianoTools::PTM_Pitch);
    EXPECT_FALSE(item(0)->canDoubleClickEnterLRCEdit());
    m_state->setToolMode(PianoTools::PTM_Mouse);
}

TEST_F(NoteItemMouseTest, HoverShowsStretchCursorsAtEdgesAndBoundaries)
{
    struct Case
    {
        const char *name;
        // The item whose cursor is read. For the consonant points this is note 2, although 1870
        // and 1890 lie before its start at 1920.
        int note;
        QPoint point;
        int cursor; // -1: unset
    };
    const int stretchLeft = int(CursorFactory::QovCustomCursors::StrechLeft);
    const int stretchRight = int(CursorFactory::QovCustomCursors::StrechRight);
    const Case cases[] = {
        {"left edge", 1, atPx(960, 62, 2), stretchLeft},
        {"right edge", 1, atPx(1440, 62, -2), stretchRight},
        {"middle", 1, at(1200, 62), -1},
        {"head consonant boundary", 2, at(1890, 64), stretchLeft},
        {"between head consonant boundaries", 2, at(1870, 64), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first move over an item enters it; the second one hovers it.
        send(QEvent::MouseMove, c.point + QPoint(0, 1), Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseMove, c.point, Qt::NoButton, Qt::NoButton);
        QCoreApplication::processEvents();
        SingNoteGraphicsObject *hovered = item(c.note);
        if (c.cursor < 0) {
            // No cursor of its own, as opposed to one set to an arrow; this also shows that the
            // stretch cursor of the case before does not linger.
            EXPECT_FALSE(hovered->hasCursor());
            continue;
        }
        ASSERT_TRUE(hovered->hasCursor());
        const QCursor expected
            = m_state->cursorFactory(CursorFactory::QovCustomCursors(c.cursor));
        // Cursors made from pixmaps share one shape value, so the shape cannot tell them apart;
        // the pixels and the hot spot can.
        EXPECT_EQ(hovered->cursor().pixmap().toImage(), expected.pixmap().toImage());
        EXPECT_EQ(hovered->cursor().hotSpot(), expected.hotSpot());
    }
}

TEST_F(NoteItemMouseTest, DrawMoveAndClipThenUndoEverythingToTheStart)
{
    // Pen: a note at 1440 on pitch 70.
    m_state->setMouseModeTool(PianoTools::PMT_Pen);
    drag(at(1440, 70), at(1800, 70));
    // Back to the pointer before the next drags, which are meant to edit the drawn note and not to
    // draw more.
    m_state->setMouseModeTool(PianoTools::PMT_Pointer);
    ASSERT_EQ(record().notes.size(), 6) << record();
    QList<PatternRecord> records {m_start, record()};
    // Runs parallel to records: records[i] is the pattern when the undo index is indexes[i]. The
    // first pair takes the stack to be at index 0 when the test begins.
    QList<int> indexes {0, undo()->index()};

    drag(at(1560, 70), at(1680, 72));
    records.append(record());
    indexes.append(undo()->index());
    EXPECT_EQ(records.last().notes[2].pos, 1560) << records.last();
    EXPECT_EQ(records.last().notes[2].pitch, 72);

    // The moved note spans [1560, 1920), so the press is just inside its right edge; the new end
    // of 1800 leaves 1800 - 1560 = 240 ticks.
    drag(atPx(1920, 72, -2), at(1800, 72));
    records.append(record());
    indexes.append(undo()->index());
    EXPECT_EQ(records.last().notes[2].pos, 1560) << records.last();
    EXPECT_EQ(records.last().notes[2].dur, 240);

    // Starts one below the last record, which is the current state. The index is signed, so i >= 0
    // can turn false and end the loop.
    for (qsizetype i = records.size() - 2; i >= 0; --i) {
        // Goes by the stored index and not by one undo per gesture, as a gesture may have pushed
        // more than one step.
        while (undo()->index() > indexes.at(i))
            undo()->undo();
        EXPECT_EQ(record(), records.at(i)) << "undo to step " << i;
    }
    EXPECT_EQ(record(), m_start);
    for (qsizetype i = 1; i < records.size(); ++i) {
        while (undo()->index() < indexes.at(i))
            undo()->redo();
        EXPECT_EQ(record(), records.at(i)) << "redo to step " << i;
    }
}

} // namespace
