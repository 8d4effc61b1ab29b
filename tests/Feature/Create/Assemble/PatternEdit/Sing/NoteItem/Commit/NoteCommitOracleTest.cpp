// Every gesture on the note items ends as undo steps whose commands come in a fixed order;
// undoing them gives back exactly the pattern before, redoing them the pattern after.

#include <gtest/gtest.h>

#include <QStringList>
#include <QUndoCommand>

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "../../PianoRollFixture.h"
#include "../../PianoRollRecords.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/Vibrato.h"
#include "Component/Project/VibratoInfo.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"

// Runs a table of gestures on note items, one parameterised test per row. A row gives the starting
// notes, a gesture, the expected command class names and the pattern text that should result. The
// test records the state, runs the gesture, flattens what it left on the undo stack into leaf
// names, then undoes and redoes it and compares the records. Gestures reach the fixture through
// its public forwarders, so the table is declared before that class and defined after it. A
// smaller fixture at the end checks how previewed notes are sorted.
class NoteCommitOracle;

namespace {

using SVSTestSupport::NoteSpec;

// Pitch is not a parameter, so it keeps the default of NoteSpec, which the expected texts show as
// p60.
NoteSpec spec(int pos, int dur, const QString &lyric, QList<int> head = {}, QList<int> tail = {},
    int brLen = 0)
{
    NoteSpec s;
    s.pos = pos;
    s.dur = dur;
    s.lyric = lyric;
    s.headConsonants = std::move(head);
    s.tailConsonants = std::move(tail);
    s.brLen = brLen;
    return s;
}

// Takes the dynamic type, so a command held by its base pointer gives its own class. If demangling
// fails, the mangled name is returned instead.
std::string className(const QUndoCommand &command)
{
    const char *mangled = typeid(command).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, and name already holds a copy. On failure
    // the pointer is null, which free accepts.
    std::free(demangled);
    return name;
}

// The commands that act, depth first; bare containers are left out.
void collectLeaves(const QUndoCommand *command, std::vector<std::string> &out)
{
    if (command->childCount() == 0) {
        const std::string name = className(*command);
        // A childless plain QUndoCommand does nothing on undo or redo. A command with children is
        // never named itself, whatever its class; only its leaves are.
        if (name != "QUndoCommand")
            out.push_back(name);
        return;
    }
    for (int i = 0; i < command->childCount(); ++i)
        collectLeaves(command->child(i), out);
}

// Commands that move the parameter curves and anchors along with a changed note; the scene
// adds them for every changed note, they are not the item's.
bool isCurveFollower(const std::string &name)
{
    return name == "FacePDeleteCommand" || name == "FacePChangeCommand"
        || name == "NotePitchAnchorCommand";
}

using Gesture = std::function<void(NoteCommitOracle &)>;

// The expected commands leave out the curve followers, and the expected text covers the pattern
// without the shadows.
struct Row
{
    // Serves as the test's name suffix, so it must be unique and made of letters, digits and
    // underscores. A name that begins with "Vibrato" also gives the first note a vibrato before
    // the gesture.
    const char *name;
    QList<NoteSpec> notes;
    Gesture gesture;
    std::vector<std::string> commands;
    std::string after;
};

std::vector<Row> rows();

} // namespace

class NoteCommitOracle : public PianoRollTestFixture, public ::testing::WithParamInterface<int>
{
public:
    // The table is built anew for this call and dies with it, so the list has to be returned by
    // value.
    QList<NoteSpec> notes() const override { return rows().at(GetParam()).notes; }

    SingNoteGraphicsObject *at(int index) { return item(index); }
    SingPatternEditGraphicsScene *roll() { return pianoScene(); }
    SingPatternEditState *editState() { return m_state.get(); }
    SingPatternEditView *editView() { return m_view.get(); }
    using PianoRollTestFixture::pattern;

    // One line per note of the pattern, everything a commit may change.
    std::string patternRecord()
    {
        // Breath and vibrato are appended only where a note has them, as in "720+480 p60 ma [] h[]
        // t[] br240". A lost vibrato therefore shows as a missing " vib100".
        QStringList lines;
        for (const auto &n : pattern()->notes()) {
            QString line = PianoRollRecords::noteLine(
                *n, QStringLiteral(" [%1]").arg(n->syllable().toString()));
            if (n->brLen() != 0)
                line += QStringLiteral(" br%1").arg(n->brLen());
            if (n->vibrato())
                line += QStringLiteral(" vib%1").arg(n->vibrato()->startPos());
            lines << line;
        }
        return lines.join(QLatin1String(" | ")).toStdString();
    }

