// The scissor tool of the piano roll: the cut mark while hovering, the cut by press, drag and
// release as one undo step, the Control key's free positioning and the mark's painting.
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <functional>

#include "../PianoRollRecords.h"
#include "../Routing/RoutingFixture.h"
#include "../Scene/SceneFixture.h"
#include "Component/Project/Pattern/AnchorUIInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "support/ColourProbe.h"

namespace {

// Scene ticks: "la" [0, 480) pitch 60 with consonants, "li" [960, 1440) pitch 62, "lo"
// [1440, 1920) pitch 64. Grid 120 ticks.
class ScissorToolTest : public Grid120RoutingFixture
{
protected:
    // Leaves a gap from 480 to 960 for pointing at no note, while "li" and "lo" touch at 1440.
    // Only the first note has consonants, so a cut through it shows which part keeps them.
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec a = SVSTestSupport::span(0, 480);
        a.pitch = 60;
        a.lyric = QStringLiteral("la");
        a.headConsonants = {40, 30};
        a.tailConsonants = {50};
        SVSTestSupport::NoteSpec b = SVSTestSupport::span(960, 480);
        b.pitch = 62;
        b.lyric = QStringLiteral("li");
        SVSTestSupport::NoteSpec c = SVSTestSupport::span(1440, 480);
        c.pitch = 64;
        c.lyric = QStringLiteral("lo");
        return {a, b, c};
    }

    // The base set-up comes first because it creates the state object used here. Clearing the undo
    // stack last lets tests count steps from zero.
    void SetUp() override
    {
        Grid120RoutingFixture::SetUp();
        m_state->setMouseModeTool(PianoTools::PMT_Scissors);
        ASSERT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
        // Pitch curves would cross the probed pixels.
        TestManager::instance()->configs()->setShowPitch(false);
        undo()->clear();
    }
    // The configuration is shared by the whole process, so the switched-off pitch display would
    // otherwise reach later tests. It is set to true outright, not to a remembered value.
    void TearDown() override
    {
        TestManager::instance()->configs()->setShowPitch(true);
        Grid120RoutingFixture::TearDown();
    }

    // A scene point a little past the tick, so that truncation gives the tick itself.
    QPointF scenePoint(int tick, int pitch)
    {
        // Tick 240 is asked for at 240.5, so a small rounding error on the way through scene
        // coordinates still truncates to 240 and not to 239. The half semitone likewise keeps the
        // point off a whole pitch value.
        return QPointF(m_scene->getPaintXForTick(tick + 0.5),
            m_view->scaleCalcY()->getPaintYForSemitone(pitch + 0.5));
    }
    // A pointer move that always reaches the scene: Qt drops a move to where the pointer
    // already is, which the previous test may have left it.
    void pointerTo(QPoint point)
    {
        // Should the pointer already stand 2 pixels below the target, this first move may be
        // dropped, but the second one still changes the position.
        QTest::mouseMove(viewport(), point + QPoint(0, 2));
        QTest::mouseMove(viewport(), point);
    }
    // Calls the scene directly, without mouse events or pixel rounding, and names the snapping
    // mode itself instead of leaving it to the keyboard state.
    void hover(int tick, int pitch, int mode)
    {
        m_scene->updateScissorToolPosition(scenePoint(tick, pitch), mode);
    }
    // The viewport point over a tick: its snapped tick is the tick itself.
    QPoint gridPoint(int tick, int pitch)
    {
        // If the pixel's tick snaps elsewhere, the EXPECT reports it but the point is still
        // returned, so later failures in the same test may follow from it.
        const QPoint point = at(tick, pitch);
        EXPECT_EQ(snappedTickAt(point), tick);
        return point;
    }

