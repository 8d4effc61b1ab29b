/*
 * Tests the undo commands of the audio pattern editor: range selection, which also moves the caret
 * and the playback position, and gain changes. Each test pushes commands onto the shared undo
 * stack and reads the result from the editor state, the global timeline caret, the pattern, or the
 * calls the fake engine recorded. The project, stack and caret are singletons that outlive a test,
 * so the fixture resets or removes what it put there.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <optional>
#include <utility>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/UndoStack/AudioPatternEditCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/TimelineLeastEditor.h"

namespace {

using Range = std::pair<double, double>;

// An audio editor state with a least view and scene, editing one audio pattern on a track
// of the live project that is not its first, and an empty undo stack.
class AudioPatternEditCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Project *project = Project::instance();
        // Added before the edited track so that the edited one has an index above 0; a caret track
        // left at 0 could otherwise pass for a correct one.
        m_spareTrack = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
        m_track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
        ASSERT_TRUE(project->addTrack(m_spareTrack));
        ASSERT_TRUE(project->addTrack(m_track));
        m_pattern = std::make_shared<AudioPattern>(
            std::make_shared<AudioPatternInfo>(QStringLiteral("a.wav"), 0, 3840, -1.5f));
        m_track->appendPattern(m_pattern);

        m_state = std::make_unique<AudioPatternEditState>();
        m_view = std::make_unique<LeastTimelineView>(m_state.get(), 0, 64);
        m_scene = std::make_unique<LeastTimelineScene>(m_view->scaleCalcX(), m_state.get(), 200);
        m_scene->setTickDur(3840);
        m_view->setScene(m_scene.get());
        m_state->setSelectedPatterns({AudioTrackPatternPair(m_track, m_pattern)});
        m_state->setHorizontalSelectionRange(Range {0, 0});
        TimelineGlobalState::instance()->setCaret(0, 0);
        RIRUndoStack::instance()->clear();
    }

    // The order matters. The commands hold a raw pointer to the editor state, so the stack is
    // emptied while that state still exists. The view then lets go of the scene before either is
    // destroyed, and the state goes last because both were built on it. The null check covers a
    // SetUp that stopped at a failed assertion before the view was made.
    void TearDown() override
    {
        RIRUndoStack::instance()->clear();
        if (m_view)
            m_view->setScene(nullptr);
        m_view.reset();
        m_scene.reset();
        m_state.reset();
        Project *project = Project::instance();
        project->deleteTrack(m_track);
        project->deleteTrack(m_spareTrack);
        TimelineGlobalState::instance()->setCaret(0, 0);
    }

    // Both ranges are passed in, so a test can give an old range that differs from what the state
    // holds at that moment.
    void pushSelect(Range oldRange, Range newRange)
    {
        RIRUndoStack::instance()->push(
            new AudioPatternSelectCommand(m_state.get(), {oldRange}, {newRange}));
    }

    std::shared_ptr<AudioTrack> m_spareTrack;
    std::shared_ptr<AudioTrack> m_track;
    std::shared_ptr<AudioPattern> m_pattern;
    std::unique_ptr<AudioPatternEditState> m_state;
    std::unique_ptr<LeastTimelineView> m_view;
    std::unique_ptr<LeastTimelineScene> m_scene;
};

} // namespace

TEST_F(AudioPatternEditCommandsTest, CaretMovesInARowAreOneStep)
{
    struct Case
    {
        const char *name;
        QList<std::pair<Range, Range>> pushes; // (old, new), each old the previous new
        int expectedSteps;
    };
    // A push joins the step before it when its old and new ranges and that step's new range are
    // all narrower than one tick. Widths of 0.5 and 0.8 merge, while 100 to 101 is exactly one
    // tick and does not. In the last case both new ranges are empty, but the second push has an
    // old range from 10 to 400 and so stays a step of its own.
    const QList<Case> cases {
        {"three caret clicks", {{{0, 0}, {100, 100}}, {{100, 100}, {200, 200}}, {{200, 200}, {300, 300}}}, 1},
        {"narrow, not empty, ranges", {{{0, 0}, {100, 100.5}}, {{100, 100.5}, {200.2, 201}}}, 1},
        {"click after a rubber band", {{{0, 0}, {100, 400}}, {{100, 400}, {50, 50}}}, 2},
        {"rubber band after clicks", {{{0, 0}, {100, 100}}, {{100, 100}, {100, 400}}}, 2},
        {"one tick is wide", {{{0, 0}, {100, 101}}, {{100, 101}, {200, 200}}}, 2},
        {"wide old range is never absorbed", {{{0, 0}, {100, 100}}, {{10, 400}, {50, 50}}}, 2},
    };
    for (const Case &c : cases) {
        RIRUndoStack *stack = RIRUndoStack::instance();
        stack->clear();
        m_state->setHorizontalSelectionRange(Range {0, 0});
        for (const auto &[oldRange, newRange] : c.pushes)
            pushSelect(oldRange, newRange);
        EXPECT_EQ(stack->count(), c.expectedSteps) << c.name;
        EXPECT_EQ(m_state->horizontalSelectionRange(), c.pushes.last().second) << c.name;

        // The first step's undo goes back to before the first move, whatever it absorbed.
        while (stack->canUndo())
            stack->undo();
        EXPECT_EQ(m_state->horizontalSelectionRange(), Range(0, 0)) << c.name;
        EXPECT_EQ(TimelineGlobalState::instance()->caretTick(), 0) << c.name;
    }
}

TEST_F(AudioPatternEditCommandsTest, TheCaretGoesToTheEditedTrackAtTheTruncatedBegin)
{
    // The fraction is cut off, not rounded: 959.9 gives 959 and 1919.7 gives 1919.
    struct Case
    {
        Range range;
        int caretTick;
    };
    const QList<Case> cases {
        {{959.9, 959.9}, 959},
        {{1919.7, 2400}, 1919},
        {{480, 0}, 0}, // an unordered range is shown from its smaller end
    };
    const int trackIndex = Project::instance()->getTrackIndex(m_track);
    // The check on the caret track below means little if the edited track is first, because the
    // caret starts on track 0.
    ASSERT_GT(trackIndex, 0);
    for (const Case &c : cases) {
        pushSelect(m_state->horizontalSelectionRange(), c.range);
        EXPECT_EQ(TimelineGlobalState::instance()->caretTick(), c.caretTick) << c.range.first;
        EXPECT_EQ(TimelineGlobalState::instance()->caretTrack(), trackIndex) << c.range.first;
    }
}

TEST_F(AudioPatternEditCommandsTest, PlaybackFollowsTheCaretTheCommandShows)
{
    // 120 bpm (960 ticks a second) over a project long enough for the clicks.
    struct ProjectTiming
    {
        Project *project = Project::instance();
        QList<std::shared_ptr<TempoInfo>> tempos = project->tempoInfo();
        int duration = project->duration();
        ~ProjectTiming()
        {
            project->setTempoInfo(tempos);
            project->setDuration(duration);
        }
    } saved;
    Project *project = saved.project;
    project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
    project->setDuration(3840 * 4);
    FakeEngine::setContextExists(true);
    // An empty result means that no seek was made, which a plain number could not tell apart from
    // a seek to 0.
    const auto soughtTo = []() -> std::optional<double> {
        const auto call = FakeEngine::lastCall(QStringLiteral("seek"));
        if (!call)
            return std::nullopt;
        return call->args.value(0).toDouble();
    };
    const double clickSeconds = 1.0;

    FakeEngine::clearCalls();
    // At 960 ticks a second, tick 960 is 1.0 second.
    pushSelect({0, 0}, {960, 960});
    ASSERT_TRUE(soughtTo().has_value());
    EXPECT_NEAR(*soughtTo(), clickSeconds, 1e-9) << "redo seeks to the caret it moved to";

    // Forgets the redo's seek, so the undo has to make one itself.
    FakeEngine::clearCalls();
    RIRUndoStack::instance()->undo();
    ASSERT_TRUE(soughtTo().has_value());
    EXPECT_NEAR(*soughtTo(), 0.0, 1e-9) << "undo seeks to the caret it restored";
}

TEST_F(AudioPatternEditCommandsTest, GainChangesGoBothWaysWithOneSignalEach)
{
    QSignalSpy spy(m_state.get(), &AudioPatternEditState::patternGainChanged);
    RIRUndoStack *stack = RIRUndoStack::instance();
    // The command takes doubles while the pattern stores a float, so the result is compared with
    // 2.7f and not with 2.7.
    stack->push(new AudioPatternGainCommand(m_state.get(), m_track, m_pattern, -1.5, 2.7));
    EXPECT_EQ(m_pattern->gain(), 2.7f);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<std::shared_ptr<AudioTrack>>(), m_track);
    EXPECT_EQ(spy.at(0).at(1).value<std::shared_ptr<AudioPattern>>(), m_pattern);

    // Gain commands never merge.
    stack->push(new AudioPatternGainCommand(m_state.get(), m_track, m_pattern, 2.7, -0.3));
    EXPECT_EQ(stack->count(), 2);
    // Cleared after two pushes so that the count covers the undos alone: two steps taken back, two
    // signals.
    spy.clear();
    stack->undo();
    stack->undo();
    EXPECT_EQ(m_pattern->gain(), -1.5f);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(AudioPatternEditCommandsTest, AGainCommandWithoutAPatternWarnsAndChangesNothing)
{
    QSignalSpy spy(m_state.get(), &AudioPatternEditState::patternGainChanged);
    // Starts capturing before the push, because the warning is logged while the push runs the
    // redo.
    LogCapture capture;
    RIRUndoStack::instance()->push(
        new AudioPatternGainCommand(m_state.get(), m_track, nullptr, 0.0, 3.0));
    EXPECT_EQ(m_pattern->gain(), -1.5f);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(capture.contains(QStringLiteral("no audio pattern")));
}