    // The pattern and the items' committed shadows, which undo and redo restore with it.
    std::string record()
    {
        // Shadows are not part of the pattern text, so an undo that restored the notes but left a
        // shadow moved, cut or swallowed would go unnoticed without this half.
        QStringList shadows;
        for (const SingNoteGraphicsObject *noteItem :
            pianoScene()->noteItems(SingPatternEditEnums::Entity)) {
            shadows << QStringLiteral("%1:%2+%3%4")
                           .arg(noteItem->viewPos())
                           .arg(noteItem->shadowPosSnapshot())
                           .arg(noteItem->shadowDur())
                           .arg(noteItem->shadowDelete() ? QStringLiteral(" out") : QString());
        }
        return patternRecord() + " || shadows "
            + shadows.join(QLatin1Char(' ')).toStdString();
    }
};

namespace {

void commit(NoteCommitOracle &t)
{
    t.roll()->commitPreviews(nullptr);
}

// Moves a note's preview to the position and commits.
Gesture moveTo(int index, int pos)
{
    // Captured by value, because the gesture runs long after this function has returned.
    return [index, pos](NoteCommitOracle &t) {
        t.at(index)->beginPreview();
        t.at(index)->setPreviewPos(pos);
        commit(t);
    };
}

// Gives the first note's preview the length, commits and lets the shadows go.
Gesture shortenFirstTo(int dur)
{
    // The vibrato rows start it at tick 100. A length of 100 leaves nothing of it and it goes; a
    // length of 101 keeps it.
    return [dur](NoteCommitOracle &t) {
        t.at(0)->beginPreview();
        t.at(0)->setPreviewDur(dur);
        commit(t);
        // Must come after the commit: the expected list for length 100 has NotePitchVibratoCommand
        // behind the commit's NoteCommitPreviewEndCommand.
        t.roll()->hideShadows(nullptr);
    };
}

// A new item as the pen adds it: "ma" at 960, pitch 64, previewed 480 ticks long.
SingNoteGraphicsObject *drawNote(NoteCommitOracle &t)
{
    // The note itself is 240 long and only the preview says 480, so a commit has a length to
    // change. That is why the "NewNote" row expects geometry and shadow length commands after the
    // add.
    auto info = std::make_shared<SingNoteInfo>(960, 240, 64, QStringLiteral("ma"), Syllable(),
        LanguageNS::Language::ENG, QList<int>(), QList<int>(), nullptr, 0);
    auto *added = new SingNoteGraphicsObject(t.editState(), t.editView()->scaleCalcX(),
        t.editView()->scaleCalcY(), std::make_shared<SingNote>(info));
    t.roll()->addNoteItem(added);
    added->beginPreview();
    added->setPreviewDur(480);
    return added;
}

// The first note is moved onto the second's start, which it covers; committed. Gives the
// covered item.
SingNoteGraphicsObject *coverSecond(NoteCommitOracle &t)
{
    t.at(0)->beginPreview();
    t.at(0)->setPreviewPos(960);
    // Fetched before the commit, which takes the covered note out of the pattern. The callers go
    // on using this pointer afterwards.
    SingNoteGraphicsObject *covered = t.at(1);
    covered->beginPreview();
    // Marks the note as swallowed, not deleted: revertShadow can still bring it back, as one row
    // does.
    covered->setPreviewShadowDelete(true);
    commit(t);
    return covered;
}

// The order of rows matters only within one run, since tests pick them by index. A command list
// spans all the stack entries a gesture leaves, so NoteCommitPreviewEndCommand may occur twice in
// it.
std::vector<Row> rows()
{
    return {
        {"NoChange", {spec(0, 480, "la", {30}, {20})},
            [](NoteCommitOracle &t) {
                t.at(0)->beginPreview();
                commit(t);
            },
            {}, "0+480 p60 la [] h[30] t[20]"},
        {"Move", {spec(0, 480, "la"), spec(960, 480, "ma")}, moveTo(0, 240),
            // The uncut shadow travels with the block.
            {"NoteGeometryCommand", "NoteShadowPosSnapshotChangeCommand",
                "NoteCommitPreviewEndCommand"},
            "240+480 p60 la [] h[] t[] | 960+480 p60 ma [] h[] t[]"},
        {"NewNote", {spec(0, 480, "la")},
            [](NoteCommitOracle &t) {
                drawNote(t);
                commit(t);
            },
            {"NoteAddCommand", "NoteGeometryCommand", "NoteShadowDurChangeCommand",
                "NoteCommitPreviewEndCommand"},
            "0+480 p60 la [] h[] t[] | 960+480 p64 ma [] h[] t[]"},
        {"DrawnThenDeleted", {spec(0, 480, "la")},
            [](NoteCommitOracle &t) {
                SingNoteGraphicsObject *added = drawNote(t);
                added->setPreviewDelete(true);
                commit(t);
                // The drawing tool takes its item away after the stroke.
                t.roll()->removeNoteItem(added);
                // The empty command list means that no undo step refers to this item, so the
                // gesture has to delete it itself.
                delete added;
            },
            {}, "0+480 p60 la [] h[] t[]"},
        {"SwallowedComesBackAndGoesAgain", {spec(0, 480, "la"), spec(960, 480, "ma")},
            [](NoteCommitOracle &t) {
                SingNoteGraphicsObject *covered = coverSecond(t);
                // The next gesture lets it grow back and covers it again: no change.
                EXPECT_TRUE(covered->revertShadow(true));
                // The note is back in the pattern before anything is committed.
                EXPECT_EQ(t.pattern()->notes().size(), 2);
                covered->setPreviewShadowDelete(true);
                // Adds no commands: the five expected ones all come from coverSecond.
                commit(t);
                EXPECT_TRUE(covered->shadowDelete());
            },
            {"NoteShadowDeleteCommand", "NoteCommitPreviewEndCommand", "NoteGeometryCommand",
                "NoteShadowPosSnapshotChangeCommand", "NoteCommitPreviewEndCommand"},
            "960+480 p60 la [] h[] t[]"},
        {"TailConsonantsOnly", {spec(0, 480, "la", {30}, {20})},
            [](NoteCommitOracle &t) {
                t.at(0)->beginPreview();
                // Only the tail is set, yet commands for both lists are expected; the head keeps
                // its 30.
                t.at(0)->setPreviewTailConsonants({40});
                commit(t);
            },
            {"NoteConsonantHeadCommand", "NoteConsonantTailCommand",
                "NoteCommitPreviewEndCommand"},
            "0+480 p60 la [] h[30] t[40]"},
        {"LyricWithConsonantDrag", {spec(0, 480, "la", {30}, {20})},
            [](NoteCommitOracle &t) {
                t.at(0)->beginPreview();
                t.at(0)->setPreviewHeadConsonants({60});
                // The new lyric wins over the dragged head length: 60 never reaches the pattern,
                // and both lists end up empty.
                t.at(0)->tryModifyNoteLyric(QStringLiteral("ma"));
                commit(t);
            },
            {"NoteLRCCommand", "NoteConsonantHeadCommand", "NoteConsonantTailCommand",
                "NoteCommitPreviewEndCommand"},
            "0+480 p60 ma [] h[] t[]"},
        {"TenutoDropsItsLists", {spec(0, 480, "la"), spec(480, 480, "-", {10}, {15})},
            [](NoteCommitOracle &t) {
                t.at(1)->beginPreview();
                // A pitch change alone is enough for the continuation note to lose its 10 and 15
                // on commit.
                t.at(1)->setPreviewPitch(62);
                commit(t);
            },
            {"NoteGeometryCommand", "NoteConsonantHeadCommand", "NoteConsonantTailCommand",
                "NoteCommitPreviewEndCommand"},
            "0+480 p60 la [] h[] t[] | 480+480 p62 - [] h[] t[]"},
        {"SwallowedThenDeleted", {spec(0, 480, "la"), spec(960, 480, "ma")},
            [](NoteCommitOracle &t) {
                SingNoteGraphicsObject *covered = coverSecond(t);
                EXPECT_TRUE(covered->showShadow());
                // Turns the swallowed note into a deleted one, which adds NoteDeleteCommand and a
                // second end command. The pattern text stays the same, as the note had already
                // left it.
                t.roll()->hideShadows(nullptr);
            },
            {"NoteShadowDeleteCommand", "NoteCommitPreviewEndCommand", "NoteGeometryCommand",
                "NoteShadowPosSnapshotChangeCommand", "NoteCommitPreviewEndCommand",
                "NoteDeleteCommand", "NoteCommitPreviewEndCommand"},
            "960+480 p60 la [] h[] t[]"},
        // 240 ticks (0.25 s) are left between the notes: the breath fills them.
        {"BreathTrimmed", {spec(0, 480, "la"), spec(1200, 480, "ma", {}, {}, 400)}, moveTo(1, 720),
            {"FacePBreathCommand", "NoteGeometryCommand", "NoteShadowPosSnapshotChangeCommand",
                "NoteCommitPreviewEndCommand"},
            "0+480 p60 la [] h[] t[] | 720+480 p60 ma [] h[] t[] br240"},
        // 120 ticks (0.125 s) are less than the shortest breath.
        {"BreathRemoved", {spec(0, 480, "la"), spec(1200, 480, "ma", {}, {}, 400)}, moveTo(1, 600),
            {"FacePBreathCommand", "NoteGeometryCommand", "NoteShadowPosSnapshotChangeCommand",
                "NoteCommitPreviewEndCommand"},
            "0+480 p60 la [] h[] t[] | 600+480 p60 ma [] h[] t[]"},
        {"VibratoPastTheEnd", {spec(0, 480, "la")}, shortenFirstTo(100),
            {"NoteGeometryCommand", "NoteShadowDurChangeCommand", "NoteCommitPreviewEndCommand",
                "NotePitchVibratoCommand"},
            "0+100 p60 la [] h[] t[]"},
        {"VibratoStillInside", {spec(0, 480, "la")}, shortenFirstTo(101),
            {"NoteGeometryCommand", "NoteShadowDurChangeCommand", "NoteCommitPreviewEndCommand"},
            "0+101 p60 la [] h[] t[] vib100"},
        {"HeadDeletion",
            {spec(0, 480, "la", {30}, {20}), spec(480, 480, "-"), spec(960, 480, "-")},
            [](NoteCommitOracle &t) {
                t.at(0)->previewUserDelete();
                commit(t);
            },
            // The next note takes over the lyric together with its consonant lengths.
            {"NoteDeleteCommand", "NoteCommitPreviewEndCommand", "NoteLRCCommand",
                "NoteConsonantHeadCommand", "NoteConsonantTailCommand",
                "NoteCommitPreviewEndCommand"},
            "480+480 p60 la [] h[30] t[20] | 960+480 p60 - [] h[] t[]"},
    };
}

} // namespace

