// The arrangement state's selection chain (which signal follows which, and the track
// selection derived from the rows), the playback-position reset, the reload, the current
// pattern's caret, the name relays and the pitch cache across moves.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <functional>

#include "Component/NotificationCenter/NotificationCenter.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/LogCapture.h"

namespace arrangement_test {
namespace {

// Fixture that writes the state's selection signals into one line of text, so a test can compare
// both which signals came and in what order. The project is the base's three tracks: s, a and t at
// 0, 1 and 2.
class TrackViewStateTest : public ArrangementFixture
{
protected:
    // Later listeners than the state's own relays: they hear of a change at the end of its
    // chain, in the order the chain reaches them.
    void listen()
    {
        // Qt calls the slots of a signal in the order they were connected, so the state's own
        // relays run first and finish their nested signals before these names are logged. A change
        // of rows therefore reads "tracks pattern rows": the innermost signal comes first.
        connect(&TrackViewState::selectedTracksChanged, "tracks");
        connect(&TrackViewState::patternSelectionChanged, "pattern");
        connect(&TrackViewState::verticalSelectionChanged, "rows");
    }

    template <typename Signal>
    void connect(Signal signal, const QString &name)
    {
        // The state is also the context object, so the connection ends with it.
        QObject::connect(state.get(), signal, state.get(), [this, name] { m_log.append(name); });
    }

    std::string log() const { return m_log.join(' ').toStdString(); }

