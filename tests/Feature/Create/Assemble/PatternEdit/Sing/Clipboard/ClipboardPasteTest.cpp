/*
 * Pastes a prepared clip into the fixture's pattern and checks notes, curves, anchors, selection
 * and undo history afterwards. SetUp() puts a fresh clip on the application-wide clipboard, and
 * tests that need another one replace it before pasting. A paste starts either from the state's
 * signal or from a direct pasteNotes() call with a tick. Tests of undo take a record of the
 * pattern just before the paste, and undo has to bring back exactly that record.
 */
#include <QSignalSpy>

#include <cmath>
#include <memory>

#include "ClipboardFixture.h"
#include "Component/Project/SingNoteInfo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"

namespace {

constexpr float kClipEnergy = 0.4f;

// "ka" copied at 1200 from the range [960, 1920], with the curves of that range and one
// anchor group under the note.
NoteClip kaClip()
{
    NoteClip clip;
    auto info = std::make_shared<SingNoteInfo>();
    info->pos = 1200;
    info->dur = 480;
    info->pitch = 65;
    info->lyric = QStringLiteral("ka");
    info->language = LanguageNS::Language::ENG;
    clip.notes << info;
    clip.params = clipTestBundle(960, 960, kClipEnergy);
    // Positions in the clip are those of the source pattern. A paste shifts them by the target
    // tick minus the start of the range, so with a range from 960 the note at 1200 keeps an offset
    // of 240 and the first anchor one of 340.
    clip.anchorGroups
        << QList<AnchorUIInfo> {AnchorUIInfo(1300, 65, 0, false), AnchorUIInfo(1500, 65.5, 0, false)};
    clip.range = RangeF(960, 1920);
    return clip;
}

} // namespace

class ClipboardPasteTest : public ClipboardFixture
{
protected:
    void SetUp() override
    {
        ClipboardFixture::SetUp();
        QOVClipboard::instance()->setNotes(kaClip());
    }

    // Null means no note or several notes at that tick, so a caller's null check also catches a
    // paste that left duplicates.
    std::shared_ptr<SingNote> pastedAt(int pos)
    {
        const auto found = notesAt(pos);
        return found.size() == 1 ? found.first() : nullptr;
    }
};

TEST_F(ClipboardPasteTest, PasteAtTheCaretKeepsDistancesToTheRangeStartInOneStep)
{
    setCaret(3840);
    const ClipPatternRecord before = clipRecordOf(pattern());
    const int steps = undo()->count();

    // The signal carries no tick, so this path has to take the caret as its target; other tests
    // hand the tick to the scene themselves.
    emit m_state->pasteSelectedNotesAsked();

    EXPECT_EQ(undo()->count(), steps + 1);
    const auto pasted = pastedAt(4080);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->dur(), 480);
    EXPECT_EQ(pasted->pitch(), 65);
    EXPECT_EQ(pasted->lyric(), QStringLiteral("ka"));
    ASSERT_NE(itemOf(pasted), nullptr);
    EXPECT_FALSE(itemOf(pasted)->isPreview());
    EXPECT_EQ(pianoScene()->selectedNoteItems(), SingPatternEditGraphicsScene::NoteItemList {itemOf(pasted)});
    // The selected range is as long as the copied one, not as the note: 3840 + (1920 - 960) =
    // 4800.
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, 3840);
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().second, 4800);
    // Curves and anchors moved by the same 2880 ticks.
    EXPECT_FLOAT_EQ(energyAt(3840), kClipEnergy);
    // The pasted curve covers [3840, 4800), so 4799 is its last tick. Tick 1000 lies in the range
    // the clip was copied from, which a paste elsewhere must not write.
    EXPECT_FLOAT_EQ(energyAt(4799), kClipEnergy);
    EXPECT_FLOAT_EQ(energyAt(1000), untouched());
    const auto anchors = pattern()->pitchDeltaAnchors().uiinfo();
    ASSERT_EQ(anchors.size(), 1);
    EXPECT_DOUBLE_EQ(anchors.first().first().pos, 4180);
    EXPECT_DOUBLE_EQ(anchors.first().last().pos, 4380);
    // The clipboard is read, never changed.
    EXPECT_EQ(clip().notes.first()->pos, 1200);

    undo()->undo();
    EXPECT_EQ(clipRecordOf(pattern()), before);
    EXPECT_FALSE(pianoScene()->haveNoteSelection());
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, 3840);
    // Undo collapses the range to the caret instead of leaving 960 ticks selected with nothing
    // pasted in them.
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().second, 3840);

    undo()->redo();
    // Looked up by position again, so the check doesn't depend on redo bringing back the same note
    // object.
    const auto again = pastedAt(4080);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(itemOf(again), nullptr);
    EXPECT_TRUE(itemOf(again)->isSelected());
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().second, 4800);
}

// Invalid ticks first: a paste at the end lengthens the pattern for good.
TEST_F(ClipboardPasteTest, TicksFromZeroToTheLengthPasteAndOthersDoNothing)
{
    struct Case
    {
        int tick;
        bool pastes;
    };
    // The copied note starts the copied range, so it lands on the tick.
    NoteClip atStart = kaClip();
    atStart.range = RangeF(1200, 1920);
    QOVClipboard::instance()->setNotes(atStart);
    for (const Case c : {Case {-1, false}, Case {kPatternDur + 1, false}, Case {0, true},
             Case {kPatternDur, true}}) {
        // Read anew for each case, because the pastes of earlier cases stay in the pattern.
        const int steps = undo()->count();
        const int count = pattern()->noteCount();
        pianoScene()->pasteNotes(c.tick);
        EXPECT_EQ(undo()->count(), steps + (c.pastes ? 1 : 0)) << c.tick;
        EXPECT_EQ(pattern()->noteCount(), count + (c.pastes ? 1 : 0)) << c.tick;
        if (c.pastes) {
            EXPECT_NE(pastedAt(c.tick), nullptr) << c.tick;
        }
    }
}

