/*
 * Runs the track undo commands against the live project singleton and compares three things: the
 * order of track names, the selection, and the exact sequence of signals from a TrackViewState.
 * The fixture swaps the project's tracks for its own three and turns signals into lines in one
 * shared log, which tests clear between steps so that each comparison covers one redo or undo.
 * Commands run either through the shared undo stack or by direct calls of redo and undo on a local
 * command, where a test must change the project between construction and execution. Commands hold
 * a raw pointer to the state, so the stack has to be emptied before the state goes.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "support/LogCapture.h"

namespace {

// The live project holds exactly the tracks "a" (sing, one pattern), "b" (audio) and "c"
// (sing) while a test runs; what it held before comes back afterwards. The arrangement
// state's announcements are written into a log, tracks by name.
class TrackCommandsTest : public ::testing::Test
{
protected:
    // The steps depend on their order: the old tracks leave first, the new ones are added next,
    // and the signals are connected last, because recordSignals takes its name tags from the
    // tracks then in the project.
    void SetUp() override
    {
        Project *project = Project::instance();
        // Removing index 0 each time collects the tracks in project order, so TearDown can append
        // them one by one and get the same order back.
        while (project->trackCount() > 0)
            m_savedTracks.append(project->deleteTrack(0));
        m_savedMasterGain = project->master().gain();
        RIRUndoStack::instance()->clear();

        m_state = std::make_unique<TrackViewState>();
        m_a = singTrack("a");
        m_a->appendPattern(std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(0, 480)));
        m_b = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        m_b->setName("b");
        m_c = singTrack("c");
        project->addTrack(m_a);
        project->addTrack(m_b);
        project->addTrack(m_c);
        recordSignals();
    }

    void TearDown() override
    {
        // The commands were built with m_state.get(), so they are dropped while that pointer is
        // still valid.
        RIRUndoStack::instance()->clear();
        m_state.reset();
        Project *project = Project::instance();
        while (project->trackCount() > 0)
            project->deleteTrack(0);
        for (const auto &track : std::as_const(m_savedTracks))
            project->addTrack(track);
        project->master().setGain(m_savedMasterGain);
    }

    // The name is set on the track after construction; colour and singer are the same for every
    // track built here, so tests tell tracks apart by name or pointer.
    static std::shared_ptr<SingTrack> singTrack(const QString &name)
    {
        auto track
            = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo()));
        track->setName(name);
        return track;
    }

    // One string checks both membership and order: "b c a" differs from "a b c" even though the
    // same tracks are present.
    static QString trackNames()
    {
        QStringList names;
        Project::instance()->foreachTrack(
            [&names](std::shared_ptr<BaseTrack> track) { names.append(track->rawName()); });
        return names.join(' ');
    }

    // Connects a lambda to each signal under test. The lambdas outlive this function, so they
    // capture the helpers by value and reach m_log through the fixture; the connections end when
    // m_state is destroyed.
    void recordSignals()
    {
        TrackViewState *s = m_state.get();
        // Tracks by the name they had at the start; a rename must not rename the log.
        QHash<const BaseTrack *, QString> tags;
        Project::instance()->foreachTrack([&tags](std::shared_ptr<BaseTrack> track) {
            tags.insert(track.get(), track->rawName());
        });
        // A null track is the master channel. A track created after this point, such as "d", has
        // no tag and is logged under its current name, while "b" stays "b" in the log even after
        // it is renamed to "drums".
        const auto name = [tags](const std::shared_ptr<BaseTrack> &track) {
            return track ? tags.value(track.get(), track->rawName()) : QStringLiteral("master");
        };
        const auto dry = [](bool dryRun) { return dryRun ? QStringLiteral(" dry") : QString(); };
        QObject::connect(s, &TrackViewState::trackAdded, [=](auto track, bool dryRun) {
            m_log.append("added " + name(track) + dry(dryRun));
        });
        // A removal carries the index it happened at, but an addition logs none, so tests check
        // where a track was inserted through trackNames.
        QObject::connect(s, &TrackViewState::trackRemoved, [=](auto track, int index, bool dryRun) {
            m_log.append(QStringLiteral("removed %1 at %2").arg(name(track)).arg(index) + dry(dryRun));
        });
        // Builds one slot per signal that passes just a track. The captured pointer stays valid
        // because the callers pass string literals.
        const auto simple = [=](const char *signal) {
            return [=](std::shared_ptr<BaseTrack> track) {
                m_log.append(QString::fromLatin1(signal) + ' ' + name(track));
            };
        };
        QObject::connect(s, &TrackViewState::trackNameChanged, simple("name"));
        QObject::connect(s, &TrackViewState::trackColorChanged, simple("color"));
        QObject::connect(s, &TrackViewState::trackGainChanged, simple("gain"));
        QObject::connect(s, &TrackViewState::trackPanChanged, simple("pan"));
        QObject::connect(s, &TrackViewState::trackMuteChanged, simple("mute"));
        QObject::connect(s, &TrackViewState::trackSoloChanged, simple("solo"));
        QObject::connect(s, &TrackViewState::trackDefaultLanguageChanged,
            [=](std::shared_ptr<SingTrack> track) { m_log.append("language " + name(track)); });
        QObject::connect(s, &TrackViewState::trackSingerChanged,
            [=](std::shared_ptr<SingTrack> track, bool noNeedToMarkDirty) {
                m_log.append("singer " + name(track) + (noNeedToMarkDirty ? " clean" : " dirty"));
            });
        QObject::connect(s, &TrackViewState::headAreaUpdateAsked, [=] { m_log.append("heads"); });
    }

    std::unique_ptr<TrackViewState> m_state;
    std::shared_ptr<SingTrack> m_a;
    std::shared_ptr<AudioTrack> m_b;
    std::shared_ptr<SingTrack> m_c;
    // Holds the signals in the order they arrived, so comparing the whole list also proves that
    // nothing else was announced.
    QStringList m_log;

private:
    // Owning pointers keep the project's former tracks alive while they are outside the project.
    QList<std::shared_ptr<BaseTrack>> m_savedTracks;
    float m_savedMasterGain = 0.0f;
};

} // namespace

TEST_F(TrackCommandsTest, ADeletedSelectedTrackIsUnselectedAndComesBackAtItsIndex)
{
    m_state->setSelectedTrackIDs({0, 1});
    // Connected after the selection is set up, so the log holds just the change that the command
    // causes.
    QObject::connect(m_state.get(), &TrackViewState::selectedTracksChanged,
        [this] { m_log.append("selection"); });
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new TrackDeleteCommand(m_state.get(), m_a));
    EXPECT_EQ(trackNames(), "b c");
    // Only the removed index leaves the selection; the others are not renumbered.
    EXPECT_EQ(m_state->selectedTrackIDs(), QList<int>({1}));
    // The selection lets go of the index before the track goes.
    EXPECT_EQ(m_log, QStringList({"selection", "removed a at 0"}));

    m_log.clear();
    stack->undo();
    EXPECT_EQ(trackNames(), "a b c");
    // The very same track object returns, not a copy, and it still has its pattern. The log that
    // follows has no "selection" line: undo brings the track back without touching the selection.
    EXPECT_EQ(Project::instance()->getTrackAt(0), m_a);
    EXPECT_EQ(m_a->patternCount(), 1);
    EXPECT_EQ(m_log, QStringList({"added a"}));

    stack->redo();
    EXPECT_EQ(trackNames(), "b c");
}

TEST_F(TrackCommandsTest, AnAddedTrackGoesToItsIndexAndLeavesTheSelectionOnUndo)
{
    const auto d = singTrack("d");
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new TrackAddCommand(m_state.get(), d, 1));
    EXPECT_EQ(trackNames(), "a d b c");
    // Indices 1 and 2 are "d" and "b" here. Undoing the add drops index 1 and leaves 2, and the
    // selection line again precedes the removal.
    m_state->setSelectedTrackIDs({1, 2});
    QObject::connect(m_state.get(), &TrackViewState::selectedTracksChanged,
        [this] { m_log.append("selection"); });

    stack->undo();
    EXPECT_EQ(trackNames(), "a b c");
    EXPECT_EQ(m_state->selectedTrackIDs(), QList<int>({2}));
    EXPECT_EQ(m_log, QStringList({"added d", "selection", "removed d at 1"}));
}

TEST_F(TrackCommandsTest, AHeaderDragPassesTheDryRunBothWays)
{
    // Moving "a" below "c", as the header drag builds it.
    RIRUndoStack *stack = RIRUndoStack::instance();
    // The parent command owns both children and runs them in construction order on redo, in
    // reverse on undo, so the delete has to be created before the add.
    auto *move = new QUndoCommand();
    new TrackDeleteCommand(m_state.get(), m_a, move, true);
    // Index 2 counts in the list after the removal: "b c" has two entries, so 2 puts "a" at the
    // end. With the track still counted, the same place would be 3.
    new TrackAddCommand(m_state.get(), m_a, 2, move, true);
    stack->push(move);
    EXPECT_EQ(trackNames(), "b c a");
    EXPECT_EQ(m_log, QStringList({"removed a at 0 dry", "added a dry"}));

    m_log.clear();
    stack->undo();
    EXPECT_EQ(trackNames(), "a b c");
    // Undo takes "a" out of index 2 first and then inserts it at 0, where the delete command found
    // it, with the dry flag on both signals.
    EXPECT_EQ(m_log, QStringList({"removed a at 2 dry", "added a dry"}));
}

TEST_F(TrackCommandsTest, ATrackThatMovedIsRemovedWhereItIsAndComesBackWhereItWas)
{
    Project *project = Project::instance();
    // The command notes index 2 when it is constructed, not when it runs, and this test relies on
    // that gap.
    TrackDeleteCommand command(m_state.get(), m_c); // "c" at 2
    // "b" goes first, so "c" is at 1 when the removal runs.
    project->deleteTrack(m_b);
    LogCapture log;
    command.redo();
    // The mismatch of 1 and 2 is logged as a failed assertion, yet the program goes on and removes
    // the track from its actual index. The deletion of "b" went straight to the project and
    // therefore left no line in m_log.
    EXPECT_TRUE(log.contains("!!A_ASSERT failed: \"index == m_targetIndex\""));
    EXPECT_EQ(trackNames(), "a");
    EXPECT_EQ(m_log, QStringList({"removed c at 1"}));

    // Index 2 lies beyond a list of one; the track still comes back, at the end.
    command.undo();
    EXPECT_EQ(trackNames(), "a c");
    EXPECT_EQ(m_log.last(), "added c");
}

TEST_F(TrackCommandsTest, ATrackOutsideTheProjectIsNeitherRemovedNorBroughtIn)
{
    const auto stranger = singTrack("x");
    TrackDeleteCommand remove(m_state.get(), stranger);
    remove.redo();
    // Three tracks are present, so 7 is beyond the end.
    remove.undo();
    // A refused insertion (index out of range) is not announced and not undone.
    TrackAddCommand add(m_state.get(), stranger, 7);
    add.redo();
    add.undo();
    EXPECT_EQ(trackNames(), "a b c");
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(TrackCommandsTest, UndoOfAnAddWhoseTrackMovedStopsTheProgram)
{
    // In this style the child process starts the test binary again and runs this test from its
    // beginning, so it has its own project and the parent's stays untouched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The add records index 0; deleting "d" and adding it again puts it at the end, index 3. Undo
    // then meets 3 against 0 and aborts, unlike the delete command, which logs its mismatch and
    // carries on.
    EXPECT_DEATH(
        {
            const auto d = singTrack("d");
            TrackAddCommand add(m_state.get(), d, 0);
            add.redo();
            Project::instance()->deleteTrack(d);
            Project::instance()->addTrack(d);
            add.undo();
        },
        "index == m_targetIndex");
}

// One table drives the property commands through the same push and undo. Values are compared as
// text so that floats, colours and flags fit one row type.
TEST_F(TrackCommandsTest, PropertyCommandsSetTheValueThenAnnounceIt)
{
    struct Case
    {
        const char *name;
        // Called when the row is pushed, not when the table is built, so arguments such as
        // m_b->color() are read from the track at that moment.
        std::function<QUndoCommand *()> make;
        std::function<QString()> read;
        QString before;
        QString after;
        QStringList announced; // on redo and on undo alike
    };
    TrackViewState *s = m_state.get();
    m_b->setGain(-3.0f);
    const QList<Case> cases = {
        {"name", [&] { return new TrackNameCommand(s, m_b, "b", "drums"); },
            [&] { return m_b->rawName(); }, "b", "drums", {"name b"}},
        {"color", [&] { return new TrackColorCommand(s, m_b, m_b->color(), QColor("#123456")); },
            [&] { return m_b->color().name(); }, "#b17ef3", "#123456", {"color b"}},
        {"gain", [&] { return new TrackGainCommand(s, m_b, -3.0f, 2.5f); },
            [&] { return QString::number(m_b->gain()); }, "-3", "2.5", {"gain b"}},
        {"pan", [&] { return new TrackPanCommand(s, m_b, 0.0f, -4.0f); },
            [&] { return QString::number(m_b->pan()); }, "0", "-4", {"pan b"}},
        {"mute", [&] { return new TrackMuteCommand(s, m_b, false, true); },
            [&] { return QString::number(m_b->mute()); }, "0", "1", {"mute b"}},
        {"solo", [&] { return new TrackSoloCommand(s, m_b, false, true); },
            [&] { return QString::number(m_b->solo()); }, "0", "1", {"solo b", "heads"}},
        {"language",
            [&] {
                return new TrackLanguageCommand(
                    s, m_a, LanguageNS::Language::CHN, LanguageNS::Language::JPN);
            },
            [&] { return QString::number(int(m_a->defaultLanguage())); }, "0", "1",
            {"language a"}},
        {"master gain", [&] { return new TrackMasterGainCommand(s, 0.0f, -6.0f); },
            [] { return QString::number(Project::instance()->master().gain()); }, "0", "-6",
            {"gain master"}},
    };
    Project::instance()->master().setGain(0.0f);
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The commands are handed their old value by the caller, so the live value must match it
        // before the push; that is why both gains are set to known numbers above.
        ASSERT_EQ(c.read(), c.before);
        m_log.clear();
        stack->push(c.make());
        EXPECT_EQ(c.read(), c.after);
        EXPECT_EQ(m_log, c.announced);
        m_log.clear();
        stack->undo();
        EXPECT_EQ(c.read(), c.before);
        EXPECT_EQ(m_log, c.announced);
    }
    // Each changed only its own property.
    EXPECT_EQ(m_b->rawName(), "b");
    EXPECT_FLOAT_EQ(m_b->gain(), -3.0f);
}

// The two records are plain copies that differ in name and router, and the checks read the mix
// that the command builds from them.
TEST_F(TrackCommandsTest, ASingerChangeIsRebuiltFromItsRecordAndAlwaysAsksForMarking)
{
    SingerMixInfo before = m_a->singer().info();
    SingerMixInfo after = before;
    after.name = "Mix";
    after.router = 7;
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new TrackSingerCommand(m_state.get(), m_a, before, after));
    EXPECT_EQ(m_a->singer().name(), "Mix");
    EXPECT_EQ(m_a->singer().routerId(), 7);
    // The command keeps its record: a change of the live mix does not leak into the redo.
    m_a->singer().setName("edited");
    stack->undo();
    EXPECT_EQ(m_a->singer().name(), before.name);
    stack->redo();
    EXPECT_EQ(m_a->singer().name(), "Mix");
    // One line each for push, undo and redo. The direct setName on the live mix added none.
    EXPECT_EQ(m_log, QStringList({"singer a dirty", "singer a dirty", "singer a dirty"}));
}