    // Grows over the whole test; whoever compares it must clear it first.
    QStringList m_log;
};

// Each row starts with no selection, may run an unlogged preparation, and then makes one change.
// Signals, selected tracks and stored rows are compared together, as a right end state can still
// come from a wrong chain.
TEST_F(TrackViewStateTest, EachSelectionChangeRunsItsChainAndDerivesTheTracksFromTheRows)
{
    using Step = std::function<void(TrackViewState *)>;
    const struct
    {
        const char *name;
        Step before; // not logged
        Step change;
        // An empty text means that the change must stay silent.
        std::string emitted;
        QList<int> tracks;
        std::pair<int, int> rows;
    } cases[] = {
        {"rows given backwards", {},
            [](auto *st) {
                // The pair is put in order before it is stored: {2, 0} is kept as {0, 2}.
                st->setVerticalSelection({2, 0});
            },
            "tracks pattern rows", {0, 1, 2}, {0, 2}},
        // Only the rows that name tracks are selected.
        {"rows from above the first track", {},
            [](auto *st) {
                // The stored rows keep the -1 as given; only the tracks derived from them are cut
                // down to 0 and 1.
                st->setVerticalSelection({-1, 1});
            },
            "tracks pattern rows", {0, 1}, {-1, 1}},
        {"the same rows again",
            [](auto *st) {
                st->setVerticalSelection({0, 2});
            },
            [](auto *st) {
                // Equal to what is stored, so nothing is sent and the chain does not start.
                st->setVerticalSelection({0, 2});
            },
            "", {0, 1, 2}, {0, 2}},
        // The time range alone puts the rows' tracks back, whatever was selected.
        {"time range over rows",
            [](auto *st) {
                // The rows select tracks 1 and 2, then the direct call replaces that with track 0
                // while the rows stay. The new time range must bring back 1 and 2.
                st->setVerticalSelection({1, 2});
                st->setSelectedTrackIDs({0});
            },
            [](auto *st) { st->setHorizontalSelectionRange(0.0, 960.0); }, "tracks pattern", {1, 2},
            {1, 2}},
        {"time range without rows", [](auto *st) { st->setSelectedTrackIDs({0}); },
            [](auto *st) { st->setHorizontalSelectionRange(0.0, 960.0); }, "tracks pattern", {},
            {-1, -1}},
        // Rows first, then the time range: the second pattern notice finds no track change.
        {"clearSelection",
            [](auto *st) {
                // Both parts are set, so clearing them gives two pattern notices. The rows go
                // first and empty the tracks; when the time range follows, the tracks are already
                // empty and "tracks" is not sent again.
                st->setVerticalSelection({1, 1});
                st->setHorizontalSelectionRange(0.0, 960.0);
            },
            [](auto *st) { st->clearSelection(); }, "tracks pattern rows pattern", {}, {-1, -1}},
        // The time range first, then the rows.
        {"caret handler", [](auto *st) { st->setHorizontalSelectionRange(0.0, 960.0); },
            [](auto *st) { st->caretSetSelectionHandler(1, 480); }, "pattern tracks pattern rows",
            {1}, {1, 1}},
        {"clearVerticalSelection without rows", {}, [](auto *st) { st->clearVerticalSelection(); },
            "", {}, {-1, -1}},
        {"empty track set on none", {}, [](auto *st) { st->setSelectedTrackIDs(QSet<int>()); }, "",
            {}, {-1, -1}},
        {"clearSelectedTracks on none", {}, [](auto *st) { st->clearSelectedTracks(); }, "tracks",
            {}, {-1, -1}},
        // A track outside the project has index -1, which is never selected.
        {"a track outside the project", {},
            [](auto *st) { st->setSelectedTracks({singTrack("x")}); }, "", {}, {-1, -1}},
        {"one track and one outside", {},
            [this](auto *st) {
                // The outside track is dropped and the other one is kept, giving {1}. Tracks
                // chosen directly do not touch the rows, so neither "pattern" nor "rows" is sent.
                st->setSelectedTracks({singTrack("x"), a});
            },
            "tracks", {1}, {-1, -1}},
        {"deselecting what is not selected", {}, [](auto *st) { st->setTrackSelected(2, false); },
            "", {}, {-1, -1}},
    };
    // Connected once for all rows; inside the loop every signal would be logged once more per row.
    listen();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        state->clearSelection();
        // Needed besides clearSelection: tracks chosen directly have no rows or time range behind
        // them, so clearing those two may find no change and leave the tracks selected.
        state->clearSelectedTracks();
        // A row without preparation holds an empty function, and calling that would throw.
        if (c.before)
            c.before(state.get());
        // Clears what the reset and the preparation logged, so only the change is compared.
        m_log.clear();
        c.change(state.get());
        EXPECT_EQ(log(), c.emitted);
        EXPECT_EQ(state->selectedTrackIDs(), c.tracks);
        EXPECT_EQ(state->verticalSelection(), c.rows);
    }
}

// Range and rows are both set for each case, so nothing carries over from the one before.
TEST_F(TrackViewStateTest, WhatTheSelectionAllows)
{
    const struct
    {
        const char *name;
        std::pair<double, double> range;
        std::pair<int, int> rows;
        bool rowsValid;
        // True in all four cases, also with nothing selected.
        bool canDelete;
        // Merging needs a range with some width. The line at 960 lies over a pattern but is empty,
        // so it is refused, while rows that run past the last track do not prevent it.
        bool canMerge;
    } cases[] = {
        {"nothing", {0.0, 0.0}, {-1, -1}, false, true, false},
        // A caret line over s0: nothing to merge, nothing wholly inside.
        {"a line over a pattern", {960.0, 960.0}, {0, 0}, true, true, false},
        {"a range over two patterns", {0.0, 5760.0}, {0, 1}, true, true, true},
        {"rows past the last track", {0.0, 1920.0}, {1, 3}, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        state->setHorizontalSelectionRange(c.range);
        state->setVerticalSelection(c.rows);
        EXPECT_EQ(state->isVerticalSelectionValid(), c.rowsValid);
        EXPECT_EQ(state->canDeleteSelectedPattern(), c.canDelete);
        EXPECT_EQ(state->canMergeSelectedPattern(), c.canMerge);
    }
}

TEST_F(TrackViewStateTest, ResettingThePlaybackPositionSelectsTheCaretRowAtTheStart)
{
    const struct
    {
        const char *name;
        int tracks;
        int caretTrack;
        // The caret row is held to the tracks there are: 7 with three tracks gives row 2, and with
        // no tracks there is no row at all.
        std::pair<int, int> rows;
    } cases[] = {
        {"caret below the last track", 3, 7, {2, 2}},
        {"caret on a track", 3, 1, {1, 1}},
        {"no tracks", 0, 0, {-1, -1}},
    };
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Project *project = Project::instance();
        // Deletes from the end so the remaining indices stay valid. Tracks are never put back, so
        // the cases have to go from more tracks to fewer.
        while (project->trackCount() > c.tracks)
            project->deleteTrack(project->trackCount() - 1);
        // The deletions and earlier cases must not count in the single step expected below.
        stack->clear();
        // Selection, current pattern and caret are all placed away from the expected result, so
        // each check below needs a real change.
        state->setHorizontalSelectionRange(960.0, 1920.0);
        state->setVerticalSelection({0, 0});
        state->setCurrentPatternIdx(0, 0);
        TimelineGlobalState::instance()->setCaret(c.caretTrack, 960);

        // Sent from the global state, as the test is also about this state listening to it.
        emit TimelineGlobalState::instance()->userResetPlaybackPositionAsked();
        EXPECT_EQ(state->verticalSelection(), c.rows);
        // An empty range at tick 0, which is a caret line at the start and not a selected stretch.
        EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 0.0));
        EXPECT_FALSE(state->currentPattern());
        // Everything the reset changes is one undo step.
        EXPECT_EQ(stack->count(), 1);
    }
}

