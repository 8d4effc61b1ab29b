#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <string>
#include <utility>

#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/MergeableUndoCommand.h"
#include "Feature/Create/UndoStack/Note/PianoRollFixture.h"
#include "Feature/Create/UndoStack/TempoCommands.h"
#include "Feature/Create/UndoStack/TempoMapText.h"

// The arrangement and the piano roll push their follow-ups of a tempo edit while its
// closing command is made; all of it is one undo step.

namespace {

std::string geometryText(const std::shared_ptr<BasePattern> &pattern)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(pattern->pos())
        .arg(pattern->dur())
        .arg(pattern->clipPos())
        .arg(pattern->clipDur())
        .toStdString();
}

// The order of the tempo signals while alive.
class TempoSignalLog
{
public:
    TempoSignalLog()
    {
        TimelineGlobalState *state = TimelineGlobalState::instance();
        m_connections = {
            QObject::connect(state, &TimelineGlobalState::tempoAboutToChange,
                [this] { m_names.append("about"); }),
            QObject::connect(
                state, &TimelineGlobalState::tempoChanged, [this] { m_names.append("changed"); }),
        };
    }
    ~TempoSignalLog()
    {
        for (const auto &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
    }
    // The names since the last take.
    QStringList take() { return std::exchange(m_names, {}); }

private:
    QStringList m_names;
    QList<QMetaObject::Connection> m_connections;
};

// The edit flag is global: an edit some earlier test left open would swallow the next
// edit's begin notice, and the arrangement would never learn the tempos before it. Closed
// before the states exist, so nobody reacts.
void closeOpenTempoEdit()
{
    TimelineGlobalState::instance()->endUserTempoEdit();
}

// With bars, so that the project can grow by whole bars.
class AudioPatternsByTempoTest : public arrangement_test::ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        m_savedBeatsPerBar = Project::instance()->beatsPerBar();
        Project::instance()->setBeatsPerBar(4);
    }
    void TearDown() override
    {
        ArrangementFixture::TearDown();
        Project::instance()->setBeatsPerBar(m_savedBeatsPerBar);
    }

private:
    int m_savedBeatsPerBar = 0;
};

class ConsonantsByTempoTest : public PianoRollFixture
{
protected:
    void SetUp() override
    {
        closeOpenTempoEdit();
        PianoRollFixture::SetUp();
    }
};

} // namespace

TEST_F(AudioPatternsByTempoTest, AudioKeepsItsSecondsAndTheMovesUndoWithTheTempo)
{
    // a1 begins where a0's clip ends.
    const auto a1 = audioPattern("a1", 2880);
    a->appendPattern(a1);
    addItem(a, a1);
    Project *project = Project::instance();
    project->setDuration(4800);
    TempoSignalLog log;

    TimelineGlobalState::instance()->changeTempoFully(tempoInfos({{0, 240.0, false}}));
    RIRUndoStack *stack = RIRUndoStack::instance();
    EXPECT_EQ(stack->count(), 1);
    // Twice the speed: the clips keep their start ticks and span twice the ticks; a0's clip
    // is cut where a1's begins.
    EXPECT_EQ(geometryText(a0), "960 3840 0 1920");
    EXPECT_EQ(geometryText(a1), "2880 3840 0 3840");
    EXPECT_GE(project->duration(), 2880 + 3840);
    // Sing patterns follow the ticks.
    EXPECT_EQ(geometryText(s0), "0 1920 0 1920");

    log.take();
    stack->undo();
    EXPECT_EQ(log.take(), QStringList({"about", "changed"}));
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120"}));
    // The grown content length stays; the clips are back.
    EXPECT_EQ(geometryText(a0), "960 3840 0 1920");
    EXPECT_EQ(geometryText(a1), "2880 3840 0 1920");

    stack->redo();
    EXPECT_EQ(log.take(), QStringList({"about", "changed"}));
    EXPECT_EQ(geometryText(a1), "2880 3840 0 3840");
}

TEST_F(AudioPatternsByTempoTest, AnEditThatChangesNoTempoMovesNothing)
{
    // A ruler drag released where it started.
    TimelineGlobalState *state = TimelineGlobalState::instance();
    state->beginUserTempoEdit();
    state->endUserTempoEdit();
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_EQ(geometryText(a0), "960 1920 0 1920");
}

TEST_F(ConsonantsByTempoTest, RoundedLengthsUndoAndRedoWithTheTempo)
{
    // At 60 bpm 1920 ticks last 4 s, over the 3 s maximum; 60 ticks stay within limits.
    note(0)->setHeadConsonants({60});
    note(2)->setHeadConsonants({1920});
    // A pattern the piano roll does not show is corrected too.
    const auto hidden = m_other->getNoteAt(0);
    hidden->setTailConsonants({1920});
    TempoSignalLog log;

    TimelineGlobalState::instance()->changeTempoFully(tempoInfos({{0, 60.0, false}}));
    RIRUndoStack *stack = RIRUndoStack::instance();
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(note(0)->headConsonants(), QList<int>({60}));
    EXPECT_EQ(note(2)->headConsonants(), QList<int>({1440}));
    EXPECT_EQ(hidden->tailConsonants(), QList<int>({1440}));

    log.take();
    stack->undo();
    EXPECT_EQ(log.take(), QStringList({"about", "changed"}));
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120"}));
    EXPECT_EQ(note(2)->headConsonants(), QList<int>({1920}));
    EXPECT_EQ(hidden->tailConsonants(), QList<int>({1920}));

    stack->redo();
    EXPECT_EQ(note(2)->headConsonants(), QList<int>({1440}));
    EXPECT_EQ(hidden->tailConsonants(), QList<int>({1440}));
}

TEST_F(ConsonantsByTempoTest, LengthsThatStayWithinTheLimitsAddNothingToTheStep)
{
    note(0)->setHeadConsonants({60});
    note(1)->setTailConsonants({120});
    TimelineGlobalState::instance()->changeTempoFully(tempoInfos({{0, 100.0, false}}));
    RIRUndoStack *stack = RIRUndoStack::instance();
    ASSERT_EQ(stack->count(), 1);
    const auto *step = dynamic_cast<const MergeableUndoCommand *>(stack->command(0));
    ASSERT_TRUE(step);
    // The full change and the closing command only.
    EXPECT_EQ(step->mergedCount(), 2);
    EXPECT_EQ(note(0)->headConsonants(), QList<int>({60}));
    EXPECT_EQ(note(1)->tailConsonants(), QList<int>({120}));
}