    // A written-out state has no syllable and no breath.
    using NoteState = PianoRollRecords::NoteRecord;
    // Returns records by value, so a list taken before an edit can be compared after the cut, the
    // undo and the redo.
    QList<NoteState> notesNow() { return PianoRollRecords::recordOf(*pattern()).notes; }
    // Every note of the pattern has exactly one item, none in preview.
    void expectItemsSettled()
    {
        // Equal counts plus an item for each note leave no room for a spare item, such as a right
        // part kept from a dropped cut.
        EXPECT_EQ(m_scene->noteItems().size(), pattern()->noteCount());
        for (int i = 0; i < pattern()->noteCount(); ++i) {
            ASSERT_NE(item(i), nullptr) << i;
            EXPECT_FALSE(item(i)->isPreview()) << i;
        }
        // The scene's own flags are checked besides the items, since a cut could restore the notes
        // and still leave the scene in its splitting state.
        EXPECT_FALSE(m_scene->havePreview());
        EXPECT_FALSE(m_scene->isNoteSplitting());
    }

    QImage render()
    {
        // Pending events are handled first so that layout and scrolling are settled, and the
        // view's cached background is dropped so that it is painted afresh. The image has the
        // viewport's size, so viewport coordinates index its pixels directly.
        QCoreApplication::processEvents();
        m_view->resetCachedContent();
        QImage image(viewport()->size(), QImage::Format_RGB32);
        viewport()->render(&image);
        return image;
    }
};

TEST_F(ScissorToolTest, HoverMarksTheCutAndKeepsItWithinTheMargins)
{
    // The cut has to leave 15 ticks on both sides, so the note from 0 to 480 accepts 15 to 465,
    // and 466 leaves 14 and keeps the earlier mark. Snapping goes to the nearest multiple of 120:
    // 1050 gives 1080, 1190 gives 1200. Tick 1010 snaps to 960, the start of its note, so the mark
    // goes although the pointer is 50 ticks inside: the snapped tick is what counts.
    struct Case
    {
        const char *name;
        int tick;
        int pitch;
        int mode;
        int expectedTick; // -1: no mark
    };
    // One run: each case starts from the mark the case before left.
    const Case cases[] = {
        {"middle of the note", 240, 60, 2, 240},
        {"10 after the start keeps the mark", 10, 60, 2, 240},
        {"10 before the end keeps the mark", 470, 60, 2, 240},
        {"exactly 15 after the start", 15, 60, 2, 15},
        {"exactly 15 before the end", 465, 60, 2, 465},
        {"14 before the end keeps the mark", 466, 60, 2, 465},
        {"off a note clears", 700, 70, 2, -1},
        {"mode 0 snaps to the grid", 1050, 62, 0, 1080},
        {"mode 1 snaps to the grid", 1190, 62, 1, 1200},
        {"mode 2 does not snap", 1190, 62, 2, 1190},
        {"a snapped tick on the note's start clears", 1010, 62, 0, -1},
        {"back on the first note", 240, 60, 0, 240},
        {"the row of a note, outside its time, clears", 600, 60, 2, -1},
    };
    // The order of the cases matters: "keeps the mark" expects the value set by an earlier case,
    // so moving or removing one changes what the next should see.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hover(c.tick, c.pitch, c.mode);
        EXPECT_EQ(m_scene->scissorHoverTick(), c.expectedTick);
        if (c.expectedTick < 0) {
            EXPECT_LT(m_scene->scissorHoverX(), 0);
            EXPECT_EQ(m_scene->scissorHoverNote(), nullptr);
        } else {
            EXPECT_DOUBLE_EQ(m_scene->scissorHoverX(), m_scene->getPaintXForTick(c.expectedTick));
            ASSERT_NE(m_scene->scissorHoverNote(), nullptr);
            // Strict on both sides: a mark on the note's first or last tick would leave one part
            // without length.
            EXPECT_LT(m_scene->scissorHoverNote()->viewPos(), c.expectedTick);
            EXPECT_GT(m_scene->scissorHoverNote()->viewEnd(), c.expectedTick);
        }
    }
}