TEST_P(NoteCommitOracle, StepsUndoAndRedo)
{
    // A copy, because the table it comes from is gone after this statement.
    const Row row = rows().at(GetParam());
    if (std::string(row.name).rfind("Vibrato", 0) == 0) {
        auto vibrato = VibratoInfo::DefaultVibrato();
        vibrato->startPos = 100;
        // Set directly on the note and before the start record, so it is no undo step and undoing
        // must bring " vib100" back.
        pattern()->getNoteAt(0)->setVibrato(vibrato);
    }
    RIRUndoStack *stack = RIRUndoStack::instance();
    const std::string start = record();
    // The stack is a shared instance, so the gesture's steps are counted from here and not from
    // zero.
    const int firstStep = stack->index();

    row.gesture(*this);

    std::vector<std::string> commands;
    for (int i = firstStep; i < stack->count(); ++i)
        collectLeaves(stack->command(i), commands);
    std::vector<std::string> own;
    for (const std::string &name : commands) {
        if (!isCurveFollower(name))
            own.push_back(name);
    }
    EXPECT_EQ(own, row.commands);
    // Without commands of its own a gesture leaves no step, not even one that only moves
    // the curves.
    if (row.commands.empty()) {
        EXPECT_EQ(stack->count(), firstStep);
    }
    for (SingNoteGraphicsObject *noteItem : pianoScene()->noteItems())
        EXPECT_FALSE(noteItem->isPreview());
    EXPECT_EQ(patternRecord(), row.after);
    const std::string after = record();

    // Stops where the gesture began, so earlier steps stay untouched.
    while (stack->index() > firstStep)
        stack->undo();
    EXPECT_EQ(record(), start);
    while (stack->canRedo())
        stack->redo();
    EXPECT_EQ(record(), after);
}

