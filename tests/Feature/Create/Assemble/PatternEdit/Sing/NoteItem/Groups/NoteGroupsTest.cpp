/*
 * Checks how notes form groups, a lyric note followed by its "-" continuations, and what a group
 * reports and edits as one unit. Each fixture lays out its notes in notes(), looks groups up from
 * items, and compares them as short strings or tick values. Edits made through a group land as
 * previews on its items and are read back through the view values, while the pattern stays as it
 * was. Only hideShadow() leads to a change of the pattern, through undo commands that the test
 * redoes itself. Tests that provoke an assertion set its expected text before the call.
 */
#include <QStringList>
#include <QUndoCommand>

#include <memory>
#include <string>

#include "../../PianoRollFixture.h"
#include "Component/Project/SingNoteInfo.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"

namespace {

using Notes = QList<SVSTestSupport::NoteSpec>;
using ItemList = QList<SingNoteGraphicsObject *>;

// Positions and lengths are pattern ticks. The consonant lists hold lengths in ticks, in singing
// order, and stay empty unless a test needs them.
SVSTestSupport::NoteSpec noteOf(int pos, int dur, const QString &lyric, QList<int> heads = {},
    QList<int> tails = {})
{
    SVSTestSupport::NoteSpec s = SVSTestSupport::span(pos, dur);
    s.lyric = lyric;
    s.headConsonants = heads;
    s.tailConsonants = tails;
    return s;
}

// The piano roll over notes() (not shown); groups are named by the lyrics and starts of
// their notes.
class NoteGroupsFixture : public PianoRollTestFixture
{
protected:
    SingPatternEditState *state() { return m_state.get(); }

    // An item for a note no pattern holds yet, as the pen or a paste makes one.
    SingNoteGraphicsObject *addPreviewAdded(int pos, int dur, const QString &lyric)
    {
        // The note goes to the scene only and not to the pattern, which is what makes it a
        // preview-added one; the callers assert that before they rely on it.
        auto info = std::make_shared<SingNoteInfo>();
        info->pos = pos;
        info->dur = dur;
        info->pitch = 60;
        info->lyric = lyric;
        auto *added = new SingNoteGraphicsObject(m_state.get(), m_view->scaleCalcX(),
            m_view->scaleCalcY(), std::make_shared<SingNote>(info));
        pianoScene()->addNoteItem(added);
        return added;
    }