TEST_F(ScissorToolTest, AnUnknownModeIsReportedAndChangesNothing)
{
    // Sets a mark first, so that the unchanged 240 after the call with mode 3 shows it was neither
    // moved to 300 nor cleared.
    hover(240, 60, 2);
    hover(300, 60, 3);
    EXPECT_EQ(m_scene->scissorHoverTick(), 240);
    EXPECT_TRUE(m_log.contains(QStringLiteral("A_UNREACHABLE was reached")));
}

TEST_F(ScissorToolTest, ACutKeepsTheLyricLeftAndAddsATenutoRightInOneStep)
{
    // Selects a note that is not cut. The cut then visibly changes the selection from note 2 to
    // note 1, and undo has to bring note 2 back.
    select({2});
    undo()->clear();
    const QList<NoteState> before = notesNow();
    const QPoint point = gridPoint(240, 60);
    hover(240, 60, 0);
    ASSERT_EQ(m_scene->scissorHoverTick(), 240);

    // Press and release are sent apart to look at the state between them: the scene is splitting,
    // but the pattern still has its three notes.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, point);
    EXPECT_TRUE(m_scene->isNoteSplitting());
    EXPECT_EQ(pattern()->noteCount(), 3) << "the cut is only previewed until the release";
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, point);

    const QList<NoteState> cut = notesNow();
    ASSERT_EQ(cut.size(), 4);
    // Cutting 480 ticks at 240 gives two parts of 240. The left one keeps the lyric and all
    // consonants, the tail consonant included; the right one takes only the pitch and language and
    // starts with "-".
    EXPECT_EQ(cut[0], (NoteState {0, 240, 60, "la", {40, 30}, {50}, LanguageNS::Language::ENG}));
    EXPECT_EQ(cut[1], (NoteState {240, 240, 60, "-", {}, {}, LanguageNS::Language::ENG}));
    EXPECT_TRUE(pattern()->getNoteAt(1)->syllable().vowel().isEmpty());
    EXPECT_EQ(pattern()->getNoteAt(1)->brLen(), 0);
    EXPECT_EQ(selected(), QList<int>({1})) << "the right part is selected";
    expectItemsSettled();
    EXPECT_LT(m_scene->scissorHoverX(), 0) << "no mark right after a cut";
    // Asserted because a single undo below must take back the notes and the selection together.
    ASSERT_EQ(undo()->count(), 1);

    undo()->undo();
    EXPECT_EQ(notesNow(), before);
    EXPECT_EQ(selected(), QList<int>({2}));
    expectItemsSettled();
    // Redo is compared with the records taken right after the cut, so it has to rebuild the same
    // right part and select it again.
    undo()->redo();
    EXPECT_EQ(notesNow(), cut);
    EXPECT_EQ(selected(), QList<int>({1}));
    expectItemsSettled();
}

TEST_F(ScissorToolTest, ACutKeepsTheCurvesAndAnchorsOfBothParts)
{
    // Anchor commands look for the studio window, which these tests do not build.
    m_expectedAssertion = QStringLiteral("getMainStudioWidget");
    // The curve covers exactly the note that is cut, from 0 to 480, with one value, so a gap or
    // shift in either part shows as another value.
    pattern()->setParams(sceneTestBundle(0, 480, 0.5f));
    pattern()->pitchDeltaAnchors().insert(
        QList<AnchorUIInfo> {AnchorUIInfo(100, 60.5, 0, false), AnchorUIInfo(400, 61, 0, false)},
        nullptr);
    const QList<double> anchorsBefore = anchorList();
    // The list is flat, position and value in turn, so two anchors give four numbers; the loops
    // below step by two for that reason.
    ASSERT_EQ(anchorsBefore.size(), 4);

    const QPoint point = gridPoint(240, 60);
    pointerTo(point);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, point);
    ASSERT_EQ(pattern()->noteCount(), 4);
    // Two ticks on each side of the cut at 240, near the outer ends and near the cut.
    for (const int tick : {10, 200, 260, 470})
        EXPECT_FLOAT_EQ(energyAt(tick), 0.5f) << tick;
    // The curve may gain a point where the cut splits it; its own points stay.
    const QList<double> anchorsCut = anchorList();
    // Looks for each old pair anywhere in the new list, because an added point would shift the
    // indexes. The values are compared exactly: the anchors must be kept, not recomputed.
    for (int i = 0; i < anchorsBefore.size(); i += 2) {
        bool found = false;
        for (int j = 0; j + 1 < anchorsCut.size(); j += 2)
            found = found
                || (anchorsCut[j] == anchorsBefore[i] && anchorsCut[j + 1] == anchorsBefore[i + 1]);
        EXPECT_TRUE(found) << "anchor at " << anchorsBefore[i];
    }

    undo()->undo();
    for (const int tick : {10, 200, 260, 470})
        EXPECT_FLOAT_EQ(energyAt(tick), 0.5f) << tick;
    // After the undo the whole list must match, so a point added by the cut has to be gone too.
    EXPECT_EQ(anchorList(), anchorsBefore);
}

