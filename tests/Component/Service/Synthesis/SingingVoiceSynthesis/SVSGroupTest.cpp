/*
 * Checks how a group cuts a pattern's notes into pieces, and which pieces keep their state, are
 * raised to a higher dirty level or are dropped when notes, ranges or the group itself change. The
 * tests first bring pieces to a known level, from 7 for everything missing through 1 for audio
 * missing to 0 for clean, then edit the pattern and call resetNotes. A piece that a task holds
 * outlives its removal and is deleted when the mark is taken back. Audio goes to a fake backend,
 * which records the segments issued and removed.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <memory>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "SVSTestSupport.h"
#include "support/QtWaiters.h"

namespace {

using namespace SVSTestSupport;

QJsonObject paramFile(const SVSPiece &piece, double pstSec)
{
    QJsonArray notes;
    for (qsizetype i = 0; i < piece.segment().notes().size(); ++i)
        notes.append(QJsonObject());
    const QJsonObject synth {{"synth", flatCurve(pstSec, piece.endTime(), 0.5)}};
    return {{"notes", notes}, {"piece_params", QJsonObject {{"energy", synth}}}};
}

// At 120 bpm: piece A holds a note from 1 s to 2 s, piece B one from 5 s to 6 s (the 3 s
// silence between them parts them).
class SVSGroupTest : public SVSSceneTest
{
protected:
    void SetUp() override
    {
        SceneOptions options;
        options.notes = {span(960, 960), span(4800, 960)};
        SVSScene &s = makeScene(options);
        m_group = std::make_unique<SVSGroup>(s.track(), s.pattern());
        // The pieces come from this call, so it has to run before piece() is used.
        m_group->resetNotes();
        // A fatal failure in SetUp skips the test body, so the tests may use piece(0) and piece(1)
        // without checking the size.
        ASSERT_EQ(m_group->pieces().size(), 2);
    }

    // Looked up afresh at each call, so after a rebuild the same index may give another object.
    // Tests that compare before and after keep the pointer themselves.
    SVSPiece *piece(int index) const { return m_group->pieces().at(index); }
    std::shared_ptr<SingNote> note(int index) const
    {
        return m_group->pattern()->notes().at(index);
    }

    // Another note object from 5 s to 5.5 s in place of the second note: another segment.
    void replaceSecondNote()
    {
        // The edit alone rebuilds nothing: the tests count one piecesReseted, the one from their
        // own resetNotes.
        m_group->pattern()->deleteNote(1);
        scene().addNote(span(4800, 480));
    }

    // Parameters from 0.5 s before the piece: level 1.
    void giveParams(SVSPiece *p)
    {
        // The first piece starts at 1.0 s, so its curve starts at 0.5 s; the second starts at 5.0
        // s and its curve at 4.5 s. A failed ASSERT here leaves only this helper, not the test
        // that called it.
        const double pst = p->startTime() - 0.5;
        ASSERT_TRUE(p->setParams(paramFile(*p, pst), pst));
    }

    // Level 0 with a segment of the fake audio model.
    void makeClean(SVSPiece *p)
    {
        // Parameters have to come before the audio, since audio alone would not bring a new piece
        // down to 0. The spy is set up before setAudio because the end is told by a signal, and
        // the path need not exist, as the fake backend stands in for the audio model.
        giveParams(p);
        p->setSynthesizing(true);
        QSignalSpy finished(p, &SVSPiece::setAudioFinished);
        p->setAudio(QStringLiteral("/nowhere/a.wav"));
        ASSERT_TRUE(qovtest::waitForSignals(finished));
        p->setSynthesizing(false);
        ASSERT_EQ(p->dirtyType(), SVSDirty::Clean);
    }

    // Declared before the group and so destroyed after it, which keeps the fake backend there
    // while the group's pieces go.
    FakeSingSegmentBackend m_backend;
    std::unique_ptr<SVSGroup> m_group;
};

TEST_F(SVSGroupTest, NewPiecesStartAtTheTopLevelWithTheirTimes)
{
    EXPECT_EQ(m_group->dirtyType(), SVSDirty::All);
    EXPECT_DOUBLE_EQ(piece(0)->startTime(), 1.0);
    EXPECT_DOUBLE_EQ(piece(0)->endTime(), 2.0);
    EXPECT_DOUBLE_EQ(piece(1)->startTime(), 5.0);
    EXPECT_DOUBLE_EQ(piece(1)->endTime(), 6.0);
    EXPECT_EQ(piece(0)->group(), m_group.get());
    EXPECT_TRUE(piece(0)->segment().contains(note(0)));
}

// The pieces are put into different states first, one clean and one with parameters and an error,
// so that any state lost in the rebuild shows. The lists compare pointers: the objects themselves
// must be the same. piecesReseted is sent even though nothing changed.
TEST_F(SVSGroupTest, RebuildWithTheSameNotesReusesEveryPiece)
{
    makeClean(piece(0));
    giveParams(piece(1));
    piece(1)->setError(QStringLiteral("refused"));
    const QList<SVSPiece *> before = m_group->pieces();
    const auto identifier = piece(0)->segmentIdentifier();
    QSignalSpy reset(m_group.get(), &SVSGroup::piecesReseted);
    QSignalSpy changed(m_group.get(), &SVSGroup::dirtyTypeChanged);

    m_group->resetNotes();

    EXPECT_EQ(m_group->pieces(), before);
    EXPECT_EQ(piece(0)->dirtyType(), SVSDirty::Clean);
    EXPECT_EQ(piece(0)->segmentIdentifier(), identifier);
    EXPECT_EQ(piece(1)->dirtyType(), SVSDirty::Audio);
    EXPECT_EQ(piece(1)->error(), QStringLiteral("refused"));
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(m_backend.removedSegments().isEmpty());
}

TEST_F(SVSGroupTest, RebuildDroppingACleanPieceTakesItsAudioAndCurves)
{
    makeClean(piece(1));
    QPointer<SVSPiece> dropped = piece(1);
    SVSPiece *kept = piece(0);
    // 5.5 s lies in the middle of the old second piece, from 5 to 6 s, so its curve decides the
    // value read here.
    const QList<float> inside {5.5f};
    const float energyBefore = m_group->pattern()->getDefaultEnergy(inside).first();
    QSignalSpy reset(m_group.get(), &SVSGroup::piecesReseted);

    replaceSecondNote();
    m_group->resetNotes();

    // Null straight after resetNotes, with no turn of the event loop between, so the piece is
    // deleted on the spot.
    EXPECT_TRUE(dropped.isNull());
    // Only one piece was ever given audio, so equal lists mean that exactly its segment was
    // removed.
    EXPECT_EQ(m_backend.removedSegments(), m_backend.issued());
    EXPECT_NE(m_group->pattern()->getDefaultEnergy(inside).first(), energyBefore);
    ASSERT_EQ(m_group->pieces().size(), 2);
    EXPECT_EQ(piece(0), kept);
    EXPECT_EQ(piece(1)->dirtyType(), SVSDirty::All);
    EXPECT_DOUBLE_EQ(piece(1)->endTime(), 5.5);
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(SVSGroupTest, RebuildKeepsADroppedPieceAliveWhileATaskHoldsIt)
{
    QPointer<SVSPiece> busy = piece(1);
    busy->setSynthesizing(true);
    QSignalSpy superseded(busy.data(), &SVSPiece::superseded);

    replaceSecondNote();
    m_group->resetNotes();

    ASSERT_FALSE(busy.isNull());
    EXPECT_FALSE(m_group->pieces().contains(busy.data()));
    EXPECT_TRUE(busy->isSynthesisAbandoned());
    EXPECT_EQ(superseded.count(), 1);
    // Clearing the mark deletes a piece its group has dropped, within this very call. Code that
    // ends a task must not touch the piece afterwards.
    busy->setSynthesizing(false);
    EXPECT_TRUE(busy.isNull());
}

TEST_F(SVSGroupTest, PatternWithoutNotesLeavesNoPiecesAndMarksNothing)
{
    makeClean(piece(0));
    QPointer<SVSPiece> first = piece(0);
    QSignalSpy reset(m_group.get(), &SVSGroup::piecesReseted);
    QSignalSpy changed(m_group.get(), &SVSGroup::dirtyTypeChanged);

    // The later note goes first, so index 0 still means the first note in the next line.
    m_group->pattern()->deleteNote(1);
    m_group->pattern()->deleteNote(0);
    m_group->resetNotes();

    EXPECT_TRUE(m_group->pieces().isEmpty());
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(m_group->dirtyType(), SVSDirty::Clean);
    EXPECT_TRUE(m_backend.removedSegments().isEmpty());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(changed.count(), 1); // from 7

    m_group->resetNotes();
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(changed.count(), 1); // 0 stays 0
}

// Two levels asked for in this order during one merge; name becomes the ending of the test's name.
struct MergeCase
{
    const char *name;
    SVSDirtyType first;
    SVSDirtyType second;
};

class SVSGroupMergeTest : public SVSGroupTest, public testing::WithParamInterface<MergeCase>
{
};

TEST_P(SVSGroupMergeTest, RaisesEachPieceOnceAtTheEnd)
{
    giveParams(piece(0));
    QSignalSpy pieceChanged(piece(0), &SVSPiece::dirtyTypeChanged);
    QSignalSpy groupChanged(m_group.get(), &SVSGroup::dirtyTypeChanged);

    m_group->beginMergeDirty();
    m_group->beginMergeDirty(); // not counted
    m_group->setDirty(1.0, 2.0, GetParam().first);
    m_group->setDirty(1.0, 2.0, GetParam().second);
    EXPECT_EQ(piece(0)->dirtyType(), SVSDirty::Audio);
    EXPECT_EQ(pieceChanged.count(), 0);
    m_group->endMergeDirty();

    EXPECT_FALSE(m_group->isMerging());
    // The highest level wins in either order. Letting the last one win would give 3 for five then
    // three, and joining the bits of 3 and 5 would give 7.
    EXPECT_EQ(piece(0)->dirtyType(), 5);
    EXPECT_EQ(pieceChanged.count(), 1);
    EXPECT_EQ(groupChanged.count(), 1);
    m_group->endMergeDirty(); // nothing left to end
    EXPECT_EQ(groupChanged.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, SVSGroupMergeTest,
    testing::Values(MergeCase {"ThreeThenFive", 3, 5}, MergeCase {"FiveThenThree", 5, 3}),
    [](const testing::TestParamInfo<MergeCase> &info) { return std::string(info.param.name); });

TEST_F(SVSGroupTest, RebuildAskedWhileMergingRunsOnceAfterTheMarks)
{
    giveParams(piece(0));
    QSignalSpy reset(m_group.get(), &SVSGroup::piecesReseted);
    // No level is negative, so -1 would show that the signal never came.
    SVSDirtyType levelAtRebuild = -1;
    // Reads the level at the moment of the signal, which proves the order inside endMergeDirty:
    // marks first, rebuild second. The rebuilt list holds the same piece with its raised level.
    QObject::connect(m_group.get(), &SVSGroup::piecesReseted, m_group.get(),
        [&] { levelAtRebuild = m_group->pieces().first()->dirtyType(); });

    m_group->beginMergeDirty();
    m_group->setDirty(note(0));
    m_group->resetNotes();
    m_group->resetNotes();
    EXPECT_EQ(reset.count(), 0);
    m_group->endMergeDirty();

    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(levelAtRebuild, SVSDirty::All);
}

TEST_F(SVSGroupTest, EndWithoutBeginDoesNothing)
{
    QSignalSpy changed(m_group.get(), &SVSGroup::dirtyTypeChanged);
    QSignalSpy reset(m_group.get(), &SVSGroup::piecesReseted);
    m_group->endMergeDirty();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
}

// A range in seconds, and whether it should mark the piece from 1 to 2 s (A) and the one from 5 to
// 6 s (B).
struct RangeCase
{
    const char *name;
    double startSec;
    double endSec;
    bool marksA;
    bool marksB;
};

class SVSGroupRangeTest : public SVSGroupTest, public testing::WithParamInterface<RangeCase>
{
};

TEST_P(SVSGroupRangeTest, MarksThePiecesTouchingTheRange)
{
    const RangeCase &c = GetParam();
    // Both pieces start at the audio level, below Params, so a mark shows as a rise and a missed
    // piece keeps its level. New pieces are already at the top and would show nothing.
    giveParams(piece(0));
    giveParams(piece(1));
    m_group->setDirty(c.startSec, c.endSec, SVSDirty::Params);
    EXPECT_EQ(piece(0)->dirtyType(), c.marksA ? SVSDirty::Params : SVSDirty::Audio);
    EXPECT_EQ(piece(1)->dirtyType(), c.marksB ? SVSDirty::Params : SVSDirty::Audio);
}

// Both borders belong to a piece: 2.0 to 3.0 marks A, which ends at 2.0, and 3.0 to 5.0 marks B,
// which starts at 5.0. A range from 6.01 lies just past B and marks nothing.
INSTANTIATE_TEST_SUITE_P(Table, SVSGroupRangeTest,
    testing::Values(RangeCase {"StartsAtTheEndOfA", 2.0, 3.0, true, false},
        RangeCase {"EndsAtTheStartOfB", 3.0, 5.0, false, true},
        RangeCase {"Between", 2.5, 4.5, false, false},
        RangeCase {"OverBoth", 0.0, 10.0, true, true},
        RangeCase {"AfterBoth", 6.01, 9.0, false, false}),
    [](const testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.name); });

TEST_F(SVSGroupTest, NoteFormMarksOnlyThePieceHoldingTheNote)
{
    giveParams(piece(0));
    giveParams(piece(1));
    m_group->setDirty(note(1));
    EXPECT_EQ(piece(0)->dirtyType(), SVSDirty::Audio);
    EXPECT_EQ(piece(1)->dirtyType(), SVSDirty::All);

    // Same position and length as the first note but another object: a piece is found by the
    // note's identity, not by its time.
    auto stranger = std::make_shared<SingNote>(
        std::make_shared<SingNoteInfo>(960, 960, 60, QStringLiteral("la"), Syllable(),
            LanguageNS::Language::ENG, QList<int> {}, QList<int> {}, nullptr, 0));
    m_group->setDirty(stranger);
    EXPECT_EQ(piece(0)->dirtyType(), SVSDirty::Audio);
}

TEST_F(SVSGroupTest, RelaysAPiecesError)
{
    QList<SVSPiece *> relayed;
    QObject::connect(m_group.get(), &SVSGroup::synthesisErrorOccurred, m_group.get(),
        [&relayed](SVSPiece *p) { relayed.append(p); });
    piece(1)->setError(QStringLiteral("boom"));
    EXPECT_EQ(relayed, QList {piece(1)});
}

TEST_F(SVSGroupTest, APieceATaskHoldsOutlivesItsGroup)
{
    QPointer<SVSPiece> busy = piece(0);
    busy->setSynthesizing(true);
    // With the group gone the held piece reports no group and counts as abandoned, so its task can
    // tell that the result is no longer wanted.
    m_group.reset();
    ASSERT_FALSE(busy.isNull());
    EXPECT_EQ(busy->group(), nullptr);
    EXPECT_TRUE(busy->isSynthesisAbandoned());
    busy->setSynthesizing(false);
    EXPECT_TRUE(busy.isNull());
}

// A change made to the scene before the group is built, and whether the group should then be
// enabled.
struct EnabledCase
{
    const char *name;
    std::function<void(SVSScene &)> change;
    bool enabled;
};

class SVSGroupEnabledTest : public SVSSceneTest, public testing::WithParamInterface<EnabledCase>
{
};

TEST_P(SVSGroupEnabledTest, FollowsMuteSoloSeedsAndPattern)
{
    const EnabledCase &c = GetParam();
    SVSScene &s = scene();
    c.change(s);
    // As the mixer's change signals would.
    RIRAudioGraphModel::instance()->applyAllTrackSoloMuteState();
    SVSGroup group(s.track(), s.pattern());
    EXPECT_EQ(group.enabled(), c.enabled);
}

// A solo on another track silences this one unless it is soloed too, and a solo outweighs a mute
// on the same track. A singer without seeds or a disabled pattern disables the group whatever the
// mixer says.
INSTANTIATE_TEST_SUITE_P(Table, SVSGroupEnabledTest,
    testing::Values(EnabledCase {"Plain", [](SVSScene &) {}, true},
        EnabledCase {"Muted", [](SVSScene &s) { s.track()->setMute(true); }, false},
        EnabledCase {"SoloElsewhere", [](SVSScene &s) { s.addSingTrack()->setSolo(true); }, false},
        EnabledCase {"SoloHereToo",
            [](SVSScene &s) {
                s.addSingTrack()->setSolo(true);
                s.track()->setSolo(true);
            },
            true},
        EnabledCase {"MutedAndSoloed",
            [](SVSScene &s) {
                s.track()->setSolo(true);
                s.track()->setMute(true);
            },
            true},
        EnabledCase {
            "NoSeed", [](SVSScene &s) { s.track()->singer().composition().clear(); }, false},
        EnabledCase {
            "PatternDisabled", [](SVSScene &s) { s.pattern()->setEnabled(false); }, false}),
    [](const testing::TestParamInfo<EnabledCase> &info) { return std::string(info.param.name); });

} // namespace
