/*
 * Pushes tempo commands that edit the live project and compares the resulting map as text, one
 * "tick:bpm" entry per point, with "~" where the ramp flag is set. A start and an end command
 * frame an edit, and what is pushed between them merges into one undo step. The global timeline
 * state holds the open-edit flag and sends the signals that the fixture logs. Since project, state
 * and stack are shared by the whole process, the fixture saves the project values it replaces and
 * restores them afterwards.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <utility>

#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TempoCommands.h"
#include "Feature/Create/UndoStack/TempoMapText.h"

namespace {

using Infos = QList<std::shared_ptr<TempoInfo>>;

// The live project's tempo map, duration and beats per bar, and an empty undo stack, put
// back afterwards; the tempo signals of the global state are written into a log.
class TempoCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Project *project = Project::instance();
        // This list holds pointers, so edits to the same point objects would show up in it; the
        // map is therefore replaced before any command runs.
        m_savedTempos = project->tempoInfo();
        m_savedDuration = project->duration();
        m_savedBeatsPerBar = project->beatsPerBar();
        project->setTempoInfo(tempoInfos({{0, 120.0, false}, {960, 100.0, false}}));
        project->setDuration(9600);
        project->setBeatsPerBar(4);
        RIRUndoStack::instance()->clear();
        TimelineGlobalState *state = TimelineGlobalState::instance();
        // An edit still open would keep the first start command from announcing a begin. This call
        // and the signal below come before the connections, so neither enters the log.
        state->endUserTempoEdit();
        emit state->tempoChanged();
        // The outer lambda binds a name and returns the slot that logs it. The names are string
        // literals, so the captured pointers stay valid.
        const auto record
            = [this](const char *name) { return [this, name] { m_log.append(name); }; };
        m_connections = {
            QObject::connect(state, &TimelineGlobalState::tempoUserEditBegin, record("begin")),
            QObject::connect(state, &TimelineGlobalState::tempoUserEditEnd, record("end")),
            QObject::connect(state, &TimelineGlobalState::tempoAboutToChange, record("about")),
            QObject::connect(state, &TimelineGlobalState::tempoChanged, record("changed")),
        };
    }

    void TearDown() override
    {
        // Disconnected first, because the slots capture the fixture while the global state lives
        // on, and the steps below emit again.
        for (const auto &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        RIRUndoStack::instance()->clear();
        TimelineGlobalState::instance()->endUserTempoEdit();
        Project *project = Project::instance();
        project->setTempoInfo(m_savedTempos);
        project->setDuration(m_savedDuration);
        project->setBeatsPerBar(m_savedBeatsPerBar);
        // Sent last, so that listeners read the restored map, duration and beats per bar.
        emit TimelineGlobalState::instance()->tempoChanged();
    }

    QStringList m_log;

private:
    Infos m_savedTempos;
    int m_savedDuration = 0;
    int m_savedBeatsPerBar = 0;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace

TEST_F(TempoCommandsTest, AnEditIsOneStepWhoseEndsAnnounceTheChange)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new TempoEditStartCommand());
    // Points are addressed by index, so 1 is the point at tick 960. The old value comes before the
    // new one, here and in the ramp command below, which turns on the "~" of point 0.
    stack->push(new TempoBpmCommand(1, 100.0, 150.0));
    stack->push(new TempoLerpCommand(0, false, true));
    stack->push(new TempoEditEndCommand());
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120~", "960:150"}));
    // The edit notices appear only in this first run; undo and redo below announce just the change
    // itself, in the same order both ways.
    EXPECT_EQ(m_log, QStringList({"begin", "about", "end", "changed"}));

    m_log.clear();
    stack->undo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:100"}));
    EXPECT_EQ(m_log, QStringList({"about", "changed"}));

    m_log.clear();
    stack->redo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120~", "960:150"}));
    EXPECT_EQ(m_log, QStringList({"about", "changed"}));

    // A closed step takes nothing more.
    stack->push(new TempoBpmCommand(1, 150.0, 90.0));
    EXPECT_EQ(stack->count(), 2);
}

TEST_F(TempoCommandsTest, UserEditBeginAndEndAlwaysPair)
{
    TimelineGlobalState *state = TimelineGlobalState::instance();
    // A ruler drag opens the edit; the commit's start command then announces nothing.
    state->beginUserTempoEdit();
    // A second begin on an open edit is not announced, which the count of 1 below confirms.
    state->beginUserTempoEdit();
    EXPECT_TRUE(state->isUserTempoEditOpen());
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new TempoEditStartCommand());
    stack->push(new TempoEditEndCommand());
    EXPECT_FALSE(state->isUserTempoEditOpen());
    // The edit is already closed here, so this must not log a second end.
    state->endUserTempoEdit();
    // Making the closing command is what ends an edit, so it is built and deleted without being
    // pushed.
    delete new TempoEditEndCommand(); // no edit open: no end
    EXPECT_EQ(m_log.count("begin"), 1);
    EXPECT_EQ(m_log.count("end"), 1);
    EXPECT_LT(m_log.indexOf("begin"), m_log.indexOf("end"));
}

TEST_F(TempoCommandsTest, CommandsPushedInReactionToTheEndJoinTheOpenStep)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    TimelineGlobalState *state = TimelineGlobalState::instance();
    // The end notice goes out while the closing command is being constructed, before push receives
    // it. The reaction's command thus lands on the stack between start and end, while the step is
    // still open, and merges into it.
    const auto reaction = QObject::connect(state, &TimelineGlobalState::tempoUserEditEnd,
        [stack] { stack->push(new TempoBpmCommand(0, 120.0, 60.0)); });
    stack->push(new TempoEditStartCommand());
    stack->push(new TempoEditEndCommand());
    // The connection has no receiver object that would end it, so without this call later tests
    // would trigger the push as well.
    QObject::disconnect(reaction);
    EXPECT_EQ(stack->count(), 1);
    // One undo has to take the reaction back too: point 0 returns from 60 to 120.
    stack->undo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:100"}));
}

TEST_F(TempoCommandsTest, AddingAndDeletingPointsUndoWithoutLosingAPoint)
{
    struct Case
    {
        const char *name;
        std::function<QUndoCommand *()> make;
        QStringList afterRedo;
    };
    // A tick below 0 changes the first point instead of adding one: -10 with 90 bpm gives "0:90".
    // A tempo of 0, index 0 and an index past the end leave the map alone, and undoing such a
    // command must change nothing either.
    const QList<Case> cases {
        {"new tick", [] { return new TempoAddCommand(1920, 140.0, true); },
            {"0:120", "960:100", "1920:140~"}},
        {"occupied tick", [] { return new TempoAddCommand(960, 140.0, false); },
            {"0:120", "960:140"}},
        {"before the first point", [] { return new TempoAddCommand(-10, 90.0, false); },
            {"0:90", "960:100"}},
        {"unusable tempo", [] { return new TempoAddCommand(480, 0.0, false); },
            {"0:120", "960:100"}},
        {"delete", [] { return new TempoDeleteCommand(1); }, {"0:120"}},
        {"first point stays", [] { return new TempoDeleteCommand(0); }, {"0:120", "960:100"}},
        {"absent index", [] { return new TempoDeleteCommand(5); }, {"0:120", "960:100"}},
    };
    for (const Case &c : cases) {
        RIRUndoStack *stack = RIRUndoStack::instance();
        stack->clear();
        // Keeping these pointers also keeps the points alive, so a new object cannot reuse an old
        // address and pass the identity checks below.
        const auto second = Project::instance()->getTempo(1);
        const auto first = Project::instance()->getTempo(0);
        stack->push(c.make());
        EXPECT_EQ(projectTempoMapText(), c.afterRedo) << c.name;
        stack->undo();
        EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:100"})) << c.name;
        // The same point objects come back, so selections still name them.
        EXPECT_EQ(Project::instance()->getTempo(0), first) << c.name;
        EXPECT_EQ(Project::instance()->getTempo(1), second) << c.name;
        stack->redo();
        EXPECT_EQ(projectTempoMapText(), c.afterRedo) << c.name;
        // Needed because clear() drops commands without undoing them, and the next case expects
        // the initial map.
        stack->undo();
    }
}

TEST_F(TempoCommandsTest, AFullChangeMovesTheProjectLengthInSeconds)
{
    TimelineGlobalState *state = TimelineGlobalState::instance();
    // 960 ticks at 120 bpm (1 s), then 8640 ticks at 100 bpm (10.8 s).
    ASSERT_NEAR(state->projectSecDuration(), 11.8, 1e-9);
    // Takes a whole map instead of single points, yet still arrives on the stack as one step.
    state->changeTempoFully(tempoInfos({{0, 60.0, false}}));
    RIRUndoStack *stack = RIRUndoStack::instance();
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:60"}));
    // The length stays at 9600 ticks, which is 20 beats of 480 ticks, and at 60 bpm each beat
    // lasts one second.
    EXPECT_NEAR(state->projectSecDuration(), 20.0, 1e-9);
    stack->undo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:100"}));
    EXPECT_NEAR(state->projectSecDuration(), 11.8, 1e-9);
    stack->redo();
    EXPECT_NEAR(state->projectSecDuration(), 20.0, 1e-9);
}

TEST_F(TempoCommandsTest, BeatsPerBarChangesAnnounceBothWays)
{
    QSignalSpy spy(TimelineGlobalState::instance(), &TimelineGlobalState::beatsPerBarChanged);
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new TempoEditStartCommand());
    stack->push(new TempoBpmCommand(1, 100.0, 150.0));
    stack->push(new TempoEditEndCommand());
    stack->push(new TempoBeatsPerBarCommand(4, 3));
    // A step of its own, never part of the tempo step before it.
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(Project::instance()->beatsPerBar(), 3);
    stack->undo();
    EXPECT_EQ(Project::instance()->beatsPerBar(), 4);
    // The tempo is still 150, so the undo took back the bar change alone.
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:150"}));
    // One signal came from the push and one from the undo.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(TempoCommandsTest, TwoEditsInARowAreTwoSteps)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    // The second edit starts from the 150 the first one left, so the undos below must pass through
    // 150 before reaching 100. Two framed edits must not merge, even though they touch the same
    // point.
    for (const auto &[oldBpm, newBpm] : {std::pair(100.0, 150.0), std::pair(150.0, 90.0)}) {
        stack->push(new TempoEditStartCommand());
        stack->push(new TempoBpmCommand(1, oldBpm, newBpm));
        stack->push(new TempoEditEndCommand());
    }
    EXPECT_EQ(stack->count(), 2);
    stack->undo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:150"}));
    stack->undo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:100"}));
}

TEST_F(TempoCommandsTest, DeletingMarksTwoAndFourUndoesToTheSameMarksAndRamps)
{
    Project *project = Project::instance();
    project->setTempoInfo(tempoInfos({{0, 120.0, false}, {480, 110.0, true}, {960, 100.0, false},
        {1440, 90.0, false}, {1920, 80.0, true}, {2400, 70.0, false}}));
    const QStringList before {"0:120", "480:110~", "960:100", "1440:90", "1920:80~", "2400:70"};
    // Indexes count from 0, so these are the marks at ticks 960 and 1920.
    const auto third = project->getTempo(2);
    const auto fifth = project->getTempo(4);
    TimelineGlobalState *state = TimelineGlobalState::instance();
    // The selection is given in descending order. If index 2 went first, the mark at 1920 would
    // move from 4 to 3, and index 4 would then delete the one at 2400.
    state->setSelectedTempoIndex({4, 2}, project);
    state->deleteSelectedTempo();

    RIRUndoStack *stack = RIRUndoStack::instance();
    EXPECT_EQ(stack->count(), 1);
    // Deleting from the top keeps the lower index valid; the ramps into the gone marks end.
    const QStringList after {"0:120", "480:110", "1440:90", "2400:70"};
    // The mark at 480 stays but loses its "~", because the mark it ramped into is gone. Undo
    // therefore has to restore that flag as well as the two deleted points.
    EXPECT_EQ(projectTempoMapText(), after);
    stack->undo();
    EXPECT_EQ(projectTempoMapText(), before);
    EXPECT_EQ(project->getTempo(2), third);
    EXPECT_EQ(project->getTempo(4), fifth);
    stack->redo();
    EXPECT_EQ(projectTempoMapText(), after);
}