// The right part is made at the place the cut was dragged to: committed as a part moved
// from where the cut began, it would carry the curves and anchors behind the note along.
TEST_F(ScissorToolTest, ACutDraggedAwayFromItsStartMovesNoCurves)
{
    m_expectedAssertion = QStringLiteral("getMainStudioWidget");
    // Two values tell the note's own curve from what lies behind it: 0.5 up to tick 480, then 0.8
    // up to 720. The anchors at 520 and 580 also lie behind the note, where a cut has no business.
    pattern()->setParams(sceneTestBundle(0, 480, 0.5f));
    pattern()->setParams(sceneTestBundle(480, 240, 0.8f));
    pattern()->pitchDeltaAnchors().insert(
        QList<AnchorUIInfo> {AnchorUIInfo(520, 61, 0, false), AnchorUIInfo(580, 61.5, 0, false)},
        nullptr);
    // Run after the cut and again after the undo. The ticks lie close to both 120, where the cut
    // ends up, and 240, where it began; a shift by the dragged 120 ticks would put the anchor at
    // 520 on 400.
    const auto expectUnmoved = [&] {
        for (const int tick : {10, 110, 130, 230, 250, 470})
            EXPECT_FLOAT_EQ(pattern()->getParams(tick, tick).energy.data().value(0), 0.5f) << tick;
        EXPECT_FLOAT_EQ(pattern()->getParams(500, 500).energy.data().value(0), 0.8f);
        QList<double> positions;
        for (const auto &group : pattern()->pitchDeltaAnchors().uiinfo()) {
            for (const AnchorUIInfo &anchor : group)
                positions << anchor.pos;
        }
        EXPECT_EQ(positions, QList<double>({520, 580}));
    };
    const QPoint press = gridPoint(240, 60);
    pointerTo(press);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, press);
    const QPoint drag = gridPoint(120, 60);
    QTest::mouseMove(viewport(), drag);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, drag);
    ASSERT_EQ(pattern()->noteCount(), 4);
    // The right part runs from 120 to the old end at 480, so it grows from 240 to 360 ticks as the
    // cut moves left.
    EXPECT_EQ(pattern()->getNoteAt(1)->pos(), 120);
    EXPECT_EQ(pattern()->getNoteAt(1)->dur(), 360);
    expectUnmoved();
    undo()->undo();
    expectUnmoved();
}

