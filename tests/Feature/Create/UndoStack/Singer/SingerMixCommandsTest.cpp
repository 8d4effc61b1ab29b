/*
 * Runs the singer commands through redo and undo, on the shared undo stack or by direct calls, and
 * checks the seed order, weights and flags of one track's mix after each step. The commands take
 * the track, the flags before and after, and then the change itself. One log collects both the
 * notifications and the arrangement state's singer signal in the order they arrive, so tests can
 * compare the whole sequence. The undo stack and the notification center outlive a single test,
 * which is why setup and teardown clean them.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerComposition.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/SingerMixCommands.h"
#include "support/LogCapture.h"

namespace {

// SetUp registers the observer once for each name here; a notification left out of the list would
// never reach the log.
const QStringList kNotificationNames = {
    "SingerBasiceInfoChangedNotification",
    "SingerRecipeChangedNotification",
    "SingerRouterChangedNotification",
    "SingerRecipeSeedAddedNotification",
    "SingerRecipeSeedDeletedNotification",
};

// A sing track (not in the project) whose mix has the seeds 10, 20, 30, 40 and 50 in that
// order, each with timbre code / 100 and style code / 1000; an alive arrangement state.
// Every notification and singer announcement is written into a log, each notification with
// the mix's state and mix-info text as its observers see them.
class SingerMixCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Commands left by an earlier test would otherwise lie below this test's own on the shared
        // stack.
        RIRUndoStack::instance()->clear();
        m_state = std::make_unique<TrackViewState>();
        m_track
            = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo()));
        for (long long code : {10, 20, 30, 40, 50})
            m_track->singer().composition().insert(code, SingerComposition(seed(code)));
        // These are the flags the commands below receive as their old ones, so an undo leads back
        // to this state.
        m_track->singer().setFlagInfo(kSaved);

        for (const QString &name : kNotificationNames) {
            NotificationCenter::instance()->addObserver(
                &m_observer, name, [this](const Notification &n) {
                    // The flags are read from the track at delivery, so a command that notified
                    // before setting its flags would log the old state.
                    const auto track = n.payload.value<std::shared_ptr<SingTrack>>();
                    EXPECT_EQ(track, m_track);
                    EXPECT_EQ(n.sender, nullptr);
                    const SingerMixFlagInfo flags = track->singer().flagInfo();
                    // An empty mix-info text leaves a trailing space, as in
                    // "SingerRouterChangedNotification 3 "; the expected strings need it too.
                    m_log.append(QStringLiteral("%1 %2 %3")
                                     .arg(n.name)
                                     .arg(int(flags.state))
                                     .arg(flags.mixinfo));
                });
        }
        // No receiver object is given, so this connection lasts until m_state is destroyed.
        QObject::connect(m_state.get(), &TrackViewState::trackSingerChanged,
            [this](std::shared_ptr<SingTrack> track, bool noNeedToMarkDirty) {
                EXPECT_EQ(track, m_track);
                m_log.append(noNeedToMarkDirty ? "singer clean" : "singer dirty");
            });
    }

    void TearDown() override
    {
        RIRUndoStack::instance()->clear();
        // The callback captures the fixture; if it stayed registered, a later notification would
        // call into a destroyed object.
        NotificationCenter::instance()->removeObserver(&m_observer);
        m_state.reset();
    }

    static SingerCompositionInfo seed(long long code)
    {
        // The weights follow from the code so that weightsIntact can recompute them: seed(60) has
        // timbre 0.6 and style 0.06, and is unlocked.
        return SingerCompositionInfo(code, code / 100.0, code / 1000.0, false);
    }

    // The keys come in mix order, not sorted: 60 and 70 added at 3 and 4 are listed before 40.
    QList<long long> order() const { return m_track->singer().getComposition().keys(); }

    // Every seed's weights are its codes'.
    bool weightsIntact() const
    {
        // An empty mix passes, and the lock is not compared, so seeds and locks need checks of
        // their own. The weights are compared exactly, using the same divisions as seed().
        bool intact = true;
        m_track->singer().getComposition().foreachEntry(
            [&intact](long long code, const SingerComposition &c) {
                intact = intact && c.code() == code && c.timbre() == code / 100.0
                    && c.style() == code / 1000.0;
            });
        return intact;
    }

    // In the log the states appear as numbers, 2 for Saved and 3 for Changed.
    const SingerMixFlagInfo kSaved{SingerState::Saved, "saved-info"};
    const SingerMixFlagInfo kChanged{SingerState::Changed, QString()};

    std::unique_ptr<TrackViewState> m_state;
    std::shared_ptr<SingTrack> m_track;
    QObject m_observer;
    QStringList m_log;
};

} // namespace

TEST_F(SingerMixCommandsTest, AddedSeedsGoInOneByOneAndLeaveInReverse)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    // Each position refers to the order left by the item before: 60 goes in at 3, ahead of 40, and
    // only then is 4 the place right after 60.
    stack->push(new SingerSeedAddCommand(
        m_track, kSaved, kChanged, {{3, seed(60)}, {4, seed(70)}}));
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 60, 70, 40, 50}));
    EXPECT_TRUE(weightsIntact());

    // The reverse order matters: taking 60 out first would move 70 to 3, and position 4 would then
    // hold 40.
    stack->undo();
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 40, 50}));
    stack->redo();
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 60, 70, 40, 50}));
}

TEST_F(SingerMixCommandsTest, DeletingTwiceAtOnePositionTakesNeighboursAndUndoRestoresThem)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    // Removing 20 moves 30 down to position 1, where the second item finds it.
    stack->push(new SingerSeedDeleteCommand(
        m_track, kSaved, kChanged, {{1, seed(20)}, {1, seed(30)}}));
    EXPECT_EQ(order(), QList<long long>({10, 40, 50}));
    EXPECT_FALSE(m_track->singer().getComposition().contains(20));

    // Undo puts 30 back at 1 and then 20 at 1, which pushes 30 to 2. The other way round would
    // give 10, 30, 20.
    stack->undo();
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 40, 50}));
    EXPECT_TRUE(weightsIntact());
}

TEST_F(SingerMixCommandsTest, ItemsThatDoNotFitAreSkipped)
{
    // A seed already in the mix, and a position beyond the order.
    SingerSeedAddCommand add(m_track, kSaved, kChanged, {{0, seed(50)}, {9, seed(60)}});
    LogCapture log;
    add.redo();
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 40, 50}));
    EXPECT_TRUE(weightsIntact());
    EXPECT_TRUE(log.contains("not inserted"));

    // Five seeds occupy positions 0 to 4, so 5 is the first one past the end. Seed 10 is in the
    // mix, so the position -1 alone has to rule that item out.
    SingerSeedDeleteCommand remove(m_track, kSaved, kChanged, {{-1, seed(10)}, {5, seed(60)}});
    remove.redo();
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 40, 50}));
}

TEST_F(SingerMixCommandsTest, UndoingASkippedAddTakesNoOtherSeed)
{
    // 50 is in the mix already, so only 60 goes in (at 1); the seed at 0 is not the add's.
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new SingerSeedAddCommand(m_track, kSaved, kChanged, {{0, seed(50)}, {1, seed(60)}}));
    EXPECT_EQ(order(), QList<long long>({10, 60, 20, 30, 40, 50}));

    // Position 0 now holds 10, so an undo that went by position alone would remove 10 although the
    // add never inserted 50 there.
    stack->undo();
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 40, 50}));
    EXPECT_TRUE(weightsIntact());

    // Likewise a removal whose position holds another seed than the item's.
    SingerSeedDeleteCommand remove(m_track, kSaved, kChanged, {{0, seed(20)}});
    remove.redo();
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 40, 50}));
}

TEST_F(SingerMixCommandsTest, ACompositionChangeSetsWeightsOfSeedsInTheMixOnly)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    LogCapture log;
    // The first list holds the old weights and the second the new ones. Seed 30 goes from 0.3 and
    // 0.03 to 0.9 and 0.1 and gets locked.
    stack->push(new SingerCompositionCommand(m_track, kSaved, kChanged,
        {seed(30), seed(99)}, {{30, 0.9, 0.1, true}, {99, 0.5, 0.5, false}}));
    const SingerComposition *changed = m_track->singer().getComposition().find(30);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->timbre(), 0.9);
    EXPECT_TRUE(changed->lock());
    // The stranger gets no entry: it would have no place in the order.
    EXPECT_FALSE(m_track->singer().getComposition().contains(99));
    // The single warning belongs to 99; it is counted before the undo, which handles the same two
    // seeds again.
    EXPECT_EQ(log.count(QtWarningMsg), 1);
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 40, 50}));

    stack->undo();
    EXPECT_TRUE(weightsIntact());
    // Checked separately because weightsIntact ignores the lock.
    EXPECT_FALSE(m_track->singer().getComposition().find(30)->lock());
}

TEST_F(SingerMixCommandsTest, EachChangeIsAnnouncedWithItsFinalFlagsInBothDirections)
{
    struct Case
    {
        const char *name;
        // A factory, so that each command is made only when its case runs, after the earlier cases
        // have been undone.
        std::function<QUndoCommand *()> make;
        QString redoNotification;
        // Differs from the redo name only for adding and deleting, where undoing the one announces
        // the other.
        QString undoNotification;
        QString redoSinger;
    };
    const SingerMixBasicInfo oldBasic = m_track->singer().basicInfo();
    const QList<Case> cases = {
        {"basic info",
            [&] {
                return new SingerBasicInfoCommand(
                    m_track, kSaved, kChanged, oldBasic, {"Mine", 3});
            },
            "SingerBasiceInfoChangedNotification", "SingerBasiceInfoChangedNotification",
            "singer clean"},
        {"composition",
            [&] {
                return new SingerCompositionCommand(
                    m_track, kSaved, kChanged, {seed(10)}, {{10, 1.0, 1.0, false}});
            },
            "SingerRecipeChangedNotification", "SingerRecipeChangedNotification",
            "singer dirty"},
        {"router", [&] { return new SingerRouterChangeCommand(m_track, kSaved, kChanged, -1, 4); },
            "SingerRouterChangedNotification", "SingerRouterChangedNotification",
            "singer dirty"},
        {"seed add",
            [&] { return new SingerSeedAddCommand(m_track, kSaved, kChanged, {{0, seed(60)}}); },
            "SingerRecipeSeedAddedNotification", "SingerRecipeSeedDeletedNotification",
            "singer dirty"},
        {"seed delete",
            [&] { return new SingerSeedDeleteCommand(m_track, kSaved, kChanged, {{0, seed(10)}}); },
            "SingerRecipeSeedDeletedNotification", "SingerRecipeSeedAddedNotification",
            "singer dirty"},
    };
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        stack->push(c.make());
        // The comparison is exact: one notification, then one singer signal, and nothing else. The
        // 3 shows that the new flags were already set when the notification went out.
        EXPECT_EQ(m_log, QStringList({c.redoNotification + " 3 ", c.redoSinger}));
        EXPECT_EQ(m_track->singer().flagInfo().state, SingerState::Changed);

        m_log.clear();
        stack->undo();
        // Every undo asks for marking, that of a name change too.
        EXPECT_EQ(m_log, QStringList({c.undoNotification + " 2 saved-info", "singer dirty"}));
        EXPECT_EQ(m_track->singer().flagInfo().mixinfo, "saved-info");
    }
    // Each case undid its own change, so after the last one the track must match its starting
    // point.
    EXPECT_EQ(m_track->singer().basicInfo().name, oldBasic.name);
    EXPECT_EQ(m_track->singer().routerId(), -1);
    EXPECT_EQ(order(), QList<long long>({10, 20, 30, 40, 50}));
    EXPECT_TRUE(weightsIntact());
}