    // Uses the committed lyric and start, not the previewed ones, so a group keeps its name while
    // its items are in preview. Three notes read as "la@0 -@480 -@960"; an empty group gives an
    // empty string.
    std::string names(const SingNoteGroupUI &group)
    {
        QStringList parts;
        for (const std::shared_ptr<SingNote> &n : group.notes())
            parts << QStringLiteral("%1@%2").arg(n->lyric()).arg(n->pos());
        return parts.join(QLatin1Char(' ')).toStdString();
    }
    // Brackets keep the groups apart, as in "[la@0] [xi@480 -@960]", so a note listed in the wrong
    // group changes the string. An empty list gives an empty string.
    std::string names(const QList<SingNoteGroupUI> &groups)
    {
        QStringList parts;
        for (const SingNoteGroupUI &group : groups)
            parts << QStringLiteral("[%1]").arg(QString::fromStdString(names(group)));
        return parts.join(QLatin1Char(' ')).toStdString();
    }
    // With excludeAdd true, notes that exist only as a preview do not take part in the groups of
    // the pattern's notes.
    SingNoteGroupUI groupOf(SingNoteGraphicsObject *noteItem, bool excludeAdd = true)
    {
        return SingNoteGroupUI::getNoteGroupUIFor(state(), noteItem, excludeAdd);
    }
    double x(int tick) { return pianoScene()->getPaintXForTick(tick); }
    double rowHeight() { return m_view->scaleCalcY()->semitoneHeight(); }
    // Matches part of a line, so anything logged around the text does not matter.
    bool logged(const QString &text)
    {
        for (const QString &line : m_log.messages()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
};

// ---- lookups --------------------------------------------------------------------------------

class NoteGroupLookupTest : public NoteGroupsFixture
{
protected:
    Notes notes() const override
    {
        // la - - ra, then a "-" that does not touch its head.
        return {noteOf(0, 480, "la"), noteOf(480, 480, "-"), noteOf(960, 480, "-"),
            noteOf(1920, 480, "ra"), noteOf(2880, 480, "-")};
    }
};

TEST_F(NoteGroupLookupTest, EachNoteFindsItsHeadAndContinuations)
{
    // The first three notes touch each other: 0 to 480, 480 to 960, 960 to 1440. "ra" ends at 2400
    // and its continuation starts at 2880, and that gap of 480 ticks is what makes the second
    // group not valid.
    const struct
    {
        int index;
        std::string group;
        bool valid;
    } rows[] = {
        {0, "la@0 -@480 -@960", true},
        {1, "la@0 -@480 -@960", true},
        {2, "la@0 -@480 -@960", true},
        // Grouping goes by order and lyric: a gap does not split, it only makes the group
        // ill-formed.
        {3, "ra@1920 -@2880", false},
        {4, "ra@1920 -@2880", false},
    };
    for (const auto &row : rows) {
        const SingNoteGroupUI group = groupOf(item(row.index));
        EXPECT_EQ(names(group), row.group) << "note " << row.index;
        EXPECT_EQ(group.viewValid(), row.valid) << "note " << row.index;
        EXPECT_EQ(group.pattern(), pattern());
    }
    // Five notes give two groups: each group is listed once, not once for each of its notes.
    EXPECT_EQ(names(SingNoteGroupUI::getNoteGroupUIs(state(), true)),
        "[la@0 -@480 -@960] [ra@1920 -@2880]");
}

TEST_F(NoteGroupLookupTest, NeighboursSkipWhollyDeletedGroups)
{
    const SingNoteGroupUI first = groupOf(item(0));
    const SingNoteGroupUI last = groupOf(item(3));
    EXPECT_TRUE(SingNoteGroupUI::getPrevNoteGroupUI(first, true).isEmpty());
    EXPECT_TRUE(SingNoteGroupUI::getNextNoteGroupUI(last, true).isEmpty());
    // A neighbour can be asked from a note in the middle or at the end of a group; the note is
    // first resolved to its whole group.
    EXPECT_EQ(names(SingNoteGroupUI::getNextNoteGroupUI(state(), item(1), true)),
        "ra@1920 -@2880");
    EXPECT_EQ(names(SingNoteGroupUI::getPrevNoteGroupUI(state(), item(4), true)),
        "la@0 -@480 -@960");
    // Every note of the first group deleted in preview: the last group has no previous one.
    for (int index : {0, 1, 2}) {
        // beginPreview() comes before the preview setters throughout these tests.
        item(index)->beginPreview();
        item(index)->setPreviewDelete(true);
    }
    // This group was built before the notes were deleted and still reports the deletion, so it
    // reads the state of its items when asked and keeps no copy.
    EXPECT_TRUE(first.previewDeleted());
    EXPECT_TRUE(SingNoteGroupUI::getPrevNoteGroupUI(last, true).isEmpty());
}

TEST_F(NoteGroupLookupTest, SelectionQueries)
{
    const SingNoteGroupUI group = groupOf(item(0));
    EXPECT_FALSE(group.containsSelected());
    // One selected note is enough for containsSelected(), while allSelected() needs the whole
    // group.
    item(1)->setSelected(true);
    EXPECT_TRUE(group.containsSelected());
    EXPECT_FALSE(group.allSelected());
    EXPECT_EQ(names(SingNoteGroupUI::getContainsSelectedNoteGroupUIs(state(), true)),
        "[la@0 -@480 -@960]");
    EXPECT_TRUE(SingNoteGroupUI::getAllSelectedNoteGroupUIs(state(), true).isEmpty());
    group.selectAll();
    EXPECT_TRUE(group.allSelected());
    // The range reaches into both groups, but only the first is fully selected.
    EXPECT_EQ(names(SingNoteGroupUI::getAllSelectedNoteGroupUIsForRange(state(), 0, 3000, true)),
        "[la@0 -@480 -@960]");
    group.deselect();
    EXPECT_FALSE(item(0)->isSelected());
    EXPECT_FALSE(group.containsSelected());
}

TEST_F(NoteGroupLookupTest, RangeEndsAndAnEmptyRange)
{
    // The first group ends at 1440 and the second starts at 1920. The two bounds differ: a group
    // ending exactly at the begin is left out, a group starting exactly at the end is taken in.
    const struct
    {
        int begin;
        int end;
        std::string groups;
    } rows[] = {
        // Touching the first group at its end only: outside.
        {1440, 1900, ""},
        // Ending where the second group starts: inside.
        {1440, 1920, "[ra@1920 -@2880]"},
        // Inside a continuation: the whole group.
        {1000, 1100, "[la@0 -@480 -@960]"},
        {0, 9600, "[la@0 -@480 -@960] [ra@1920 -@2880]"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(names(SingNoteGroupUI::getNoteGroupUIsForRange(state(), row.begin, row.end, true)),
            row.groups)
            << row.begin << ".." << row.end;
    }
    // The last note ends at 3360, so this range starts where the notes stop. It gives an empty
    // list and a log line.
    EXPECT_TRUE(SingNoteGroupUI::getNoteGroupUIsForRange(state(), 3360, 4000, true).isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("rangeBeginIt is end, returning empty.")));
}

class NoteGroupPreviewAddedTest : public NoteGroupsFixture
{
protected:
    Notes notes() const override { return {noteOf(0, 480, "la"), noteOf(960, 480, "-")}; }
};

// "xi" lies between "la" and its continuation. When added notes are left out, the continuation at
// 960 still belongs to "la"; when they count, "xi" is the nearest lyric note before it and takes
// it over.
TEST_F(NoteGroupPreviewAddedTest, ExcludeAddDecidesWhetherANewNoteSplitsAGroup)
{
    SingNoteGraphicsObject *added = addPreviewAdded(480, 480, "xi");
    ASSERT_TRUE(added->previewAdd());

    EXPECT_EQ(names(groupOf(item(1), true)), "la@0 -@960");
    // An added note that is asked for itself still gets a group, even with added notes excluded.
    EXPECT_EQ(names(groupOf(added, true)), "xi@480");
    EXPECT_EQ(names(groupOf(item(1), false)), "xi@480 -@960");
    EXPECT_EQ(names(groupOf(item(0), false)), "la@0");

    EXPECT_EQ(names(SingNoteGroupUI::getNoteGroupUIs(state(), true)), "[la@0 -@960] [xi@480]");
    // The new note's group came already through its contained continuation: listed once.
    EXPECT_EQ(names(SingNoteGroupUI::getNoteGroupUIs(state(), false)), "[la@0] [xi@480 -@960]");
}

class NoteGroupContainedPassTest : public NoteGroupsFixture
{
protected:
    Notes notes() const override
    {
        return {noteOf(0, 480, "la"), noteOf(960, 480, "-"), noteOf(1440, 480, "ri")};
    }
};

// A group that also holds a note the pattern does not: counting the group's notes would
// stride over the next group's head.
TEST_F(NoteGroupContainedPassTest, EachGroupOnceWhenAGroupHoldsANewNote)
{
    // Counting the added note, the first group has three notes, of which the pattern holds two.
    // Stepping three notes on through the pattern's three would pass "ri" at 1440.
    SingNoteGraphicsObject *added = addPreviewAdded(480, 480, "-");
    ASSERT_TRUE(added->previewAdd());
    EXPECT_EQ(names(SingNoteGroupUI::getNoteGroupUIs(state(), false)),
        "[la@0 -@480 -@960] [ri@1440]");
    // With added notes excluded, the new "-" joins nothing and is listed as a group of its own.
    EXPECT_EQ(names(SingNoteGroupUI::getNoteGroupUIs(state(), true)),
        "[la@0 -@960] [-@480] [ri@1440]");
}

class NoteGroupLeadingTenutoTest : public NoteGroupsFixture
{
protected:
    Notes notes() const override { return {noteOf(0, 480, "-"), noteOf(480, 480, "la")}; }
};

TEST_F(NoteGroupLeadingTenutoTest, AContinuationWithoutHeadStartsItsOwnGroup)
{
    // The lookup reports the missing head through this assertion and still returns a group, made
    // of the "-" alone and marked as not valid.
    m_expectedAssertion = QStringLiteral("!(*groupBegin)->viewIsTenuto()");
    const SingNoteGroupUI group = groupOf(item(0));
    EXPECT_EQ(names(group), "-@0");
    EXPECT_FALSE(group.viewValid());
}

// Pins the answers of a group without notes: ticks and lengths give -1, and the language falls
// back to CHN.
TEST_F(NoteGroupLeadingTenutoTest, AnEmptyGroup)
{
    const SingNoteGroupUI group(state());
    EXPECT_EQ(group.viewPos(), -1);
    EXPECT_EQ(group.viewEnd(), -1);
    EXPECT_EQ(group.viewDur(), -1);
    EXPECT_EQ(group.viewShadowEnd(), -1);
    EXPECT_EQ(group.viewShadowDur(), -1);
    EXPECT_EQ(group.realShadowEnd(), -1);
    // Questions about all notes hold for no notes, so an empty group counts as deleted and as
    // fully selected. Code that acts on these answers has to ask isEmpty() as well.
    EXPECT_TRUE(group.viewShadowDeleted());
    EXPECT_TRUE(group.previewDeleted());
    EXPECT_TRUE(group.allSelected());
    EXPECT_FALSE(group.containsSelected());
    EXPECT_FALSE(group.viewValid());
    EXPECT_EQ(group.language(), LanguageNS::Language::CHN);
    EXPECT_TRUE(group.viewHeadConsonants().isEmpty());
    EXPECT_TRUE(group.effectiveViewTailConsonants().isEmpty());
    // The effective begin is 0 here while the plain one is -1, so the two cannot share one test
    // for "nothing there".
    EXPECT_EQ(group.effectiveViewHeadConsonantBegin(), 0);
    EXPECT_EQ(group.viewHeadConsonantBegin(), -1);
}

// Two notes starting together: the caches filed both as lyric notes.
class NoteGroupEqualStartTest : public NoteGroupsFixture
{
protected:
    Notes notes() const override
    {
        return {noteOf(0, 480, "la"), noteOf(480, 480, "ri"), noteOf(480, 480, "mo")};
    }

    // Searches by the committed lyric, so a note previewed as "-" is still found under its old
    // name. Returns null when no note has the lyric.
    SingNoteGraphicsObject *byLyric(const QString &lyric)
    {
        for (SingNoteGraphicsObject *noteItem : pianoScene()->noteItems()) {
            if (noteItem->note()->lyric() == lyric)
                return noteItem;
        }
        return nullptr;
    }
};

// A lyric note turned into a continuation in preview keeps its place in the caches; at equal
// starts it still follows the lyric note there, not the group before.
TEST_F(NoteGroupEqualStartTest, AContinuationByPreviewJoinsTheLyricNoteAtItsStart)
{
    // Whichever of the two was filed first becomes the continuation.
    SingNoteGraphicsObject *first = nullptr;
    // The test does not assume which of the two notes at 480 comes first; it takes the one the
    // scene lists first and derives the expected names from it.
    for (SingNoteGraphicsObject *noteItem : pianoScene()->noteItems(SingPatternEditEnums::Entity)) {
        if (noteItem->note()->pos() == 480) {
            first = noteItem;
            break;
        }
    }
    ASSERT_NE(first, nullptr);
    const QString other = first->note()->lyric() == QLatin1String("ri") ? QStringLiteral("mo")
                                                                       : QStringLiteral("ri");
    first->beginPreview();
    first->setPreviewLyric(QStringLiteral("-"));

    // Named by the committed lyrics.
    const std::string expected
        = QStringLiteral("%1@480 %2@480").arg(other, first->note()->lyric()).toStdString();
    EXPECT_EQ(names(groupOf(first)), expected);
    EXPECT_EQ(names(groupOf(byLyric(other))), expected);
    // The group before must not pick up the new continuation, although it ends exactly where that
    // note starts.
    EXPECT_EQ(names(groupOf(byLyric(QStringLiteral("la")))), "la@0");
    EXPECT_EQ(names(SingNoteGroupUI::getNoteGroupUIs(state(), true)),
        "[la@0] [" + expected + "]");
}

// ---- consonants ------------------------------------------------------------------------------

class NoteGroupHeadConsonantTest : public NoteGroupsFixture
{
protected:
    Notes notes() const override { return {noteOf(1000, 480, "li", {30, 20})}; }
};

TEST_F(NoteGroupHeadConsonantTest, PositionsAndRectanglesOfThirtyAndTwentyAtOneThousand)
{
    const SingNoteGroupUI group = groupOf(item(0));
    // The lengths are laid out backwards from the note's start: 1000 - 20 = 980 for the second
    // consonant and 980 - 30 = 950 for the first. No neighbour is in the way, so the effective
    // values are the same.
    EXPECT_EQ(group.viewHeadConsonantsPos(), QList<int>({950, 980}));
    EXPECT_EQ(group.viewHeadConsonantBegin(), 950);
    EXPECT_EQ(group.effectiveViewHeadConsonants(), QList<int>({30, 20}));
    EXPECT_EQ(group.effectiveViewHeadConsonantsPos(), QList<int>({950, 980}));
    EXPECT_EQ(group.effectiveViewHeadConsonantBegin(), 950);

    const double top = item(0)->scenePos().y();
    const QList<QRectF> rects = group.headConsonantRects();
    ASSERT_EQ(rects.size(), 2);
    // The consonant next to the note first.
    EXPECT_EQ(rects.at(0), QRectF(x(980), top, x(1000) - x(980), rowHeight()));
    EXPECT_EQ(rects.at(1), QRectF(x(950), top, x(980) - x(950), rowHeight()));
    // The sum is measured from the note's start with y at 0, unlike the single rectangles, which
    // are in scene coordinates. Its x is therefore negative.
    EXPECT_EQ(group.headConsonantRectSum(),
        QRectF(x(950) - x(1000), 0.0, x(1000) - x(950), rowHeight()));

    // Once the consonants are cleared in preview there are no rectangles, and the sum is an empty
    // one at the origin.
    group.clearPreviewConsonants();
    EXPECT_TRUE(group.headConsonantRects().isEmpty());
    EXPECT_EQ(group.headConsonantRectSum(), QRectF(0.0, 0.0, 0.0, 0.0));
}

class NoteGroupCompressionTest : public NoteGroupsFixture
{
protected:
    Notes notes() const override
    {
        // "la" ends at 1000 with a tail of 900, just where "li" wants 50 ticks for its head
        // consonants. "lo" asks for 1001 ticks before 1480, more than the 480 of "li" in front of
        // it.
        return {noteOf(0, 240, "fa"), noteOf(240, 760, "la", {}, {900}), noteOf(1000, 480, "li", {30, 20}),
            noteOf(1480, 480, "lo", {1, 1000})};
    }
};

TEST_F(NoteGroupCompressionTest, TightNeighboursShrinkTheConsonantsNeverBelowOneTick)
{
    const SingNoteGroupUI li = groupOf(item(2));
    const QList<int> heads = li.effectiveViewHeadConsonants();
    ASSERT_EQ(heads.size(), 2);
    EXPECT_LT(heads.at(0), 30);
    EXPECT_LT(heads.at(1), 20);
    // One ratio for both.
    EXPECT_NEAR(heads.at(0) / 30.0, heads.at(1) / 20.0, 0.06);
    // The plain lengths stay the user's.
    EXPECT_EQ(li.viewHeadConsonants(), QList<int>({30, 20}));

    const QList<int> squeezed = groupOf(item(3)).effectiveViewHeadConsonants();
    ASSERT_EQ(squeezed.size(), 2);
    // A consonant of one tick is kept at one while the long one beside it gives way; scaled by the
    // same ratio it would vanish.
    EXPECT_EQ(squeezed.at(0), 1);
    EXPECT_LT(squeezed.at(1), 1000);

    // The tail before them gives way too, and is not what a far neighbour would leave.
    const SingNoteGroupUI la = groupOf(item(1));
    ASSERT_EQ(la.effectiveViewTailConsonants().size(), 1);
    EXPECT_LT(la.effectiveViewTailConsonants().at(0), 900);
    // The plain tail ends where the plain head consonants of "li" begin, at 950. The effective
    // tail meets their shrunken begin instead, so the two neither overlap nor leave a gap.
    EXPECT_EQ(la.viewTailConsonantEnd(), 1000 - 50);
    EXPECT_EQ(la.effectiveViewTailConsonantEnd(), li.effectiveViewHeadConsonantBegin());
}

TEST_F(NoteGroupCompressionTest, ShadowDeletedPreviousGroupsArePassedOver)
{
    // With "la" covered, the group before "li" is "fa", which ends at 240, far from the 950 where
    // the consonants begin. They get their full length back.
    groupOf(item(1)).shadowDelete();
    // The group before it ends long before and has no tail: nothing to share.
    EXPECT_EQ(groupOf(item(2)).effectiveViewHeadConsonants(), QList<int>({30, 20}));
    // A covered next group still counts for the tail of the group before it.
    groupOf(item(3)).shadowDelete();
    // The covered group is still returned as the next one.
    const SingNoteGroupUI next = SingNoteGroupUI::getNextNoteGroupUI(groupOf(item(2)), false);
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(next.notes().first(), pattern()->getNoteAt(3));
}

class NoteGroupTailConsonantTest : public NoteGroupsFixture
{
protected:
    Notes notes() const override
    {
        // The group runs from 0 to 720 over two notes, and the head consonant of "li" begins at
        // 960 - 40 = 920.
        return {noteOf(0, 480, "la", {}, {300}), noteOf(480, 240, "-"), noteOf(960, 480, "li", {40})};
    }
};

TEST_F(NoteGroupTailConsonantTest, TailEndsWhereTheNextHeadBegins)
{
    const SingNoteGroupUI group = groupOf(item(0));
    EXPECT_EQ(group.viewEnd(), 720);
    // The next head begins at 920, after this group's end.
    EXPECT_EQ(group.viewTailConsonantEnd(), 720);
    // The tail is counted back from its end: 720 - 300 = 420.
    EXPECT_EQ(group.viewTailConsonantsPos(), QList<int>({420}));
    EXPECT_EQ(group.viewTailConsonantBegin(), 420);

    // Closer: the head consonants of "li" begin 40 ticks before the group's end.
    item(2)->beginPreview();
    item(2)->setPreviewPos(720);
    EXPECT_EQ(group.viewEnd(), 720);
    // The tail ends at the earlier of the group's end and the next head's begin: 720 - 40 = 680,
    // so it begins at 680 - 300 = 380. The group's own end stays at 720.
    EXPECT_EQ(group.viewTailConsonantEnd(), 680);
    EXPECT_EQ(group.viewTailConsonantBegin(), 380);
}

TEST_F(NoteGroupTailConsonantTest, ATailOverTwoNotesIsDrawnOnEachNoteAndSplitBySelection)
{
    const SingNoteGroupUI group = groupOf(item(0));
    ASSERT_EQ(group.effectiveViewTailConsonants(), QList<int>({300}));
    const QList<QRectF> all = group.tailConsonantRects();
    ASSERT_EQ(all.size(), 2);
    // The tail from 420 to 720 crosses the border at 480 and is cut there. Each piece takes the y
    // of its own note's item, since the notes of a group need not share a row.
    const QRectF onHead(x(420), item(0)->scenePos().y(), x(480) - x(420), rowHeight());
    const QRectF onTenuto(x(480), item(1)->scenePos().y(), x(720) - x(480), rowHeight());
    EXPECT_EQ(all.at(0), onHead);
    EXPECT_EQ(all.at(1), onTenuto);

    // Selection splits the tail by note: selecting the continuation moves only its piece to the
    // selected list.
    item(1)->setSelected(true);
    EXPECT_EQ(group.selectedTailConsonantRects(), QList<QRectF>({onTenuto}));
    EXPECT_EQ(group.normalTailConsonantRects(), QList<QRectF>({onHead}));
}

// ---- edits -----------------------------------------------------------------------------------

class NoteGroupEditTest : public NoteGroupsFixture
{
protected:
    Notes notes() const override
    {
        return {noteOf(0, 480, "la", {30}, {40}), noteOf(480, 480, "-"), noteOf(960, 480, "-"),
            noteOf(1920, 480, "ri")};
    }

    // Each note of the first group: extent, the end of a shadow shown beyond it, the covered
    // mark and the lyric; a deleted one as "x".
    std::string shown()
    {
        // A note cut from 960 to 720 reads "480-720~960 -", where the number after "~" is the end
        // of the shadow. The covered mark takes the place of the shadow end, and a deleted note
        // shows "x" alone.
        QStringList parts;
        for (int index : {0, 1, 2}) {
            SingNoteGraphicsObject *n = item(index);
            if (n->isPreviewDelete()) {
                parts << QStringLiteral("x");
                continue;
            }
            QString text = QStringLiteral("%1-%2").arg(n->viewPos()).arg(n->viewEnd());
            if (n->viewShadowDelete())
                text += QStringLiteral(" covered");
            else if (n->showShadow())
                text += QStringLiteral("~%1").arg(n->viewPos() + n->viewShadowDur());
            parts << text + QLatin1Char(' ') + n->viewLyric();
        }
        return parts.join(QLatin1String(" | ")).toStdString();
    }
};

TEST_F(NoteGroupEditTest, ChangeEndCutsOneNoteAndCoversTheRest)
{
    // The note in which the new end falls is shortened and the ones after it are covered, not
    // deleted. An end equal to the group's current one changes nothing.
    const struct
    {
        int newEnd;
        std::string shown;
    } rows[] = {
        {720, "0-480 la | 480-720~960 - | 960-1440 covered -"},
        // Ten ticks left of the second note: it is covered too.
        {490, "0-480 la | 480-490 covered - | 960-1440 covered -"},
        {1440, "0-480 la | 480-960 - | 960-1440 -"},
    };
    for (const auto &row : rows) {
        // Each row starts from the committed notes; without this the cut of one row would carry
        // over into the next.
        pianoScene()->discardPreviews();
        const SingNoteGroupUI group = groupOf(item(0));
        group.changeEnd(row.newEnd);
        EXPECT_EQ(shown(), row.shown) << "new end " << row.newEnd;
    }
    pianoScene()->discardPreviews();
    const SingNoteGroupUI group = groupOf(item(0));
    // The group starts at 0, so a length of 720 means the same as an end of 720.
    group.changeDur(720);
    EXPECT_EQ(shown(), "0-480 la | 480-720~960 - | 960-1440 covered -");
    EXPECT_EQ(group.viewEnd(), 720);
    // The shadow end still counts the parts that were cut off or covered.
    EXPECT_EQ(group.viewShadowEnd(), 1440);
}

TEST_F(NoteGroupEditTest, ChangeEndWithoutATargetChangesNothing)
{
    m_expectedAssertion = QStringLiteral("targetIt < cend() && targetIt >= cbegin()");
    // The new end is the group's own start, so no note is left to hold it. The call gives up
    // before any item enters a preview.
    groupOf(item(0)).changeEnd(0);
    EXPECT_TRUE(logged(QStringLiteral("changeEnd failed to find a valid note to change.")));
    for (int index : {0, 1, 2, 3})
        EXPECT_FALSE(item(index)->isPreview()) << index;
}

TEST_F(NoteGroupEditTest, CoveredNotesEndTheGroupEarlier)
{
    const SingNoteGroupUI group = groupOf(item(0));
    item(2)->beginPreview();
    item(2)->setPreviewShadowDelete(true);
    // With the last note covered, the group ends with the second one, at 960.
    EXPECT_EQ(group.viewEnd(), 960);
    EXPECT_FALSE(group.viewShadowDeleted());
    group.shadowDelete();
    // When all notes are covered no end is left, and the group answers -1 as an empty one does.
    EXPECT_EQ(group.viewEnd(), -1);
    EXPECT_TRUE(group.viewShadowDeleted());
}

TEST_F(NoteGroupEditTest, RemoveNoteKeepsTheGroupWhole)
{
    item(0)->beginPreview();
    item(0)->setPreviewSyllableStr(QStringLiteral("l aa"));
    // The syllable is read back as the item shows it, so the heir is compared with what the head
    // showed and not with the raw text.
    const std::string syllable = item(0)->viewSyllableStr().toStdString();
    // Removing the head makes the next note the new head with the old lyric. Removing a middle
    // note stretches the one before it over the hole, here from 480 to 960. Removing the last note
    // just shortens the group.
    const struct
    {
        int removed;
        std::string shown;
    } rows[] = {
        // The heir sings what the head sang, consonants included.
        {0, "x | 480-960 la | 960-1440 -"},
        {1, "0-960 la | x | 960-1440 -"},
        {2, "0-480 la | 480-960 - | x"},
    };
    for (const auto &row : rows) {
        pianoScene()->discardPreviews();
        // Discarding the previews also dropped the head's syllable, so it is set again for each
        // row.
        item(0)->beginPreview();
        item(0)->setPreviewSyllableStr(QStringLiteral("l aa"));
        const SingNoteGroupUI group = groupOf(item(0));
        group.removeNote(item(row.removed));
        EXPECT_EQ(shown(), row.shown) << "removed " << row.removed;
        if (row.removed == 0) {
            EXPECT_EQ(item(1)->viewHeadConsonants(), QList<int>({30}));
            EXPECT_EQ(item(1)->viewTailConsonants(), QList<int>({40}));
            EXPECT_EQ(item(1)->viewSyllableStr().toStdString(), syllable);
        }
    }

    pianoScene()->discardPreviews();
    // A group of one note has no heir: the note is deleted and the group before it is not
    // stretched.
    groupOf(item(3)).removeNote(item(3));
    EXPECT_TRUE(item(3)->isPreviewDelete());
    EXPECT_EQ(shown(), "0-480 la | 480-960 - | 960-1440 -");
}

TEST_F(NoteGroupEditTest, RemoveNoteOfAnotherGroupChangesNothing)
{
    m_expectedAssertion = QStringLiteral("currIt != cend()");
    // The note belongs to the next group, so the search in this one fails and the note is left
    // alone.
    groupOf(item(0)).removeNote(item(3));
    EXPECT_FALSE(item(3)->isPreview());
}

TEST_F(NoteGroupEditTest, ShadowsShowAndBecomePermanent)
{
    const SingNoteGroupUI group = groupOf(item(0));
    EXPECT_FALSE(group.showShadow());
    group.changeEnd(720);
    EXPECT_TRUE(group.showShadow());

    // Taken before the redo, because the covered note leaves the pattern there and is still needed
    // for the check afterwards.
    const std::shared_ptr<SingNote> covered = item(2)->note();
    QUndoCommand parent;
    // Only collects commands under the parent; the notes change when the parent is redone.
    group.hideShadow(&parent);
    EXPECT_GT(parent.childCount(), 0);
    parent.redo();
    // Removes the previews, so that the checks below see what was committed and not what was
    // shown.
    pianoScene()->discardPreviews();
    EXPECT_FALSE(pattern()->contains(covered));
    // The second note keeps its visible part: 720 - 480 = 240.
    EXPECT_EQ(item(1)->note()->dur(), 240);
    EXPECT_FALSE(groupOf(item(0)).showShadow());
}

TEST_F(NoteGroupEditTest, HideShadowWithoutParentChangesNothing)
{
    m_expectedAssertion = QStringLiteral("commandParent");
    const SingNoteGroupUI group = groupOf(item(0));
    group.changeEnd(720);
    // Without a parent there is nowhere to put the commands, so the shadow stays and the covered
    // note remains in the pattern.
    group.hideShadow(nullptr);
    EXPECT_TRUE(group.showShadow());
    EXPECT_TRUE(pattern()->contains(item(2)->note()));
}

// The head is previewed at 240 to 480, so group tick 0 is pattern tick 240. The conversions must
// follow this shown start, not the committed start at 0.
TEST_F(NoteGroupEditTest, ConversionsCountFromTheGroupStart)
{
    item(0)->beginPreview();
    item(0)->setPreviewPos(240);
    item(0)->setPreviewDur(240);
    const SingNoteGroupUI group = groupOf(item(0));
    // The fraction is dropped, not rounded: 600.7 - 240 = 360.7 gives 360.
    EXPECT_EQ(group.patternTickToGroup(600.7), 360.0);
    EXPECT_EQ(group.groupTickToPattern(360.2), 600.0);
    // The third note starts at 960, so its tick 10 is 960 + 10 - 240 = 730 in the group; the next
    // line goes back the same way.
    EXPECT_EQ(group.noteTickToGroup(item(2), 10), 730.0);
    EXPECT_EQ(group.groupTickToNote(item(2), 730), 10.0);
    EXPECT_DOUBLE_EQ(group.getPaintXForTick(480), x(720) - x(240));
    // The way back from x to ticks is allowed an error of one tick.
    EXPECT_NEAR(group.getTickForPaintX(x(720) - x(240)), 480.0, 1.0);
    // 960 ticks a second at 120 bpm.
    EXPECT_NEAR(group.tickToTimeLocal(960), 1.0, 1e-9);
    EXPECT_NEAR(group.timeToTickLocal(0.5), 480.0, 1.0);
    // The group starts 240 ticks into the pattern, which is 240 / 960 = 0.25 seconds. The third
    // note starts 720 ticks into the group, which gives the 0.75 below.
    EXPECT_NEAR(group.groupTimeToPattern(0.0), 0.25, 1e-9);
    EXPECT_NEAR(group.noteTimeToGroup(item(2), 0.0), 0.75, 1e-9);
    EXPECT_NEAR(group.groupTimeToNote(item(2), 0.75), 0.0, 1e-9);
    // A round trip, so the check does not depend on where the pattern lies in the project.
    EXPECT_NEAR(group.groupTimeToGlobal(group.globalTimeToGroup(3.0)), 3.0, 1e-9);
}

} // namespace