TEST_F(ScissorToolTest, DraggingMovesTheCutAndTooNearAnEndCutsNothing)
{
    struct Case
    {
        const char *name;
        int dragTick;
        bool cuts;
    };
    // The first case cuts at 360 and leaves parts of 360 and 120 ticks. The other two drag the cut
    // onto the note's borders, where one part would have no length.
    const Case cases[] = {
        {"dragged to 360", 360, true},
        {"dragged onto the end", 480, false},
        {"dragged onto the start", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Chosen anew in each round as the selection to be restored, then the stack is cleared so
        // that the counts below belong to this round alone.
        select({2});
        undo()->clear();
        const QList<NoteState> before = notesNow();
        const QPoint press = gridPoint(240, 60);
        pointerTo(press);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, press);
        const QPoint drag = gridPoint(c.dragTick, 60);
        QTest::mouseMove(viewport(), drag);
        SingNoteGraphicsObject *left = item(0);
        ASSERT_NE(left, nullptr);
        // Read before the release: a possible cut shortens the left item in preview, while an
        // impossible one shows the note at its full 480 ticks.
        EXPECT_EQ(left->viewEnd(), c.cuts ? c.dragTick : 480) << "the preview follows";
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, drag);

        if (c.cuts) {
            const QList<NoteState> cut = notesNow();
            ASSERT_EQ(cut.size(), 4);
            EXPECT_EQ(cut[0].dur, c.dragTick);
            EXPECT_EQ(cut[1],
                (NoteState {
                    c.dragTick, 480 - c.dragTick, 60, "-", {}, {}, LanguageNS::Language::ENG}));
            EXPECT_EQ(undo()->count(), 1);
            undo()->undo();
        } else {
            // A refused cut must not leave an empty step on the stack, which the user would have
            // to undo without seeing any effect.
            EXPECT_EQ(undo()->count(), 0);
        }
        EXPECT_EQ(notesNow(), before);
        EXPECT_EQ(selected(), QList<int>({2}));
        expectItemsSettled();
    }
}

// A tool shortcut while the button is held: the release goes to the new tool, so the cut
// must not wait for it.
TEST_F(ScissorToolTest, AToolChangeDuringACutDropsIt)
{
    struct Case
    {
        const char *name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"pointer tool", [&] { m_state->setMouseModeTool(PianoTools::PMT_Pointer); }},
        {"pen tool", [&] { m_state->setMouseModeTool(PianoTools::PMT_Pen); }},
        {"pitch mode", [&] { m_state->setToolMode(PianoTools::PTM_Pitch); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has left another tool or mode behind, so both are set back before the
        // next press.
        m_state->setToolMode(PianoTools::PTM_Mouse);
        m_state->setMouseModeTool(PianoTools::PMT_Scissors);
        select({2});
        undo()->clear();
        const QList<NoteState> before = notesNow();
        const QPoint press = gridPoint(240, 60);
        pointerTo(press);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, press);
        const QPoint drag = gridPoint(360, 60);
        QTest::mouseMove(viewport(), drag);
        // Makes sure that a cut is really under way; otherwise the checks after the tool change
        // would pass without testing anything.
        ASSERT_TRUE(m_scene->isNoteSplitting());

        c.change();

        // Checked while the button is still down, so the tool change itself has to drop the
        // preview and restore the selection.
        expectItemsSettled();
        EXPECT_EQ(notesNow(), before);
        EXPECT_EQ(item(0)->viewEnd(), 480) << "the note shows whole again";
        EXPECT_EQ(selected(), QList<int>({2})) << "the selection from before the press";
        // The late release reaches whichever tool is active now and must neither finish the
        // dropped cut nor add an undo step.
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, drag);
        EXPECT_EQ(notesNow(), before);
        EXPECT_EQ(undo()->count(), 0);
    }
}

TEST_F(ScissorToolTest, APressOffANoteOrWithAnotherButtonCutsNothing)
{
    // Tick 720 lies in the gap between the first two notes, and no note has pitch 70.
    const QPoint empty = gridPoint(720, 70);
    pointerTo(empty);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(pattern()->noteCount(), 3);
    EXPECT_EQ(undo()->count(), 0);

    // The same place where a left press cuts in the other tests, so only the button can make the
    // difference here.
    const QPoint onNote = gridPoint(240, 60);
    QTest::mouseMove(viewport(), onNote);
    QTest::mousePress(viewport(), Qt::MiddleButton, {}, onNote);
    EXPECT_FALSE(m_scene->isNoteSplitting());
    QTest::mouseRelease(viewport(), Qt::MiddleButton, {}, onNote);
    EXPECT_EQ(pattern()->noteCount(), 3);
    EXPECT_EQ(undo()->count(), 0);
}