TEST_F(TrackViewStateTest, AReloadLeavesNothingOfTheLastProject)
{
    // Each thing the reload must clear is first given a value unlike its default, or the checks
    // would pass without any reset.
    state->setVerticalSelection({0, 1});
    state->setHorizontalSelectionRange(0.0, 960.0);
    state->setLastSingleSelectTriggeredTrackID(1);
    state->setCurrentPatternIdx(0, 0);
    state->scaleCalcX()->setScaleFactor(2.5);
    // Asking for the pitch also fills the cache entry that must be gone afterwards.
    EXPECT_EQ(state->getTrackMaxPitch(s), 64);
    QSignalSpy tracks(state.get(), &TrackViewState::selectedTracksChanged);

    emit state->reloadModuleAsked();
    // At least one notice; how many the reset sends on its way is not fixed.
    EXPECT_GE(tracks.count(), 1);
    EXPECT_TRUE(state->selectedTrackIDs().isEmpty());
    EXPECT_EQ(state->verticalSelection(), std::make_pair(-1, -1));
    EXPECT_FALSE(state->hasHorizontalSelectionRange());
    EXPECT_EQ(state->lastSingleSelectTriggeredTrackID(), -1);
    EXPECT_FALSE(state->currentPattern());
    EXPECT_DOUBLE_EQ(state->scaleCalcX()->scaleFactor(), 1.0);
    // This call only looks into the cache and does not work the pitches out. The project still
    // holds s with its notes, so an empty answer shows that the entry was dropped.
    EXPECT_FALSE(state->trackMaxMinPitch(s));
    EXPECT_FALSE(scene->getPatternItemFor(s0));
}