// The range follows the size of the table, so a new row becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(NoteItemCommit, NoteCommitOracle, ::testing::Range(0, int(rows().size())),
    [](const ::testing::TestParamInfo<int> &info) { return std::string(rows().at(info.param).name); });

namespace {

class NoteItemPreviewOrder : public PianoRollTestFixture
{
protected:
    QList<NoteSpec> notes() const override
    {
        return {spec(0, 480, "la"), spec(480, 480, "mi"), spec(960, 480, "ma")};
    }
};

} // namespace

// Two notes shown at one position: the one that becomes a continuation follows the other.
TEST_F(NoteItemPreviewOrder, ContinuationLyricFilesAfterAtTheSamePosition)
{
    // Both items are fetched before the previews change the order they are shown in.
    SingNoteGraphicsObject *middle = item(1);
    SingNoteGraphicsObject *last = item(2);
    last->beginPreview();
    last->setPreviewPos(480);
    middle->beginPreview();
    // Both notes now show at 480. By their committed positions "mi" comes before "ma"; as a
    // continuation it has to come after.
    middle->setPreviewLyric(QStringLiteral("-"));
    const auto view = pianoScene()->noteItems(SingPatternEditEnums::View);
    ASSERT_EQ(view.size(), 3);
    EXPECT_EQ(view.at(1), last);
    EXPECT_EQ(view.at(2), middle);
    // Nothing is committed here, so the previews are dropped before the fixture is torn down.
    pianoScene()->discardPreviews();
}
