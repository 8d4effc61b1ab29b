/*
 * Exercises a clipboard that holds one kind of content at a time: a track clip, a pattern clip or
 * a note clip. Small builders make a clip of each kind, and a helper reduces the six typed readers
 * to three flags, which the table test compares for several ways of filling. Later tests follow
 * the changed signal, the stack behind saveState and restoreState, and the ranges that a
 * PatternClip works out or copies. Tests that fill a clipboard build their own; the last one
 * merely compares the pointers that instance() returns.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QString>

#include <functional>
#include <memory>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/SingNoteInfo.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "support/LogCapture.h"

namespace {

// The full length is clipPos + clipDur, so the clip window ends exactly where the pattern ends.
// clipRecord(0, 480, 960) gives dur 1440 and a window from 480 to 1440.
std::shared_ptr<PatternInfo> clipRecord(int pos, int clipPos, int clipDur)
{
    auto info = AudioPatternInfo::constructEmpty();
    info->pos = pos;
    info->dur = clipPos + clipDur;
    info->clipPos = clipPos;
    info->clipDur = clipDur;
    return info;
}

TrackClip oneTrack()
{
    return {std::make_shared<EmptyTrackInfo>()};
}

PatternClip onePattern()
{
    PatternClip clip;
    // The last value is the row that fillSelectionRangeByContent folds into verticalRange. No test
    // here reads the null middle member.
    clip.patterns.append({clipRecord(0, 0, 480), nullptr, 0});
    return clip;
}

NoteClip oneNote()
{
    NoteClip clip;
    clip.notes.append(std::make_shared<SingNoteInfo>());
    clip.range = RangeF(0, 480);
    // The range and this extra give the tests something to recognise: 120 is read back later and
    // then replaced by 240 through notesRef.
    clip.extras.insert(QStringLiteral("groupCopyOffset"), 120);
    return clip;
}

// Which of the six readers of a clipboard throw.
struct Readers
{
    // True means that the reader threw, so an empty clipboard gives three times true.
    bool track;
    bool patterns;
    bool notes;
};

// Tries the const getter and the mutable ref of each kind and expects both to agree; the getter's
// outcome is what it returns. The checks are EXPECT_EQ because gtest's ASSERT macros cannot be
// used in a function that returns a value.
Readers throwingReaders(QOVClipboard &clipboard)
{
    // Catches TypeNotMatch alone. Another exception passes through and fails the test instead of
    // being counted as a refused read.
    const auto throws = [](const std::function<void()> &read) {
        try {
            read();
        } catch (const QOVClipboard::TypeNotMatch &) {
            return true;
        }
        return false;
    };
    // Calling the getters through a const reference makes the compiler check that they are const.
    const QOVClipboard &constClipboard = clipboard;
    Readers readers{};
    readers.track = throws([&] { constClipboard.getTrack(); });
    EXPECT_EQ(readers.track, throws([&] { clipboard.trackRef(); }));
    readers.patterns = throws([&] { constClipboard.getPatterns(); });
    EXPECT_EQ(readers.patterns, throws([&] { clipboard.patternsRef(); }));
    readers.notes = throws([&] { constClipboard.getNotes(); });
    EXPECT_EQ(readers.notes, throws([&] { clipboard.notesRef(); }));
    return readers;
}

} // namespace

TEST(QOVClipboardTest, OnlyTheStoredKindCanBeRead)
{
    struct Case
    {
        const char *name;
        // Runs on a newly made clipboard, so a case starts empty and does not depend on the cases
        // before it.
        std::function<void(QOVClipboard &)> fill;
        QOVClipboard::Type type;
        Readers throwing;
    };
    const QList<Case> cases = {
        {"new", [](QOVClipboard &) {}, QOVClipboard::Empty, {true, true, true}},
        {"track", [](QOVClipboard &c) { c.setTrack(oneTrack()); }, QOVClipboard::Track,
            {false, true, true}},
        {"patterns", [](QOVClipboard &c) { c.setPatterns(onePattern()); }, QOVClipboard::Pattern,
            {true, false, true}},
        {"notes", [](QOVClipboard &c) { c.setNotes(oneNote()); }, QOVClipboard::Note,
            {true, true, false}},
        {"notes after track",
            [](QOVClipboard &c) {
                c.setTrack(oneTrack());
                // The second set replaces the first content instead of adding to it, so the track
                // readers must throw again.
                c.setNotes(oneNote());
            },
            QOVClipboard::Note, {true, true, false}},
        {"cleared",
            [](QOVClipboard &c) {
                c.setPatterns(onePattern());
                c.clear();
            },
            QOVClipboard::Empty, {true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QOVClipboard clipboard;
        c.fill(clipboard);
        EXPECT_EQ(clipboard.type(), c.type);
        const Readers readers = throwingReaders(clipboard);
        EXPECT_EQ(readers.track, c.throwing.track);
        EXPECT_EQ(readers.patterns, c.throwing.patterns);
        EXPECT_EQ(readers.notes, c.throwing.notes);
        // A failed read changes nothing.
        EXPECT_EQ(clipboard.type(), c.type);
    }
}

TEST(QOVClipboardTest, AFailedReadLogsTheAssertionAndTheReason)
{
    QOVClipboard clipboard;
    clipboard.setNotes(oneNote());
    // Capturing starts after the fill, so the messages looked at below come from the reads.
    LogCapture log;
    EXPECT_THROW(clipboard.getTrack(), QOVClipboard::TypeNotMatch);
    EXPECT_TRUE(log.contains(QStringLiteral("!!A_ASSERT failed: \"type() == Track\"")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Retrieving TrackClip while type() != Track, throwing a TypeNotMatch().")));
    log.clear();
    EXPECT_THROW(clipboard.patternsRef(), QOVClipboard::TypeNotMatch);
    EXPECT_TRUE(log.contains(QStringLiteral("\"type() == Pattern\"")));
    // One refused read gives two critical messages, the assertion and the reason. The clear above
    // keeps those of getTrack out of the count, and getPatterns is called after it for the same
    // reason.
    EXPECT_EQ(log.count(QtCriticalMsg), 2);
    // Catchable as Qt's exception base as well.
    EXPECT_THROW(clipboard.getPatterns(), QException);
}

TEST(QOVClipboardTest, ReadersGiveTheStoredContentAndRefsChangeIt)
{
    QOVClipboard clipboard;
    QSignalSpy changed(&clipboard, &QOVClipboard::changed);
    const NoteClip notes = oneNote();
    clipboard.setNotes(notes);
    EXPECT_EQ(changed.count(), 1);
    // Compares shared pointers, so the clipboard must hand back the very same note object and not
    // a deep copy of it.
    EXPECT_EQ(clipboard.getNotes().notes.first(), notes.notes.first());
    EXPECT_EQ(clipboard.getNotes().extras.value(QStringLiteral("groupCopyOffset")).toInt(), 120);

    // Writing through the ref changes the stored clip in place without emitting changed, so the
    // count below stays at 1. Code that edits this way cannot rely on listeners hearing of it.
    clipboard.notesRef().extras.insert(QStringLiteral("groupCopyOffset"), 240);
    EXPECT_EQ(clipboard.getNotes().extras.value(QStringLiteral("groupCopyOffset")).toInt(), 240);
    EXPECT_EQ(changed.count(), 1);
}

TEST(QOVClipboardTest, ABorrowLeavesTheUsersContent)
{
    QOVClipboard clipboard;
    const TrackClip tracks = oneTrack();
    clipboard.setTrack(tracks);
    QSignalSpy changed(&clipboard, &QOVClipboard::changed);

    // Saving neither signals nor empties the clipboard: the track can still be read until
    // setPatterns replaces it.
    clipboard.saveState();
    EXPECT_TRUE(clipboard.haveStateSaved());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(clipboard.type(), QOVClipboard::Track);
    clipboard.setPatterns(onePattern());
    clipboard.patternsRef().verticalRange = {7, 7};
    clipboard.restoreState();

    // One signal from setPatterns and one from restoreState; the edit through patternsRef adds
    // none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(clipboard.haveStateSaved());
    ASSERT_EQ(clipboard.type(), QOVClipboard::Track);
    EXPECT_EQ(clipboard.getTrack(), tracks);
}

TEST(QOVClipboardTest, NestedSavesComeBackInReverseOrder)
{
    QOVClipboard clipboard;
    clipboard.setTrack(oneTrack());
    clipboard.saveState();
    PatternClip patterns = onePattern();
    patterns.verticalRange = {3, 4};
    clipboard.setPatterns(patterns);
    clipboard.saveState();
    clipboard.setNotes(oneNote());
    // The stack now holds track, patterns and notes, with notes on top. The three restores below
    // take them off in the order notes, patterns, track, and after the last one nothing is saved.
    clipboard.saveState(); // an empty-handed borrow in between
    clipboard.clear();

    clipboard.restoreState();
    EXPECT_EQ(clipboard.type(), QOVClipboard::Note);
    clipboard.restoreState();
    ASSERT_EQ(clipboard.type(), QOVClipboard::Pattern);
    // The range 3 to 4 shows that the content came back and not just its type.
    EXPECT_EQ(clipboard.getPatterns().verticalRange, std::make_pair(3, 4));
    clipboard.restoreState();
    EXPECT_EQ(clipboard.type(), QOVClipboard::Track);
    EXPECT_FALSE(clipboard.haveStateSaved());
}

TEST(QOVClipboardTest, ARestoreWithNothingSavedWarnsAndChangesNothing)
{
    QOVClipboard clipboard;
    clipboard.setNotes(oneNote());
    clipboard.saveState();
    // Drops the saved state without bringing it back, so the notes set above stay in place and the
    // restore below has nothing to take.
    clipboard.clearStack();
    EXPECT_FALSE(clipboard.haveStateSaved());

    QSignalSpy changed(&clipboard, &QOVClipboard::changed);
    LogCapture log;
    clipboard.restoreState();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(log.count(QtWarningMsg), 1);
    EXPECT_EQ(clipboard.type(), QOVClipboard::Note);
    EXPECT_EQ(clipboard.getNotes().range, RangeF(0, 480));
}

TEST(QOVClipboardTest, TheRangesOfCodePutPatternsSpanTheirClipsAndTracks)
{
    PatternClip clip;
    clip.patterns.append({clipRecord(1920, 0, 480), nullptr, 5});
    clip.patterns.append({clipRecord(0, 480, 960), nullptr, 2});
    clip.fillSelectionRangeByContent();
    // The first clip covers 1920 to 2400. The second starts at 0 + 480 and covers 480 to 1440. The
    // smallest start and the largest end give 480 to 2400, and rows 5 and 2 give 2 to 5 although
    // they were added in falling order.
    EXPECT_EQ(clip.horizontalRange, std::make_pair(480.0, 2400.0));
    EXPECT_EQ(clip.verticalRange, std::make_pair(2, 5));

    PatternClip empty;
    empty.horizontalRange = {10.0, 20.0};
    empty.verticalRange = {1, 1};
    // Without patterns there is no smallest or largest value to take, so the ranges set before
    // must survive.
    empty.fillSelectionRangeByContent();
    EXPECT_EQ(empty.horizontalRange, std::make_pair(10.0, 20.0));
    EXPECT_EQ(empty.verticalRange, std::make_pair(1, 1));
}

TEST(QOVClipboardTest, ACopiedSelectionTakesTheArrangementsRanges)
{
    TrackViewState state;
    state.setHorizontalSelectionRange(960.0, 1920.0);
    state.setVerticalSelection({1, 3});
    PatternClip clip;
    // The clip has no patterns here: both ranges come from the view state unchanged, whatever the
    // clip contains.
    clip.fillSelectionRangeFrom(&state);
    EXPECT_EQ(clip.horizontalRange, std::make_pair(960.0, 1920.0));
    EXPECT_EQ(clip.verticalRange, std::make_pair(1, 3));
}

TEST(QOVClipboardTest, TheApplicationHasOneClipboard)
{
    QOVClipboard *clipboard = QOVClipboard::instance();
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(QOVClipboard::instance(), clipboard);
}
