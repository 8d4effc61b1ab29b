/*
 * Checks the per-editor timeline state: selection range, edit flag, loop and caret requests,
 * seeking, cursor memory, ruler cells and grid line drawing. A bare TestState has no view or
 * scene, while an Editor supplies both. Caret, loop and tempo are shared through the global state
 * and the project, and each state translates between global ticks and the ticks of its own scene.
 * Those shared objects outlive an Editor, so the loop tests set their starting values again on
 * every pass. Seeks are observed through the calls that FakeEngine records.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSignalSpy>
#include <QWidget>

#include <cmath>
#include <optional>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "TimelineTestFixture.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"

using namespace timeline_test;

namespace {

using Range = std::pair<double, double>;

class TimelineStateTest : public TimelineFixture
{
};

// ---- selection range -------------------------------------------------------------------

TEST_F(TimelineStateTest, RangeIsStoredAscendingAndAnnouncedWithOldAndNewValues)
{
    TestState state;
    state.setHorizontalSelectionRange(10, 20, 5);
    QSignalSpy changed(&state, &TimelineState::horizontalSelectionRangeChanged);
    QSignalSpy viewChanged(&state, &TimelineState::viewHorizontalSelectionRangeChanged);

    // The ends come in descending order and must be swapped before they are stored and before the
    // signal carries them.
    state.setHorizontalSelectionRange(Range(300, 100), 7);

    EXPECT_EQ(state.horizontalSelectionRange(), Range(100, 300));
    EXPECT_DOUBLE_EQ(state.horizontalSelectionExtend(), 7);
    ASSERT_EQ(changed.count(), 1);
    // The arguments are old range, new range, old extend and new extend, so a listener can see
    // what changed without asking the state.
    EXPECT_EQ(changed.at(0).at(0).value<Range>(), Range(10, 20));
    EXPECT_EQ(changed.at(0).at(1).value<Range>(), Range(100, 300));
    EXPECT_DOUBLE_EQ(changed.at(0).at(2).toDouble(), 5);
    EXPECT_DOUBLE_EQ(changed.at(0).at(3).toDouble(), 7);
    EXPECT_EQ(viewChanged.count(), 1);
}

TEST_F(TimelineStateTest, ACaretSelectionKeepsNoExtend)
{
    struct Case
    {
        Range range;
        double extend;
        double storedExtend;
        bool warns;
    };
    // A range up to one tick wide counts as a caret selection and may carry no extend, so 20 is
    // stored as 0 with a warning at a width of 1 but kept at 1.5. A negligible or negative extend
    // passes unchanged and unlogged.
    const Case cases[] = {
        {{100, 100.5}, 20, 0, true},
        {{100, 101}, 20, 0, true}, // one tick wide is still a caret selection here
        {{100, 101.5}, 20, 20, false},
        {{100, 100.5}, 0.00001, 0.00001, false}, // a rounding residue is let through
        {{100, 100.5}, -5, -5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.first << ".." << c.range.second << " extend "
                                        << c.extend);
        TestState state;
        // The capture has to exist before the call, since the warning is logged during it.
        LogCapture log;
        state.setHorizontalSelectionRange(c.range, c.extend);
        EXPECT_DOUBLE_EQ(state.horizontalSelectionExtend(), c.storedExtend);
        EXPECT_EQ(log.contains("where it should be a caret selection, but its extend is not 0. "
                               "Will be treated as 0."),
            c.warns);
        // The warning quotes the arguments as they were passed, with the extend still 20 rather
        // than the stored 0.
        if (c.warns) {
            EXPECT_TRUE(log.contains(QStringLiteral("called with range=(%1, %2), extend=%3,")
                                         .arg(c.range.first)
                                         .arg(c.range.second)
                                         .arg(c.extend)))
                << log.messages().join("\n").toStdString();
        }
    }
}

TEST_F(TimelineStateTest, OnlyARealChangeIsAnnounced)
{
    TestState state;
    state.setHorizontalSelectionRange(100, 300, 10);
    QSignalSpy changed(&state, &TimelineState::horizontalSelectionRangeChanged);

    // The comparison follows the sorting, so swapped ends equal the stored range and announce
    // nothing.
    state.setHorizontalSelectionRange(300, 100, 10);
    state.setHorizontalSelectionRange(100 + 1e-11, 300, 10); // fuzzy-equal
    EXPECT_EQ(changed.count(), 0);

    state.setHorizontalSelectionRange(100, 300, 12);
    EXPECT_EQ(changed.count(), 1) << "a changed extend alone is a change";

    // Clearing means the range (0, 0) with extend 0, announced as an ordinary change.
    state.clearHorizontalSelectionRange();
    EXPECT_EQ(state.horizontalSelectionRange(), Range(0, 0));
    EXPECT_DOUBLE_EQ(state.horizontalSelectionExtend(), 0);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TimelineStateTest, ValidityRangeAndLineSelectionTerms)
{
    struct Case
    {
        Range range;
        bool valid;
        bool hasRange;
        bool line;
    };
    // The three terms are independent. A negative start makes a range invalid though it still has
    // a width, and 50 to 50.5 is both a range and a line, because half a tick is enough for the
    // one and narrow enough for the other.
    const Case cases[] = {
        {{-1, 50}, false, true, false},
        {{50, 50}, true, false, true},
        {{50, 50.5}, true, true, true},
        {{100, 300}, true, true, false},
        {{0, 0}, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.first << ".." << c.range.second);
        TestState state;
        state.setHorizontalSelectionRange(c.range);
        EXPECT_EQ(state.isHorizontalSelectionRangeValid(), c.valid);
        EXPECT_EQ(TimelineState::isHorizontalSelectionRangeValid(c.range), c.valid);
        EXPECT_EQ(state.hasHorizontalSelectionRange(), c.hasRange);
        EXPECT_EQ(state.isLineSelection(), c.line);
    }
    // The static form takes any pair: descending ends are valid only when fuzzy-equal.
    EXPECT_FALSE(TimelineState::isHorizontalSelectionRangeValid({300, 100}));
    EXPECT_TRUE(TimelineState::isHorizontalSelectionRangeValid({50 + 1e-12, 50}));
}

TEST_F(TimelineStateTest, WithoutAViewTheViewRangeIsEmpty)
{
    TestState state;
    state.setHorizontalSelectionRange(100, 300);
    EXPECT_EQ(state.view(), nullptr);
    EXPECT_EQ(state.scene(), nullptr);
    EXPECT_EQ(state.scaleCalcX(), nullptr);
    // The state still holds 100 to 300; only the view's answer falls back to (0, 0) while no view
    // is attached.
    EXPECT_EQ(state.viewHorizontalSelectionRange(), Range(0, 0));
    EXPECT_FALSE(state.hasViewHorizontalSelectionRange());
}

TEST_F(TimelineStateTest, AReloadClearsTheRangeAndTheLastTriggeredMarker)
{
    // Two tempo entries make 1 a usable ID, so the assertion below can see the marker set before
    // the reload resets it to -1.
    Project::instance()->setTempoInfo(tempoInfos({{0, 120, false}, {1920, 90, false}}));
    TestState state;
    state.setHorizontalSelectionRange(100, 300, 50);
    state.setLastSelectTriggeredTempoID(1, Project::instance());
    ASSERT_EQ(state.lastSelectTriggeredTempoID(Project::instance()), 1);

    emit state.reloadModuleAsked();

    EXPECT_EQ(state.horizontalSelectionRange(), Range(0, 0));
    EXPECT_DOUBLE_EQ(state.horizontalSelectionExtend(), 0);
    EXPECT_EQ(state.lastSelectTriggeredTempoID(Project::instance()), -1);
}

TEST_F(TimelineStateTest, EditActiveIsAnnouncedOnChangeOnly)
{
    TestState state;
    QSignalSpy spy(&state, &TimelineState::isEditActiveChanged);
    // The flag starts out true, so setting it to true changes nothing and must stay silent.
    state.setEditActive(true);
    EXPECT_EQ(spy.count(), 0);
    state.setEditActive(false);
    EXPECT_FALSE(state.isEditActive());
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(TimelineStateTest, GlobalSignalsAreReEmitted)
{
    TestState state;
    QSignalSpy position(&state, &TimelineState::currPlaybackPositionChanged);
    QSignalSpy tempo(&state, &TimelineState::tempoChanged);
    QSignalSpy expanded(&state, &TimelineState::projectDurationExpanded);
    // Two different values are sent so that swapped arguments would be noticed.
    emit global()->currPlaybackPositionChanged(2.0, 1.0);
    emit global()->tempoChanged();
    emit global()->projectDurationExpanded();
    ASSERT_EQ(position.count(), 1);
    EXPECT_DOUBLE_EQ(position.at(0).at(0).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(position.at(0).at(1).toDouble(), 1.0);
    EXPECT_EQ(tempo.count(), 1);
    EXPECT_EQ(expanded.count(), 1);
}

// ---- loop from the selection -------------------------------------------------------------

TEST_F(TimelineStateTest, LoopFromTheSelectionCoversWholeBeats)
{
    struct Case
    {
        double tickBegin;
        Range range;
        int loopStart;
        int loopEnd;
    };
    // The range is made global first and then widened to whole beats of 480 ticks. Begin 1920 with
    // 100 to 700 is global 2020 to 2620 and grows to 1920 to 2880; begin 100 with 10 to 200 is 110
    // to 300 and grows to 0 to 480. Ends already on a beat stay.
    const Case cases[] = {
        {0, {100, 700}, 0, 960},
        {0, {0, 100}, 0, 480},
        {0, {480, 960}, 480, 960},
        {0, {500, 520}, 480, 960}, // shorter than a beat inside one beat
        {1920, {100, 700}, 1920, 2880},
        {100, {10, 200}, 0, 480},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "begin " << c.tickBegin << " range " << c.range.first
                                        << ".." << c.range.second);
        Editor editor(&m_grid);
        editor.scene->setTickBegin(c.tickBegin);
        Project *project = Project::instance();
        // The project outlives each pass, so the loop and its bounds are put back to a known
        // state, as is the dirty flag that the request below must be seen to set.
        project->setLoop(false);
        project->setLoopStart(0);
        project->setLoopEnd(0);
        RIRUndoStack::instance()->setExtraDirty(false);
        editor.state->setHorizontalSelectionRange(c.range);
        // The spy is created after the setup, so it counts only what the requests announce.
        QSignalSpy loopChanged(global(), &TimelineGlobalState::loopChanged);

        emit editor.state->applyLoopRangeAsked();

        EXPECT_TRUE(project->loop());
        EXPECT_EQ(project->loopStart(), c.loopStart);
        EXPECT_EQ(project->loopEnd(), c.loopEnd);
        EXPECT_EQ(loopChanged.count(), 1);
        // A loop edit pushes no command, so the stack's extra dirty flag is what records the
        // change.
        EXPECT_TRUE(RIRUndoStack::instance()->isExtraDirty());
        EXPECT_EQ(RIRUndoStack::instance()->count(), 0) << "a loop edit is no undo step";

        // Asking again with the loop on and the bounds unchanged turns it off but leaves the
        // bounds in place.
        emit editor.state->applyLoopRangeAsked();
        EXPECT_FALSE(project->loop()) << "the same range again switches the loop off";
        EXPECT_EQ(project->loopStart(), c.loopStart);
        EXPECT_EQ(project->loopEnd(), c.loopEnd);
        EXPECT_EQ(loopChanged.count(), 2);
    }
}

TEST_F(TimelineStateTest, LoopWithoutARangeTogglesTheLoopSwitch)
{
    // Neither pair makes a usable range: the first is only half a tick wide and the second is
    // negative. The requests then just flip the switch and keep the bounds 960 and 1920.
    const Range ranges[] = {{300, 300.5}, {-100, -50}};
    for (const Range &range : ranges) {
        SCOPED_TRACE(testing::Message() << range.first << ".." << range.second);
        Editor editor(&m_grid);
        Project *project = Project::instance();
        project->setLoop(false);
        project->setLoopStart(960);
        project->setLoopEnd(1920);
        editor.state->setHorizontalSelectionRange(range);
        QSignalSpy loopChanged(global(), &TimelineGlobalState::loopChanged);

        emit editor.state->applyLoopRangeAsked();
        EXPECT_TRUE(project->loop());
        emit editor.state->applyLoopRangeAsked();
        EXPECT_FALSE(project->loop());
        EXPECT_EQ(project->loopStart(), 960);
        EXPECT_EQ(project->loopEnd(), 1920);
        EXPECT_EQ(loopChanged.count(), 2);
    }
}

// ---- caret -------------------------------------------------------------------------------

TEST_F(TimelineStateTest, ACaretMoveIsSharedAndReportedInEachEditorsSceneTicks)
{
    Editor roll(&m_grid);
    roll.scene->setTickBegin(1920);
    Editor arrangement(&m_grid);
    QSignalSpy globalSpy(global(), &TimelineGlobalState::caretChanged);
    QSignalSpy rollSpy(roll.state.get(), &TimelineState::caretChanged);
    QSignalSpy arrangementSpy(arrangement.state.get(), &TimelineState::caretChanged);

    // The request is in the asking editor's scene ticks: 1920 + 10 gives global 1930.
    roll.state->askCaretChange(2, 10, true);

    EXPECT_EQ(global()->caretTrack(), 2);
    EXPECT_EQ(global()->caretTick(), 1930);
    ASSERT_EQ(globalSpy.count(), 1);
    EXPECT_EQ(globalSpy.at(0), (QList<QVariant>{0, 0, 2, 1930}));
    ASSERT_EQ(rollSpy.count(), 1);
    // The arguments are old track, old tick, new track and new tick. The old caret at global 0
    // lies 1920 ticks before this scene, hence -1920.
    EXPECT_EQ(rollSpy.at(0), (QList<QVariant>{0, -1920, 2, 10}));
    ASSERT_EQ(arrangementSpy.count(), 1);
    EXPECT_EQ(arrangementSpy.at(0), (QList<QVariant>{0, 0, 2, 1930}));
    EXPECT_EQ(roll.state->caretTick(), 10);
    EXPECT_EQ(roll.state->globalCaretTick(), 1930);
    EXPECT_EQ(arrangement.state->caretTick(), 1930);
    ASSERT_EQ(roll.state->handlerCalls.size(), 1);
    EXPECT_EQ(roll.state->handlerCalls.at(0), std::make_pair(2, 1930)) << "global tick";
}

TEST_F(TimelineStateTest, ACaretAskedAtItsOwnPositionStillCallsTheHandler)
{
    Editor editor(&m_grid);
    // With false the caret moves but the handler is left alone.
    editor.state->askCaretChange(1, 480, false);
    EXPECT_TRUE(editor.state->handlerCalls.isEmpty());
    QSignalSpy globalSpy(global(), &TimelineGlobalState::caretChanged);
    QSignalSpy ownSpy(editor.state.get(), &TimelineState::caretChanged);

    // The position is unchanged, so no signal may fire, yet the handler still runs. A handler that
    // sets the selection can thus act even when the caret is already in place.
    editor.state->askCaretChange(1, 480, true);

    EXPECT_EQ(globalSpy.count(), 0);
    EXPECT_EQ(ownSpy.count(), 0);
    ASSERT_EQ(editor.state->handlerCalls.size(), 1);
    EXPECT_EQ(editor.state->handlerCalls.at(0), std::make_pair(1, 480));
}

TEST_F(TimelineStateTest, AStateWithoutASceneReportsNoCaretMove)
{
    TestState state;
    QSignalSpy spy(&state, &TimelineState::caretChanged);
    // Without a scene there is no begin to convert ticks with, so the move is not announced, while
    // the shared caret stays readable.
    global()->setCaret(3, 960);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(state.caretTrack(), 3);
    EXPECT_EQ(state.globalCaretTick(), 960);
}

// ---- seeking to the caret ----------------------------------------------------------------

class TimelineStateSeekTest : public TimelineFixture
{
protected:
    // The base SetUp runs first. The fake engine is then told that a context exists, and its
    // record is emptied so that calls made during the setup do not count.
    void SetUp() override
    {
        TimelineFixture::SetUp();
        FakeEngine::setContextExists(true);
        FakeEngine::clearCalls();
    }

    // Gives the seconds of the last recorded seek, or nullopt if there was none. The difference
    // matters because 0.0 is a valid seek target.
    static std::optional<double> soughtTo()
    {
        const auto call = FakeEngine::lastCall("seek");
        if (!call)
            return std::nullopt;
        return call->args.value(0).toDouble();
    }
};

TEST_F(TimelineStateSeekTest, SeeksToTheCaretTimeClampedIntoTheProject)
{
    struct Case
    {
        int caretTick;
        double seconds;
    };
    // 120 bpm: 960 ticks a second; the project is 200 s long.
    const Case cases[] = {{1920, 2.0}, {0, 0.0}, {kDuration + 960, 200.0}, {-960, 0.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caretTick);
        TestState state;
        global()->setCaret(0, c.caretTick);
        // Clearing after setCaret leaves only what the next call sends.
        FakeEngine::clearCalls();
        state.tryChangePlaybackPositionToCaret(false);
        ASSERT_TRUE(soughtTo().has_value());
        // kDuration + 960 would be 201 s and -960 would be -1 s; they are held at 200 and 0.
        EXPECT_NEAR(*soughtTo(), c.seconds, 1e-9);
    }
}

TEST_F(TimelineStateSeekTest, DuringPlaybackOnlyAForcedSeekHappens)
{
    TestState state;
    global()->setCaret(0, 960);
    ASSERT_TRUE(RIRAudioEngine::instance()->setPlayingForTests(true));
    ASSERT_TRUE(state.isPlaying());
    FakeEngine::clearCalls();

    // An ordinary request must leave the running position alone; the forced one below gets through
    // and seeks to 960 / 960 = 1 s.
    state.tryChangePlaybackPositionToCaret(false);
    EXPECT_FALSE(soughtTo().has_value());

    state.tryChangePlaybackPositionToCaret(true);
    ASSERT_TRUE(soughtTo().has_value());
    EXPECT_NEAR(*soughtTo(), 1.0, 1e-9);
}

TEST_F(TimelineStateSeekTest, AnInvalidSelectionSeeksNothing)
{
    TestState state;
    // The negative start makes the selection invalid. That blocks the seek even though it is
    // forced and the caret itself is at a valid tick.
    state.setHorizontalSelectionRange(-10, 100);
    global()->setCaret(0, 960);
    FakeEngine::clearCalls();
    state.tryChangePlaybackPositionToCaret(true);
    EXPECT_FALSE(soughtTo().has_value());
}

// ---- cursor ------------------------------------------------------------------------------

TEST_F(TimelineStateTest, TheViewCursorIsRememberedUntilUnset)
{
    using Kind = CursorFactory::QovCustomCursors;
    Editor editor(&m_grid);
    QWidget *viewport = editor.view->viewport();
    TestState &state = *editor.state;

    // The memory starts at Normal, so this request is skipped and WA_SetCursor, which Qt sets on a
    // widget given its own cursor, stays off.
    state.setViewCursor(Kind::Normal);
    EXPECT_FALSE(viewport->testAttribute(Qt::WA_SetCursor)) << "Normal is already remembered";

    state.setViewCursor(Kind::Scissors);
    ASSERT_TRUE(viewport->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(state.rememberedCustomCursor(), Kind::Scissors);
    // Qt reports BitmapCursor for a cursor made from a pixmap, so the shape cannot tell custom
    // kinds apart and the remembered kind is checked as well.
    EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor);

    // A second request for the remembered kind is skipped, even if something else changed
    // the viewport's cursor meanwhile.
    viewport->setCursor(Qt::IBeamCursor);
    state.setViewCursor(Kind::Scissors);
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor);

    // Unsetting also resets the memory to Normal; otherwise the next Scissors request would be
    // skipped as a repeat.
    state.unsetViewCursor();
    EXPECT_FALSE(viewport->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(state.rememberedCustomCursor(), Kind::Normal);
    state.setViewCursor(Kind::Scissors);
    EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor) << "takes effect again";

    // A standard shape is remembered separately and turns the custom memory to Invalid, so that a
    // later Scissors request is not taken for a repeat.
    state.setViewCursor(Qt::CrossCursor);
    EXPECT_EQ(viewport->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(state.rememberedCustomCursor(), Kind::Invalid);
    viewport->setCursor(Qt::IBeamCursor);
    state.setViewCursor(Qt::CrossCursor);
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor) << "same shape remembered";

    // A plain QCursor changes the screen but not the memory.
    state.setViewCursor(QCursor(Qt::SizeAllCursor));
    EXPECT_EQ(viewport->cursor().shape(), Qt::SizeAllCursor);
    // CrossCursor is still the remembered shape, so this request is skipped and SizeAllCursor
    // stays on the screen.
    state.setViewCursor(Qt::CrossCursor);
    EXPECT_EQ(viewport->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(TimelineStateTest, WithoutAViewCursorRequestsChangeNothing)
{
    using Kind = CursorFactory::QovCustomCursors;
    TestState state;
    // No request has a viewport to act on, so the memory must stay at Normal. If Scissors were
    // remembered here, a later request for it would count as a repeat without ever having been
    // shown.
    state.setViewCursor(Kind::Scissors);
    state.setViewCursor(QCursor(Qt::CrossCursor));
    state.unsetViewCursor();
    EXPECT_EQ(state.rememberedCustomCursor(), Kind::Normal)
        << "a kind that never reached the screen is not remembered";
    EXPECT_FALSE(state.isFractionalScaling());
}

// ---- ruler cells -------------------------------------------------------------------------

QList<int> globalTicks(const QList<RulerCellViewEntity> &entities)
{
    QList<int> ticks;
    for (const RulerCellViewEntity &e : entities)
        ticks.append(e.globalTick);
    return ticks;
}

TEST_F(TimelineStateTest, RulerCellsAreClassifiedByBarBeatAndCell)
{
    struct Case
    {
        int cellSpacing;
        QList<int> bars;
        QList<int> beats;
        QList<int> cells;
    };
    // A position falls on every second spacing, so 120 lists ticks 240 apart. Each tick is filed
    // once, in its highest class: 480 is a beat and not a cell. The span includes both ends, which
    // is why bar 3840 is listed.
    const Case cases[] = {
        {120, {0, 1920, 3840}, {480, 960, 1440, 2400, 2880, 3360},
            {240, 720, 1200, 1680, 2160, 2640, 3120, 3600}},
        {240, {0, 1920, 3840}, {480, 960, 1440, 2400, 2880, 3360}, {}},
        {960, {0, 1920, 3840}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cellSpacing);
        Editor editor(&m_grid);
        editor.calc()->setCellSpacing(c.cellSpacing);
        const double x1 = editor.view->getPaintXForTick(0);
        const double x2 = editor.view->getPaintXForTick(3840);
        const RulerCellViewEntitys cells = editor.state->calcRulerCellViewEntitys(x1, x2);
        EXPECT_EQ(globalTicks(cells.bars), c.bars);
        EXPECT_EQ(globalTicks(cells.beats), c.beats);
        EXPECT_EQ(globalTicks(cells.cells), c.cells);
        for (const RulerCellViewEntity &e : cells.bars) {
            // The two ticks agree because this scene begins at global 0.
            EXPECT_EQ(e.sceneTick, e.globalTick);
            EXPECT_DOUBLE_EQ(e.x, editor.view->getPaintXForTick(e.sceneTick));
        }
    }
}

TEST_F(TimelineStateTest, RulerCellsOfASceneBeginningOffTheGridStartOnTheGrid)
{
    Editor editor(&m_grid);
    editor.scene->setTickBegin(100);
    editor.calc()->setCellSpacing(120);
    // Scene ticks 0 to 1000 are global 100 to 1100. The first multiple of 240 in there is global
    // 240, scene tick 140, and x is measured from the scene tick.
    const RulerCellViewEntitys cells = editor.state->calcRulerCellViewEntitys(
        editor.view->getPaintXForTick(0), editor.view->getPaintXForTick(1000));
    ASSERT_FALSE(cells.cells.isEmpty());
    EXPECT_EQ(cells.cells.first().sceneTick, 140);
    EXPECT_EQ(cells.cells.first().globalTick, 240);
    EXPECT_EQ(globalTicks(cells.beats), (QList<int>{480, 960}));
    EXPECT_EQ(globalTicks(cells.cells), (QList<int>{240, 720}));
    EXPECT_DOUBLE_EQ(cells.cells.first().x, editor.view->getPaintXForTick(140));
}

TEST_F(TimelineStateTest, RulerCellsAreRecomputedOnlyWhenSpanZoomOrGridChange)
{
    Editor editor(&m_grid);
    editor.calc()->setCellSpacing(120);
    const double x1 = editor.view->getPaintXForTick(0);
    const double x2 = editor.view->getPaintXForTick(1920);
    const RulerCellViewEntitys first = editor.state->calcRulerCellViewEntitys(x1, x2);
    const RulerCellViewEntitys again = editor.state->calcRulerCellViewEntitys(x1, x2);
    EXPECT_EQ(globalTicks(again.cells), globalTicks(first.cells));

    // The span stays the same from here on, so a remembered result may not be reused on x1 and x2
    // alone. The new spacing drops the cells, and then three beats to a bar put the second bar at
    // 3 * 480 = 1440.
    editor.calc()->setCellSpacing(240);
    EXPECT_TRUE(editor.state->calcRulerCellViewEntitys(x1, x2).cells.isEmpty());

    Project::instance()->setBeatsPerBar(3);
    EXPECT_EQ(globalTicks(editor.state->calcRulerCellViewEntitys(x1, x2).bars),
        (QList<int>{0, 1440}));
}

TEST_F(TimelineStateTest, RulerCellsOfASpanBeforeTheSceneAreEmpty)
{
    Editor editor(&m_grid);
    editor.calc()->setCellSpacing(120);
    // The span ends before the scene's begin. Ticks such as -1920 and -480 would lie on the grid,
    // but nothing ahead of the begin is listed.
    const RulerCellViewEntitys cells = editor.state->calcRulerCellViewEntitys(
        editor.view->getPaintXForTick(-2000), editor.view->getPaintXForTick(-100));
    EXPECT_TRUE(cells.bars.isEmpty());
    EXPECT_TRUE(cells.beats.isEmpty());
    EXPECT_TRUE(cells.cells.isEmpty());
}

TEST_F(TimelineStateTest, WithoutBeatsPerBarThereAreNoBarPositions)
{
    Editor editor(&m_grid);
    editor.calc()->setCellSpacing(240);
    // With no beats to a bar there is no bar length, so ticks 0 and 1920, otherwise bars, are
    // listed as beats.
    Project::instance()->setBeatsPerBar(0);
    const RulerCellViewEntitys cells = editor.state->calcRulerCellViewEntitys(
        editor.view->getPaintXForTick(0), editor.view->getPaintXForTick(1920));
    EXPECT_TRUE(cells.bars.isEmpty());
    EXPECT_EQ(globalTicks(cells.beats), (QList<int>{0, 480, 960, 1440, 1920}));
}

// ---- the arrangement's state --------------------------------------------------------------

TEST_F(TimelineStateTest, TheArrangementSelectsTheCaretLineAndFollowsItsGridSetting)
{
    TrackViewState state;
    state.setHorizontalSelectionRange(100, 900);
    QSignalSpy cells(&state, &TimelineState::userCellChanged);

    // The range of 100 to 900 is replaced by an empty one at the caret tick, so both ends become
    // 1440.
    state.caretSetSelectionHandler(1, 1440);
    EXPECT_EQ(state.horizontalSelectionRange(), Range(1440, 1440));
    EXPECT_TRUE(state.isLineSelection());

    // Both grid settings announce a change, and the count of one shows that only one of them is
    // passed on as this state's own.
    emit global()->trackCellChanged();
    emit global()->pianoCellChanged();
    EXPECT_EQ(cells.count(), 1);
}

// ---- grid lines ---------------------------------------------------------------------------

// The grid's lines light the very pixels the painter's own 1 px stroke lights: at whole and
// fractional x and ends, under a moved painter, translucent, at an opacity, through a clip,
// and for the lines that fall back to the stroke (left of or above the device, short).
TEST(TimelineGridLines, LightThePixelsOfThePaintersOwnStroke)
{
    struct Case
    {
        const char *name;
        QPointF translation;
        QColor color;
        double opacity;
        bool antialiased;
    };
    const Case cases[] = {
        {"whole translation", {0.0, 0.0}, QColor(0x40, 0x42, 0x46), 1.0, false},
        {"scrolled", {-37.0, -5.0}, QColor(0x40, 0x42, 0x46), 1.0, false},
        {"fractional translation", {3.37, -1.61}, QColor(0x90, 0x87, 0xF6), 1.0, false},
        {"translucent colour", {1.0, 2.0}, QColor(0xFF, 0xFF, 0xFF, 90), 1.0, false},
        {"at an opacity", {-0.5, 0.25}, QColor(0xC0, 0x20, 0x30), 0.35, false},
        {"antialiased", {0.5, 0.5}, QColor(0xC0, 0x20, 0x30), 1.0, true},
    };
    QList<QLineF> lines;
    for (int i = 0; i < 160; ++i) {
        // Steps of 0.7391 px spread the lines over many fractional positions from about -3 to
        // 114.5, and every fifth one is shifted by another 1/128 px.
        const double x = -3.0 + i * 0.7391 + (i % 5 == 0 ? 1.0 / 128.0 : 0.0);
        const double top = -4.0 + (i % 9) * 0.61 + (i % 4 == 1 ? 0.5 : 0.0);
        // Every thirteenth line is 1.4 px long and the others at least 20 px, so short and long
        // lines are both compared.
        const double bottom = top + (i % 13 == 0 ? 1.4 : 20.0 + (i % 11) * 3.37);
        // Odd lines run downwards and even ones upwards, since the order of the end points must
        // not matter.
        lines.append(i % 2 ? QLineF(x, top, x, bottom) : QLineF(x, bottom, x, top));
    }
    lines.append(QLineF(10.0, 30.0, 40.0, 60.0)); // not vertical
    lines.append(QLineF(50.25, -9.0, 50.25, -0.01)); // above the device
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TickCellLines grid;
        // The index 1 ties the list to its pen, so the drawing has to pick the pen of the same
        // slot.
        grid.lines[1][0] = lines;
        // A square cap reaches half the pen width past each end, so the pixels around the line
        // ends are part of what has to match.
        grid.pens[1] = QPen(
            QBrush(c.color, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        // Both images go through the same setup and differ only in the final draw call, so a
        // differing pixel can come from nowhere else.
        const auto paint = [&](bool stroke) {
            QImage image(128, 96, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(0x20, 0x22, 0x26));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
            // The clip is set before the translation and therefore stays at device columns 2 to
            // 121 and rows 3 to 90 in each case.
            painter.setClipRect(QRect(2, 3, 120, 88));
            painter.setOpacity(c.opacity);
            painter.translate(c.translation);
            if (stroke) {
                painter.setPen(grid.pens[1]);
                painter.drawLines(lines);
            } else {
                TimelineState::drawTickCellLines(&painter, grid, nullptr);
            }
            return image;
        };
        const QImage expected = paint(true);
        const QImage drawn = paint(false);
        // Differences are counted rather than checked one by one, as 128 x 96 pixels could
        // otherwise report up to 12288 separate failures.
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                differing += expected.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