// Gives the modifier that goes with a pressed modifier key. NumLock falls to the default and
// carries none.
Qt::KeyboardModifiers modifierOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

TEST_F(ScissorToolTest, ControlReEvaluatesTheMarkAndOtherKeysDoNot)
{
    // A pointer standing between grid lines: snapped it marks 240, free it marks its own tick.
    const QPoint point = at(250, 60);
    // Key events bring no pointer position, so the real cursor is placed where the re-evaluation
    // should look. The ASSERT after it ends the test early where the platform did not move the
    // cursor.
    QCursor::setPos(viewport()->mapToGlobal(point));
    QCoreApplication::processEvents();
    ASSERT_EQ(viewport()->mapFromGlobal(QCursor::pos()), point);
    // Computed from the pixel rather than written as 250, because rounding to whole pixels can
    // shift the tick. It has to lie past 240, or snapped and free marks could not be told apart.
    const int freeTick = int(m_scene->getTickForPaintX(m_view->mapToScene(point).x()));
    ASSERT_NE(freeTick, 240);
    ASSERT_GT(freeTick - 240, 0);

    struct Route
    {
        const char *name;
        std::function<void(Qt::Key)> press;
        std::function<void(Qt::Key)> release;
    };
    // The same expectations run over both ways a key can reach the scene, through the focused view
    // and through the state's toolbar signals.
    const Route routes[] = {
        // The test keyboard, as the platform delivers keys: a modifier key also holds its
        // modifier while it is down.
        {"scene key events",
            [&](Qt::Key key) { QTest::keyPress(m_view.get(), key, modifierOf(key)); },
            [&](Qt::Key key) { QTest::keyRelease(m_view.get(), key); }},
        {"toolbar keys",
            [&](Qt::Key key) { emit m_state->pianoToolBarKeyPressed(QKeyCombination(key)); },
            [&](Qt::Key key) { emit m_state->pianoToolBarKeyReleased(QKeyCombination(key)); }},
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.name);
        // Begins each route with a snapped mark, so that the free tick seen later can only come
        // from the Control press.
        m_scene->updateScissorToolPosition(m_view->mapToScene(point), 0);
        ASSERT_EQ(m_scene->scissorHoverTick(), 240);
        // Alt and NumLock share the bits of Control's code; Shift and Meta do not.
        for (const Qt::Key other : {Qt::Key_Alt, Qt::Key_NumLock, Qt::Key_Shift, Qt::Key_Meta}) {
            SCOPED_TRACE(QKeySequence(other).toString().toStdString());
            route.press(other);
            EXPECT_EQ(m_scene->scissorHoverTick(), 240);
            route.release(other);
            EXPECT_EQ(m_scene->scissorHoverTick(), 240);
        }
        route.press(Qt::Key_Control);
        EXPECT_EQ(m_scene->scissorHoverTick(), freeTick) << "free while Control is held";
        route.release(Qt::Key_Control);
        EXPECT_EQ(m_scene->scissorHoverTick(), 240) << "snapped again after its release";
    }

    // Other tools leave the mark alone.
    m_scene->updateScissorToolPosition(m_view->mapToScene(point), 0);
    // With the pointer tool, Control would move the mark to the free tick if the handler did not
    // look at the tool first.
    m_state->setMouseModeTool(PianoTools::PMT_Pointer);
    emit m_state->pianoToolBarKeyPressed(QKeyCombination(Qt::Key_Control));
    EXPECT_EQ(m_scene->scissorHoverTick(), 240);
    emit m_state->pianoToolBarKeyReleased(QKeyCombination(Qt::Key_Control));
    // Moving the mark about is no edit, so the whole test must leave the undo stack empty.
    EXPECT_EQ(undo()->count(), 0);
}