TEST_F(ClipboardPasteTest, APasteBeyondTheEndLengthensThePatternWithItsCurves)
{
    pianoScene()->pasteNotes(kPatternDur);

    ASSERT_NE(pastedAt(kPatternDur + 240), nullptr);
    // The length grows to the end of the last pasted note, 240 + 480 = 720 past the old end, and
    // not to the end of the pasted range at 960.
    EXPECT_EQ(pattern()->dur(), kPatternDur + 720);
    EXPECT_FLOAT_EQ(energyAt(kPatternDur + 300), kClipEnergy);
    const auto anchors = pattern()->pitchDeltaAnchors().uiinfo();
    ASSERT_EQ(anchors.size(), 1);
    EXPECT_DOUBLE_EQ(anchors.first().first().pos, kPatternDur + 340);
}

TEST_F(ClipboardPasteTest, AClipWithoutNotesPastesItsCurvesAtTheCaret)
{
    NoteClip curvesOnly;
    curvesOnly.params = clipTestBundle(500, 400, 0.3f);
    curvesOnly.anchorGroups
        << QList<AnchorUIInfo> {AnchorUIInfo(600, 61, 0, false), AnchorUIInfo(700, 61, 0, false)};
    curvesOnly.range = RangeF(500, 900);
    QOVClipboard::instance()->setNotes(curvesOnly);
    // A selected note shows that the paste clears the note selection even when it brings no notes
    // of its own to select.
    item(2)->setSelected(true);
    setCaret(3000);
    const ClipPatternRecord before = clipRecordOf(pattern());
    const int steps = undo()->count();

    // Tick 5000 is ignored for a clip without notes. The curves go to the caret at 3000: the
    // anchor at 600 lies 100 after the range start and lands on 3100, while 5100 stays untouched.
    pianoScene()->pasteNotes(5000);

    EXPECT_EQ(undo()->count(), steps + 1);
    EXPECT_EQ(pattern()->noteCount(), 3);
    EXPECT_FLOAT_EQ(energyAt(3100), 0.3f);
    EXPECT_FLOAT_EQ(energyAt(5100), untouched());
    const auto anchors = pattern()->pitchDeltaAnchors().uiinfo();
    ASSERT_EQ(anchors.size(), 1);
    EXPECT_DOUBLE_EQ(anchors.first().first().pos, 3100);
    EXPECT_FALSE(pianoScene()->haveNoteSelection());
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, 3000);
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().second, 3400);

    undo()->undo();
    EXPECT_EQ(clipRecordOf(pattern()), before);
}

TEST_F(ClipboardPasteTest, OverlappedNotesAreCutAndAllComesBackInOneUndo)
{
    // Holding the pointer lets the test ask about the note even if the paste takes it out of the
    // pattern.
    const auto li = note(2);
    const ClipPatternRecord before = clipRecordOf(pattern());

    // "ka" lands on [2440, 2920), over "li" [2400, 2880).
    pianoScene()->pasteNotes(2200);

    const auto pasted = pastedAt(2440);
    ASSERT_NE(pasted, nullptr);
    for (const auto &n : pattern()->notes()) {
        if (n != pasted) {
            EXPECT_TRUE(n->endPos() <= 2440 || n->pos() >= 2920) << n->pos() << " " << n->dur();
        }
    }
    // Either result is accepted: the note is gone, or it is cut to the 40 ticks from 2400 to 2440
    // that the pasted note leaves free.
    EXPECT_TRUE(!pattern()->contains(li) || li->endPos() <= 2440);

    undo()->undo();
    EXPECT_EQ(clipRecordOf(pattern()), before);
}

TEST_F(ClipboardPasteTest, APasteCancelsAnInPlaceLyricEdit)
{
    SingNoteGraphicsObject *edited = item(2);
    edited->enterGraphemeEdit();
    ASSERT_NE(edited->activeLRCEditItem(), nullptr);

    // The pasted note lies at [4080, 4560), clear of the edited one at [2400, 2880), so the edit
    // ends because of the paste and not because its note was cut.
    pianoScene()->pasteNotes(3840);

    EXPECT_EQ(edited->activeLRCEditItem(), nullptr);
    EXPECT_FALSE(pianoScene()->hasNoteLRCEditing());
    EXPECT_EQ(note(2)->lyric(), QStringLiteral("li"));
    EXPECT_NE(pastedAt(4080), nullptr);
}

// Notes a pattern holds beyond its end (e.g. after its end was moved) are the user's.
TEST_F(ClipboardPasteTest, ANoteBeyondThePatternEndSurvives)
{
    SVSTestSupport::NoteSpec beyond = SVSTestSupport::span(kPatternDur + 100, 480);
    const auto outside = scene().addNote(beyond);
    pianoScene()->rebuild();

    pianoScene()->pasteNotes(3840);

    EXPECT_NE(pastedAt(4080), nullptr);
    EXPECT_TRUE(pattern()->contains(outside));
    EXPECT_EQ(outside->pos(), kPatternDur + 100);
    // Survival alone isn't enough: the paste must not log a complaint about the note's position
    // either.
    EXPECT_FALSE(m_log.messages().join('\n').contains(QStringLiteral("beyond pattern's end")));
}
