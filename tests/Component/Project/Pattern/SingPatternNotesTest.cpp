/*
 * Checks how a SingPattern keeps its list of notes: where added, inserted and sorted notes end up,
 * what look-ups and walks give, how refused calls behave, and which names, tenuto chains and
 * middles follow from the notes. Tests build a pattern with makePattern, change it through its
 * methods and often read the order back as a list of lyrics. Look-ups tell notes apart by pointer,
 * so tests keep the shared pointers they added or got back.
 */
#include <gtest/gtest.h>

#include "Component/Project/Pattern/SingPattern.h"
#include "SingPatternTestSupport.h"
#include "support/LogCapture.h"

namespace {

using namespace SingPatternTestSupport;

std::shared_ptr<SingNote> liveNote(int pos, int dur, const QString &lyric)
{
    return std::make_shared<SingNote>(noteInfo(pos, dur, 60, lyric));
}

QStringList lyrics(const SingPattern &pattern)
{
    QStringList result;
    for (const auto &note : pattern.notes())
        result.append(note->lyric());
    return result;
}

TEST(SingPatternNotesTest, AddNoteGoesAfterEqualNotesButLyricsBeforeTenutos)
{
    struct Case
    {
        const char *name;
        QString existing;
        QString added;
        QStringList order;
        int index;
    };
    // The existing note and the added one share tick 480, between x at 0 and y at 960, so index 1
    // means in front of the existing note and 2 means behind it.
    const Case cases[] = {
        {"lyric onto lyric", "a", "b", {"x", "a", "b", "y"}, 2},
        {"tenuto onto tenuto", "-", "-", {"x", "-", "-", "y"}, 2},
        {"tenuto onto lyric", "a", "-", {"x", "a", "-", "y"}, 2},
        {"lyric onto tenuto", "-", "b", {"x", "b", "-", "y"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto pattern = makePattern(0, 1920);
        pattern->addNote(liveNote(0, 240, "x"));
        pattern->addNote(liveNote(960, 240, "y"));
        pattern->addNote(liveNote(480, 240, c.existing));
        const auto added = liveNote(480, 240, c.added);
        pattern->addNote(added);
        EXPECT_EQ(lyrics(*pattern), c.order);
        EXPECT_TRUE(pattern->contains(added));
        // With two tenutos the lyrics look the same in either order; the index found by pointer is
        // what shows that the added one is behind.
        EXPECT_EQ(pattern->getNoteIndex(added), c.index);
    }
}

TEST(SingPatternNotesTest, InsertDeleteAndLookUps)
{
    const auto pattern = makePattern(0, 1920);
    // With nothing to find, the search from the right gives -1 and the one from the left gives the
    // note count, here 0, even for a predicate that accepts everything.
    EXPECT_EQ(pattern->getRightNoteIndex([](int) { return true; }), -1);
    EXPECT_EQ(pattern->getLeftNoteIndex([](int) { return true; }), 0);

    const auto a = pattern->insertNote(0, noteInfo(0, 240, 60, "a"));
    const auto c = pattern->insertNote(1, noteInfo(960, 240, 64, "c"));
    const auto b = pattern->insertNote(1, liveNote(480, 240, "b"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(lyrics(*pattern), QStringList({"a", "b", "c"}));
    // The note before c ends at 480 + 240 = 720; the first note has none before it and gets 0.
    EXPECT_EQ(pattern->lastNoteEnd(c), 720);
    EXPECT_EQ(pattern->lastNoteEnd(a), 0);
    EXPECT_EQ(pattern->findNoteIf([](auto note) { return note->pos() > 100; }), b);
    EXPECT_EQ(
        pattern->getLeftNoteIndex([&](int i) { return pattern->getNoteAt(i)->pos() >= 480; }), 1);
    EXPECT_EQ(
        pattern->getRightNoteIndex([&](int i) { return pattern->getNoteAt(i)->pos() < 960; }), 1);

    // Equal to b in position, length, pitch and lyric, yet a different object, so it must not be
    // found, and deleting it must leave all three notes.
    const auto stranger = liveNote(480, 240, "b");
    EXPECT_EQ(pattern->getNoteIndex(stranger), -1);
    EXPECT_FALSE(pattern->contains(stranger));
    pattern->deleteNote(stranger);
    EXPECT_EQ(pattern->noteCount(), 3);

    EXPECT_EQ(pattern->deleteNote(1), b);
    EXPECT_FALSE(pattern->contains(b));
    pattern->deleteNote(a);
    EXPECT_FALSE(pattern->contains(a));
    EXPECT_EQ(lyrics(*pattern), QStringList({"c"}));

    int visited = 0;
    pattern->foreachNote(
        [&](std::shared_ptr<SingNote>, long long index) { visited += int(index) + 1; });
    EXPECT_EQ(visited, 1);
}

TEST(SingPatternNotesTest, PlainWalksSeeTheListAsItWasWhenTheyStarted)
{
    const auto pattern = makePattern(0, 960,
        {noteInfo(0, 240, 60, "a"), noteInfo(240, 240, 60, "b"), noteInfo(480, 240, 60, "c")});
    QStringList visited;
    pattern->foreachNote([&](std::shared_ptr<SingNote> note) {
        ASSERT_TRUE(note);
        visited.append(note->lyric());
        // Each visit removes the last note, so the list shrinks from 3 to 0 during the walk; b and
        // c are still visited because the walk works on the list as it was at the start.
        pattern->deleteNote(pattern->noteCount() - 1);
    });
    EXPECT_EQ(visited, QStringList({"a", "b", "c"}));
    EXPECT_EQ(pattern->noteCount(), 0);

    visited.clear();
    pattern->insertNote(0, noteInfo(0, 240, 60, "x"));
    pattern->foreachNoteBreakable([&](std::shared_ptr<SingNote> note) {
        visited.append(note->lyric());
        // Puts y at tick 240 during the visit to x. The callback returns true (1 < 5), so it is
        // the fixed list, and not the callback, that ends the walk after x.
        pattern->addNote(
            std::make_shared<SingNote>(noteInfo(int(visited.size()) * 240, 240, 60, "y")));
        return visited.size() < 5;
    });
    EXPECT_EQ(visited, QStringList({"x"}));
    EXPECT_EQ(pattern->noteCount(), 2);
}

TEST(SingPatternNotesTest, BadIndexesLogAndChangeNothing)
{
    const auto pattern = makePattern(0, 960, {noteInfo(0, 240, 60)});
    LogCapture log;
    EXPECT_EQ(pattern->getNoteAt(1), nullptr);
    EXPECT_EQ(pattern->getNoteAt(-1), nullptr);
    EXPECT_EQ(pattern->deleteNote(5), nullptr);
    EXPECT_EQ(pattern->insertNote(3, noteInfo(0, 240, 60)), nullptr);
    EXPECT_EQ(pattern->noteCount(), 1);
    EXPECT_GE(log.count(QtWarningMsg), 4);

    log.clear();
    // The type is spelled out because foreachNote also has an overload whose callback takes an
    // index. The empty predicates below give the not-found results: null, the note count 1, and
    // -1.
    pattern->foreachNote(std::function<void(std::shared_ptr<SingNote>)>());
    EXPECT_EQ(pattern->findNoteIf({}), nullptr);
    EXPECT_EQ(pattern->getLeftNoteIndex({}), 1);
    EXPECT_EQ(pattern->getRightNoteIndex({}), -1);
    EXPECT_EQ(log.count(QtWarningMsg), 4);
}

TEST(SingPatternNotesTest, SortNotesKeepsEqualNotesInPlace)
{
    const auto pattern = makePattern(0, 1920);
    pattern->insertNote(0, liveNote(480, 240, "late"));
    pattern->insertNote(1, liveNote(0, 240, "first"));
    pattern->insertNote(2, liveNote(0, 240, "second"));
    pattern->insertNote(3, liveNote(0, 240, "-"));
    // Inserted behind the tenuto at the same tick, this lyric must move in front of it, while
    // first, second and third keep their order among themselves.
    pattern->insertNote(4, liveNote(0, 240, "third"));
    pattern->sortNotes();
    EXPECT_EQ(lyrics(*pattern), QStringList({"first", "second", "third", "-", "late"}));
}

TEST(SingPatternNotesTest, DefaultNameJoinsLyricsByScript)
{
    struct Case
    {
        const char *name;
        QStringList lyrics;
        QString expected;
    };
    QStringList thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen.append(QString::number(i));
    // Han and kana lyrics are joined without a space, other lyrics are followed by one, and a
    // space also parts Han from a following Latin lyric. Tenutos add nothing, so a pattern of
    // tenutos alone falls back to the same name as an empty one.
    const Case cases[] = {
        {"latin with tenuto", {"la", "-", "li"}, "la li "},
        {"han", {QString::fromUtf8("你"), QString::fromUtf8("好")}, QString::fromUtf8("你好")},
        {"latin then han", {"la", QString::fromUtf8("你")}, QString::fromUtf8("la 你")},
        {"han then latin", {QString::fromUtf8("你"), "la"}, QString::fromUtf8("你 la ")},
        {"kana", {QString::fromUtf8("か"), QString::fromUtf8("カ")}, QString::fromUtf8("かカ")},
        {"bopomofo is no han", {QString::fromUtf8("ㄅ")}, QString::fromUtf8("ㄅ ")},
        {"twelve lyrics at most", thirteen, "0 1 2 3 4 5 6 7 8 9 10 11 "},
        {"only tenutos", {"-", "-"}, Project::instance()->getPatternIndexName(nullptr)},
        {"no notes", {}, Project::instance()->getPatternIndexName(nullptr)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::shared_ptr<SingNoteInfo>> notes;
        for (int i = 0; i < c.lyrics.size(); ++i)
            notes.append(noteInfo(i * 240, 240, 60, c.lyrics[i]));
        EXPECT_EQ(makePattern(0, 4800, notes)->defaultName(), c.expected);
    }
}

TEST(SingPatternNotesTest, ParentAndPortamentoNotesFollowTouchingTenutos)
{
    // The notes meet at 480 and 960, so both tenutos lead back to the lyric at index 0. Index 7
    // does not exist and comes back unchanged.
    const auto joined = makePattern(0, 1920,
        {noteInfo(0, 480, 60, "la"), noteInfo(480, 480, 62, "-"), noteInfo(960, 480, 64, "-")});
    EXPECT_EQ(joined->getParentNote(2), 0);
    EXPECT_EQ(joined->getParentNote(1), 0);
    EXPECT_EQ(joined->getParentNote(0), 0);
    EXPECT_EQ(joined->getParentNote(7), 7);
    EXPECT_EQ(joined->getLastProtamentoNote(0), 0);
    EXPECT_EQ(joined->getLastProtamentoNote(1), 0);
    EXPECT_EQ(joined->getLastProtamentoNote(2), 2);

    // The first tenuto starts at 500, 20 ticks after the lyric ends at 480. That breaks the chain,
    // so the tenuto at index 1 is its own parent and also that of index 2.
    const auto gap = makePattern(0, 1920,
        {noteInfo(0, 480, 60, "la"), noteInfo(500, 460, 62, "-"), noteInfo(960, 480, 64, "-")});
    EXPECT_EQ(gap->getParentNote(2), 1);
    EXPECT_EQ(gap->getParentNote(1), 1);
}

TEST(SingPatternNotesTest, NeighbourhoodMiddles)
{
    auto second = noteInfo(600, 240, 65, "li");
    second->headConsonants = {50};
    second->brLen = 30;
    const auto pattern = makePattern(0, 1920, {noteInfo(0, 480, 60, "la"), second});
    EXPECT_FLOAT_EQ(pattern->noteMwithNext(-1), 0.0f);
    // Halfway between the first note's end and the second's start: (480 + 600) / 2 = 540, with the
    // 50-tick consonant left out. The last note has no successor, so its middle is the pattern's
    // end, 1920.
    EXPECT_FLOAT_EQ(pattern->noteMwithNext(0), 540.0f);
    EXPECT_FLOAT_EQ(pattern->noteMwithNext(1), 1920.0f);
    EXPECT_FLOAT_EQ(pattern->pitchMwithNext(0), 62.5f);
    EXPECT_FLOAT_EQ(pattern->pitchMwithNext(1), 65.0f);
    EXPECT_FLOAT_EQ(pattern->pitchMwithLast(0), 60.0f);
    EXPECT_FLOAT_EQ(pattern->pitchMwithLast(1), 62.5f);
    EXPECT_EQ(pattern->getVowelEnd(0), 480);
    EXPECT_EQ(pattern->getVowelEnd(1), 840);
    EXPECT_EQ(pattern->getVowelEnd(-1), 0);

    const auto close = makePattern(0, 1920, {noteInfo(0, 480, 60, "la"), second});
    close->getNoteAt(1)->setPos(500);
    // The second note now starts (with its consonant) at 450, inside the first.
    EXPECT_EQ(close->getVowelEnd(0), 450);
}

} // namespace