TEST_F(ScissorToolTest, TheMarkIsDrawnOnlyWhileHoveringWithTheScissors)
{
    // The first note in view; the mark in its middle, away from its edges and its lyric.
    SingNoteGraphicsObject *note = item(0);
    ASSERT_NE(note, nullptr);
    // The probe reads pixels of the rendered viewport, so the note has to be scrolled into it; the
    // scene rectangle below supplies the height at which to look.
    m_view->ensureVisible(note->mapRectToScene(note->noteRect()), 0, 0);
    QCoreApplication::processEvents();
    const QRectF noteRect = note->mapRectToScene(note->noteRect());
    const QColor sub = track()->getSubColor();

    // Whether the pixels around the mark's column hold the secondary colour and the white
    // line.
    const auto markShown = [&](int tick) {
        const QImage image = render();
        const QPoint centre
            = m_view->mapFromScene(QPointF(m_scene->getPaintXForTick(tick), noteRect.center().y()));
        bool subSeen = false;
        bool whiteSeen = false;
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor pixel = image.pixelColor(centre + QPoint(dx, 0));
            subSeen = subSeen || qovtest::channelDistance(pixel, sub) <= 2;
            // The white line, antialiased, lightens the secondary colour in every channel.
            whiteSeen = whiteSeen
                || (pixel.red() >= sub.red() + 40 && pixel.green() >= sub.green() + 40
                    && pixel.blue() >= sub.blue() + 40);
        }
        return subSeen && whiteSeen;
    };

    struct Case
    {
        const char *name;
        std::function<void()> setUp;
        bool drawn;
    };
    const Case cases[] = {
        {"scissors, hovering", [] {}, true},
        {"pointer tool", [&] { m_state->setMouseModeTool(PianoTools::PMT_Pointer); }, false},
        {"pitch mode", [&] { m_state->setToolMode(PianoTools::PTM_Pitch); }, false},
        {"scissors, pointer off the notes",
            [&] { m_scene->updateScissorToolPosition(scenePoint(700, 70), 2); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same visible mark at 240 and then changes one thing, so a mark
        // that is not drawn follows from that change.
        m_state->setToolMode(PianoTools::PTM_Mouse);
        m_state->setMouseModeTool(PianoTools::PMT_Scissors);
        hover(240, 60, 2);
        ASSERT_EQ(m_scene->scissorHoverTick(), 240);
        c.setUp();
        EXPECT_EQ(markShown(240), c.drawn);
    }
}

TEST_F(ScissorToolTest, AMarkWhoseNoteWentIsReEvaluatedAtThePointer)
{
    // The pointer stands over the second note; the mark still names the first one, which an
    // undo of its addition takes away.
    hover(240, 60, 2);
    // Only the item is removed below, not the note, so the pattern's indexes stay and item(1) is
    // still the second note's item.
    ASSERT_EQ(m_scene->scissorHoverTick(), 240);
    SingNoteGraphicsObject *first = item(0);
    m_scene->removeNoteItem(first);
    delete first;
    // The scene must drop its reference as the item goes, as the pointer would otherwise lead to a
    // destroyed object at the next painting.
    ASSERT_EQ(m_scene->scissorHoverNote(), nullptr);
    const QPoint point = gridPoint(1200, 62);
    QCursor::setPos(viewport()->mapToGlobal(point));
    QCoreApplication::processEvents();

    // No hover call is made in between: placing the cursor and rendering the view have to be
    // enough to move the mark from 240 to 1200, inside the second note's range of 960 to 1440.
    render();
    EXPECT_EQ(m_scene->scissorHoverTick(), 1200);
    EXPECT_EQ(m_scene->scissorHoverNote(), item(1));
    QTest::mouseMove(viewport(), point);
}

} // namespace
