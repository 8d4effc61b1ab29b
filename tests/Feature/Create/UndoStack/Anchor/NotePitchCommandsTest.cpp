/*
 * Runs the undo commands for pitch anchors and note vibratos against a piano roll fixture and
 * checks the model, the marked time ranges and the notices after push, undo and redo. The anchor
 * tests build change records, apply them as a tool would while recording, and hand them to a
 * command. Its last argument tells whether the command must first take the records back, so that
 * the push applies them again. Anchor state is compared as text snapshots taken before and after
 * recording. The vibrato tests pass a note with its old and new vibrato, where null means no
 * vibrato.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <memory>

#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/VibratoInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/UndoStack/Note/PianoRollFixture.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"

namespace {

// Anchors as "pos:pitch:mode" per anchor, "*" when selected, "|" between groups.
QString anchorText(const AnchorGroups &groups)
{
    // One entry per group. After recordEveryKind the single group left reads "120:59:1 200:62:0*
    // 300:61:0"; with no groups the result is an empty string.
    QStringList parts;
    for (const QList<AnchorUIInfo> &group : groups.uiinfo()) {
        QStringList anchors;
        for (const AnchorUIInfo &a : group)
            anchors.append(QStringLiteral("%1:%2:%3%4")
                               .arg(a.pos)
                               .arg(a.pitch)
                               .arg(a.mode)
                               .arg(a.selected ? "*" : ""));
        parts.append(anchors.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(" | "));
}

// A parameter-deletion record of the second kind, counting how it is replayed.
class CountingParamDelete : public AnchorParamDeleteInfo
{
public:
    // The counters belong to the caller and must outlive every replay of the record, because redo
    // and undo write through these pointers.
    CountingParamDelete(int *redos, int *undos)
        : m_redos(redos)
        , m_undos(undos)
    { }
    // The replay loop in recordEveryKind sends types 5 and 6 to the record's own redo, so this
    // number decides that the counters are reached at all.
    int type() const override { return 6; }
    RangeF range() const override { return RangeF(2000, 2100); }
    void redo() override { ++*m_redos; }
    void undo() override { ++*m_undos; }

private:
    int *m_redos;
    int *m_undos;
};

// Only the range is set here; the caller fills in the indexes and anchors that the record's kind
// needs. The tests hand the raw pointer to a command and do not delete it themselves.
template <typename Record>
Record *ranged(double from, double to)
{
    return new Record(RangeF(from, to));
}

// Without a studio window every tool switch logs its assertion; that one is expected here,
// any other fails the test.
class NotePitchCommandsTest : public PianoRollFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines after it use the state and the assertion filter
        // that the base fixture provides.
        PianoRollFixture::SetUp();
        // Without a studio window an anchor command cannot switch back to its tool.
        m_toleratedAssertion = QStringLiteral("getMainStudioWidget");
        m_state->setToolMode(PianoTools::PTM_Pitch);
        m_state->setPitchModeTool(PianoTools::PIT_Anchor);
    }

    // Reaches the fixture's own pattern and not the one the state shows at the moment. That lets a
    // test show another pattern and still look at the anchors the command was built for.
    AnchorGroups &anchors() { return pattern()->pitchDeltaAnchors(); }

    // One record of every kind, applied the way the tools apply them while recording.
    // Starts from one group at 100 and 200; user pitch is set over 400..499.
    QList<AnchorChangeInfo *> recordEveryKind()
    {
        // Later records address this group as index 0 and the inserted one as index 1, so the list
        // has to be empty before the call.
        anchors().insertAt(
            0, {AnchorUIInfo(100, 60, 0, false), AnchorUIInfo(200, 62, 0, false)}, false, nullptr);
        // 100 values from 400 on, all flagged as set, which covers 400 to 499 and gives
        // userPitchSet() its sample at 450.
        pattern()->setUserPitchDelta(
            MetaRealParamInfo(DataParamInfo(400, QList<float>(100, 0.5f)), QList<bool>(100, true)));

        QList<AnchorChangeInfo *> records;
        // The records depend on their order: this group is inserted, loses its middle point and is
        // then deleted whole, so it leaves no trace in the final text. Undo has to walk the list
        // backwards, or the indexes would point at groups and points that are not there.
        auto *insertGroup = ranged<AnchorInsertGroupInfo>(1000, 1200);
        insertGroup->groupIndex = 1;
        insertGroup->points = {AnchorUIInfo(1000, 64, 0, false), AnchorUIInfo(1100, 65, 0, false),
            AnchorUIInfo(1200, 64, 0, false)};
        records.append(insertGroup);
        auto *insertPoint = ranged<AnchorInsertPointInfo>(100, 300);
        insertPoint->groupIndex = 0;
        insertPoint->pointIndex = 2;
        insertPoint->anchor = AnchorUIInfo(300, 61, 0, false);
        records.append(insertPoint);
        // Moves the first anchor from 100 to 120, lowers it from 60 to 59 and switches its mode
        // from 0 to 1, so all three values must be swapped on undo.
        auto *change = ranged<AnchorChangePointInfo>(100, 200);
        change->index = AnchorIndex(0, 0);
        change->before = AnchorInfo(100, 60, 0);
        change->after = AnchorInfo(120, 59, 1);
        records.append(change);
        auto *deletePoint = ranged<AnchorDeletePointInfo>(1000, 1200);
        deletePoint->groupIndex = 1;
        deletePoint->pointIndex = 1;
        deletePoint->anchor = AnchorUIInfo(1100, 65, 0, false);
        records.append(deletePoint);
        records.append(new AnchorSelectInfo(AnchorIndex(0, 1), true));
        auto *deleteGroup = ranged<AnchorDeleteGroupInfo>(1000, 1200);
        deleteGroup->groupIndex = 1;
        // Two points only, as the record before has already taken out the one at 1100.
        deleteGroup->points = {AnchorUIInfo(1000, 64, 0, false), AnchorUIInfo(1200, 64, 0, false)};
        records.append(deleteGroup);
        // The lambdas keep a copy of this pointer, so the record stays tied to this pattern and
        // keeps it alive even when the state shows another one.
        const std::shared_ptr<SingPattern> p = pattern();
        // The segment is read now, while the user pitch is still set. It is what undo writes back
        // after redo has cleared 400 to 499, both ends included.
        records.append(new AnchorParameterDeleteInfo<MetaRealParamInfo>(
            p->getUserPitchDelta(400, 499),
            [p](const MetaRealParamInfo &segment) { p->setUserPitchDelta(segment); },
            [p](int first, int last) { p->clearUserPitch(first, last); }));
        records.append(new CountingParamDelete(&m_paramRedos, &m_paramUndos));

        m_before = anchorText(anchors());
        // Parameter deletions carry their own redo and do not touch the anchors, while the other
        // kinds are replayed on the anchor groups one record at a time.
        for (AnchorChangeInfo *record : records) {
            if (record->type() >= 5 && record->type() <= 6)
                static_cast<AnchorParamDeleteInfo *>(record)->redo();
            else
                AnchorChangeReplay::redo(anchors(), {record});
        }
        m_after = anchorText(anchors());
        // Forgets the redo of the recording itself, so that the tests count only what the command
        // replays. The undo counter is not reset here; a test that records twice does that itself.
        m_paramRedos = 0;
        return records;
    }

    // Reads a single position in the middle of the recorded span, so the mask holds one flag and
    // first() is valid.
    bool userPitchSet() { return pattern()->getUserPitchDelta(450, 450).mask().first(); }

    // The stack takes ownership of the command and runs its redo as part of the push.
    void push(QUndoCommand *command) { RIRUndoStack::instance()->push(command); }
    void undo() { RIRUndoStack::instance()->undo(); }
    void redo() { RIRUndoStack::instance()->redo(); }

    QString m_before;
    QString m_after;
    int m_paramRedos = 0;
    int m_paramUndos = 0;
};

// ---- anchors ----------------------------------------------------------------------------

TEST_F(NotePitchCommandsTest, RecordsOfEveryKindReplayBothWays)
{
    // The second round repeats everything on the same fixture, so the anchors and the undo counter
    // are reset first. recordEveryKind sets the user pitch again.
    for (const bool needApply : {false, true}) {
        SCOPED_TRACE(needApply ? "built with true" : "built with false");
        anchors().clear();
        m_paramUndos = 0;
        const QList<AnchorChangeInfo *> records = recordEveryKind();
        ASSERT_EQ(m_before, QStringLiteral("100:60:0 200:62:0"));
        ASSERT_EQ(m_after, QStringLiteral("120:59:1 200:62:0* 300:61:0"));

        auto *command = new NotePitchAnchorCommand(m_state.get(), records, nullptr, needApply);
        // Built with true the model is back before the records until the push.
        EXPECT_EQ(anchorText(anchors()), needApply ? m_before : m_after);
        // Recording cleared the user pitch. Only the command built with true has undone that in
        // its constructor, so the flag equals needApply until the push.
        EXPECT_EQ(userPitchSet(), needApply);
        push(command);
        EXPECT_EQ(anchorText(anchors()), m_after);
        EXPECT_FALSE(userPitchSet());

        undo();
        EXPECT_EQ(anchorText(anchors()), m_before);
        EXPECT_TRUE(userPitchSet());
        redo();
        EXPECT_EQ(anchorText(anchors()), m_after);
        EXPECT_FALSE(userPitchSet());
        // Built with false the push replays nothing, leaving one undo and one redo. Built with
        // true the constructor adds an undo and the push a redo, which makes two of each.
        EXPECT_EQ(m_paramRedos, needApply ? 2 : 1);
        EXPECT_EQ(m_paramUndos, needApply ? 2 : 1);
        RIRUndoStack::instance()->clear();
    }
}

// 100 to 300 and 200 to 480 overlap and become 100 to 480, 960 to 1440 stays apart, and 600 to 600
// has no length and is dropped. The selection record adds no range. The expected values are
// converted from ticks to time.
TEST_F(NotePitchCommandsTest, RangesMergeOverlapsAndSkipEmptySpans)
{
    auto *a = ranged<AnchorInsertPointInfo>(100, 300);
    auto *b = ranged<AnchorDeletePointInfo>(200, 480);
    auto *c = ranged<AnchorInsertGroupInfo>(960, 1440);
    auto *flat = ranged<AnchorInsertPointInfo>(600, 600);
    // Built with false and not pushed, so no record is replayed and the missing indexes and
    // anchors do not matter.
    NotePitchAnchorCommand command(m_state.get(),
        {a, new AnchorSelectInfo(AnchorIndex(0, 0), true), b, c, flat}, nullptr, false);
    const QList<RangeF> expected {RangeF(scene().timeOf(100), scene().timeOf(480)),
        RangeF(scene().timeOf(960), scene().timeOf(1440))};
    EXPECT_EQ(command.ranges(), expected);
}

// A selection has no range, so the group must stay clean, yet undo still has to take the selection
// back.
TEST_F(NotePitchCommandsTest, SelectionOnlyMarksNothingButStillRuns)
{
    SVSGroup *group = makeGroup();
    for (SVSPiece *piece : group->pieces())
        SVSTestSupport::handOverAudio(piece);
    anchors().insertAt(0, {AnchorUIInfo(100, 60, 0, false)}, false, nullptr);
    auto *select = new AnchorSelectInfo(AnchorIndex(0, 0), true);
    // Set by hand because a command built with false expects the model to hold the change already.
    anchors()[AnchorIndex(0, 0)].setSelected(true);
    // Emptied so that the count at the end covers just the push and the undo.
    m_log.clear();

    push(new NotePitchAnchorCommand(m_state.get(), {select}, nullptr, false));
    undo();
    EXPECT_FALSE(anchors().at(AnchorIndex(0, 0)).selected());
    EXPECT_EQ(group->dirtyType(), SVSDirty::Clean);
    // The tool switch was tried on both steps (no studio window in tests).
    EXPECT_EQ(m_log.messages().filter(QStringLiteral("getMainStudioWidget")).size(), 2);
}

// The push does not replay the insertion, which is applied by hand before it, but it must still
// mark the pieces that the range touches.
TEST_F(NotePitchCommandsTest, AnchorRangesAreMarkedAtLevelSix)
{
    SVSGroup *group = makeGroup();
    for (SVSPiece *piece : group->pieces())
        SVSTestSupport::handOverAudio(piece);
    anchors().insertAt(0, {AnchorUIInfo(100, 60, 0, false)}, false, nullptr);
    auto *insert = ranged<AnchorInsertPointInfo>(100, 300);
    insert->groupIndex = 0;
    insert->pointIndex = 1;
    insert->anchor = AnchorUIInfo(300, 61, 0, false);
    AnchorChangeReplay::redo(anchors(), {insert});

    push(new NotePitchAnchorCommand(m_state.get(), {insert}, nullptr, false));
    EXPECT_EQ(group->pieces().first()->dirtyType(), 6);
}

TEST_F(NotePitchCommandsTest, AnchorUndoWorksOnItsOwnPatternWhileAnotherIsShown)
{
    const QList<AnchorChangeInfo *> records = recordEveryKind();
    push(new NotePitchAnchorCommand(m_state.get(), records, nullptr, false));
    // Gives the other pattern an anchor of its own, so a replay on the wrong pattern would show up
    // in its text.
    m_other->pitchDeltaAnchors().insertAt(0, {AnchorUIInfo(50, 70, 0, false)}, false, nullptr);
    const QString other = anchorText(m_other->pitchDeltaAnchors());

    m_state->setCurrPattern(track(), m_other);
    undo();
    EXPECT_EQ(anchorText(anchors()), m_before);
    EXPECT_EQ(anchorText(m_other->pitchDeltaAnchors()), other);
    // Redo must also work when no pattern is shown at all.
    m_state->setCurrPattern(track(), nullptr);
    redo();
    EXPECT_EQ(anchorText(anchors()), m_after);
}

// The first two numbers are what the command recorded, the last two what the toolbar should be
// asked for. The menu is empty where the request carries no menu value.
struct ToolCase
{
    const char *name;
    int mode;
    int tool;
    int expectedTool;
    std::optional<int> menu;
};

// Needs no project or state, because toolSwitchFor is static and gets both numbers as arguments.
class AnchorToolSwitchTest : public ::testing::TestWithParam<ToolCase>
{
};

TEST_P(AnchorToolSwitchTest, AsksTheToolbarForTheRecordedTool)
{
    const ToolCase &c = GetParam();
    const NotePitchAnchorCommand::ToolSwitch request
        = NotePitchAnchorCommand::toolSwitchFor(c.mode, c.tool);
    EXPECT_EQ(int(request.mode), c.mode);
    EXPECT_EQ(request.tool, c.expectedTool);
    EXPECT_EQ(request.menuValue, c.menu);
}

// Anchor and pitch pen both ask for tool 0 and differ only in the menu value, 4 against 0. The
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Tools, AnchorToolSwitchTest,
    ::testing::Values(ToolCase {"anchor", PianoTools::PTM_Pitch, PianoTools::PIT_Anchor, 0, 4},
        ToolCase {"pitchPen", PianoTools::PTM_Pitch, PianoTools::PIT_Pen, 0, 0},
        ToolCase {"vibrato", PianoTools::PTM_Pitch, PianoTools::PIT_Vibrato, 3, std::nullopt},
        ToolCase {"mousePointer", PianoTools::PTM_Mouse, PianoTools::PMT_Pointer, 0, std::nullopt},
        ToolCase {"mousePen", PianoTools::PTM_Mouse, PianoTools::PMT_Pen, 1, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- vibrato ----------------------------------------------------------------------------

TEST_F(NotePitchCommandsTest, UndoingTheDeletionOfTwoVibratosSelectsExactlyThem)
{
    const auto vib = std::make_shared<VibratoInfo>(60, 5.5f, 0.8f, 0.0f, 0.2f, 0.8f, 0.1f, 1.0f);
    // The vibrato tool removed the vibratos of notes 0 and 2; note 1 kept a stale flag.
    note(1)->setVibratoSelected(true);
    // Created before the push, as it counts only signals sent after it exists.
    QSignalSpy selection(m_state.get(), &SingPatternEditState::vibratoSelectionChanged);
    // Each entry is note, old vibrato, new vibrato. The middle one has no note and must be skipped
    // without harm, and the whole list sends one selection notice.
    push(new NotePitchVibratoCommand(m_state.get(),
        {{note(0), vib, nullptr}, {nullptr, vib, nullptr}, {note(2), vib, nullptr}}));
    EXPECT_EQ(selection.count(), 1);
    EXPECT_FALSE(note(1)->vibratoSelected());

    undo();
    EXPECT_EQ(selection.count(), 2);
    ASSERT_NE(note(0)->vibrato(), nullptr);
    ASSERT_NE(note(2)->vibrato(), nullptr);
    // The frequency of the removed vibrato, which shows that undo brings back the stored one.
    EXPECT_EQ(note(0)->vibratoInfo()->frequency, 5.5f);
    EXPECT_EQ(QList<bool>({note(0)->vibratoSelected(), note(1)->vibratoSelected(),
                  note(2)->vibratoSelected()}),
        QList<bool>({true, false, true}));

    redo();
    EXPECT_EQ(note(0)->vibrato(), nullptr);
    EXPECT_EQ(note(2)->vibrato(), nullptr);
    EXPECT_FALSE(note(0)->vibratoSelected());
}

TEST_F(NotePitchCommandsTest, VibratoMarksTheNoteSpanOfTheTempoMapAtLevelSix)
{
    // A tempo change inside the span, so that seconds are not a fixed multiple of ticks.
    Project::instance()->addTempo(std::make_shared<TempoInfo>(3000, 60.0, false));
    // The note starts at 960 within the pattern and lasts 480, so on the project's time line it
    // covers 2880 to 3360, with the tempo change at 3000 inside.
    pattern()->setPos(1920);
    m_state->setCurrPattern(track(), pattern());
    SVSGroup *group = makeGroup();
    for (SVSPiece *piece : group->pieces())
        SVSTestSupport::handOverAudio(piece);
    const auto target = note(2);
    ASSERT_EQ(target->pos(), 960);
    ASSERT_EQ(target->dur(), 480);

    auto *command = new NotePitchVibratoCommand(
        m_state.get(), {{target, nullptr, VibratoInfo::DefaultVibrato()}});
    const QList<RangeF> expected {
        RangeF(Project::instance()->pos2Time(2880), Project::instance()->pos2Time(3360))};
    EXPECT_EQ(command->ranges(), expected);
    push(command);
    for (const SVSPiece *piece : group->pieces()) {
        // Both comparisons include the edges, so a piece that merely touches the range counts as
        // overlapping. Pieces outside it must stay clean.
        const bool overlaps = piece->endTime() >= expected.first().start
            && piece->startTime() <= expected.first().end;
        EXPECT_EQ(piece->dirtyType(), overlaps ? 6 : SVSDirty::Clean);
    }
}

// The push happens while the note's own pattern is shown; the spy starts after the switch. Undo
// and redo must still change the note and its selection flag, just without the signal.
TEST_F(NotePitchCommandsTest, VibratoWhileAnotherPatternIsShownSendsNoSelectionNotice)
{
    const auto vib = VibratoInfo::DefaultVibrato();
    push(new NotePitchVibratoCommand(m_state.get(), {{note(1), nullptr, vib}}));
    m_state->setCurrPattern(track(), m_other);
    QSignalSpy selection(m_state.get(), &SingPatternEditState::vibratoSelectionChanged);
    undo();
    EXPECT_EQ(note(1)->vibrato(), nullptr);
    redo();
    EXPECT_NE(note(1)->vibrato(), nullptr);
    EXPECT_TRUE(note(1)->vibratoSelected());
    EXPECT_EQ(selection.count(), 0);
}

} // namespace