TEST_F(TrackViewStateTest, TheCurrentPatternBringsTheCaretToItsRowAtTheSelectionStart)
{
    // The start, 1200, is where the caret has to land; it differs from both the old caret and the
    // end of the range.
    state->setHorizontalSelectionRange(1200.0, 1500.0);
    QSignalSpy changed(state.get(), &TrackViewState::currentPatternChanged);
    state->setCurrentPattern(a, a0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(state->caretTrack(), 1);
    EXPECT_EQ(state->globalCaretTick(), 1200);
    // Track 1 and the first pattern on it.
    EXPECT_EQ(state->currentPatternIdx(), std::make_pair(1, 0));

    // The same pair again is no change, so the count stays at 1.
    state->setCurrentPattern(a, a0);
    EXPECT_EQ(changed.count(), 1);
    // Half a pair is none.
    state->setCurrentPattern(a, nullptr);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(state->currentPatternPair().track);
    // Nothing is current any more, so another half pair changes nothing and is not announced.
    state->setCurrentPattern(nullptr, a0);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(state->currentPattern());
}

// The project dropped the current pattern (its track went, or a new project replaced them all):
// it counts as none, yet its editors still show it until they hear that it is let go of.
TEST_F(TrackViewStateTest, LettingGoOfAPatternTheProjectDroppedIsAnnounced)
{
    using Step = std::function<void(TrackViewState *)>;
    const struct
    {
        const char *name;
        // The three ways to let go of a pattern; each must announce it in the same manner.
        Step letGo;
    } cases[] = {
        {"reset", [](auto *st) { st->resetCurrentPattern(); }},
        {"an empty pair", [](auto *st) { st->setCurrentPattern(nullptr, nullptr); }},
        {"the reload for another project", [](auto *st) { emit st->reloadModuleAsked(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        state->setCurrentPattern(s, s0);
        // Only the project lets go of s0, the test still holds it. The state must already answer
        // with none before anybody resets it, which the next line requires.
        ASSERT_TRUE(s->deletePattern(s0));
        ASSERT_FALSE(state->currentPattern());
        QList<std::pair<std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern>>> heard;
        // The handle is kept because the lambda writes into a list that lives for one round only.
        // Without the disconnect, the next round would write into a dead list.
        const QMetaObject::Connection listening = QObject::connect(state.get(),
            &TrackViewState::currentPatternChanged, state.get(),
            [&heard](std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern) {
                heard.append({track, pattern});
            });
        // Called twice on purpose: the first call announces the loss, the second finds nothing
        // left to let go of and must be silent.
        c.letGo(state.get());
        c.letGo(state.get());
        QObject::disconnect(listening);
        ASSERT_EQ(heard.size(), 1);
        EXPECT_FALSE(heard.first().first);
        EXPECT_FALSE(heard.first().second);
        // Puts the pattern back at its old place, so the next case can make it current again.
        s->insertPattern(0, s0);
    }
}

TEST_F(TrackViewStateTest, TheNameAHeaderShowsIsAnnouncedWhereItMayChange)
{
    // Has no name and is not on any track. The signal carries it, and that is enough for the relay
    // to look at its name.
    auto unnamed = singPattern("", 7680, 62);
    using Step = std::function<void(TrackViewState *)>;
    const struct
    {
        const char *name;
        // Sends the signal alone without changing the project, so only the relays are tested.
        Step emitIt;
        int nameMayChange;
        // Counts the row's own signal too: the 1 for the renamed audio pattern is the emission
        // itself, while the 1 for the unnamed pattern's notes comes from the relay.
        int patternNames;
    } cases[] = {
        {"track name", [this](auto *st) { emit st->trackNameChanged(s); }, 1, 0},
        {"singer", [this](auto *st) { emit st->trackSingerChanged(s, false); }, 1, 0},
        {"audio pattern added", [this](auto *st) { emit st->patternAdded(a, a0); }, 1, 0},
        {"audio pattern removed", [this](auto *st) { emit st->patternRemoved(a, a0); }, 1, 0},
        {"audio pattern renamed", [this](auto *st) { emit st->patternNameChanged(a, a0); }, 1, 1},
        {"sing pattern added", [this](auto *st) { emit st->patternAdded(s, s0); }, 0, 0},
        // An unnamed pattern's shown name follows its notes.
        {"notes of an unnamed pattern",
            [this, unnamed](auto *st) { emit st->pianoViewNoteChanged(s, unnamed); }, 0, 1},
        {"notes of a named pattern", [this](auto *st) { emit st->pianoViewNoteChanged(s, s0); }, 0,
            0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // New spies for each row, so the counts start at zero. Audio patterns count towards the
        // name a header shows and sing patterns do not.
        QSignalSpy mayChange(state.get(), &TrackViewState::trackViewNameMayChanged);
        QSignalSpy names(state.get(), &TrackViewState::patternNameChanged);
        c.emitIt(state.get());
        EXPECT_EQ(mayChange.count(), c.nameMayChange);
        EXPECT_EQ(names.count(), c.patternNames);
    }
}

TEST_F(TrackViewStateTest, TheLibraryNoticeAndTheLoadedStudioAreRelayed)
{
    QSignalSpy heads(state.get(), &TrackViewState::singerHeadUpdate);
    QSignalSpy focus(state.get(), &TrackViewState::grabViewFocusAsked);
    // The counts are read without running the event loop, so both relays have to act at once.
    NotificationCenter::instance()->post(QStringLiteral("SingerOfficialLibChangedNotification"));
    emit state->studioViewConstructCompleted();
    EXPECT_EQ(heads.count(), 1);
    EXPECT_EQ(focus.count(), 1);
    // Gone with the state: no handler of a dead state runs.
    state.reset();
    NotificationCenter::instance()->post(QStringLiteral("SingerOfficialLibChangedNotification"));
}

TEST_F(TrackViewStateTest, ThePitchCacheKeepsAMovedTrackAndDropsARemovedOne)
{
    // t is in the project but has no notes, and -1 says so. s has notes from 60 to 64.
    EXPECT_EQ(state->getTrackMaxPitch(t), -1);
    EXPECT_EQ(state->getTrackMinPitch(t), -1);
    EXPECT_EQ(state->getTrackMaxPitch(s), 64);
    EXPECT_EQ(state->getTrackMinPitch(s), 60);

    // A move is a removal and an addition, both flagged true. The entry must survive the pair, and
    // the next check reads it from the cache without asking for a new calculation.
    emit state->trackRemoved(s, 0, true);
    emit state->trackAdded(s, true);
    EXPECT_EQ(state->trackMaxMinPitch(s), std::make_pair(64, 60));
    // The same signal flagged false is a real removal and drops the entry, although the project
    // itself still holds s.
    emit state->trackRemoved(s, 0, false);
    EXPECT_FALSE(state->trackMaxMinPitch(s));

    // A track the project does not hold has no entry to answer with.
    const auto stranger = singTrack("x");
    // 0 for a track outside the project, unlike the -1 of a track without notes. Asking must not
    // create an entry either.
    EXPECT_EQ(state->getTrackMaxPitch(stranger), 0);
    EXPECT_FALSE(state->trackMaxMinPitch(stranger));
    // Has to exist before the call, as it can hold only what is logged from then on.
    LogCapture capture;
    state->updateTrackMaxMinPitchCache(nullptr);
    EXPECT_TRUE(capture.contains("called on null track, ignored."));
}

} // namespace
} // namespace arrangement_test
